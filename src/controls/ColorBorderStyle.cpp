#include "controls/ColorBorderStyle.h"

namespace CorvaneClient
{

namespace
{
// With the selected brush.
void FillBand(HDC dc, const CRect& band, int width)
{
    PatBlt(dc, band.left, band.top, band.Width(), width, PATCOPY);
    PatBlt(dc, band.left, band.bottom - width, band.Width(), width, PATCOPY);
    PatBlt(dc, band.left, band.top, width, band.Height(), PATCOPY);
    PatBlt(dc, band.right - width, band.top, width, band.Height(), PATCOPY);
}
} // namespace

bool CColorBorderStyle::SetBorderState(BorderState state)
{
    if (std::exchange(m_state, state) == state)
        return false;
    if (state == BorderState::WideMiddle)
        m_widths = {1, 3, 1};
    else if (state == BorderState::Thin)
        m_widths = {1, 1, 1};
    else if (state == BorderState::WideOuter)
        m_widths = {2, 2, 1};
    return true;
}

std::optional<CColorBorderStyle::BandColours> CColorBorderStyle::GetColours(BorderScheme scheme) const
{
    switch (scheme)
    {
    case BorderScheme::Red:
        if (m_alternateColours)
            return BandColours{RGB(250, 170, 80), RGB(245, 140, 0), RGB(190, 105, 0)};
        return BandColours{RGB(255, 120, 120), RGB(240, 20, 20), RGB(130, 40, 40)};
    case BorderScheme::Green:
        return BandColours{RGB(120, 180, 120), RGB(20, 150, 20), RGB(40, 100, 40)};
    case BorderScheme::Blue:
        if (m_alternateColours)
            return BandColours{RGB(145, 145, 255), RGB(155, 115, 225), RGB(90, 15, 145)};
        return BandColours{RGB(90, 110, 255), RGB(20, 50, 240), RGB(0, 25, 50)};
    case BorderScheme::Amber:
        return BandColours{RGB(249, 176, 104), RGB(210, 132, 45), RGB(219, 105, 36)};
    case BorderScheme::Neutral:
        return BandColours{RGB(236, 233, 216), RGB(150, 170, 175), RGB(65, 65, 100)};
    case BorderScheme::Dark:
        return BandColours{RGB(55, 55, 55), RGB(40, 40, 40), RGB(55, 55, 55)};
    case BorderScheme::DarkOutlined:
        return BandColours{RGB(153, 153, 153), RGB(40, 40, 40), RGB(55, 55, 55)};
    }
    return std::nullopt;
}

CRegion CColorBorderStyle::GetRegion(const CRect& rect)
{
    CRect inner = rect;
    inner.DeflateRect(GetBorderWidth(), GetBorderWidth());
    return BuildRegion({inner.TopLeft(), {inner.right, inner.top}, inner.BottomRight(), {inner.left, inner.bottom}},
                       rect);
}

// The outer contour runs the other way round, so that the winding rule leaves the inside out.
CRegion CColorBorderStyle::BuildRegion(std::vector<POINT> points, const CRect& rect)
{
    const POINT start = points.front();
    points.insert(
        points.end(),
        {start, rect.TopLeft(), {rect.left, rect.bottom}, rect.BottomRight(), {rect.right, rect.top}, rect.TopLeft()});
    m_region.SetEmpty();
    m_region.AddPolygon(points.data(), static_cast<int>(points.size()), WINDING);
    return m_region;
}

void CColorBorderStyle::Draw(HDC dc, const CRect& rect, BorderScheme scheme, const CRegion* clip) const
{
    const CAutoSaveDC saved(dc);
    if (clip)
        SelectClipRgn(dc, clip->GetHandle());

    const std::optional<BandColours> colours = GetColours(scheme);
    CRect band = rect;
    for (const Band index : {kOuter, kMiddle, kInner})
    {
        std::optional<CAutoBrush> brush;
        if (colours)
            brush.emplace(dc, (*colours)[index]);
        FillBand(dc, band, m_widths[index]);
        band.DeflateRect(m_widths[index], m_widths[index]);
    }
}

} // namespace CorvaneClient
