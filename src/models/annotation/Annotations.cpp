/*
 * Keeps one acetate per window key and passes annotations, erasures and strokes on to the
 * observers. An entry is created in SetAcetateType; the other methods here leave an unknown window
 * without one. A stroke that is not remote goes out as text pieces of one XML element: BeginStroke
 * sends the opening and the first points, ContinueStroke the points added since, EndStroke the
 * rest with the closing mark. The count in pointsSent links the three, so they need this order and
 * the same window key and stroke id.
 */
#include "models/annotation/Annotations.h"

#include "annotation/PageFormat.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "models/annotation/StrokeText.h"

namespace CorvaneClient
{
namespace
{

// Every point of a list ends with it.
constexpr char kPointEnd = ' ';

std::string ElementOf(IAnnotation4Base& stroke)
{
    std::string element;
    SaveAnnotationToXmlString(&stroke, element);
    return element;
}

std::size_t CountPoints(std::string_view points)
{
    return std::ranges::count(points, kPointEnd);
}

// By points and not by characters, since rounding may spell an earlier point differently as the stroke grows.
std::string_view SkipPoints(std::string_view points, std::size_t count)
{
    // Skipping 2 points of "p1 p2 p3 " leaves "p3 ". The end mark of the last skipped point goes
    // too, and a text with fewer points leaves nothing.
    for (; count > 0 && !points.empty(); points.remove_prefix(1))
    {
        if (points.front() == kPointEnd)
            --count;
    }
    return points;
}

} // namespace

CAnnotations::AcetateStatus CAnnotations::StatusOf(int windowKey) const
{
    const auto found = m_acetates.find(windowKey);
    return found == m_acetates.end() ? AcetateStatus{} : AcetateStatus(found->second);
}

CAnnotations::Acetate* CAnnotations::Find(int windowKey)
{
    const auto found = m_acetates.find(windowKey);
    return found == m_acetates.end() ? nullptr : &found->second;
}

bool CAnnotations::HasAnnotations(int windowKey) const
{
    return std::ranges::any_of(m_acetates, [windowKey](const auto& entry) {
        return SelectsWindow(windowKey, entry.first) && entry.second.hasAnnotations;
    });
}

void CAnnotations::SetAcetateType(AcetateType type, int windowKey)
{
    Acetate* acetate = Find(windowKey);
    if (!acetate)
    {
        // The first type given to a window is announced even if it is AcetateType::None, and
        // without Invalidate.
        m_acetates[windowKey].type = type;
        NotifyObservers(Hint::AcetateType, {windowKey});
        return;
    }
    // Reset before the notifications below, so that observers already find the window without
    // annotations.
    if (type == AcetateType::None)
        acetate->hasAnnotations = false;
    // exchange stores the new type and yields the old one to compare. Setting the same type again
    // sends Invalidate alone.
    if (std::exchange(acetate->type, type) != type)
    {
        m_trace.Log(LogLevel::Trace, L"Setting display %d to acetate type %d", windowKey, type);
        NotifyObservers(Hint::AcetateType, {windowKey});
    }
    NotifyObservers(Hint::Invalidate, {windowKey});
}

void CAnnotations::ClearAnnotations(int windowKey)
{
    for (auto& [key, acetate] : m_acetates)
    {
        if (!SelectsWindow(windowKey, key))
            continue;
        acetate.controller.Clear();
        // Sent once for each selected window, with that window's own key in place of the argument.
        NotifyObservers(Hint::Invalidate, {key});
    }
}

void CAnnotations::SetAcetateSwitching(AcetateSwitch switching, int windowKey)
{
    if (Acetate* acetate = Find(windowKey))
    {
        acetate->switching = switching;
        NotifyObservers(Hint::Switching, {windowKey});
    }
}

void CAnnotations::SetBlockedAcetateAction(AcetateSwitch action, int windowKey)
{
    if (Acetate* acetate = Find(windowKey))
        acetate->blockedAction = action;
}

void CAnnotations::MarkAnnotated(int windowKey)
{
    if (Acetate* acetate = Find(windowKey))
        acetate->hasAnnotations = true;
}

void CAnnotations::AddAnnotation(const SNewAnnotationData& added, int windowKey)
{
    // Marked first, so that an observer that asks HasAnnotations during the call gets the new
    // answer. The notification goes out even when the window has no acetate to mark.
    MarkAnnotated(windowKey);
    NotifyObservers(Hint::NewAnnotation, {.windowKey = windowKey, .added = &added});
}

void CAnnotations::AddErase(const SEraseData& erase, int windowKey)
{
    MarkAnnotated(windowKey);
    NotifyObservers(Hint::Erased, {.windowKey = windowKey, .erase = &erase});
}

void CAnnotations::BeginStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId)
{
    MarkAnnotated(windowKey);
    Acetate* acetate = Find(windowKey);
    // No count is stored in these cases. For a window without an acetate, that also keeps the
    // later calls for the stroke silent.
    if (remote || !acetate)
        return;

    const std::string element = ElementOf(stroke);
    const std::string_view points = PointsTextOf(element);
    acetate->pointsSent[strokeId] = CountPoints(points);
    // `points` lies inside `element`, so the piece runs from the element's start to the end of its
    // points and leaves out what follows them.
    NotifyPiece(Hint::StrokeBegun, {element.data(), points.data() + points.size()}, windowKey, strokeId);
}

void CAnnotations::ContinueStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId)
{
    if (remote)
        return;
    if (const auto points = TakeUnsentPoints(stroke, windowKey, strokeId))
        NotifyPiece(Hint::StrokeContinued, *points, windowKey, strokeId);
}

void CAnnotations::EndStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId)
{
    if (remote)
        return;
    // The result holds an empty text when no point was added, so the closing mark is sent in that
    // case too.
    if (auto points = TakeUnsentPoints(stroke, windowKey, strokeId))
    {
        // Find cannot return null here, since TakeUnsentPoints has just found the window. Once the
        // count is gone, further calls with this id send nothing until BeginStroke.
        Find(windowKey)->pointsSent.erase(strokeId);
        NotifyPiece(Hint::StrokeEnded, points->append(kClosingMark), windowKey, strokeId);
    }
}

// Nothing for a stroke that was not begun.
std::optional<std::string> CAnnotations::TakeUnsentPoints(IAnnotation4Base& stroke, int windowKey, int strokeId)
{
    Acetate* acetate = Find(windowKey);
    if (!acetate || !acetate->pointsSent.contains(strokeId))
        return std::nullopt;

    std::size_t& sent = acetate->pointsSent[strokeId];
    const std::string element = ElementOf(stroke);
    // The whole stroke is written out on each call and the points already sent are skipped. With 2
    // sent and "p1 p2 p3 " written, this yields "p3 " and the count becomes 3. It is a copy
    // because `element` ends with the function.
    std::string unsent(SkipPoints(PointsTextOf(element), sent));
    sent += CountPoints(unsent);
    return unsent;
}

void CAnnotations::NotifyPiece(Hint hint, std::string_view xml, int windowKey, int strokeId)
{
    // Lives only until the notification returns, so an observer must copy what it wants to keep.
    const SStrokePieceData piece{Utf8ToWide(xml), strokeId};
    NotifyObservers(hint, {.windowKey = windowKey, .piece = &piece});
}

} // namespace CorvaneClient
