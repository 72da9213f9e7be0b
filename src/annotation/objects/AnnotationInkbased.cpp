// Storage, creation, persistence and measures of ink. Erasing is in AnnotationInkbasedErasing.cpp.
#include "annotation/objects/AnnotationInkbased.h"

#include "annotation/AttributeValues.h"
#include "annotation/FloatBounds.h"
#include "annotation/PageFormat.h"
#include "foundation/XmlWriter.h"

namespace
{
// A line end is this many times as wide as its stroke.
constexpr float kLineEndFactor = 4;
constexpr int kLeastHitWidth = 15;

// What a move must repaint: the points that smoothing adds and the one before, with a margin.
constexpr int kPointsPerMove = 4;
constexpr int kMoveMargin = 2;
constexpr int kMoveMarginInWidthsWithLineEnd = 6;
} // namespace

HRESULT CAnnotationInkbased::GetProperty(CAnnProp& property)
{
    const PropertyId id = property.GetId();
    // Asked before anything else, so a kind without the property refuses it here, and CopyStyleTo
    // then leaves it out.
    if (!Carries(id))
        return E_NOTIMPL;
    if (id == PropertyId::InkMargin)
        return property.CopyFrom(GetInkMargin());
    // Reads the resize factor times the multiplier, whereas SetProperty stores its value as the
    // multiplier alone. A copy with a fresh frame has resize factor 1, so it keeps the drawn
    // width: an original resized to double with multiplier 1.5 reads 3, and the copy takes 3 as
    // its multiplier.
    if (id == PropertyId::WidthScale)
        return property.CopyFrom(GetWidthScale());
    // An erased end reports no line end, though the stored one is not overwritten.
    if ((id == PropertyId::StartLineEnd && m_startErased) || (id == PropertyId::EndLineEnd && m_endErased))
        return property.CopyFrom(LineEnd::None);
    return CAnnotationLinebased::GetProperty(property);
}

HRESULT CAnnotationInkbased::SetProperty(const CAnnProp& property)
{
    if (!Carries(property.GetId()))
        return E_NOTIMPL;
    if (property.GetId() != PropertyId::WidthScale)
        return CAnnotationLinebased::SetProperty(property);
    // Starts from the current value, so a CopyTo that fails without writing changes nothing.
    float multiplier = m_thicknessMultiplier;
    const HRESULT result = property.CopyTo(multiplier);
    SetThicknessMultiplier(multiplier);
    return result;
}

void CAnnotationInkbased::SetThicknessMultiplier(float multiplier)
{
    // Zero, negative values and NaN all fail the comparison and become 1.
    m_thicknessMultiplier = multiplier > 0 ? LimitCoordinate(multiplier) : 1;
}

HRESULT CAnnotationInkbased::LoadFromXml(const TiXmlElement& element)
{
    // Has to come first, since ReadOriginalWidth works from the stroke width that is read here.
    CAnnotationLinebased::LoadFromXml(element);
    ReadOriginalWidth(element);
    std::vector<PointF> points;
    ReadPointList(element, points);
    ReplacePoints(points);
    return S_OK;
}

// "stroke-width" is the width as drawn, for readers that know no better.
void CAnnotationInkbased::ReadOriginalWidth(const TiXmlElement& element)
{
    float originalWidth = 0;
    if (FAILED(ReadNumber(element, "OrigWidth", originalWidth)))
        return;
    // The ratio must be taken before SetStrokeWidth replaces the drawn width. A drawn width of 15
    // with "OrigWidth" 10 gives 1.5; a readable "thicknessMultiplier" takes precedence, as it is
    // not affected by rounding.
    float multiplier = originalWidth > 0 ? GetStrokeWidthF() / originalWidth : 1;
    ReadNumber(element, "thicknessMultiplier", multiplier);
    SetThicknessMultiplier(multiplier);
    SetStrokeWidth(TruncateToInt(originalWidth));
}

HRESULT CAnnotationInkbased::SavePolyline(SaveMode mode, IQuelmXMLWriter& writer, bool rounded)
{
    writer.StartElement("polyline");
    writer.WriteAttribute("fill", kXmlNoColor);
    if (rounded)
    {
        writer.WriteAttribute("stroke-linecap", "round");
        writer.WriteAttribute("stroke-linejoin", "round");
    }
    m_attributes.SaveInkSource(writer);
    WriteFlag(writer, "hilighter", GetKind() == AnnotationKind::Highlighter);
    WriteInkAttributes(mode, writer);
    // Last of all: a stroke in progress is sent by appending points to this text.
    WritePoints(writer);
    return EndLinebasedElement(mode, writer, "polyline");
}

void CAnnotationInkbased::WriteInkAttributes(SaveMode mode, IQuelmXMLWriter& writer)
{
    int drawnWidth = GetStrokeWidth();
    // Width 10 at scale 1.5 is saved as original width 10, multiplier 1.5 and drawn width 15. The
    // points are written as placed, so on loading the resize factor is 1 and the multiplier alone
    // restores the look.
    if (GetWidthScale() != 1)
    {
        writer.WriteIntAttribute("OrigWidth", GetStrokeWidth());
        writer.WriteFloatAttribute("thicknessMultiplier", GetWidthScale());
        drawnWidth = std::max(1, TruncateToInt(std::round(GetEffectiveWidth())));
    }
    SaveLinebasedAttributes(mode, writer, drawnWidth);
}

void CAnnotationInkbased::WritePoints(IQuelmXMLWriter& writer) const
{
    writer.WriteAttribute("points", FormatPointList(PositionsOf(GetPoints(PointSpace::Placed))));
}

void CAnnotationInkbased::SetFrame(RectF frame)
{
    // One unit at least keeps a dot or a level line from giving a zero divisor when points or
    // widths are scaled.
    if (!m_points.empty())
    {
        frame.Width = std::max(frame.Width, 1.0f);
        frame.Height = std::max(frame.Height, 1.0f);
    }
    // Frame and placement become equal, so stored and placed positions agree until the next move
    // or resize.
    m_placement.rect = m_frame = frame;
}

void CAnnotationInkbased::AddPoint(PointF point)
{
    if (m_points.empty())
    {
        ReplacePoints({&point, 1});
        return;
    }
    if (point.Equals(m_points.back().position))
        return;
    // The former last point gets its link to the new one, which itself stays unjoined as the end
    // of the list.
    m_points.back().joined = true;
    m_points.push_back({point, false});

    // Growing the present frame by one point saves going through the whole stroke at each move.
    CFloatBounds bounds(CornersOf(m_frame));
    bounds.AddPoint(point);
    SetFrame(bounds.GetRect());
}

void CAnnotationInkbased::ReplacePoints(std::span<const PointF> points)
{
    m_points.clear();
    // Compares addresses and not values, so a point in the middle that equals the last one is
    // still joined.
    for (const PointF& point : points)
        m_points.push_back({point, &point != &points.back()});
    SetFrame(BoxAround(points));
    // The backup and the erased ends belong to the old points and would be wrong for the new ones.
    m_backup.reset();
    m_startErased = m_endErased = false;
}

HRESULT CAnnotationInkbased::SetPoints(const InkPoints& points)
{
    // Starts from an empty list and appends, which ignores the given joined flags: the result is
    // one unbroken run.
    ReplacePoints({});
    for (const InkPoint& point : points)
        AddPoint(LimitPoint(point.position));
    return S_OK;
}

HRESULT CAnnotationInkbased::SetInkStroke(std::span<const POINT> points, COLORREF color, float width, int transparency)
{
    if (points.empty())
        return E_FAIL;
    std::vector<PointF> positions;
    for (const POINT& point : points)
        positions.push_back(LimitPoint(ToPointF(point)));
    ReplacePoints(positions);
    return CAnnotationLinebased::SetInkStroke(points, color, width, transparency);
}

PointF CAnnotationInkbased::GetPointAt(size_t index, PointSpace space) const
{
    const PointF stored = m_points[index].position;
    if (space == PointSpace::Stored)
        return stored;
    // Fits the recording frame into the placed rectangle: with a frame from 0 to 100 and a
    // rectangle from 50 to 250, a stored 25 lands at 100.
    const PointF placed = MapBetweenFrames(stored, m_frame, m_placement.rect);
    return space == PointSpace::Placed ? placed : m_placement.ToPage(placed);
}

InkPoints CAnnotationInkbased::GetPoints(PointSpace space) const
{
    InkPoints points = m_points;
    for (size_t i = 0; i < points.size(); ++i)
        points[i].position = GetPointAt(i, space);
    return points;
}

std::array<PointF, 2> CAnnotationInkbased::GetLastSegment() const
{
    const size_t last = m_points.size() - 1;
    return {GetPointAt(last > 0 ? last - 1 : last, PointSpace::Placed), GetPointAt(last, PointSpace::Placed)};
}

void CAnnotationInkbased::BeginCreate(PointF point)
{
    point = LimitPoint(point);
    m_thicknessMultiplier = 1;
    m_beingCreated = true;
    m_smoother.Seed(point);
    ReplacePoints({&point, 1});
}

void CAnnotationInkbased::ContinueCreate(PointF point, UINT, CRect& dirty)
{
    const int countBefore = GetPointCount();
    if (SmoothsInput())
    {
        for (const PointF& smoothed : m_smoother.Feed(LimitPoint(point)))
            AddInputPoint(smoothed);
    }
    else
    {
        AddInputPoint(LimitPoint(point));
    }

    // Starts at the last old point or four points from the end, whichever is earlier. Growing from
    // 10 points to 11 gives min(9, 7), so index 7; growing from 10 to 20 gives min(9, 16), so
    // index 9, and no new point is missed.
    CFloatBounds recent;
    for (int i = std::max(0, std::min(countBefore - 1, GetPointCount() - kPointsPerMove)); i < GetPointCount(); ++i)
        recent.AddPoint(GetPointAt(i, PointSpace::Page));
    const int width = GetStrokeWidth();
    const int margin = m_startLineEnd == LineEnd::None ? width + kMoveMargin : kMoveMarginInWidthsWithLineEnd * width;
    dirty = ToCRect(recent.GetRect());
    dirty.InflateRect(margin, margin);
}

void CAnnotationInkbased::EndCreate(PointF point)
{
    // Bypasses the smoother, so that the stroke is led to where the pointer was lifted.
    AddInputPoint(LimitPoint(point));
    m_beingCreated = false;
    if (m_points.size() == 1)
    {
        // A dot has no direction for a line end and no length for dashes.
        m_dash = LineDash::Solid;
        m_startLineEnd = m_endLineEnd = LineEnd::None;
    }
}

float CAnnotationInkbased::GetWidthScale() const
{
    if (m_frame.IsEmptyArea())
        return m_thicknessMultiplier;
    const RectF& rect = m_placement.rect;
    // The smaller of the two factors counts: a frame of 100 by 50 fitted into 200 by 150 gives
    // min(2, 3), so 2. An empty frame is caught above, before it could divide by zero.
    return std::min(rect.Width / m_frame.Width, rect.Height / m_frame.Height) * m_thicknessMultiplier;
}

float CAnnotationInkbased::GetInkMargin() const
{
    // Half the drawn width, or four times that with line ends: 5 or 20 for a width of 10.
    return GetEffectiveWidth() / 2 * (HasLineEnd() && m_points.size() > 1 ? kLineEndFactor : 1);
}

RectF CAnnotationInkbased::InflateForStroke(const RectF& rect) const
{
    return Grown(rect, GetInkMargin() + GetPad());
}

// The stroke's width follows the size, so the margin is a share of the outer rectangle and not a constant.
RectF CAnnotationInkbased::DeflateForStroke(const RectF& rect) const
{
    const float reach = (HasLineEnd() ? kLineEndFactor : 1) * GetStrokeWidthF() * m_thicknessMultiplier;
    // At resize factor s the outer side is s * (recorded + reach) and the margin s * reach / 2;
    // eliminating s gives this formula. With reach 10, recorded 90 and outer 200, s is 2 and the
    // margin 10, which leaves 180 for the points. The test on reach avoids 0 / 0.
    const auto share = [&](float outer, float recorded) {
        return reach > 0 ? reach * outer / (2 * (reach + recorded)) : 0;
    };
    const float margin = std::min(share(rect.Width, m_frame.Width), share(rect.Height, m_frame.Height)) + GetPad();
    return {m_placement.rect.X, m_placement.rect.Y, rect.Width - 2 * margin, rect.Height - 2 * margin};
}

RectF CAnnotationInkbased::GetDotRect() const
{
    RectF dot = GetStrokeRect();
    // The smaller side is used for both, so the dot stays round when the rectangle is not square.
    dot.Width = dot.Height = std::min(dot.Width, dot.Height);
    return dot;
}

RectF CAnnotationInkbased::GetBounds() const
{
    if (m_points.empty())
        return {};
    return Grown(BoxAround(PositionsOf(GetPoints(PointSpace::Page))), GetStrokeWidthF() / 2);
}

CRect CAnnotationInkbased::GetDirtyRect(bool withHandles, float scale) const
{
    return m_points.empty() ? CRect() : CAnnotationLinebased::GetDirtyRect(withHandles, scale);
}

HitCode CAnnotationInkbased::HitTestBody(PointF point, float scale, HitCode request) const
{
    return IsOnStroke(point) ? HitCode::Body : CAnnotationLinebased::HitTestBody(point, scale, request);
}

bool CAnnotationInkbased::IsOnStroke(PointF point) const
{
    // Cheap rejection before the points are mapped and each segment is tested.
    const RectF outer = GetStrokeRect();
    if (!outer.Contains(point))
        return false;
    if (m_points.size() == 1)
    {
        const PointF offset = point - m_placement.Centre();
        return IsPointInEllipse(offset.X, offset.Y, outer.Width, outer.Height);
    }
    // Thin strokes get a minimum so that they can be picked: an effective width of 20 gives 10 and
    // is raised to 15, while 50 gives 25.
    const int width = std::max(kLeastHitWidth, TruncateToInt(GetEffectiveWidth()) / 2);
    const InkPoints points = GetPoints(PointSpace::Placed);
    const auto isNear = [&](const InkPoint& from, const InkPoint& to) {
        // Without the joined flag, a click in a gap left by the eraser would hit the stroke.
        return from.joined && HitTestSegment(point, from.position, to.position, width);
    };
    return std::ranges::adjacent_find(points, isNear) != points.end();
}

AnnotationPtr CAnnotationInkbased::CreateStyledCopy(const InkPoints& points, bool keepStart, bool keepEnd)
{
    AnnotationPtr copy = CreateAnnotationObject(GetKind());
    copy->SetPoints(points);
    CopyStyleTo(*copy, keepStart, keepEnd);
    return copy;
}

void CAnnotationInkbased::CopyStyleTo(IAnnotation4Base& copy, bool keepStart, bool keepEnd)
{
    const auto pass = [&](CAnnProp&& property) {
        // A property that this kind does not carry is skipped, and the copy keeps its own default.
        if (SUCCEEDED(GetProperty(property)))
            copy.SetProperty(property);
    };
    pass(CColorProp(PropertyId::StrokeColor));
    pass(CLongProp(PropertyId::StrokeWidth));
    pass(CLongProp(PropertyId::Opacity));
    pass(CDashStyleProp(PropertyId::Dash));
    pass(CFloatProp(PropertyId::WidthScale));
    // Line ends belong to the ends of the whole stroke, so a piece from its middle is copied with
    // both flags off.
    if (keepStart)
        pass(CLineCapProp(PropertyId::StartLineEnd));
    if (keepEnd)
        pass(CLineCapProp(PropertyId::EndLineEnd));
    copy.SetInkSource(GetInkSource());
}
