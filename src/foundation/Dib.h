// Headers and colour tables of device-independent bitmaps.
#pragma once

#include "framework/Geometry.h"

#include <span>

inline constexpr size_t kColorTableEntries = 256;

// A BITMAPINFO with room for a whole colour table.
struct DibHeader
{
    BITMAPINFOHEADER bmiHeader{};
    RGBQUAD bmiColors[kColorTableEntries]{};

    BITMAPINFO* AsBitmapInfo() { return reinterpret_cast<BITMAPINFO*>(this); }
    const BITMAPINFO* AsBitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Bytes in a row: a multiple of four. 64 bits wide, so that no width from the network overflows it.
int64_t GetDibStride(int width, int bitsPerPixel);

// An uncompressed header; one of 8 bits per pixel carries the standard colour table.
DibHeader CreateBitmapInfoHeader(int width, int height, int bitsPerPixel);

// The 256 colours that 8-bit pictures use, here and at every peer.
void FillStandardColorTable(std::span<RGBQUAD, kColorTableEntries> colors);
