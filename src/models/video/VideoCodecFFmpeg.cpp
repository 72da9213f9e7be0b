#include "models/video/VideoCodecFFmpeg.h"

#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"

namespace CorvaneClient
{

namespace
{

// Decoders read ahead of the end of their input.
constexpr std::size_t kPayloadPadding = 256;

CModuleHandle LoadVerifiedLibrary(const std::wstring& path)
{
    // Held open, so that the file that is loaded is the one that was checked.
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return CModuleHandle(file && VerifyPublisherSignature(path) ? LoadLibraryW(path.c_str()) : nullptr);
}

std::size_t CheckedLength(int reported, std::size_t capacity)
{
    return reported > 0 && static_cast<std::size_t>(reported) <= capacity ? reported : 0;
}

} // namespace

CVideoCodecFFmpeg::CVideoCodecFFmpeg(const std::wstring& libraryPath) : m_library(LoadVerifiedLibrary(libraryPath))
{
    LogTrace(L"m_hFFMPEG = %d for path %s", HandleToLong(m_library.Get()), libraryPath);
    if (!m_library)
    {
        LogError(L"Error calling LoadLibrary to load libffmpeg.DLL");
    }
    else if (!ResolveEntryPoints())
    {
        LogError(L"Error getting function pointers to libffmpeg.DLL");
        m_library.Reset();
    }
}

bool CVideoCodecFFmpeg::ResolveEntryPoints()
{
    const auto resolve = [this]<class Function>(Function*& function, const char* name) {
        function = GetExport<Function*>(m_library, name);
        return function != nullptr;
    };
    return resolve(m_encoderInit, "VideoCodec_Enc_Init") && resolve(m_decoderInit, "VideoCodec_Dec_Init") &&
           resolve(m_compress, "VideoCodec_Compress") && resolve(m_decompress, "VideoCodec_Decompress") &&
           resolve(m_setBitRate, "VideoCodec_SetBaudwidth") && resolve(m_cleanup, "VideoCodec_Cleanup");
}

bool CVideoCodecFFmpeg::InitEncoder(int codecId, CSize size, int rateValue, int bitRate)
{
    Cleanup();
    if (m_library)
        m_codec = m_encoderInit(codecId, size.cx, size.cy, rateValue, bitRate, 0);
    return m_codec != nullptr;
}

bool CVideoCodecFFmpeg::InitDecoder(int codecId, CSize size)
{
    Cleanup();
    if (m_library)
        m_codec = m_decoderInit(codecId, size.cx, size.cy, 0);
    return m_codec != nullptr;
}

std::size_t CVideoCodecFFmpeg::Compress(std::span<const std::uint8_t> pixels, std::span<std::uint8_t> payload,
                                        bool& keyFrame)
{
    if (!m_codec)
        return 0;
    int length = static_cast<int>(payload.size());
    int key = keyFrame;
    m_compress(m_codec, pixels.data(), payload.data(), &length, &key);
    keyFrame = key == 1;
    return CheckedLength(length, payload.size());
}

std::size_t CVideoCodecFFmpeg::Decompress(std::span<const std::uint8_t> payload, std::span<std::uint8_t> pixels)
{
    if (!m_codec)
        return 0;
    std::vector<std::uint8_t> padded(payload.size() + kPayloadPadding);
    std::ranges::copy(payload, padded.begin());
    int written = 0;
    m_decompress(m_codec, padded.data(), static_cast<int>(payload.size()), pixels.data(), &written);
    return CheckedLength(written, pixels.size());
}

void CVideoCodecFFmpeg::SetBitRate(int bitRate)
{
    if (m_codec)
        m_setBitRate(m_codec, bitRate);
}

void CVideoCodecFFmpeg::Cleanup()
{
    if (m_codec)
        m_cleanup(std::exchange(m_codec, nullptr));
}

} // namespace CorvaneClient
