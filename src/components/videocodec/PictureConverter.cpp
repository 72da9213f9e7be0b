#include "components/videocodec/PictureConverter.h"

#include <algorithm>

namespace
{
constexpr int kBytesPerPixel = 3;
constexpr int kMaxWidth = 2048;
constexpr int kMaxHeight = 1152;
constexpr int kSizeAlignment = 4;
} // namespace

bool PictureSize::IsSupported() const
{
    return width > 0 && width <= kMaxWidth && height > 0 && height <= kMaxHeight;
}

PictureSize PictureSize::GetCodedSize() const
{
    return {FFALIGN(width, kSizeAlignment), FFALIGN(height, kSizeAlignment)};
}

int PictureSize::GetStride() const
{
    return width * kBytesPerPixel;
}

AvHandle<AVFrame> AllocateFrame(PictureSize size, AVPixelFormat format)
{
    AvHandle<AVFrame> frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->width = size.width;
    frame->height = size.height;
    frame->format = format;
    return av_frame_get_buffer(frame.get(), 0) < 0 ? nullptr : std::move(frame);
}

CPictureConverter::CPictureConverter(PictureSize size)
    : m_size(size), m_bgr(AllocateFrame(size.GetCodedSize(), AV_PIX_FMT_BGR24))
{
}

bool CPictureConverter::ToFrame(const uint8_t* pixels, AVFrame& frame)
{
    if (!m_bgr)
        return false;
    // The margin repeats the last row and column, which costs the fewest bits.
    for (int y = 0; y < m_bgr->height; ++y)
    {
        const uint8_t* const row = pixels + std::max(m_size.height - 1 - y, 0) * m_size.GetStride();
        uint8_t* end = std::copy_n(row, m_size.GetStride(), m_bgr->data[0] + y * m_bgr->linesize[0]);
        for (int x = m_size.width; x < m_bgr->width; ++x)
            end = std::copy_n(end - kBytesPerPixel, kBytesPerPixel, end);
    }
    return Convert(*m_bgr, frame);
}

bool CPictureConverter::FromFrame(const AVFrame& frame, uint8_t* pixels)
{
    if (!m_bgr || !Convert(frame, *m_bgr))
        return false;
    for (int y = 0; y < m_size.height; ++y)
    {
        std::copy_n(m_bgr->data[0] + y * m_bgr->linesize[0], m_size.GetStride(),
                    pixels + (m_size.height - 1 - y) * m_size.GetStride());
    }
    return true;
}

bool CPictureConverter::Convert(const AVFrame& source, AVFrame& destination)
{
    m_scaler.reset(sws_getCachedContext(
        m_scaler.release(), source.width, source.height, static_cast<AVPixelFormat>(source.format), destination.width,
        destination.height, static_cast<AVPixelFormat>(destination.format), SWS_BILINEAR, nullptr, nullptr, nullptr));
    return m_scaler && sws_scale(m_scaler.get(), source.data, source.linesize, 0, source.height, destination.data,
                                 destination.linesize) > 0;
}
