#include "controllers/annotation/AnnotationReplay.h"

#include "annotation/AttributeValues.h"
#include "annotation/PageFormat.h"
#include "annotation/layers/LayeredDisplay.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/meeting/UserInfoController.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "models/annotation/StrokeText.h"

namespace CorvaneClient
{
namespace
{

// Far above the stream of any board pointer, so that a remote stroke never takes or changes a local tool.
constexpr int kFirstRemoteStreamId = 0x4000'0000;

bool HasPoints(std::string_view text)
{
    return text.find("points") != text.npos;
}

bool IsStrokeElement(std::string_view text)
{
    return HasPoints(text) && text.find("stroke") < text.find("points");
}

PointerInput RemoteInput(int streamId)
{
    return {.stream = streamId, .remote = true};
}

} // namespace

void CAnnotationReplay::Process(const CAnnotationMessage& message)
{
    const StrokeKey key{message.senderId, message.annotationId, message.displayId};
    const std::string text = WideToUtf8(message.annotationXml);
    const auto stroke = std::ranges::find(m_strokes, key, &RemoteStroke::key);
    if (stroke == m_strokes.end())
    {
        if (message.complete)
            LoadElement(text, key.windowKey);
        else if (HasPoints(text))
            StartStroke(key, text);
    }
    else if (message.complete)
    {
        FinishStroke(stroke, text);
    }
    else if (!HasPoints(text))
    {
        ContinueStroke(*stroke, text);
    }
}

void CAnnotationReplay::StartStroke(const StrokeKey& key, const std::string& text)
{
    if (m_strokes.size() == kMostStrokes)
    {
        LogWarning(L"More than %d strokes under way: the oldest, of participant %u, ends here",
                   static_cast<int>(kMostStrokes), m_strokes.front().key.senderId);
        FinishStroke(m_strokes.begin(), std::string(kClosingMark));
    }
    if (text.size() > kMostStrokeBytes)
    {
        LogWarning(L"A stroke of participant %u began with %d bytes, more than are kept", key.senderId,
                   static_cast<int>(text.size()));
        return;
    }
    StartRemoteStroke(m_strokes.emplace_back(RemoteStroke{key, FindFreeStreamId(), text, text.size()}));
}

void CAnnotationReplay::ContinueStroke(RemoteStroke& stroke, const std::string& text)
{
    if (stroke.text.size() + text.size() > kMostStrokeBytes)
    {
        if (stroke.leftOutPieces++ == 0)
            LogWarning(L"A stroke of participant %u keeps its first %d bytes: its later pieces are left out",
                       stroke.key.senderId, static_cast<int>(stroke.text.size()));
        return;
    }
    stroke.text += text;
    if (m_manager.GetUserInfoController()->GetModel().IsInitialConnectComplete())
        ContinueRemoteStroke(stroke);
}

// The end of a stroke that was cut short keeps only what follows the points, so that the element stays whole.
void CAnnotationReplay::FinishStroke(std::list<RemoteStroke>::iterator stroke, const std::string& text)
{
    // It leaves the list first, since those who hear of the new annotation may clear the acetate.
    RemoteStroke finished = std::move(*stroke);
    m_strokes.erase(stroke);
    const bool fits = finished.text.size() + text.size() <= kMostStrokeBytes;
    finished.text += fits ? text : text.substr(std::min(text.find('"'), text.size()));
    if (const std::size_t leftOut = finished.leftOutPieces + (fits ? 0 : 1); leftOut > 0)
        LogWarning(L"A stroke of participant %u ended with %d of its pieces left out", finished.key.senderId,
                   static_cast<int>(leftOut));
    FinishRemoteStroke(finished);
}

void CAnnotationReplay::ProcessDeferred()
{
    for (RemoteStroke& stroke : m_strokes)
        ContinueRemoteStroke(stroke);
}

void CAnnotationReplay::ForgetStrokes(int windowKey)
{
    std::erase_if(m_strokes,
                  [=](const RemoteStroke& stroke) { return SelectsWindow(windowKey, stroke.key.windowKey); });
}

int CAnnotationReplay::FindFreeStreamId() const
{
    int streamId = kFirstRemoteStreamId;
    for (const RemoteStroke& stroke : m_strokes)
        streamId = std::max(streamId, stroke.streamId + 1);
    return streamId;
}

bool CAnnotationReplay::TakeUpSendersPen(const RemoteStroke& stroke)
{
    AnnotationPtr ink;
    if (FAILED(LoadAnnotationFromXmlString(stroke.text + std::string(kClosingMark), ink)))
        return false;

    CCurrentToolForInputStream& tool = m_manager.GetCurrentToolController()->FindToolForInputStream(stroke.streamId);
    tool.SetInkSource(ink->GetInkSource());
    tool.SetTool({.toolClass = ToolClass::Pen,
                  .width = GetPropertyOr(*ink, PropertyId::StrokeWidth, 0),
                  .color = GetPropertyOr(*ink, PropertyId::StrokeColor, kAnnotationColorUnset),
                  .highlighter = ink->GetKind() == AnnotationKind::Highlighter},
                 false);
    return true;
}

void CAnnotationReplay::StartRemoteStroke(RemoteStroke& stroke)
{
    if (!IsStrokeElement(stroke.text) || !TakeUpSendersPen(stroke))
        return;

    const std::string pointsText(PointsTextOf(stroke.text));
    const std::vector<PointF> points = ParsePointList(pointsText);
    if (points.empty())
    {
        LogTrace(L"tried to extract points, but found none in: %s", Utf8ToWide(pointsText));
    }
    else if (CLayeredDisplay* display = m_manager.GetLayeredDisplay(stroke.key.windowKey, true))
    {
        stroke.lastPoint = points.back();
        display->PointerDown(RemoteInput(stroke.streamId), points.front());
        display->PointerPoints(RemoteInput(stroke.streamId), std::span(points).subspan(1));
    }
}

void CAnnotationReplay::ContinueRemoteStroke(RemoteStroke& stroke)
{
    const std::string undrawn = stroke.text.substr(std::exchange(stroke.drawnLength, stroke.text.size()));
    const std::vector<PointF> points = ParsePointList(undrawn.substr(0, undrawn.find('"')));
    CLayeredDisplay* display = m_manager.GetLayeredDisplay(stroke.key.windowKey, false);
    if (!stroke.lastPoint || !display || points.empty())
        return;
    stroke.lastPoint = points.back();
    display->PointerPoints(RemoteInput(stroke.streamId), points);
}

// A stroke that could not be shown live, or whose layered display has been removed since, is added whole.
void CAnnotationReplay::FinishRemoteStroke(RemoteStroke& stroke)
{
    ContinueRemoteStroke(stroke);
    CLayeredDisplay* display = m_manager.GetLayeredDisplay(stroke.key.windowKey, false);
    if (!stroke.lastPoint || !display || FAILED(display->PointerUp(RemoteInput(stroke.streamId), *stroke.lastPoint)))
        LoadElement(stroke.text, stroke.key.windowKey);
}

void CAnnotationReplay::LoadElement(const std::string& text, int windowKey)
{
    if (!HasPoints(text))
        return;
    if (CLayeredDisplay* display = m_manager.GetLayeredDisplay(windowKey, true))
        display->ProcessXml(text, true);
}

} // namespace CorvaneClient
