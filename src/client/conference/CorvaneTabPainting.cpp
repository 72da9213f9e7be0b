// The tab's body: the face, a black outline with bevelled free corners, a raised inner edge, the logo, the grip, the
// etched separators and the divider of the audio panel. The side that touches the display's edge stays open.
#include "client/conference/CorvaneTab.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/CorvaneTabController.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>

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

// The grip's offsets: n scaled, and never less than n.
int K(int n)
{
    return std::max(n, n * GetScreenDpiX() / kDesignDpi);
}

void Line(CDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void Polyline(CDC dc, std::initializer_list<CPoint> points)
{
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

} // namespace

TabEdge CCorvaneTab::GetEdge() const
{
    const ICorvaneTabModel* const model = GetTabModel();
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
    UpdateBackBuffer(paint, client.Size());
    CAutoCompatibleDC memory(paint);
    CAutoSelectObject buffer(memory, m_backBuffer.Get());

    const ICorvaneTabModel* const model = GetTabModel();
    FillBody(memory);
    DrawLogo(memory);
    DrawOutline(memory);
    DrawHighlightEdges(memory);
    DrawShadowEdges(memory);
    if (model && model->IsTabMovable())
        DrawGrip(memory);
    if (model)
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
    if (m_backBuffer && made.cx == size.cx && made.cy == size.cy)
        return;
    m_backBuffer.Reset(::CreateCompatibleBitmap(dc, std::max<int>(size.cx, 1), std::max<int>(size.cy, 1)));
    ::SetBitmapDimensionEx(m_backBuffer, size.cx, size.cy, nullptr);
}

void CCorvaneTab::FillBody(CDC dc) const
{
    // Beyond the body, as where the grip leaves room, the face shows too.
    dc.FillSolidRect(GetClientRect(), ::GetSysColor(COLOR_BTNFACE));
    const CRect r = GetBodyRect();
    CAutoSelectObject brush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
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
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    CAutoPen pen(dc, PS_SOLID, 1, kBlack);
    switch (GetEdge())
    {
    case TabEdge::Top:
        Polyline(dc, {{L, T}, {L, B - b3}, {L + b2, B - b1}, {R - b3, B - b1}, {R - b1, B - b3}, {R - b1, T - b1}});
        Pixels(dc, {{L, B - b2}, {L, B - b1}, {L + b1, B - b1}, {R - b1, B - b2}, {R - b1, B - b1}, {R - b2, B - b1}},
               kBlack);
        break;
    case TabEdge::Left:
        Polyline(dc, {{L, T}, {R - b3, T}, {R - b1, T + b2}, {R - b1, B - b3}, {R - b3, B - b1}, {L - b1, B - b1}});
        Pixels(dc, {{R - b2, T}, {R - b1, T}, {R - b1, T + b1}, {R - b1, B - b2}, {R - b1, B - b1}, {R - b2, B - b1}},
               kBlack);
        break;
    case TabEdge::Right:
        Polyline(dc, {{R, T}, {L + b2, T}, {L, T + b2}, {L, B - b3}, {L + b2, B - b1}, {R + b1, B - b1}});
        Pixels(dc, {{L + b1, T}, {L, T}, {L, T + b1}, {L, B - b2}, {L, B - b1}, {L + b1, B - b1}}, kBlack);
        break;
    case TabEdge::Bottom:
        Polyline(dc, {{L, B}, {L, T + b2}, {L + b2, T}, {R - b3, T}, {R - b1, T + b2}, {R - b1, B + b1}});
        Pixels(dc, {{L, T + b1}, {L, T}, {L + b1, T}, {R - b1, T + b1}, {R - b1, T}, {R - b2, T}}, kBlack);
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

// Two small ridges across the tab, lit from the upper left.
void CCorvaneTab::DrawGrip(CDC dc) const
{
    const TabEdge edge = GetEdge();
    if (edge == TabEdge::None)
        return;
    const CRect g = GetElementRect(TabElement::Grip);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (IsVerticalEdge(edge))
    {
        {
            CAutoPen pen(dc, PS_SOLID, 1, light);
            Line(dc, g.left, g.top + K(1), g.right, g.top + K(1));
            Line(dc, g.left, g.top + K(4), g.right, g.top + K(4));
        }
        CAutoPen pen(dc, PS_SOLID, 1, dark);
        Line(dc, g.left, g.top + K(2), g.right, g.top + K(2));
        Line(dc, g.left, g.top + K(5), g.right, g.top + K(5));
        Pixels(dc, {{g.right, g.top + K(1)}, {g.right, g.top + K(4)}}, dark);
        return;
    }
    {
        CAutoPen pen(dc, PS_SOLID, 1, light);
        Line(dc, g.left + K(1), g.top, g.left + K(1), g.bottom);
        Line(dc, g.left + K(4), g.top, g.left + K(4), g.bottom);
    }
    CAutoPen pen(dc, PS_SOLID, 1, dark);
    Line(dc, g.left + K(2), g.top, g.left + K(2), g.bottom);
    Line(dc, g.left + K(5), g.top, g.left + K(5), g.bottom);
    Pixels(dc, {{g.left + K(1), g.bottom}, {g.left + K(4), g.bottom}}, dark);
}

void CCorvaneTab::DrawSeparators(CDC dc) const
{
    const ICorvaneTabModel* const model = GetTabModel();
    const bool across = IsHorizontalEdge(GetEdge());
    const int b1 = kBevelStep;
    for (const bool shadow : {false, true})
    {
        CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(shadow ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        const int shift = shadow ? b1 : 0;
        for (int position = 0; position < static_cast<int>(kTabElementOrder.size()); ++position)
        {
            if (kTabElementOrder[position] != TabElement::Separator)
                continue;
            const CRect s = model->GetElementRectAt(position, GetWindowId());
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
    for (const bool highlight : {false, true})
    {
        CAutoPen pen(dc, PS_SOLID, 1, ::GetSysColor(highlight ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        const int shift = highlight ? b1 : 0;
        if (IsHorizontalEdge(edge))
        {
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
