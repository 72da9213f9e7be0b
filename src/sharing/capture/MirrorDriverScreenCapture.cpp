#include "sharing/capture/MirrorDriverScreenCapture.h"

namespace CorvaneClient
{
namespace
{

constexpr int kPaletteSize = 256;
constexpr std::size_t kBitmapInfoSize = sizeof(BITMAPINFOHEADER) + kPaletteSize * sizeof(RGBQUAD);

} // namespace

CMirrorDriverScreenCapture::~CMirrorDriverScreenCapture() = default;

const BITMAPINFO* CMirrorDriverScreenCapture::GetSurfaceInfo() const
{
    return m_bitmapInfo.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_bitmapInfo.data());
}

const BITMAPINFOHEADER& CMirrorDriverScreenCapture::GetHeader() const
{
    return GetSurfaceInfo()->bmiHeader;
}

void CMirrorDriverScreenCapture::SetupBitmapInfo(int width, int height, int bytesPerPixel)
{
    m_bitmapInfo.assign(kBitmapInfoSize, 0);
    auto& info = *reinterpret_cast<BITMAPINFO*>(m_bitmapInfo.data());
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(width * height * bytesPerPixel);
    if (bytesPerPixel != 1)
        return;

    header.biClrUsed = kPaletteSize;
    header.biClrImportant = kPaletteSize;
    PALETTEENTRY entries[kPaletteSize] = {};
    const CAutoScreenDC screen;
    GetSystemPaletteEntries(screen, 0, kPaletteSize, entries);
    for (int index = 0; index < kPaletteSize; ++index)
        info.bmiColors[index] = {entries[index].peBlue, entries[index].peGreen, entries[index].peRed, 0};
}

bool CMirrorDriverScreenCapture::CreateSurface(HDC reference)
{
    m_surface.Reset(CreateDIBSection(reference, GetSurfaceInfo(), DIB_RGB_COLORS, &m_bits, nullptr, 0));
    if (!m_surface)
        m_bits = nullptr;
    return m_surface;
}

void CMirrorDriverScreenCapture::FreeSurface()
{
    m_bitmapInfo.clear();
    m_surface.Reset();
    m_bits = nullptr;
}

} // namespace CorvaneClient
