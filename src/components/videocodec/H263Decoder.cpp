#include "components/videocodec/H263Decoder.h"

#include <algorithm>

namespace
{
AvHandle<AVCodecContext> OpenContext()
{
    const AVCodec* const codec = avcodec_find_decoder(AV_CODEC_ID_H263);
    AvHandle<AVCodecContext> context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;

    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Damage is to be reported, not painted over.
    context->err_recognition = AV_EF_EXPLODE;
    return avcodec_open2(context.get(), codec, nullptr) < 0 ? nullptr : std::move(context);
}
} // namespace

CH263Decoder::CH263Decoder(PictureSize size)
    : m_size(size), m_converter(size), m_frame(av_frame_alloc()), m_packet(av_packet_alloc())
{
}

int CH263Decoder::Decode(std::span<const uint8_t> payload, uint8_t* pixels)
{
    // Damage can leave settings behind that even a key frame does not undo, so that is given a new decoder.
    if (!m_isInSync || !DecodeIntoFrame(payload))
    {
        m_context = OpenContext();
        m_isInSync = m_context && DecodeIntoFrame(payload) && m_frame->pict_type == AV_PICTURE_TYPE_I;
    }
    return m_isInSync && m_converter.FromFrame(*m_frame, pixels) ? m_size.GetStride() * m_size.height : 0;
}

bool CH263Decoder::DecodeIntoFrame(std::span<const uint8_t> payload)
{
    // The decoder reads ahead, into the padding that a packet of its own has. An empty packet would end the stream.
    av_packet_unref(m_packet.get());
    if (payload.empty() || av_new_packet(m_packet.get(), static_cast<int>(payload.size())) < 0)
        return false;
    std::ranges::copy(payload, m_packet->data);

    return avcodec_send_packet(m_context.get(), m_packet.get()) == 0 &&
           avcodec_receive_frame(m_context.get(), m_frame.get()) == 0 && m_frame->decode_error_flags == 0 &&
           m_frame->format == kCodedPixelFormat &&
           PictureSize{m_frame->width, m_frame->height} == m_size.GetCodedSize();
}
