// The hue, saturation and lightness model of colour.
#pragma once

#include <cstdint>

// Each value runs from 0 to 1; the hue is a fraction of a full turn.
struct HslColor
{
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
};

HslColor RgbToHsl(uint8_t red, uint8_t green, uint8_t blue);
// Takes 0xAARRGGBB (not a COLORREF) and ignores the alpha.
HslColor RgbToHsl(uint32_t argb);

void HslToRgb(const HslColor& color, uint8_t& red, uint8_t& green, uint8_t& blue);
// Gives 0x00RRGGBB.
uint32_t HslToRgb(const HslColor& color);
