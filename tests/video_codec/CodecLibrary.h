// The shipped codec library, and a scene to give it, for its tests and its benchmark.
#pragma once

#include "components/videocodec/VideoCodecApi.h"
#include "foundation/ModulePaths.h"
#include "framework/Geometry.h"
#include "framework/Handles.h"

#include <cmath>
#include <span>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Relative to the folder of the running module: one level up, then into dist.
inline std::wstring GetCodecLibraryPath()
{
    return GetModuleDirectory() + L"\\..\\dist\\libffmpeg.dll";
}

template <class Function>
Function* FindExport(const char* name)
{
    // Each function type has its own copy of this static, but Windows loads the library once and
    // counts the references. Its initialisation is safe when several threads get here together.
    static const CModuleHandle library(LoadLibraryW(GetCodecLibraryPath().c_str()));
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
// Takes the signature from the declaration in the API header and looks the function up by that
// same name, so the two cannot drift apart.
#define CODEC_EXPORT(name) FindExport<decltype(name)>(#name)

inline size_t GetPictureSize(CSize size)
{
    // Three bytes a pixel and no padding between rows: 50 x 38 gives 5700 bytes, where a DIB would
    // fill each row of 150 up to 152.
    return size.cx * size.cy * 3;
}

// A textured scene that drifts and shimmers. It grows redder to the right and bluer with the rows.
inline Bytes MakeScene(CSize size, int time)
{
    Bytes pixels(GetPictureSize(size));
    uint8_t* pixel = pixels.data();
    for (int y = 0; y < size.cy; ++y)
    {
        for (int x = 0; x < size.cx; ++x)
        {
            // Stays between -40 and 40, so the bytes below lie between 10 and 240 and never wrap
            // around.
            const double light = 25 * std::sin((x + 3 * time) / 5.0) * std::cos((y + time) / 7.0) +
                                 15 * std::sin(x * y / 900.0 + time / 2.0);
            *pixel++ = static_cast<uint8_t>(50 + 150 * y / size.cy + light);
            *pixel++ = static_cast<uint8_t>(110 + light);
            *pixel++ = static_cast<uint8_t>(50 + 150 * x / size.cx + light);
        }
    }
    return pixels;
}

// In decibels.
inline double GetPsnr(std::span<const uint8_t> original, std::span<const uint8_t> copy)
{
    // A picture that was not decoded comes as an empty span and scores 0, below every threshold.
    if (copy.size() != original.size())
        return 0;
    double error = 0;
    for (size_t index = 0; index < original.size(); ++index)
        error += (original[index] - copy[index]) * (original[index] - copy[index]);
    // Equal pictures have no error and give infinity, which passes as better than the threshold.
    return 10 * std::log10(255.0 * 255 * original.size() / error);
}

// Owns the handle and cleans it up once, hence no copies. The handle may be null when the library
// refused to create one.
class CCodecHandle
{
public:
    explicit CCodecHandle(void* handle) : m_handle(handle) {}
    CCodecHandle(const CCodecHandle&) = delete;
    CCodecHandle& operator=(const CCodecHandle&) = delete;
    ~CCodecHandle() { CODEC_EXPORT(VideoCodec_Cleanup)(m_handle); }

    void* Get() const { return m_handle; }

private:
    void* m_handle;
};

struct Payload
{
    Bytes bytes;
    bool isKeyFrame;
};

class CEncoder : public CCodecHandle
{
public:
    static constexpr int kFramesPerSecond = 15;
    static constexpr int kRateValue = 23;
    static constexpr int kBitRate = 350;

    explicit CEncoder(CSize size)
        : CCodecHandle(
              CODEC_EXPORT(VideoCodec_Enc_Init)(kVideoCodecH263Plus, size.cx, size.cy, kRateValue, kBitRate, 0))
    {
    }

    // Both numbers go in and come out: the length is first the room for the payload and then the
    // bytes used, and keyFrame is first the request and then whether a key frame was made.
    Payload Encode(std::span<const uint8_t> pixels, int32_t keyFrame = 0, int32_t length = 100'000)
    {
        Bytes bytes(length);
        CODEC_EXPORT(VideoCodec_Compress)(Get(), pixels.data(), bytes.data(), &length, &keyFrame);
        bytes.resize(length);
        return {std::move(bytes), keyFrame == 1};
    }
};

class CDecoder : public CCodecHandle
{
public:
    explicit CDecoder(CSize size)
        : CCodecHandle(CODEC_EXPORT(VideoCodec_Dec_Init)(kVideoCodecH263Plus, size.cx, size.cy, 0))
    {
    }

    // The part of `pixels` that was written.
    std::span<const uint8_t> Decode(std::span<const uint8_t> payload, std::span<uint8_t> pixels)
    {
        int32_t length = -1;
        CODEC_EXPORT(VideoCodec_Decompress)(Get(), payload.data(), payload.size(), pixels.data(), &length);
        // A view into the caller's pixels, not a copy; it is empty when the payload was refused.
        return pixels.first(length);
    }
};
