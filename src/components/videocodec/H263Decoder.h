// Decodes one stream of H.263 or H.263+ pictures of a known size. A payload may be anything that a peer sent.
#pragma once

#include "components/videocodec/PictureConverter.h"

#include <span>

class CH263Decoder
{
public:
    explicit CH263Decoder(PictureSize size);

    bool IsOpen() const { return m_frame && m_packet; }
    // The number of bytes written: a whole picture's, or 0.
    int Decode(std::span<const uint8_t> payload, uint8_t* pixels);

private:
    bool DecodeIntoFrame(std::span<const uint8_t> payload);

    PictureSize m_size;
    CPictureConverter m_converter;
    AvHandle<AVCodecContext> m_context;
    AvHandle<AVFrame> m_frame;
    AvHandle<AVPacket> m_packet;
    bool m_isInSync = false;
};
