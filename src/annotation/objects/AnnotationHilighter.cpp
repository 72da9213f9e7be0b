/*
 * Tints the page with one of two pens from MakePen: the mask pen with an opaque colour, or for
 * plain drawing an ordinary translucent one. DrawPlaced paints the whole stroke, while
 * DrawNewSegment adds just the latest segment and always uses the mask pen. Properties, points and
 * the saved polyline come from the base class.
 */
#include "annotation/objects/AnnotationHilighter.h"

#include "annotation/BrushConfigure.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

namespace
{
// What other readers of the page are told; we draw with the mask pen instead.
constexpr int kSavedOpacity = 128;
constexpr int kPlainAlpha = 150;
} // namespace

CoAnnotationHilighter::CoAnnotationHilighter()
{
    m_attributes.opacity = kSavedOpacity;
}

bool CoAnnotationHilighter::Carries(PropertyId id) const
{
    using enum PropertyId;
    return id != Opacity && id != StartLineEnd && id != EndLineEnd && id != Dash;
}

HRESULT CoAnnotationHilighter::SaveElement(SaveMode mode, IQuelmXMLWriter& writer)
{
    return SavePolyline(mode, writer, true);
}

std::unique_ptr<QDPen> CoAnnotationHilighter::MakePen(bool plain, float scale) const
{
    const ARGB color = WithAlpha(GetStrokeArgb(), plain ? kPlainAlpha : kAnnotationOpaque);
    // The scale is worked into the width, which never falls below 1: width 10 at scale 0.05 gives
    // 0.5 and becomes 1.
    auto pen = std::make_unique<QDPen>(color, std::max(std::abs(GetStrokeWidthF() * scale), 1.0f), !plain);
    MakePenRound(*pen);
    return pen;
}

void CoAnnotationHilighter::DrawPlaced(QDGraphicsContext& context, const RectF&, bool plain, float scale)
{
    const auto pen = MakePen(plain, scale);
    const RectF dot = GetDotRect();
    // A single point has no line to draw, so it becomes a disc in either mode.
    if (GetPointCount() != 1)
    {
        for (const auto& run : SplitIntoRuns(GetPoints(PointSpace::Placed)))
            context.DrawLines(pen.get(), run);
    }
    else if (plain)
    {
        context.FillEllipse(pen->GetBrush().get(), dot);
    }
    else
    {
        context.DrawMaskPenDot(pen.get(), dot.X, dot.Y, dot.Width, dot.Height);
    }
}

void CoAnnotationHilighter::DrawNewSegment(QDGraphicsContext& context, float scale)
{
    if (GetPointCount() < 2)
        return;
    const auto pen = MakePen(false, scale);
    const auto segment = GetLastSegment();
    // The clip is in page space, hence the mapping. The whole pen width as margin leaves room for
    // the round ends.
    context.SetClip(Grown(m_placement.ToPage(BoxAround(segment)), pen->GetWidth()));
    context.DrawLines(pen.get(), segment);
    context.ResetClip();
}
