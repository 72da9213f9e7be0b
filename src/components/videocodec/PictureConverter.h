// Converts between the caller's pictures and the codec's, which are top-down YUV and may be slightly larger.
#pragma once

#include "components/videocodec/AvHandles.h"

struct PictureSize
{
    int width;
    int height;

    bool operator==(const PictureSize&) const = default;

    bool IsSupported() const;
    // H.263+ knows only multiples of four.
    PictureSize GetCodedSize() const;
    // Of the caller's picture, in bytes.
    int GetStride() const;
};

inline constexpr AVPixelFormat kCodedPixelFormat = AV_PIX_FMT_YUV420P;

// Null without memory.
AvHandle<AVFrame> AllocateFrame(PictureSize size, AVPixelFormat format);

class CPictureConverter
{
public:
    explicit CPictureConverter(PictureSize size);

    // The frame has the coded size and format.
    bool ToFrame(const uint8_t* pixels, AVFrame& frame);
    bool FromFrame(const AVFrame& frame, uint8_t* pixels);

private:
    bool Convert(const AVFrame& source, AVFrame& destination);

    PictureSize m_size;
    // The scaler works past the ends of rows, so it never sees the caller's memory.
    AvHandle<AVFrame> m_bgr;
    AvHandle<SwsContext> m_scaler;
};
