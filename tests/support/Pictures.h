// Pictures of what windows show, and of texts drawn alone, to find one in the other.
#pragma once

#include "framework/Gdi.h"
#include "framework/Window.h"

#include <string>
#include <vector>

struct SPicture
{
    CSize size;
    std::vector<DWORD> pixels; // row by row, 0x00RRGGBB

    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * size.cx + x)] & 0xffffff; }
};

// What `area` of `window`'s client area shows on the screen.
SPicture Capture(CWindow window, const CRect& area);

// `text` as CDC draws it on one line in `font` and `colour` on `background`, cut to its letters.
SPicture DrawnAlone(const std::wstring& text, HFONT font, COLORREF colour, COLORREF background);

// Whether `part` stands somewhere in `whole`, pixel for pixel but for a few edge pixels a little off.
bool StandsIn(const SPicture& whole, const SPicture& part);

// The colour that most of a picture has.
COLORREF Background(const SPicture& picture);
