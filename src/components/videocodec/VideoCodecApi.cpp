#include "components/videocodec/VideoCodecApi.h"

#include "components/videocodec/H263Decoder.h"
#include "components/videocodec/H263Encoder.h"

#include <algorithm>
#include <variant>

namespace
{
// What a handle points to.
using Coder = std::variant<CH263Encoder, CH263Decoder>;

template <class Kind, class... Args>
void* OpenHandle(int32_t codecId, PictureSize size, Args... args)
{
    if (codecId != kVideoCodecH263Plus || !size.IsSupported())
        return nullptr;
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<Coder> coder(new (std::nothrow) Coder(std::in_place_type<Kind>, size, args...));
    return coder && std::get<Kind>(*coder).IsOpen() ? coder.release() : nullptr;
}

// Null also for a handle of the other kind.
template <class Kind>
Kind* FromHandle(void* handle)
{
    return std::get_if<Kind>(static_cast<Coder*>(handle));
}

size_t ToSize(int32_t length)
{
    return std::max(length, 0);
}
} // namespace

void* VideoCodec_Enc_Init(int32_t codecId, int32_t width, int32_t height, int32_t rateValue, int32_t bitRate, int32_t)
{
    return OpenHandle<CH263Encoder>(codecId, {width, height}, rateValue, bitRate);
}

void* VideoCodec_Dec_Init(int32_t codecId, int32_t width, int32_t height, int32_t)
{
    return OpenHandle<CH263Decoder>(codecId, {width, height});
}

void VideoCodec_Compress(void* handle, const uint8_t* pixels, uint8_t* payload, int32_t* length, int32_t* keyFrame)
{
    if (!length || !keyFrame)
        return;
    CH263Encoder::Result result;
    if (auto* encoder = FromHandle<CH263Encoder>(handle); encoder && pixels && payload)
        result = encoder->Encode(pixels, {payload, ToSize(*length)}, *keyFrame == 1);
    *length = result.length;
    *keyFrame = result.isKeyFrame;
}

void VideoCodec_Decompress(void* handle, const uint8_t* payload, int32_t length, uint8_t* pixels, int32_t* pixelsLength)
{
    auto* decoder = FromHandle<CH263Decoder>(handle);
    const int written = decoder && payload && pixels ? decoder->Decode({payload, ToSize(length)}, pixels) : 0;
    if (pixelsLength)
        *pixelsLength = written;
}

void VideoCodec_SetBaudwidth(void* handle, int32_t bitRate)
{
    if (auto* encoder = FromHandle<CH263Encoder>(handle))
        encoder->SetBitRate(bitRate);
}

void VideoCodec_Cleanup(void* handle)
{
    std::default_delete<Coder>()(static_cast<Coder*>(handle));
}
