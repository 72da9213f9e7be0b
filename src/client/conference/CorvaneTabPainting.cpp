// The tab's body: the face, a black outline with bevelled free corners, a raised inner edge, the logo, the grip, the
// etched separators and the divider of the audio panel. The side that touches the display's edge stays open.
#include "client/conference/CorvaneTab.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/CorvaneTabController.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>
#include <array>

namespace CorvaneClient
{

namespace
{

constexpr ScaledMetric kBevelStep{1};
constexpr ScaledMetric kBevelSize{2};
constexpr ScaledMetric kBevelStart{3};
constexpr ScaledMetric kDividerInset{3};
constexpr ScaledMetric kDividerGap{4};
constexpr ScaledMetric kDividerOffset{2};
constexpr ScaledMetric kLogoSize{16};
constexpr COLORREF kOutlineColour = RGB(0, 0, 0);

// The grip's offsets: n scaled, and never less than n.
int K(int n)
{
    // Multiplying before dividing keeps the fraction of the scale until the end, where it is cut
    // off: at one and a half times the design DPI, K(5) is 7, not 5. Below the design DPI the
    // result is n itself, so the strokes of the grip never move closer together than designed.
    return std::max(n, n * GetScreenDpiX() / kDesignDpi);
}

// LineTo leaves its end point unpainted, so the end is exclusive: from x = 0 to x = 5 the columns
// 0 to 4 are painted. The coordinates in the drawing methods below count on it.
void Line(CDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void Polyline(CDC dc, std::initializer_list<CPoint> points)
{
    // The list must hold at least one point, since the first is read before the loop. Each stroke
    // starts where the one before it ended, so the joints are painted and just the very last point
    // is left out.
    const CPoint* first = points.begin();
    ::MoveToEx(dc, first->x, first->y, nullptr);
    for (const CPoint* point = first + 1; point != points.end(); ++point)
        ::LineTo(dc, point->x, point->y);
}

void Pixels(CDC dc, std::initializer_list<CPoint> points, COLORREF colour)
{
    for (const CPoint& point : points)
        ::SetPixel(dc, point.x, point.y, colour);
}

// Blackens the triangle that a bevel cuts off a corner of the outline, so that the silhouette stays rectangular; the
// directions point from the corner into the tab. The triangle grows with the bevel at high resolutions.
void FillCorner(CDC dc, CPoint corner, int towardsX, int towardsY)
{
    // With a size of 2 the pixels at (0, 0), (0, 1) and (1, 0) from the corner are set, which are
    // the three outside the diagonal that DrawOutline draws there.
    const int size = kBevelSize;
    for (int dx = 0; dx < size; ++dx)
        for (int dy = 0; dx + dy < size; ++dy)
            ::SetPixel(dc, corner.x + towardsX * dx, corner.y + towardsY * dy, kOutlineColour);
}

} // namespace

TabEdge CCorvaneTab::GetEdge() const
{
    const ICorvaneTabModel* const model = GetTabModel();
    // Without a model there is no edge, and the switches over the edge below then draw nothing.
    return model ? model->GetTabEdge(GetWindowId()) : TabEdge::None;
}

CRect CCorvaneTab::GetBodyRect() const
{
    const ICorvaneTabModel* const model = GetTabModel();
    return model ? model->GetTabRect(TabFrame::Tab, GetWindowId()) : GetClientRect();
}

void CCorvaneTab::OnPaint()
{
    CPaintDC paint(Handle());
    const CRect client = GetClientRect();
    // The buffer is made from the paint DC because a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with that would be monochrome too. It must also be settled before it is
    // selected below: a bitmap cannot be deleted while a DC holds it.
    UpdateBackBuffer(paint, client.Size());
    CAutoCompatibleDC memory(paint);
    CAutoSelectObject buffer(memory, m_backBuffer.Get());

    const ICorvaneTabModel* const model = GetTabModel();
    // The face comes first because it covers the whole buffer, which still holds the last picture
    // if the size has not changed.
    FillBody(memory);
    DrawLogo(memory);
    DrawOutline(memory);
    DrawHighlightEdges(memory);
    DrawShadowEdges(memory);
    if (model && model->IsTabMovable())
        DrawGrip(memory);
    // DrawSeparators uses the model without checking it, so this test is its precondition.
    if (model && model->IsElementShown(TabElement::Separator))
        DrawSeparators(memory);
    if (model && model->IsPanelShown(GetWindowId()))
        DrawAudioDivider(memory);
    ::BitBlt(paint, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
}

// Made again only when the size changes; the bitmap remembers the size that it was made for.
void CCorvaneTab::UpdateBackBuffer(CDC dc, CSize size)
{
    SIZE made{};
    if (m_backBuffer)
        ::GetBitmapDimensionEx(m_backBuffer, &made);
    // The size compared is the one asked for, not the one raised to 1 below. A tab of 0 by 0
    // therefore finds its bitmap recorded as 0 by 0 and keeps it.
    if (m_backBuffer && made.cx == size.cx && made.cy == size.cy)
        return;
    // For a width or height of 0 GDI would hand out a monochrome bitmap, so at least one pixel
    // each way is asked for.
    m_backBuffer.Reset(::CreateCompatibleBitmap(dc, std::max<int>(size.cx, 1), std::max<int>(size.cy, 1)));
    ::SetBitmapDimensionEx(m_backBuffer, size.cx, size.cy, nullptr);
}

void CCorvaneTab::FillBody(CDC dc) const
{
    // Beyond the body, as where the grip leaves room, the face shows too.
    dc.FillSolidRect(GetClientRect(), ::GetSysColor(COLOR_BTNFACE));
    const CRect r = GetBodyRect();
    CAutoSelectObject brush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
    // With a null pen Rectangle paints one pixel less to the right and at the bottom, on top of
    // leaving out its right and bottom bounds. For r.right = 100, an argument of 101 fills up to
    // column 99, the last of the body, while 99 fills up to column 97 and leaves two columns for
    // the shadow and the outline.
    CAutoSelectObject pen(dc, NULL_PEN);
    switch (GetEdge())
    {
    case TabEdge::Top:
    case TabEdge::Left:
        ::Rectangle(dc, r.left, r.top, r.right - 1, r.bottom - 1);
        break;
    case TabEdge::Right:
        ::Rectangle(dc, r.left + 2, r.top, r.right + 1, r.bottom - 1);
        break;
    case TabEdge::Bottom:
        ::Rectangle(dc, r.left, r.top + 2, r.right - 1, r.bottom + 1);
        break;
    default:
        break;
    }
}

void CCorvaneTab::DrawLogo(CDC dc) const
{
    const ICorvaneTabModel* const model = GetTabModel();
    if (!model || !model->IsElementShown(TabElement::Icon) || !m_logoIcon)
        return;
    const CRect logo = GetElementRect(TabElement::Icon);
    ::DrawIconEx(dc, logo.left, logo.top + kBevelSize, m_logoIcon, kLogoSize, kLogoSize, 0, nullptr, DI_NORMAL);
}

void CCorvaneTab::DrawOutline(CDC dc) const
{
    const CRect r = GetBodyRect();
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int b1 = kBevelStep, b2 = kBevelSize, b3 = kBevelStart;
    CAutoPen pen(dc, PS_SOLID, 1, kOutlineColour);
    switch (GetEdge())
    {
    case TabEdge::Top:
        // The path starts on the open side, goes round the free sides and returns to the open
        // side. For a body of 100 by 30 at (0, 0) and bevel metrics of 1, 2 and 3 it runs (0, 0),
        // (0, 27), (2, 29), (97, 29), (99, 27), (99, -1). The last point lies one beyond the body
        // because LineTo does not paint it; ending at 0 would leave a gap in row 0. The other
        // edges follow the same scheme, turned.
        Polyline(dc, {{L, T}, {L, B - b3}, {L + b2, B - b1}, {R - b3, B - b1}, {R - b1, B - b3}, {R - b1, T - b1}});
        FillCorner(dc, {L, B - b1}, 1, -1);
        FillCorner(dc, {R - b1, B - b1}, -1, -1);
        break;
    case TabEdge::Left:
        Polyline(dc, {{L, T}, {R - b3, T}, {R - b1, T + b2}, {R - b1, B - b3}, {R - b3, B - b1}, {L - b1, B - b1}});
        FillCorner(dc, {R - b1, T}, -1, 1);
        FillCorner(dc, {R - b1, B - b1}, -1, -1);
        break;
    case TabEdge::Right:
        Polyline(dc, {{R, T}, {L + b2, T}, {L, T + b2}, {L, B - b3}, {L + b2, B - b1}, {R + b1, B - b1}});
        FillCorner(dc, {L, T}, 1, 1);
        FillCorner(dc, {L, B - b1}, 1, -1);
        break;
    case TabEdge::Bottom:
        Polyline(dc, {{L, B}, {L, T + b2}, {L + b2, T}, {R - b3, T}, {R - b1, T + b2}, {R - b1, B + b1}});
        FillCorner(dc, {L, T}, 1, 1);
        FillCorner(dc, {R - b1, T}, -1, 1);
        break;
    default:
        break;
    }
}

void CCorvaneTab::DrawHighlightEdges(CDC dc) const
{
    const CRect r = GetBodyRect();
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int b1 = kBevelStep, b2 = kBevelSize;
    // The highlight lies one step inside the outline, on the left and top sides as far as they are
    // free. The side that touches the display's edge gets none, so a tab at the top has just the
    // left line.
    CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    switch (GetEdge())
    {
    case TabEdge::Top:
        Line(dc, L + b1, T, L + b1, B - b2);
        break;
    case TabEdge::Left:
        Line(dc, L, T + b1, R - b2, T + b1);
        break;
    case TabEdge::Right:
        Line(dc, R, T + b1, L + b1, T + b1);
        Line(dc, L + b1, T + b2, L + b1, B - b2);
        break;
    case TabEdge::Bottom:
        Line(dc, L + b1, B, L + b1, T + b1);
        // This line starts at b2 and the one before stops short of T + b1, so neither paints the
        // pixel at (L + b1, T + b1). The bevel's diagonal passes through it, and the outline,
        // drawn earlier, would be broken there.
        Line(dc, L + b2, T + b1, R - b2, T + b1);
        break;
    default:
        break;
    }
}

void CCorvaneTab::DrawShadowEdges(CDC dc) const
{
    const CRect r = GetBodyRect();
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int b1 = kBevelStep, b2 = kBevelSize;
    // The counterpart of the highlight, on the free right and bottom sides. Where both are free,
    // the two lines leave out the pixel at (R - b2, B - b2) for the same reason: the bevel's
    // diagonal crosses it.
    CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    switch (GetEdge())
    {
    case TabEdge::Top:
        Line(dc, R - b2, T, R - b2, B - b2);
        Line(dc, L + b2, B - b2, R - b2, B - b2);
        break;
    case TabEdge::Left:
        Line(dc, L, B - b2, R - b2, B - b2);
        Line(dc, R - b2, T + b2, R - b2, B - b2);
        break;
    case TabEdge::Right:
        Line(dc, R, B - b2, L + b1, B - b2);
        break;
    case TabEdge::Bottom:
        Line(dc, R - b2, B, R - b2, T + b1);
        break;
    default:
        break;
    }
}

// The simple grip is two small ridges across the tab, the double one two raised bars; both are lit from the upper
// left. Offsets run along the tab from the grip's start; a stroke lies on the grip's first or last side across it
// (its left and right column on a vertical tab, its top and bottom row on a horizontal one).
void CCorvaneTab::DrawGrip(CDC dc) const
{
    const TabEdge edge = GetEdge();
    if (edge == TabEdge::None)
        return;
    const CRect g = GetElementRect(TabElement::Grip);
    const bool vertical = IsVerticalEdge(edge);
    enum Side
    {
        First,
        Last
    };
    const auto at = [&](Side side, int along) {
        return vertical ? CPoint(side == First ? g.left : g.right, g.top + along)
                        : CPoint(g.left + along, side == First ? g.top : g.bottom);
    };
    const auto across = [&](int along) {
        const CPoint start = at(First, along), end = at(Last, along);
        Line(dc, start.x, start.y, end.x, end.y);
    };
    // Along the side from one offset to another, then across the grip.
    const auto bend = [&](Side side, int from, int to) {
        // With from = 4 and to = 1 on a vertical tab's first side, the stroke climbs the left
        // column from offset 4 to offset 1 and then crosses to the right column.
        Polyline(dc, {at(side, from), at(side, to), at(side == First ? Last : First, to)});
    };
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    const ICorvaneTabModel* const model = GetTabModel();
    // The simple grip also serves when there is no model. At the design DPI its ridges take the
    // offsets 0 to 2 and 4 to 6: a light line, one pixel at each end of the middle row, and a dark
    // line.
    if (!model || !model->IsDoubleLineGrip())
    {
        {
            CAutoPen pen(dc, PS_SOLID, 1, light);
            across(0);
            across(K(4));
            Pixels(dc, {at(First, K(1)), at(First, K(5))}, light);
        }
        CAutoPen pen(dc, PS_SOLID, 1, dark);
        across(K(2));
        across(K(6));
        Pixels(dc, {at(Last, K(1)), at(Last, K(5))}, dark);
        return;
    }

    // One offset of the bars does not scale.
    constexpr int kBarEnd = 7;
    struct Bend
    {
        int from;
        int to;
    };
    using Bends = std::array<Bend, 4>;
    const Bends lit = vertical ? Bends{{{K(4), K(1)}, {K(4), K(2)}, {K(11), K(8)}, {K(11), K(9)}}}
                               : Bends{{{K(6), kBarEnd}, {K(6), K(4)}, {K(13), K(10)}, {K(13), K(11)}}};
    // On a vertical tab at the design DPI the crossing strokes of the first bar are light at 1 and
    // 2 and dark at 5 and 6, those of the second light at 8 and 9 and dark at 12 and 13.
    const Bends shaded = vertical ? Bends{{{kBarEnd, K(6)}, {kBarEnd, K(5)}, {K(10), K(13)}, {K(10), K(12)}}}
                                  : Bends{{{K(5), K(8)}, {K(5), K(7)}, {K(12), K(15)}, {K(12), K(14)}}};
    {
        CAutoPen pen(dc, PS_SOLID, 1, light);
        for (const Bend& stroke : lit)
            bend(First, stroke.from, stroke.to);
    }
    CAutoPen pen(dc, PS_SOLID, 1, dark);
    for (const Bend& stroke : shaded)
        bend(Last, stroke.from, stroke.to);
}

void CCorvaneTab::DrawSeparators(CDC dc) const
{
    const ICorvaneTabModel* const model = GetTabModel();
    const bool across = IsHorizontalEdge(GetEdge());
    const int b1 = kBevelStep;
    // The light line goes first and the dark one a step further right or down, which gives the
    // etched look.
    for (const bool shadow : {false, true})
    {
        CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(shadow ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        const int shift = shadow ? b1 : 0;
        for (int position = 0; position < static_cast<int>(kTabElementOrder.size()); ++position)
        {
            if (kTabElementOrder[position] != TabElement::Separator)
                continue;
            // The rectangle is asked for by position, not by element, so that each separator in
            // the order gets its own.
            const CRect s = model->GetElementRectAt(position, GetWindowId());
            // A rectangle that is empty in one direction could still yield a visible stroke, hence
            // the test.
            if (s.IsRectEmpty())
                continue;
            if (across)
                Line(dc, s.right + shift, s.top, s.right + shift, s.bottom);
            else
                Line(dc, s.left, s.top + shift, s.right, s.top + shift);
        }
    }
}

void CCorvaneTab::DrawAudioDivider(CDC dc) const
{
    const CRect r = GetBodyRect();
    const int button = LayoutMetrics::kTabButtonSize;
    const int margin = LayoutMetrics::kTabGap;
    const int b1 = kBevelStep;
    const TabEdge edge = GetEdge();
    // Here the dark line goes first and the light one follows a step further on, the reverse of
    // the separators.
    for (const bool highlight : {false, true})
    {
        CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(highlight ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        const int shift = highlight ? b1 : 0;
        if (IsHorizontalEdge(edge))
        {
            // The divider lies one button and one gap away from the side that touches the display.
            // If the button were 30 and the gap 4, it would be at 3 + 30 + 4 = 37 on a top tab,
            // and at 80 - 4 - 30 - 4 = 42 on a bottom tab whose body ends at 80.
            const int y =
                edge == TabEdge::Top ? kDividerInset + button + margin : r.bottom - kDividerGap - button - margin;
            Line(dc, r.left + kDividerInset, y + shift, r.right - kDividerInset, y + shift);
        }
        else
        {
            const int x =
                edge == TabEdge::Right ? r.right - kDividerGap - button - margin : kDividerOffset + button + margin;
            Line(dc, x + shift, r.top + kDividerInset, x + shift, r.bottom - kDividerInset);
        }
    }
}

} // namespace CorvaneClient
