#include "components/videocodec/H263Encoder.h"

#include <algorithm>

namespace
{
// The rate value counts the frames in so many seconds.
constexpr AVRational kRatePeriod{3, 2};
constexpr int kMaxRateValue = 180;
constexpr int kMaxBitRate = 100'000;
constexpr int kBitsPerKilobit = 1000;
} // namespace

CH263Encoder::CH263Encoder(PictureSize size, int rateValue, int bitRate)
    : m_codedSize(size.GetCodedSize()), m_rateValue(std::clamp(rateValue, 1, kMaxRateValue)), m_bitRate(bitRate),
      m_converter(size), m_context(OpenContext(bitRate)), m_frame(AllocateFrame(m_codedSize, kCodedPixelFormat)),
      m_packet(av_packet_alloc())
{
}

AvHandle<AVCodecContext> CH263Encoder::OpenContext(int bitRate) const
{
    const AVCodec* const codec = avcodec_find_encoder(AV_CODEC_ID_H263P);
    AvHandle<AVCodecContext> context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;

    context->width = m_codedSize.width;
    context->height = m_codedSize.height;
    context->pix_fmt = kCodedPixelFormat;
    context->time_base = av_div_q(kRatePeriod, {m_rateValue, 1});
    // Receivers cannot ask for a key frame, so one that joins or loses a frame waits for the next.
    context->gop_size = m_rateValue;
    context->max_b_frames = 0;
    context->thread_count = 1;
    context->bit_rate = std::clamp(bitRate, 1, kMaxBitRate) * kBitsPerKilobit;
    // The rate is to hold over a few seconds, not just over the whole meeting.
    context->rc_max_rate = context->bit_rate;
    context->rc_buffer_size = static_cast<int>(context->bit_rate * av_q2d(kRatePeriod));
    context->bit_rate_tolerance = context->rc_buffer_size;
    return avcodec_open2(context.get(), codec, nullptr) < 0 ? nullptr : std::move(context);
}

// An open encoder does not take a new rate.
void CH263Encoder::SetBitRate(int bitRate)
{
    if (AvHandle<AVCodecContext> context = bitRate == m_bitRate ? nullptr : OpenContext(bitRate))
    {
        m_context = std::move(context);
        m_bitRate = bitRate;
    }
}

CH263Encoder::Result CH263Encoder::Encode(const uint8_t* pixels, std::span<uint8_t> payload, bool wantsKeyFrame)
{
    const bool isEncoded = EncodeIntoPacket(pixels, wantsKeyFrame || m_hasLostFrame);
    m_hasLostFrame = !isEncoded || static_cast<size_t>(m_packet->size) > payload.size();
    if (m_hasLostFrame)
        return {};
    std::copy_n(m_packet->data, m_packet->size, payload.begin());
    return {m_packet->size, (m_packet->flags & AV_PKT_FLAG_KEY) != 0};
}

bool CH263Encoder::EncodeIntoPacket(const uint8_t* pixels, bool asKeyFrame)
{
    if (av_frame_make_writable(m_frame.get()) < 0 || !m_converter.ToFrame(pixels, *m_frame))
        return false;
    m_frame->pts = m_frameNumber++;
    m_frame->pict_type = asKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    return avcodec_send_frame(m_context.get(), m_frame.get()) == 0 &&
           avcodec_receive_packet(m_context.get(), m_packet.get()) == 0;
}
