#include "annotation/objects/AnnotationPen.h"

#include "annotation/BrushConfigure.h"
#include "annotation/PageGeometry.h"
#include "graphics/Brush.h"
#include "graphics/CustomLineCap.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

namespace
{
constexpr int kSoftEdgeAlpha = 128;
// GDI+ draws nothing of a line without length, not even its caps.
constexpr float kDotLength = 0.001f;

// Null for no line end. A cap is measured in widths of the pen, which a soft edge makes thinner than the stroke.
std::unique_ptr<QDCustomLineCap> CreateCap(LineEnd lineEnd, float enlargement)
{
    auto cap = CreateAnchorLineCap(static_cast<int>(lineEnd));
    if (cap)
        cap->SetWidthScale(cap->GetWidthScale() * enlargement);
    return cap;
}
} // namespace

HRESULT CoAnnotationPen::SaveElement(SaveMode mode, IQuelmXMLWriter& writer)
{
    return SavePolyline(mode, writer, m_dash == LineDash::Solid);
}

void CoAnnotationPen::DrawPlaced(QDGraphicsContext& context, const RectF&, bool plain, float scale)
{
    if (GetPointCount() == 1)
    {
        const QDSolidBrush brush(GetStrokeArgb());
        context.FillEllipse(&brush, GetDotRect());
        return;
    }
    const bool soft = !plain && m_attributes.opacity == kAnnotationOpaque && m_dash == LineDash::Solid;
    const auto runs = SplitIntoRuns(GetPoints(PointSpace::Placed));
    for (const auto& run : runs)
    {
        const bool marksStart = &run == &runs.front() && !IsStartErased();
        const bool marksEnd = &run == &runs.back() && !IsBeingCreated();
        DrawRun(context, run, soft ? 1 / scale : 0, marksStart ? m_startLineEnd : LineEnd::None,
                marksEnd ? m_endLineEnd : LineEnd::None);
    }
}

void CoAnnotationPen::DrawRun(QDGraphicsContext& context, std::span<const PointF> run, float edge, LineEnd start,
                              LineEnd end) const
{
    const auto pieces = SplitIntoPieces(run);
    const auto draw = [&](bool core) {
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const auto pen = MakeRunPen(core, edge, i == 0 ? std::optional(start) : std::nullopt,
                                        i + 1 == pieces.size() ? std::optional(end) : std::nullopt);
            context.DrawLines(pen.get(), pieces[i]);
        }
    };
    // The whole edge first, so that the core lies above it also where the stroke crosses itself.
    if (edge > 0)
        draw(false);
    draw(true);
}

std::unique_ptr<QDPen> CoAnnotationPen::MakeRunPen(bool core, float edge, std::optional<LineEnd> start,
                                                   std::optional<LineEnd> end) const
{
    const float width = GetEffectiveWidth();
    const float coreWidth = std::max(width - edge, 1.0f);
    auto pen = core ? std::make_unique<QDPen>(GetStrokeArgb(), coreWidth)
                    : std::make_unique<QDPen>(WithAlpha(GetStrokeArgb(), kSoftEdgeAlpha), std::max(width + edge, 1.0f));
    MakePenRound(*pen);
    if (core)
        ApplyDash(*pen);
    // Where two pieces meet, flat ends: round ones would overlap, and darken a translucent stroke there.
    if (!start)
        pen->SetStartCap(Gdiplus::LineCapFlat);
    else if (const auto cap = CreateCap(*start, width / coreWidth))
        core ? pen->SetCustomStartCap(cap.get()) : pen->SetStartCap(Gdiplus::LineCapFlat);
    if (!end)
        pen->SetEndCap(Gdiplus::LineCapFlat);
    else if (const auto cap = CreateCap(*end, width / coreWidth))
        core ? pen->SetCustomEndCap(cap.get()) : pen->SetEndCap(Gdiplus::LineCapFlat);
    return pen;
}

void CoAnnotationPen::DrawNewSegment(QDGraphicsContext& context, float scale)
{
    if (GetPointCount() == 0)
        return;
    auto [from, to] = GetLastSegment();
    if (GetPointCount() == 1)
        to.X += kDotLength;

    const float edge = scale > 0 ? 1 / scale : 1;
    // The edge keeps its flat caps, or each segment's would darken the one before.
    const QDPen edgePen(WithAlpha(GetStrokeArgb(), kSoftEdgeAlpha), std::max(GetStrokeWidthF() + edge, 1.0f));
    QDPen corePen(GetStrokeArgb(), std::max(GetStrokeWidthF() - edge, 1.0f));
    MakePenRound(corePen);
    context.DrawLine(&edgePen, from, to);
    context.DrawLine(&corePen, from, to);
}
