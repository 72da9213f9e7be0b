// Things to show on a shared desktop, for the codec's tests and its benchmark. Rectangles are top-down.
#pragma once

#include "foundation/OSBitmap.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

inline std::shared_ptr<COSBitmap> MakeBitmap(CSize size, int depth)
{
    auto bitmap = std::make_shared<COSBitmap>();
    bitmap->Create(size.cx, size.cy, depth);
    return bitmap;
}

template <class Paint>
void PaintOn(COSBitmap& bitmap, Paint paint)
{
    // The selection is declared after the DC and so ends before it: the bitmap is no longer
    // selected when the DC goes.
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, bitmap.GetHBitmap());
    paint(dc);
    // GDI may batch drawing calls, and callers go on to read the bitmap's memory directly, so the
    // batch has to be finished here.
    GdiFlush();
}

inline void PaintFlat(COSBitmap& bitmap, const CRect& rect, COLORREF color)
{
    PaintOn(bitmap, [&](const CDC& dc) { dc.FillSolidRect(rect, color); });
}

// Lines of made-up words on white. `quality` is a font's.
inline void PaintText(COSBitmap& bitmap, const CRect& rect, unsigned seed, BYTE quality = NONANTIALIASED_QUALITY)
{
    constexpr int kLineHeight = 18;
    LOGFONTW description{.lfHeight = -13, .lfQuality = quality, .lfFaceName = L"Tahoma"};
    const CFont font(CreateFontIndirectW(&description));
    std::mt19937 random(seed);
    PaintOn(bitmap, [&](const CDC& dc) {
        const CAutoSelectObject selection(dc, font);
        dc.FillSolidRect(rect, RGB(255, 255, 255));
        for (int y = rect.top; y < rect.bottom; y += kLineHeight)
        {
            // For a width of 640 this gives 54 to 107 characters; what passes the right edge is
            // clipped.
            std::wstring line(1 + rect.Width() / 12 + random() % (1 + rect.Width() / 12), L' ');
            // About one step in five is 2, which leaves the character between as the space it was
            // filled with.
            for (size_t index = 0; index < line.size(); index += random() % 5 ? 1 : 2)
                line[index] = L"eeettaaooiinnsshrdlcumwfgypb"[random() % 28];
            ExtTextOutW(dc, rect.left, y, ETO_CLIPPED, &rect, line.data(), line.size(), nullptr);
        }
    });
}

// Waves of colour with some grain.
inline void PaintPhotograph(COSBitmap& bitmap, const CRect& rect, unsigned seed, int grain = 24)
{
    std::mt19937 random(seed);
    const auto wave = [&](double angle) {
        // The sine is brought into 0 to 1, so with a grain of 24 the sum is at most 231 + 23 = 254
        // and fits a byte. The grain must be 1 to 255, as zero would divide by zero.
        return static_cast<BYTE>((255 - grain) * (0.5 + std::sin(angle + seed) / 2) + random() % grain);
    };
    std::vector<RGBQUAD> pixels;
    for (int y = 0; y < rect.Height(); ++y)
    {
        for (int x = 0; x < rect.Width(); ++x)
            pixels.push_back({wave(x / 19.0), wave(y / 11.0), wave((x + y) / 23.0)});
    }
    // Rows of 32-bit pixels need no padding, so the vector can be handed over as it is.
    const DibHeader header = CreateBitmapInfoHeader(rect.Width(), rect.Height(), 32);
    PaintOn(bitmap, [&](const CDC& dc) {
        SetDIBitsToDevice(dc, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, 0, rect.Height(), pixels.data(),
                          header.AsBitmapInfo(), DIB_RGB_COLORS);
    });
}
