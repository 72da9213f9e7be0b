/*
 * Turns the eraser's pointer input into erased circles, bands and loops on the page, and meanwhile
 * paints a cursor and, on a board, a trail. Each erasing stream has a CEraserContext that thins
 * its samples to steps; PointerPoints and PointerUp erase along a step at once, while the callback
 * hears of the path in batches. An erase command in XML runs through the same erasing methods,
 * without a context. Contexts stay in the map after a release, since a drawn loop waits there for
 * its tap.
 */
#include "annotation/layers/EraserLayer.h"

#include "annotation/AttributeValues.h"
#include "annotation/PageFormat.h"
#include "annotation/PageGeometry.h"
#include "annotation/tools/ToolManager.h"
#include "foundation/XmlHelpers.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsPath.h"
#include "graphics/Pen.h"
#include "graphics/Region.h"

namespace
{
// The first step leaves two points and later ones add one each, so the fifth step makes six and
// brings a report at the earliest. One point stays behind, and five more steps bring the next.
constexpr size_t kReportThreshold = 5;
constexpr int kCursorMargin = 10;
constexpr float kCursorHaloWidth = 3;
constexpr char kTrailXml[] =
    R"(<polyline fill="none" points="0.0,0.0 100.0,100.0" stroke="#ffffff" stroke-width="12" opacity="0.7"/>)";

int LimitWidth(int width)
{
    return std::clamp(width, 0, kMaxStrokeWidth);
}

RectF SquareOfCircle(PointF centre, int radius)
{
    return SquareAround(centre, 2 * static_cast<float>(radius));
}

CRect CursorArea(PointF position, int radius)
{
    // With a radius of 12 this is a square of side 44 around the position.
    return ToCRect(SquareOfCircle(position, radius + kCursorMargin));
}

// Black on white, so that it shows on any background.
void DrawCursor(QDGraphicsContext& context, const CEraserContext& eraser)
{
    const RectF circle = SquareOfCircle(eraser.GetPosition(), eraser.GetRadius());
    const QDPen halo(kOpaqueWhite, kCursorHaloWidth);
    const QDPen outline(kOpaqueBlack, 1);
    context.DrawEllipse(&halo, Grown(circle, -1));
    context.DrawEllipse(&outline, circle);
}

AnnotationPtr BeginTrail(PointF point, int width)
{
    AnnotationPtr trail;
    if (SUCCEEDED(LoadAnnotationFromXmlString(kTrailXml, trail)))
    {
        trail->SetProperty(CLongProp(PropertyId::StrokeWidth, width));
        trail->BeginCreate(point);
    }
    return trail;
}

CRect TrailArea(const CEraserContext& eraser)
{
    return eraser.GetTrail() ? PaintedAreaOf(*eraser.GetTrail()) : CRect();
}

// What the eraser sweeps between its two circles; nothing for a step so short that they cover it.
std::optional<Quad> BandOf(const EraserStep& step, float radius)
{
    const PointF along = step.from - step.to;
    const float length = std::hypot(along.X, along.Y);
    // Since the radius is above zero and the length no smaller, the divisions below have no zero
    // divisor.
    if (radius <= 0 || length < radius)
        return std::nullopt;
    // At right angles to the step and as long as the radius: from (0,0) to (30,0) with a radius of
    // 10 it is (0,10), and the band has its corners at (0,10), (0,-10), (30,-10) and (30,10).
    const PointF across(along.Y * radius / length, -along.X * radius / length);
    return Quad{step.from + across, step.from - across, step.to - across, step.to + across};
}

// Empty for a loop that encloses nothing.
QDRegion RegionOf(std::span<const PointF> loop)
{
    QDRegion region;
    region.MakeEmpty();
    QDGraphicsPath outline;
    if (SUCCEEDED(outline.AddPolygon(loop)))
        region.SetPath(&outline);
    return region;
}
} // namespace

void CEraserLayer::Paint(QDGraphicsContext& context, const CRect& area)
{
    CPageLayer::Paint(context, area);
    for (const auto& [stream, eraser] : m_contexts)
    {
        if (!eraser.IsActive())
            continue;
        if (IAnnotation4Base* trail = eraser.GetTrail())
            trail->DrawInRect(context, nullptr, false, Display().GetScale());
        DrawCursor(context, eraser);
    }
}

HRESULT CEraserLayer::PointerDown(const PointerInput& input, PointF point, bool onBoard)
{
    if (!HasEraser(input.stream))
        return CPageLayer::PointerDown(input, point, onBoard);

    // After a lost release, the others have yet to hear of the last steps.
    if (IsErasingOnStream(input.stream))
        PointerUp(input, m_contexts.at(input.stream).GetPosition());

    const int width = LimitWidth(m_tools.GetStrokeWidth(input.stream).value_or(0));
    // An existing context is reused, because it may hold the loop that this press is about to tap.
    CEraserContext& eraser = m_contexts.try_emplace(input.stream, m_clock).first->second;
    // Halved in whole numbers: a width of 25 gives a radius of 12.
    eraser.Start(width / 2, input.flags, point, onBoard ? BeginTrail(point, width) : AnnotationPtr());
    return S_OK;
}

HRESULT CEraserLayer::PointerPoints(const PointerInput& input, std::span<const PointF> points)
{
    // Moves without a press are swallowed here while the stream has the eraser. Erasing under way
    // goes on even if the tool has changed.
    if (!IsErasingOnStream(input.stream))
        return HasEraser(input.stream) ? S_OK : CPageLayer::PointerPoints(input, points);

    CEraserContext& eraser = m_contexts.at(input.stream);
    for (const PointF& point : points)
    {
        if (const auto step = eraser.Step(point, input.flags))
            EraseSegment(*step, eraser.GetRadius());
        // The trail follows every sample, including those too close together to erase.
        if (IAnnotation4Base* trail = eraser.GetTrail())
        {
            CRect newSegment;
            trail->ContinueCreate(point, input.flags, newSegment);
        }
    }
    ShowChange(TrailArea(eraser));
    if (eraser.GetUnreportedCount() > kReportThreshold)
        ReportPath(eraser);
    return S_OK;
}

HRESULT CEraserLayer::PointerUp(const PointerInput& input, PointF point)
{
    if (!IsErasingOnStream(input.stream))
        return HasEraser(input.stream) ? S_OK : CPageLayer::PointerUp(input, point);

    CEraserContext& eraser = m_contexts.at(input.stream);
    const CUpdateBatch batch(Display());
    if (const auto step = eraser.FinalStep(point, input.flags))
        EraseSegment(*step, eraser.GetRadius());
    // A finished circle and tap has already gone out as a loop, so the path is reported only
    // otherwise. A drag also passes through here, to leave its loop for the next tap.
    if (!m_circleAndTap || !FinishCircleAndTap(eraser, point))
        ReportPath(eraser);
    // The context is inactive by now, so painting these areas again removes the trail and the
    // cursor.
    ShowChange(TrailArea(eraser) | CursorArea(eraser.GetPosition(), eraser.GetRadius()));
    return S_OK;
}

bool CEraserLayer::IsErasing() const
{
    return std::ranges::any_of(m_contexts, [](const auto& entry) { return entry.second.IsActive(); });
}

bool CEraserLayer::IsErasingOnStream(int stream) const
{
    const auto found = m_contexts.find(stream);
    return found != m_contexts.end() && found->second.IsActive();
}

HRESULT CEraserLayer::ProcessXml(std::string_view xml, bool remote)
{
    TiXmlDocument document;
    if (FAILED(XmlParseString(document, xml)))
        return E_FAIL;
    const TiXmlElement& root = *XmlRootElement(&document);
    return std::string_view(root.Value()) == "erase" ? RepeatErase(root, remote) : CPageLayer::ProcessXml(xml, remote);
}

bool CEraserLayer::HasEraser(int stream) const
{
    return m_tools.GetToolKind(stream) == ToolKind::Eraser;
}

// Takes a drag as the loop and a tap as its end. True when the gesture is complete, and has been reported.
bool CEraserLayer::FinishCircleAndTap(CEraserContext& eraser, PointF release)
{
    if (!eraser.IsWaiting())
    {
        eraser.BuildLoop();
        return false;
    }
    // Taking the loop uses it up, so a tap that misses it cannot be followed by a second try.
    const std::vector<PointF> loop = eraser.TakeLoop();
    if (loop.empty() || !RegionOf(loop).IsVisible(release))
        return false;
    EraseLoop(loop, eraser.GetRadius());
    if (Callback())
        Callback()->PointsErased(loop, eraser.GetRadius(), true, false);
    return true;
}

void CEraserLayer::ReportPath(CEraserContext& eraser)
{
    // Taken even without a callback, so that the list does not grow during a long drag.
    const std::vector<PointF> points = eraser.TakeUnreported();
    if (Callback() && !points.empty())
        Callback()->PointsErased(points, eraser.GetRadius(), false, false);
}

HRESULT CEraserLayer::RepeatErase(const TiXmlElement& command, bool remote)
{
    std::vector<PointF> points;
    // An empty list is an error, as the erasing below reads the first point.
    if (FAILED(ReadPointList(command, points)) || points.empty())
        return E_INVALIDARG;
    const int radius = LimitWidth(XmlGetIntAttributeWithDefault(&command, "stroke-width", 0));
    bool circleAndTap = false;
    XmlGetBoolAttribute(&command, "circleandtap", circleAndTap);

    if (circleAndTap)
        EraseLoop(points, radius);
    else
        ErasePath(points, radius);
    if (Callback())
        Callback()->PointsErased(points, radius, circleAndTap, remote);
    return S_OK;
}

void CEraserLayer::EraseSegment(const EraserStep& step, int radius)
{
    // Starts with the cursor's old and new places, which need repainting even when nothing is
    // erased.
    CRect dirty = CursorArea(step.from, radius) | CursorArea(step.to, radius);
    if (IPageController* page = Display().GetPageController())
    {
        // Later steps begin at a circle that the step before has erased.
        if (step.first)
            dirty |= page->EraseCircle(step.from, radius);
        if (const auto band = BandOf(step, static_cast<float>(radius)))
            dirty |= page->EraseQuadrilateral(*band);
        dirty |= page->EraseCircle(step.to, radius);
    }
    ShowChange(dirty);
}

// The points are the sender's steps. Thinning them again would erase less than the sender did.
void CEraserLayer::ErasePath(std::span<const PointF> path, int radius)
{
    const CUpdateBatch batch(Display());
    PointF position = path.front();
    // The first pass goes from the first point to itself and so erases just a circle there.
    for (const PointF& point : path)
        EraseSegment({std::exchange(position, point), point}, radius);
}

void CEraserLayer::EraseLoop(std::span<const PointF> loop, int radius)
{
    const CUpdateBatch batch(Display());
    // Closes the gap between the loop's two ends with a sweep of the eraser; the region below
    // covers the inside.
    EraseSegment({loop.front(), loop.back()}, radius);
    if (IPageController* page = Display().GetPageController())
        ShowChange(page->EraseRegion(RegionOf(loop)) | ToCRect(BoxAround(loop)));
}
