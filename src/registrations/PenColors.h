#pragma once
// The swatches that the tool configuration dialog offers, in the order in which it shows them.

#include "framework/Win32.h"

#include <array>

inline constexpr std::array<COLORREF, 16> kPenColors = {
    RGB(255, 255, 255), // white
    RGB(0, 0, 0),       // black
    RGB(192, 192, 192), // silver
    RGB(128, 128, 128), // grey
    RGB(255, 0, 0),     // red
    RGB(128, 0, 0),     // maroon
    RGB(255, 255, 0),   // yellow
    RGB(128, 128, 0),   // olive
    RGB(0, 255, 0),     // lime
    RGB(0, 128, 0),     // green
    RGB(0, 255, 255),   // cyan
    RGB(0, 128, 128),   // teal
    RGB(0, 0, 255),     // blue
    RGB(0, 0, 128),     // navy
    RGB(255, 0, 255),   // magenta
    RGB(128, 0, 128),   // purple
};
