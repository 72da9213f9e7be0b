// Codes one camera's pictures as H.263+, each without waiting for the next. Units are those of VideoCodecApi.h.
#pragma once

#include "components/videocodec/PictureConverter.h"

#include <span>

class CH263Encoder
{
public:
    struct Result
    {
        int length = 0; // Stays 0 after a failure.
        bool isKeyFrame = false;
    };

    CH263Encoder(PictureSize size, int rateValue, int bitRate);

    bool IsOpen() const { return m_context && m_frame && m_packet; }
    Result Encode(const uint8_t* pixels, std::span<uint8_t> payload, bool wantsKeyFrame);
    void SetBitRate(int bitRate);

private:
    AvHandle<AVCodecContext> OpenContext(int bitRate) const;
    bool EncodeIntoPacket(const uint8_t* pixels, bool asKeyFrame);

    PictureSize m_codedSize;
    int m_rateValue;
    int m_bitRate;
    CPictureConverter m_converter;
    AvHandle<AVCodecContext> m_context;
    AvHandle<AVFrame> m_frame;
    AvHandle<AVPacket> m_packet;
    int64_t m_frameNumber = 0;
    bool m_hasLostFrame = false;
};
