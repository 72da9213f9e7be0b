/*
 * Keeps live strokes by stream, local and remote apart, and carries each from press to page.
 * PointerDown gets an annotation from the tool manager and stores it, PointerPoints lengthens it,
 * and PointerUp takes it out of the map and lets FinishStroke start a sibling tool or commit the
 * ink or a recognized shape. Input that finds no drawing tool or live stroke goes on to
 * CPageLayer. A callback may change the stroke maps, so entries found before a call must not be
 * used after it.
 */
#include "annotation/layers/AnnotationCreationLayer.h"

#include "annotation/PageGeometry.h"
#include "annotation/recognition/GestureStroke.h"
#include "annotation/recognition/RecognizedShape.h"
#include "annotation/tools/SiblingTools.h"
#include "annotation/tools/ToolManager.h"

namespace
{
// A live stroke reaches the other participants in pieces of more than this many points.
constexpr int kGrowthThreshold = 10;
constexpr int kSoftEdgeMargin = 2;

ShapeCode ShapeCodeOf(const IAnnotation4Base& stroke)
{
    return CGestureStroke(stroke.GetPoints(PointSpace::Page)).RecognizeShape();
}

AnnotationPtr ShapeOf(IAnnotation4Base& stroke)
{
    return CreateRecognizedShape(&stroke, stroke.GetPoints(PointSpace::Page));
}

// Such ink looks the same once it has ended, apart from its last segment.
bool IsPlainOpaqueInk(IAnnotation4Base& stroke)
{
    // A stroke without an opacity property reads as 0, hence not opaque, and FinishStroke then
    // repaints all of it.
    return (stroke.GetKind() == AnnotationKind::Pen || stroke.GetKind() == AnnotationKind::FancyPen) &&
           GetPropertyOr(stroke, PropertyId::Opacity, 0) == kAnnotationOpaque && !HasLineEnds(stroke);
}

CRect SegmentArea(IAnnotation4Base& stroke, PointF from, PointF to)
{
    // The box grows by the whole stroke width plus the margin on each side: with a width of 6, a
    // segment from (10,10) to (30,10) gives (2,2) to (38,18).
    const int reach = GetPropertyOr(stroke, PropertyId::StrokeWidth, 0) + kSoftEdgeMargin;
    return ToCRect(Grown(BoxBetween(from, to), static_cast<float>(reach)));
}
} // namespace

void CAnnotationCreationLayer::Paint(QDGraphicsContext& context, const CRect& area)
{
    CPageLayer::Paint(context, area);
    DrawLiveStrokes(context, area);
}

void CAnnotationCreationLayer::PaintLiveInk(QDGraphicsContext& context, const CRect& area)
{
    CPageLayer::PaintLiveInk(context, area);
    DrawLiveStrokes(context, area);
}

void CAnnotationCreationLayer::DrawLiveStrokes(QDGraphicsContext& context, const CRect& area)
{
    for (const Pointers* pointers : {&m_local, &m_remote})
    {
        for (const auto& [stream, stroke] : pointers->strokes)
            stroke.annotation->DrawInRect(context, &area, false, Display().GetScale());
    }
}

HRESULT CAnnotationCreationLayer::PointerDown(const PointerInput& input, PointF point, bool onBoard)
{
    Pointers& pointers = PointersOf(input);
    // A stroke whose release was lost is finished first; the assignment below would otherwise drop
    // it. PointerUp also clears the stream from `pressed`, so the insertion has to come after.
    if (pointers.strokes.contains(input.stream))
        PointerUp({input.stream, input.context, 0, input.remote}, point);
    pointers.pressed.insert(input.stream);
    if (!IsDrawingKind(m_tools.GetToolKind(input.stream)))
        return CPageLayer::PointerDown(input, point, onBoard);

    if (const AnnotationPtr stroke = m_tools.CreateAnnotation(input.stream))
    {
        // Stored before the callback runs, so that a query or a cancel from there finds the
        // stroke. The local `stroke` keeps it alive if the entry goes.
        pointers.strokes[input.stream] = {stroke, point};
        // Remote points were smoothed by their sender.
        stroke->SetLiveDrawing(!input.remote);
        stroke->BeginCreate(point);
        if (Callback())
            Callback()->StrokeStarted(*stroke, input.remote, input.stream);
    }
    return S_OK;
}

HRESULT CAnnotationCreationLayer::PointerPoints(const PointerInput& input, std::span<const PointF> points)
{
    if (points.empty())
        return S_FALSE;

    Pointers& pointers = PointersOf(input);
    const bool pressedWithoutStroke =
        pointers.pressed.contains(input.stream) && !pointers.strokes.contains(input.stream);
    // This happens when the tool became a drawing one while the pointer was down; the stroke then
    // begins at the first of these points.
    if (pressedWithoutStroke && IsDrawingKind(m_tools.GetToolKind(input.stream)))
        PointerDown(input, points.front(), false);

    const auto found = pointers.strokes.find(input.stream);
    if (found == pointers.strokes.end())
        return CPageLayer::PointerPoints(input, points);
    ExtendStroke(input, found->second, points);
    return S_OK;
}

void CAnnotationCreationLayer::ExtendStroke(const PointerInput& input, LiveStroke& stroke,
                                            std::span<const PointF> points)
{
    // A reference of our own, since the callback may cancel the stroke.
    const AnnotationPtr annotation = stroke.annotation;
    // Kept for EndLocalStroke, which has no release point of its own.
    stroke.lastPoint = points.back();
    CRect total;
    for (const PointF& point : points)
    {
        CRect dirty;
        annotation->ContinueCreate(point, input.flags, dirty);
        total |= dirty;
    }
    // Tested once for the whole batch, so 25 points in one call bring one report, while exactly
    // ten since the mark bring none. Marking before the callback starts the next count.
    if (Callback() && annotation->GetPointsSinceMark() > kGrowthThreshold)
    {
        annotation->MarkPointCount();
        Callback()->StrokeExtended(*annotation, input.remote, input.stream);
    }
    if (input.remote)
        ShowChangeLater(total);
    else
        ShowChange(total);
}

HRESULT CAnnotationCreationLayer::PointerUp(const PointerInput& input, PointF point)
{
    // Counted before this stream is erased, so its own press is normally one of them; two or more
    // mean that another pointer is still down, and the repaint is deferred.
    const bool othersArePressed = m_local.pressed.size() + m_remote.pressed.size() > 1;
    Pointers& pointers = PointersOf(input);
    pointers.pressed.erase(input.stream);
    if (!pointers.strokes.contains(input.stream))
        return CPageLayer::PointerUp(input, point);

    PointerMove(input, point);
    // It leaves the live strokes first, so that a callback can neither paint nor end it a second time.
    if (const auto ended = pointers.strokes.extract(input.stream))
        FinishStroke(input, *ended.mapped().annotation, point, othersArePressed);
    return S_OK;
}

void CAnnotationCreationLayer::FinishStroke(const PointerInput& input, IAnnotation4Base& stroke, PointF point,
                                            bool deferRepaint)
{
    const CRect lastSegment = SegmentArea(stroke, stroke.GetLastPoint(), point);
    stroke.EndCreate(point);
    // A gesture that starts a sibling tool leaves nothing on the page, but its ink still has to be
    // wiped from the screen below.
    const AnnotationPtr added = StartSiblingTool(input, stroke) ? AnnotationPtr() : CommitStrokeOrShape(input, stroke);

    const CRect bounds = PaintedAreaOf(stroke) | (added ? PaintedAreaOf(*added) : CRect());
    deferRepaint = deferRepaint || input.remote;
    // Ink that was committed unchanged needs only its last segment repainted. A recognized shape
    // may cover less than the ink it replaces, so the other branch takes the areas of both.
    if (input.context && added == &stroke && IsPlainOpaqueInk(stroke))
        Display().Invalidate(&lastSegment, deferRepaint);
    else if (!bounds.IsRectEmpty())
        Display().Invalidate(&bounds, deferRepaint);
}

// True when the stroke was a gesture of the magic pen. Other participants cannot start programs here.
bool CAnnotationCreationLayer::StartSiblingTool(const PointerInput& input, IAnnotation4Base& stroke)
{
    if (!m_siblingTools || input.remote || m_tools.GetToolKind(input.stream) != ToolKind::MagicPen)
        return false;
    switch (ShapeCodeOf(stroke))
    {
    case ShapeCode::Square:
        m_siblingTools->StartMagnifier();
        return true;
    case ShapeCode::Circle:
        m_siblingTools->StartBeamora();
        return true;
    default:
        return false;
    }
}

AnnotationPtr CAnnotationCreationLayer::CommitStrokeOrShape(const PointerInput& input, IAnnotation4Base& stroke)
{
    if (m_tools.GetToolKind(input.stream) == ToolKind::ShapeRecognition)
    {
        // The shape stands for the stroke in both roles, so the callback is told of the shape and
        // not of the raw ink. Without a shape, the ink itself is committed at the bottom.
        if (const AnnotationPtr shape = ShapeOf(stroke))
            return Commit(input, *shape, *shape);
    }
    else if (stroke.GetKind() == AnnotationKind::Highlighter && ShapeCodeOf(stroke) == ShapeCode::Line)
    {
        // The others get the rest of the stroke as drawn, and straighten it themselves.
        if (const AnnotationPtr line = ShapeOf(stroke))
            return Commit(input, stroke, *line);
    }
    return Commit(input, stroke, stroke);
}

// Answers what was added, which is null without a page.
AnnotationPtr CAnnotationCreationLayer::Commit(const PointerInput& input, IAnnotation4Base& ended,
                                               IAnnotation4Base& added)
{
    IPageController* page = Display().GetPageController();
    if (!page)
        return {};
    if (Callback())
        Callback()->StrokeEnded(ended, input.remote, input.stream);
    const int pageId = page->AddAnnotation(&added);
    if (Callback())
        Callback()->AnnotationAdded(PaintedAreaOf(added), added, input.remote, pageId, input.stream);
    return &added;
}

// Answers where it ended.
PointF CAnnotationCreationLayer::EndLocalStroke(int stream)
{
    // Copied out first, since PointerUp removes the entry. The stream must have a local stroke, or
    // `at` throws.
    const PointF point = m_local.strokes.at(stream).lastPoint;
    PointerUp({.stream = stream}, point);
    return point;
}

bool CAnnotationCreationLayer::IsPenStrokeOnStream(int stream) const
{
    return IsDrawingOnStream(stream) && m_local.strokes.at(stream).annotation->GetKind() == AnnotationKind::Pen;
}

HRESULT CAnnotationCreationLayer::SetTool(int stream, std::string_view xml)
{
    m_tools.SetTool(stream, xml);
    const CDrawingTool tool(xml);
    if (!tool.IsWellFormed())
        return E_FAIL;

    // A board's pen draws as the mouse until its tray has told the tool.
    const int drawingStream = !IsDrawingOnStream(stream) && tool.IsFromBoard() ? kDefaultInputStream : stream;
    // The old stroke ends where it last was and the new one begins at that same point, so a tool
    // change in mid-drag leaves no gap between them.
    if (IsDrawingOnStream(drawingStream))
        PointerDown({.stream = stream}, EndLocalStroke(drawingStream), false);
    return S_OK;
}

// Zero or more drops that stream's local stroke uncommitted. A negative number ends every local
// stroke as a release would, which commits them.
bool CAnnotationCreationLayer::CancelStroke(int stream)
{
    if (stream >= 0)
    {
        const auto cancelled = m_local.strokes.extract(stream);
        if (cancelled)
            ShowChange(PaintedAreaOf(*cancelled.mapped().annotation));
        return !cancelled.empty();
    }
    const bool wasDrawing = IsDrawing();
    // Each pass takes the first entry afresh, because PointerUp removes it from the map.
    while (IsDrawing())
        EndLocalStroke(m_local.strokes.begin()->first);
    return wasDrawing;
}

void CAnnotationCreationLayer::DiscardRemoteStrokes()
{
    m_remote = {};
}
