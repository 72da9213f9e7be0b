/*
 * Reads pixels back from GDI through 32-bit DIB sections and compares them as plain arrays in
 * memory. The copy of the screen and the text drawn alone take the same form, so that the search
 * can hold one against the other without GDI. Colours go in as COLORREFs but come out as DIB
 * pixels, which keep red and blue the other way round.
 */
#include "support/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

SPicture Capture(CWindow window, const CRect& area)
{
    const CAutoDC screen(window);
    const CAutoCompatibleDC copy(screen);
    BITMAPINFO info{};
    // The negative height puts the top row first, as SPicture::At expects. At 32 bits a pixel the
    // rows need no padding, so the bits are width times height DWORDs without gaps.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), area.Width(), -area.Height(), 1, 32, BI_RGB};
    void* bits = nullptr;
    const CBitmap bitmap(::CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoSelectObject picture(copy, bitmap.Get());
    ::BitBlt(copy, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // GDI may batch its drawing calls; only after the flush is the picture sure to be in the bits.
    const auto* pixels = static_cast<const DWORD*>(bits);
    return {area.Size(), {pixels, pixels + area.Width() * area.Height()}};
}

SPicture DrawnAlone(const std::wstring& text, HFONT font, COLORREF colour, COLORREF background)
{
    constexpr int kWidth = 600, kHeight = 80;
    const CAutoScreenDC screen;
    const CAutoCompatibleDC dc(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    const CBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoSelectObject picture(dc, bitmap.Get());
    const CAutoSelectObject selection(dc, font);
    dc.FillSolidRect({0, 0, kWidth, kHeight}, background);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    dc.DrawText(text, {10, 10, kWidth - 10, kHeight - 10}, DT_SINGLELINE | DT_NOPREFIX);
    ::GdiFlush();
    const SPicture whole{{kWidth, kHeight},
                         {static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + kWidth * kHeight}};
    // The text starts at 10, 10, so the corner pixel shows the bare background as the bitmap holds
    // it.
    const DWORD paper = whole.pixels[0] & 0xffffff;
    // Starts inside out, so that the first pixel of a letter sets all four edges: one at 12, 15
    // gives left 12, top 15, right 13 and bottom 16.
    CRect ink(kWidth, kHeight, 0, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (whole.At(x, y) != paper)
                ink = {std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x + 1),
                       std::max<int>(ink.bottom, y + 1)};
    SPicture letters{ink.Size(), {}};
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            letters.pixels.push_back(whole.At(x, y));
    return letters;
}

bool StandsIn(const SPicture& whole, const SPicture& part)
{
    // The edges of letters blend with what lies under them: a few of them may differ a little.
    constexpr int kCloseLevels = 64;
    // Compares the three colour channels one by one: 200 against 140 is close, 200 against 130 is
    // not.
    const auto close = [](DWORD a, DWORD b) {
        for (int shift = 0; shift < 24; shift += 8)
        {
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > kCloseLevels)
                return false;
        }
        return true;
    };
    // One pixel in twenty: a part of 30 by 10 pixels may have 15 that are off by any amount, and
    // the 16th ends the comparison at that place.
    const int allowed = static_cast<int>(part.pixels.size() / 20);
    for (int top = 0; top + part.size.cy <= whole.size.cy; ++top)
        for (int left = 0; left + part.size.cx <= whole.size.cx; ++left)
        {
            int differing = 0;
            for (int y = 0; y < part.size.cy && differing <= allowed; ++y)
                for (int x = 0; x < part.size.cx && differing <= allowed; ++x)
                    differing += !close(whole.At(left + x, top + y), part.At(x, y));
            if (differing <= allowed)
                return true;
        }
    return false;
}

COLORREF Background(const SPicture& picture)
{
    std::map<DWORD, int> counts;
    for (const DWORD pixel : picture.pixels)
        ++counts[pixel & 0xffffff];
    const DWORD most = std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; })->first;
    // The lowest byte is blue in a pixel but red in a COLORREF, so the macros read them crosswise:
    // 0x00112233 becomes RGB(0x11, 0x22, 0x33).
    return RGB(GetBValue(most), GetGValue(most), GetRValue(most));
}
