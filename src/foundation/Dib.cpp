#include "foundation/Dib.h"

#include "framework/Handles.h"

#include <bit>
#include <cstdlib>

namespace
{
constexpr int kMaxIndexedBits = 8;
constexpr DWORD kColorMasksSize = 3 * sizeof(DWORD);

// As 0xRRGGBB.
// clang-format off
constexpr uint32_t kStandardColors[kColorTableEntries] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0xC0DCC0, 0xA6CAF0, 0x040404, 0x080808, 0x0C0C0C, 0x111111, 0x161616, 0x1C1C1C,
    0x222222, 0x292929, 0x555555, 0x4D4D4D, 0x424242, 0x393939, 0xFF7C80, 0xFF5050,
    0xD60093, 0xCCECFF, 0xEFD6C6, 0xE7E7D6, 0xADA990, 0x330000, 0x660000, 0x990000,
    0xCC0000, 0x003300, 0x333300, 0x663300, 0x993300, 0xCC3300, 0xFF3300, 0x006600,
    0x336600, 0x666600, 0x996600, 0xCC6600, 0xFF6600, 0x009900, 0x339900, 0x669900,
    0x999900, 0xCC9900, 0xFF9900, 0x00CC00, 0x33CC00, 0x66CC00, 0x99CC00, 0xCCCC00,
    0xFFCC00, 0x66FF00, 0x99FF00, 0xCCFF00, 0x000033, 0x330033, 0x660033, 0x990033,
    0xCC0033, 0xFF0033, 0x003333, 0x333333, 0x663333, 0x993333, 0xCC3333, 0xFF3333,
    0x006633, 0x336633, 0x666633, 0x996633, 0xCC6633, 0xFF6633, 0x009933, 0x339933,
    0x669933, 0x999933, 0xCC9933, 0xFF9933, 0x00CC33, 0x33CC33, 0x66CC33, 0x99CC33,
    0xCCCC33, 0xFFCC33, 0x33FF33, 0x66FF33, 0x99FF33, 0xCCFF33, 0xFFFF33, 0x000066,
    0x330066, 0x660066, 0x990066, 0xCC0066, 0xFF0066, 0x003366, 0x333366, 0x663366,
    0x993366, 0xCC3366, 0xFF3366, 0x006666, 0x336666, 0x666666, 0x996666, 0xCC6666,
    0x009966, 0x339966, 0x669966, 0x999966, 0xCC9966, 0xFF9966, 0x00CC66, 0x33CC66,
    0x99CC66, 0xCCCC66, 0xFFCC66, 0x00FF66, 0x33FF66, 0x99FF66, 0xCCFF66, 0xFF00CC,
    0xCC00FF, 0x009999, 0x993399, 0x990099, 0xCC0099, 0x000099, 0x333399, 0x660099,
    0xCC3399, 0xFF0099, 0x006699, 0x336699, 0x663399, 0x996699, 0xCC6699, 0xFF3399,
    0x339999, 0x669999, 0x999999, 0xCC9999, 0xFF9999, 0x00CC99, 0x33CC99, 0x66CC66,
    0x99CC99, 0xCCCC99, 0xFFCC99, 0x00FF99, 0x33FF99, 0x66CC99, 0x99FF99, 0xCCFF99,
    0xFFFF99, 0x0000CC, 0x330099, 0x6600CC, 0x9900CC, 0xCC00CC, 0x003399, 0x3333CC,
    0x6633CC, 0x9933CC, 0xCC33CC, 0xFF33CC, 0x0066CC, 0x3366CC, 0x666699, 0x9966CC,
    0xCC66CC, 0xFF6699, 0x0099CC, 0x3399CC, 0x6699CC, 0x9999CC, 0xCC99CC, 0xFF99CC,
    0x00CCCC, 0x33CCCC, 0x66CCCC, 0x99CCCC, 0xCCCCCC, 0xFFCCCC, 0x00FFCC, 0x33FFCC,
    0x66FF99, 0x99FFCC, 0xCCFFCC, 0xFFFFCC, 0x3300CC, 0x6600FF, 0x9900FF, 0x0033CC,
    0x3333FF, 0x6633FF, 0x9933FF, 0xCC33FF, 0xFF33FF, 0x0066FF, 0x3366FF, 0x6666CC,
    0x9966FF, 0xCC66FF, 0xFF66CC, 0x0099FF, 0x3399FF, 0x6699FF, 0x9999FF, 0xCC99FF,
    0xFF99FF, 0x00CCFF, 0x33CCFF, 0x66CCFF, 0x99CCFF, 0xCCCCFF, 0xFFCCFF, 0x33FFFF,
    0x66FFCC, 0x99FFFF, 0xCCFFFF, 0xFF6666, 0x66FF66, 0xFFFF66, 0x6666FF, 0xFF66FF,
    0x66FFFF, 0xA50021, 0x5F5F5F, 0x777777, 0x868686, 0x969696, 0xCBCBCB, 0xB2B2B2,
    0xD7D7D7, 0xDDDDDD, 0xE3E3E3, 0xEAEAEA, 0xF1F1F1, 0xF8F8F8, 0xFFFBF0, 0xA0A0A4,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// clang-format on

bool IsCoreHeader(const void* header)
{
    return static_cast<const BITMAPCOREHEADER*>(header)->bcSize == sizeof(BITMAPCOREHEADER);
}

DWORD ColorCountOfDepth(int bitsPerPixel)
{
    return bitsPerPixel <= kMaxIndexedBits ? 1u << bitsPerPixel : 0;
}

uint64_t PixelDataSize(const void* header)
{
    if (IsCoreHeader(header))
    {
        const auto& core = *static_cast<const BITMAPCOREHEADER*>(header);
        return GetDibStride(core.bcWidth, core.bcBitCount) * core.bcHeight;
    }
    const auto& info = *static_cast<const BITMAPINFOHEADER*>(header);
    if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS)
        return info.biSizeImage;
    return static_cast<uint64_t>(GetDibStride(info.biWidth, info.biBitCount)) * std::llabs(info.biHeight);
}

// Null when the block is too short for what its header describes.
const BYTE* FindPixels(std::span<const BYTE> block)
{
    const BYTE* const header = block.data();
    if (block.size() < sizeof(BITMAPCOREHEADER) || (!IsCoreHeader(header) && block.size() < sizeof(BITMAPINFOHEADER)))
        return nullptr;

    const uint64_t headerSize = reinterpret_cast<const BITMAPCOREHEADER*>(header)->bcSize;
    const uint64_t offset = headerSize + GetDibColorTableSize(header);
    return offset <= block.size() && PixelDataSize(header) <= block.size() - offset ? header + offset : nullptr;
}
} // namespace

int64_t GetDibStride(int width, int bitsPerPixel)
{
    constexpr int kBitsPerDword = 32;
    return (int64_t{width} * bitsPerPixel + kBitsPerDword - 1) / kBitsPerDword * int64_t{sizeof(DWORD)};
}

DibHeader CreateBitmapInfoHeader(int width, int height, int bitsPerPixel)
{
    DibHeader dib;
    BITMAPINFOHEADER& header = dib.bmiHeader;
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(PixelDataSize(&header));
    if (bitsPerPixel == kMaxIndexedBits)
        FillStandardColorTable(dib.bmiColors);
    return dib;
}

void FillStandardColorTable(std::span<RGBQUAD, kColorTableEntries> colors)
{
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = std::bit_cast<RGBQUAD>(kStandardColors[i]);
}

DWORD GetDibColorCount(const void* header)
{
    if (!header)
        return 0;
    if (IsCoreHeader(header))
        return ColorCountOfDepth(static_cast<const BITMAPCOREHEADER*>(header)->bcBitCount);

    const auto& info = *static_cast<const BITMAPINFOHEADER*>(header);
    return info.biClrUsed != 0 ? info.biClrUsed : ColorCountOfDepth(info.biBitCount);
}

DWORD GetDibColorTableSize(const void* header)
{
    if (!header)
        return 0;
    if (IsCoreHeader(header))
        return GetDibColorCount(header) * sizeof(RGBTRIPLE);

    const bool hasMasks = static_cast<const BITMAPINFOHEADER*>(header)->biCompression == BI_BITFIELDS;
    return GetDibColorCount(header) * sizeof(RGBQUAD) + (hasMasks ? kColorMasksSize : 0);
}

bool DrawGlobalDib(HGLOBAL packedDib, HDC dc, const CRect& destination, const CRect& source, DWORD rasterOperation)
{
    const auto* block = static_cast<const BYTE*>(packedDib && dc ? GlobalLock(packedDib) : nullptr);
    if (!block)
        return false;
    const CScopeExit unlock([&] { GlobalUnlock(packedDib); });

    const BYTE* const pixels = FindPixels({block, GlobalSize(packedDib)});
    if (!pixels)
        return false;

    SetStretchBltMode(dc, COLORONCOLOR);
    const int lines = StretchDIBits(dc, destination.left, destination.top, destination.Width(), destination.Height(),
                                    source.left, source.top, source.Width(), source.Height(), pixels,
                                    reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS, rasterOperation);
    return static_cast<DWORD>(lines) != GDI_ERROR;
}
