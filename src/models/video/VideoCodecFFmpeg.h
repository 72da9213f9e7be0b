// One encoder or decoder of the video codec library, which is downloaded and so is loaded only if it bears the client's
// own signature. An instance is for one thread at a time; different instances work side by side.
#pragma once

#include "components/videocodec/VideoCodecApi.h"
#include "framework/Geometry.h"
#include "framework/Handles.h"

#include <cstdint>
#include <span>
#include <string>

namespace CorvaneClient
{

class CVideoCodecFFmpeg
{
public:
    // A failure is logged, and makes the two Init functions fail.
    explicit CVideoCodecFFmpeg(const std::wstring& libraryPath);
    CVideoCodecFFmpeg(const CVideoCodecFFmpeg&) = delete;
    CVideoCodecFFmpeg& operator=(const CVideoCodecFFmpeg&) = delete;
    ~CVideoCodecFFmpeg() { Cleanup(); }

    // Bit rates are in kbit/s. Until one of these has succeeded, the other functions do nothing.
    [[nodiscard]] bool InitEncoder(int codecId, CSize size, int rateValue, int bitRate);
    [[nodiscard]] bool InitDecoder(int codecId, CSize size);

    // `keyFrame` asks for a key frame and says whether one was made. Returns the payload's length, 0 on failure.
    std::size_t Compress(std::span<const std::uint8_t> pixels, std::span<std::uint8_t> payload, bool& keyFrame);

    // `pixels` must hold a picture of the decoder's size. Returns how many bytes were written, 0 on failure.
    std::size_t Decompress(std::span<const std::uint8_t> payload, std::span<std::uint8_t> pixels);

    void SetBitRate(int bitRate);
    void Cleanup();

private:
    bool ResolveEntryPoints();

    CModuleHandle m_library;
    void* m_codec = nullptr;

    decltype(&VideoCodec_Enc_Init) m_encoderInit = nullptr;
    decltype(&VideoCodec_Dec_Init) m_decoderInit = nullptr;
    decltype(&VideoCodec_Compress) m_compress = nullptr;
    decltype(&VideoCodec_Decompress) m_decompress = nullptr;
    decltype(&VideoCodec_SetBaudwidth) m_setBitRate = nullptr;
    decltype(&VideoCodec_Cleanup) m_cleanup = nullptr;
};

} // namespace CorvaneClient
