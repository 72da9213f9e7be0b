#include "support/Pictures.h"

#include <algorithm>
#include <map>

SPicture Capture(CWindow window, const CRect& area)
{
    const CAutoDC screen(window);
    const CAutoCompatibleDC copy(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), area.Width(), -area.Height(), 1, 32, BI_RGB};
    void* bits = nullptr;
    const CBitmap bitmap(::CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoSelectObject picture(copy, bitmap.Get());
    ::BitBlt(copy, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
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
    const DWORD paper = whole.pixels[0] & 0xffffff;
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
    for (int top = 0; top + part.size.cy <= whole.size.cy; ++top)
        for (int left = 0; left + part.size.cx <= whole.size.cx; ++left)
        {
            bool same = true;
            for (int y = 0; y < part.size.cy && same; ++y)
                for (int x = 0; x < part.size.cx && same; ++x)
                    same = whole.At(left + x, top + y) == part.At(x, y);
            if (same)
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
    return RGB(GetBValue(most), GetGValue(most), GetRValue(most));
}
