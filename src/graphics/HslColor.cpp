/*
 * Converts between 8-bit RGB and HSL, working in doubles from 0 to 1 and rounding only on the way
 * back to bytes. RgbToHsl takes lightness and saturation from the highest and lowest channel and
 * leaves the hue to HueOf. HslToRgb finds the two levels between which the channels move, then
 * asks ChannelAt for each channel, a third of a turn apart.
 */
#include "graphics/HslColor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kChannelMax = 255;
constexpr double kThirdTurn = 1.0 / 3;

// `range` must not be zero; RgbToHsl returns early for greys. Comparing with == is exact, as
// `highest` is a copy of one channel. For (255, 0, 128) red leads and gives about -0.5 sixths,
// which wraps to a hue of about 0.92.
double HueOf(double red, double green, double blue, double highest, double range)
{
    double sixths = 4 + (red - green) / range;
    if (red == highest)
        sixths = (green - blue) / range;
    else if (green == highest)
        sixths = 2 + (blue - red) / range;
    return sixths < 0 ? sixths / 6 + 1 : sixths / 6;
}

// A channel rises from `low` to `high` and falls back as the hue goes round.
uint8_t ChannelAt(double low, double high, double hue)
{
    // Wraps the hue into one turn, since callers add or subtract a third: -1/3 becomes 2/3.
    hue -= std::floor(hue);
    double level = low;
    if (6 * hue < 1)
        level = low + (high - low) * 6 * hue;
    else if (2 * hue < 1)
        level = high;
    else if (3 * hue < 2)
        level = low + (high - low) * (2 * kThirdTurn - hue) * 6;
    return static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 1.0) * kChannelMax));
}
} // namespace

HslColor RgbToHsl(uint8_t red, uint8_t green, uint8_t blue)
{
    const double r = red / kChannelMax;
    const double g = green / kChannelMax;
    const double b = blue / kChannelMax;
    const auto [lowest, highest] = std::minmax({r, g, b});
    const double lightness = (highest + lowest) / 2;
    if (highest == lowest)
        return {0, 0, lightness};
    const double range = highest - lowest;
    // The divisor cannot be zero, as the channels differ: the highest is above 0 and the lowest
    // below 1.
    const double saturation = range / (lightness < 0.5 ? highest + lowest : 2 - highest - lowest);
    return {HueOf(r, g, b, highest, range), saturation, lightness};
}

HslColor RgbToHsl(uint32_t argb)
{
    return RgbToHsl(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
}

void HslToRgb(const HslColor& color, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const auto [hue, saturation, lightness] = color;
    const double high =
        lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    // Lightness is the mean of the two levels. Zero saturation makes them equal, which gives a
    // grey whatever the hue.
    const double low = 2 * lightness - high;
    red = ChannelAt(low, high, hue + kThirdTurn);
    green = ChannelAt(low, high, hue);
    blue = ChannelAt(low, high, hue - kThirdTurn);
}

uint32_t HslToRgb(const HslColor& color)
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    HslToRgb(color, red, green, blue);
    return red << 16 | green << 8 | blue;
}
