#include "desktop_replay/JpegReference.h"

#include "sharing/codec/BlobRecords.h"

#include <cstdio>
#include <cstdlib>
// The library's header needs the standard types declared first.
#include <jpeglib.h>

namespace CorvaneClient
{
namespace
{
constexpr int kQuality = 50;
constexpr int kBytesPerPixel = 4;
constexpr size_t kFirstStreamSize = 1 << 20;
} // namespace

void CJpegReference::Gather(const COSBitmap& frame, std::span<const CRect> rects)
{
    std::vector<CRect> clipped;
    m_width = m_height = 0;
    for (const CRect& rect : rects)
    {
        const CRect inside = rect & GetBounds(frame);
        if (inside.IsRectEmpty())
            continue;
        clipped.push_back(inside);
        m_width = std::max<int>(m_width, inside.Width());
        m_height += inside.Height();
    }
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * kBytesPerPixel, 0);
    uint8_t* row = m_pixels.data();
    for (const CRect& rect : clipped)
    {
        for (int y = rect.top; y < rect.bottom; ++y, row += m_width * kBytesPerPixel)
            std::memcpy(row, frame.GetPixelAddress(rect.left, frame.GetHeight() - 1 - y),
                        rect.Width() * kBytesPerPixel);
    }
}

size_t CJpegReference::Encode()
{
    if (m_width == 0)
        return 0;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Into a buffer that is kept: one that the library made and dropped for each image, which it grew as it wrote,
    // cost more in the pages that the system gave it than the coding itself.
    if (m_stream.empty())
        m_stream.resize(kFirstStreamSize);
    unsigned char* stream = m_stream.data();
    unsigned long size = static_cast<unsigned long>(m_stream.size());
    jpeg_mem_dest(&info, &stream, &size);
    info.image_width = m_width;
    info.image_height = m_height;
    info.input_components = kBytesPerPixel;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = &m_pixels[static_cast<size_t>(info.next_scanline) * m_width * kBytesPerPixel];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (stream != m_stream.data())
    {
        // The library outgrew the buffer and made its own.
        std::free(stream);
        m_stream.resize(m_stream.size() * 2);
    }
    return size;
}
} // namespace CorvaneClient
