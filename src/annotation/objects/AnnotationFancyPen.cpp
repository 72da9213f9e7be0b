/*
 * Paints one list of points with several inks in turn, and lets the pen type decide how points are
 * gathered and erased. Loading sets the pen type, the image size and the inks, on which the
 * drawing, saving and copying code then relies. For a stamp pen, input is spaced one stamp apart
 * and the point and quad erasers remove whole points; otherwise the base class does that work.
 * When drawing, each ink is asked by itself whether it stamps or strokes. Repaint rectangles from
 * the base know only plain ink, so they pass through CoverInks.
 */
#include "annotation/objects/AnnotationFancyPen.h"

#include "annotation/AttributeValues.h"
#include "annotation/objects/PenInk.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

namespace
{
// In pixels. GDI+ draws nothing of a line without length.
constexpr float kDotLength = 0.01f;
} // namespace

bool CoAnnotationFancyPen::Carries(PropertyId id) const
{
    using enum PropertyId;
    // The base's GetProperty and SetProperty answer E_NOTIMPL for these, so CopyStyleTo passes
    // them over too.
    return id != StrokeColor && id != Opacity && id != StartLineEnd && id != EndLineEnd && id != Dash;
}

HRESULT CoAnnotationFancyPen::LoadFromXml(const TiXmlElement& element)
{
    // The base reads the style and the points and always answers S_OK, so there is no result to
    // check. If "pentype" then fails to load, those values stay and no ink is added.
    CAnnotationInkbased::LoadFromXml(element);
    if (const HRESULT result = XmlGetIntAttribute(&element, "pentype", m_penType); FAILED(result))
        return result;
    // May be negative, for stamps smaller than the stroke. With width 10 and size -12 the sum is
    // -2, which GetStampSize raises to 1.
    m_imageSize =
        std::clamp(XmlGetIntAttributeWithDefault(&element, "image_size", 0), -kMaxStrokeWidth, kMaxStrokeWidth);
    for (const TiXmlElement* child : XmlGetChildElements(&element))
    {
        // A child that does not load as an ink is skipped without failing the annotation. The
        // order of the children becomes the order of painting.
        auto ink = std::make_shared<CPenInk>();
        if (SUCCEEDED(ink->LoadFromXml(*child)))
            m_inks.push_back(std::move(ink));
    }
    return S_OK;
}

bool CoAnnotationFancyPen::NeedsRasterSave(SaveMode mode) const
{
    return mode == SaveMode::Board || CAnnotationInkbased::NeedsRasterSave(mode);
}

HRESULT CoAnnotationFancyPen::SaveElement(SaveMode mode, IQuelmXMLWriter& writer)
{
    writer.StartElement("g");
    writer.WriteAttribute("class", "fancypen");
    writer.WriteIntAttribute("pentype", m_penType);
    if (m_imageSize != 0)
        writer.WriteIntAttribute("image_size", m_imageSize);
    WriteInkAttributes(mode, writer);
    // Holds when the drawn width differs from the stored one, for instance after a resize: a
    // stroke of width 10 at scale 1.5 is drawn 15 wide.
    WriteFlag(writer, "need_regen", GetStrokeWidthF() != GetEffectiveWidth());
    WritePoints(writer);
    for (int order = 0; order < std::ssize(m_inks); ++order)
        m_inks[order]->SaveToXml(mode, writer, order);
    return EndLinebasedElement(mode, writer, "g");
}

// Unlike other ink it keeps repeated points, which stand for single stamps.
HRESULT CoAnnotationFancyPen::SetPoints(const InkPoints& points)
{
    std::vector<PointF> positions = PositionsOf(points);
    std::ranges::transform(positions, positions.begin(), LimitPoint);
    ReplacePoints(positions);
    return S_OK;
}

AnnotationPtr CoAnnotationFancyPen::CreateStyledCopy(const InkPoints& points, bool keepStart, bool keepEnd)
{
    // Does not use the base version, because CopyStyleTo passes on properties and knows nothing of
    // inks, pen type or image size. The inks are shared with the copy, not cloned, so stamp size
    // and texture origin have to be set anew at each drawing.
    const auto copy = MakeAnnotation<CoAnnotationFancyPen>();
    copy->m_inks = m_inks;
    copy->m_penType = m_penType;
    copy->m_imageSize = m_imageSize;
    copy->SetPoints(points);
    CopyStyleTo(*copy, keepStart, keepEnd);
    return copy;
}

CRect CoAnnotationFancyPen::CoverInks(CRect dirty) const
{
    // Starting at 0 keeps a negative image size from shrinking the rectangle. The widest ink
    // decides: a stamp with image size 20 beside an outline of 3 grows each side by 20. An empty
    // rectangle stays empty, so that nothing becomes something to repaint.
    int extraWidth = 0;
    for (const auto& ink : m_inks)
        extraWidth = std::max(extraWidth, ink->IsStamp() ? m_imageSize : TruncateToInt(ink->GetExtraWidth()));
    // All of it and not half, which leaves room for the stamp's own outline.
    if (!dirty.IsRectEmpty())
        dirty.InflateRect(extraWidth, extraWidth);
    return dirty;
}

CRect CoAnnotationFancyPen::GetDirtyRect(bool withHandles, float scale) const
{
    return CoverInks(CAnnotationInkbased::GetDirtyRect(withHandles, scale));
}

void CoAnnotationFancyPen::ContinueCreate(PointF point, UINT modifiers, CRect& dirty)
{
    // The base calls AddInputPoint, which is where the spacing of stamps comes in.
    CAnnotationInkbased::ContinueCreate(point, modifiers, dirty);
    dirty = CoverInks(dirty);
}

void CoAnnotationFancyPen::AddInputPoint(PointF point)
{
    if (!IsStampPen() || GetPointCount() == 0)
    {
        AddPoint(point);
        return;
    }
    const PointF start = GetLastPoint();
    const PointF travel = point - start;
    // With stamps of size 10 and a travel of 35 this is 3.5, so points are added at 10, 20 and 30.
    // The last 5 are not lost: the next move measures from the stamp at 30. A travel shorter than
    // one stamp adds nothing. GetStampSize is at least 1, so the division is sound.
    const float stamps = std::sqrt(SquaredDistance(start, point)) / GetStampSize();
    for (int stamp = 1; stamp <= TruncateToInt(stamps); ++stamp)
    {
        const float fraction = static_cast<float>(stamp) / stamps;
        AddPoint(start + PointF(travel.X * fraction, travel.Y * fraction));
    }
}

CRect CoAnnotationFancyPen::EraseStamps(const std::function<bool(PointF)>& isErased)
{
    const CRect dirty = ErasePoints(isErased);
    // A stamp whose neighbours were both erased is still a stamp, so it is doubled into a segment
    // without length instead of being dropped. DrawStamps skips the second of two equal points and
    // so paints it once.
    if (!dirty.IsRectEmpty())
        DoubleLonePoints();
    return dirty;
}

HRESULT CoAnnotationFancyPen::EraseAtPoint(CPoint centre, int radius, CRect& dirty)
{
    // Stamps are tested by their placed positions, so the centre is brought from the page into
    // that space first. What counts is the stamp's centre, not whether the square touches its
    // picture.
    const RectF square = SquareAround(m_placement.FromPage(ToPointF(centre)), 2 * static_cast<float>(radius));
    if (IsStampPen())
        dirty = EraseStamps([&](PointF stamp) { return square.Contains(stamp); });
    else
        CAnnotationInkbased::EraseAtPoint(centre, radius, dirty);
    dirty = CoverInks(dirty);
    return S_OK;
}

HRESULT CoAnnotationFancyPen::EraseInQuad(const Quad& quad, CRect& dirty)
{
    const Quad placed = m_placement.FromPage(quad);
    if (IsStampPen())
        dirty = EraseStamps([&](PointF stamp) { return IsPointInQuad(placed, stamp, false); });
    else
        CAnnotationInkbased::EraseInQuad(quad, dirty);
    dirty = CoverInks(dirty);
    return S_OK;
}

HRESULT CoAnnotationFancyPen::EraseInRegion(const QDRegion& region, CRect& dirty)
{
    CAnnotationInkbased::EraseInRegion(region, dirty);
    dirty = CoverInks(dirty);
    return S_OK;
}

void CoAnnotationFancyPen::DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale)
{
    const InkPoints points = GetPoints(PointSpace::Placed);
    if (points.empty())
        return;
    for (const auto& ink : m_inks)
    {
        if (ink->IsStamp())
            DrawStamps(context, *ink, points, update, plain);
        else
            DrawStroke(context, *ink, points, scale);
    }
}

void CoAnnotationFancyPen::DrawStroke(QDGraphicsContext& context, CPenInk& ink, const InkPoints& points,
                                      float scale) const
{
    const QDPen* pen = ink.GetPen(GetEffectiveWidth());
    if (!pen)
        return;
    const PointF first = points.front().position;
    // Ties the texture to the start of the stroke. It is set before each drawing because copies of
    // the annotation share this ink.
    ink.SetTextureOrigin(first);
    if (points.size() > 1)
    {
        // Drawing run by run leaves the gaps made by the eraser open.
        for (const auto& run : SplitIntoRuns(points))
        {
            for (const auto piece : SplitIntoPieces(run))
                context.DrawLines(pen, piece);
        }
        return;
    }
    // Magnification shortens the line: 0.0025 at scale 4. Below scale 1 it stays at 0.01. If the
    // line cannot be drawn, a filled disc takes its place.
    const float length = kDotLength / std::max(scale, 1.0f);
    if (FAILED(context.DrawLine(pen, first, first + PointF(length, length))))
        context.FillEllipse(pen->GetBrush().get(), GetDotRect());
}

void CoAnnotationFancyPen::DrawStamps(QDGraphicsContext& context, CPenInk& ink, const InkPoints& points,
                                      const RectF& update, bool plain) const
{
    if (points.size() == 1)
    {
        const RectF dot = GetDotRect();
        ink.SetStampSize(std::max(1.0f, dot.Width));
        ink.DrawStamp(context, CentreOf(dot), plain);
        return;
    }
    ink.SetStampSize(GetStampSize());
    // A stamp centred just outside the update area can still reach into it, hence the margin.
    const RectF reach = Grown(update, GetStampSize());
    for (size_t i = 0; i < points.size(); ++i)
    {
        const PointF centre = points[i].position;
        if (reach.Contains(centre) && (i == 0 || !centre.Equals(points[i - 1].position)))
            ink.DrawStamp(context, centre, plain);
    }
}

void CoAnnotationFancyPen::DrawNewSegment(QDGraphicsContext& context, float)
{
    if (GetPointCount() < 2)
        return;
    const auto [from, to] = GetLastSegment();
    for (const auto& ink : m_inks)
    {
        if (const QDPen* pen = ink->GetPen(GetEffectiveWidth()))
            context.DrawLine(pen, from, to);
    }
}
