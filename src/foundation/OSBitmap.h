// A picture in a DIB section, with direct access to its pixels. One thread at a time.
//
// Rows are counted in memory order, and Create() makes bottom-up bitmaps: row 0 is the bottom of the picture.
// Sizes and rectangles may come from the network: an operation that does not fit does nothing and returns false.
#pragma once

#include "foundation/Dib.h"
#include "framework/Gdi.h"

#include <cstdlib>

class COSBitmap
{
public:
    COSBitmap() = default;
    // Takes over a section that was created from `header`; `bits` is the section's buffer.
    COSBitmap(const DibHeader& header, HBITMAP section, void* bits);
    COSBitmap(const COSBitmap&) = delete;
    COSBitmap& operator=(const COSBitmap&) = delete;

    // With 8, 16 (5-5-5), 24 or 32 bits per pixel. After a failure the bitmap is empty.
    bool Create(int width, int height, int bitsPerPixel);
    // False when the bitmap was empty.
    bool Free();
    bool CopyFrom(const COSBitmap& other);

    // Scales all of `source` into this bitmap, by nearest neighbour. Both must have 32 bits per pixel.
    bool StretchFrom(const COSBitmap& source);
    // `source` must have the same depth. It may be this bitmap, and the two areas may overlap.
    bool CopyRect(const COSBitmap& source, const CRect& destination, CPoint sourceTopLeft);
    bool ClearRect(const CRect& rect);
    void ConvertToGrey();

    // Stretches the whole picture into `destination`. Returns the number of scan lines drawn.
    int Draw(HDC dc, const CRect& destination) const;
    // Stretches the part `source` (rows counted from the picture's top, whichever way they are stored).
    int Draw(HDC dc, const CRect& destination, const CRect& source) const;

    // All are 0 or null for an empty bitmap.
    int GetWidth() const { return m_header.bmiHeader.biWidth; }
    int GetHeight() const { return m_header.bmiHeader.biHeight; }
    int GetBitsPerPixel() const { return m_header.bmiHeader.biBitCount; }
    int GetBytesPerPixel() const { return GetBitsPerPixel() / CHAR_BIT; }
    int GetStride() const { return m_stride; }
    size_t GetImageSize() const { return static_cast<size_t>(GetRowCount()) * m_stride; }
    const BITMAPINFO* GetBitmapInfo() const { return m_bits ? m_header.AsBitmapInfo() : nullptr; }
    HBITMAP GetHBitmap() const { return m_section; }
    BYTE* GetBits() { return m_bits; }
    const BYTE* GetBits() const { return m_bits; }

    // Not checked against the bounds.
    BYTE* GetPixelAddress(int x, int y) { return m_bits + GetPixelOffset(x, y); }
    const BYTE* GetPixelAddress(int x, int y) const { return m_bits + GetPixelOffset(x, y); }

private:
    void Adopt(const DibHeader& header, HBITMAP section, void* bits);
    // An adopted top-down bitmap has a negative height.
    int GetRowCount() const { return std::abs(GetHeight()); }
    int GetPixelOffset(int x, int y) const { return y * m_stride + x * GetBytesPerPixel(); }
    bool Encloses(CPoint topLeft, int64_t width, int64_t height) const;
    bool Encloses(const CRect& rect) const;
    template <class Action>
    void ForEachPixel(Action action);

    DibHeader m_header;
    CBitmap m_section;
    BYTE* m_bits = nullptr;
    int m_stride = 0;
};
