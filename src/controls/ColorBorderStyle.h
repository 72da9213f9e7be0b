// The three-band coloured frame around a shared desktop, a thumbnail or a presenter's window. Its widths are pixels at
// any resolution. Owned by the window that draws it.
#pragma once

#include "foundation/Region.h"

#include <array>
#include <optional>

namespace CorvaneClient
{

enum class BorderScheme
{
    Red = 0, // orange with the alternate colours
    Green = 1,
    Blue = 2, // violet with the alternate colours
    Amber = 3,
    Neutral = 4,
    Dark = 5,
    DarkOutlined = 6
};

// The widths of the outer, middle and inner band.
enum class BorderState
{
    Unchanged = 0,
    WideMiddle = 1, // 1, 3, 1
    Thin = 2,       // 1, 1, 1
    WideOuter = 3   // 2, 2, 1
};

class CColorBorderStyle
{
public:
    virtual ~CColorBorderStyle() = default;

    // False when nothing changed.
    virtual bool SetBorderState(BorderState state);
    int GetBorderWidth() const { return m_widths[kOuter] + m_widths[kMiddle] + m_widths[kInner]; }
    void SetAlternateColors(bool alternate) { m_alternateColours = alternate; }

    // The frame just inside the rectangle.
    virtual CRegion GetRegion(const CRect& rect);

    // Leaves the device context as it was.
    virtual void Draw(HDC dc, const CRect& rect, BorderScheme scheme, const CRegion* clip = nullptr) const;

protected:
    enum Band
    {
        kOuter,
        kMiddle,
        kInner,
        kBandCount
    };
    using BandColours = std::array<COLORREF, kBandCount>;

    // None for an unknown scheme.
    std::optional<BandColours> GetColours(BorderScheme scheme) const;

    // Stores the area between a clockwise contour and the rectangle around it.
    CRegion BuildRegion(std::vector<POINT> innerContour, const CRect& rect);
    CRegion ClearRegion() { return m_region = {}; }

private:
    BorderState m_state = BorderState::Thin;
    std::array<int, kBandCount> m_widths{1, 1, 1};
    bool m_alternateColours = false;
    CRegion m_region;
};

} // namespace CorvaneClient
