#include "models/video/VideoCodecFFmpeg.h"

#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"

#include <wincrypt.h>

#include <array>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace CorvaneClient
{

namespace
{

// Decoders read ahead of the end of their input.
constexpr std::size_t kPayloadPadding = 256;

using Digest = std::array<BYTE, 32>;
// CALG_SHA_256, which the headers give only from XP SP3 on, as the enhanced AES provider has it.
constexpr ALG_ID kSha256 = ALG_CLASS_HASH | ALG_TYPE_ANY | 12;

void ReleaseProvider(HCRYPTPROV provider)
{
    CryptReleaseContext(provider, 0);
}

void DestroyHash(HCRYPTHASH hash)
{
    CryptDestroyHash(hash);
}

using CHashHandle = CScopedHandle<HCRYPTHASH, DestroyHash>;

// The SHA-256 digest of a file that was opened just now. None when it cannot be read.
std::optional<Digest> DigestOf(HANDLE file)
{
    // Kept for the process, as loading the provider costs more than hashing a library.
    static const CScopedHandle<HCRYPTPROV, ReleaseProvider> provider = [] {
        HCRYPTPROV acquired = 0;
        return CScopedHandle<HCRYPTPROV, ReleaseProvider>(
            CryptAcquireContextW(&acquired, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) ? acquired : 0);
    }();
    HCRYPTHASH created = 0;
    if (!provider || !CryptCreateHash(provider.Get(), kSha256, 0, 0, &created))
        return std::nullopt;
    const CHashHandle hash(created);
    std::vector<BYTE> buffer(64 * 1024);
    DWORD read = 0;
    do
    {
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) ||
            !CryptHashData(hash.Get(), buffer.data(), read, 0))
            return std::nullopt;
    } while (read > 0);
    Digest digest{};
    DWORD length = digest.size();
    if (!CryptGetHashParam(hash.Get(), HP_HASHVAL, digest.data(), &length, 0) || length != digest.size())
        return std::nullopt;
    return digest;
}

// A decoder is opened for each stream, and again after each recovery of a link. The contents of a library whose
// signature was found good are not checked again in this process: the check costs far more than reading the file.
bool IsVerified(const std::wstring& path, HANDLE file)
{
    static std::mutex mutex;
    static std::set<Digest> verified;
    const std::optional<Digest> digest = DigestOf(file);
    {
        const std::lock_guard lock(mutex);
        if (digest && verified.contains(*digest))
            return true;
    }
    if (!VerifyPublisherSignature(path))
        return false;
    if (digest)
    {
        const std::lock_guard lock(mutex);
        verified.insert(*digest);
    }
    return true;
}

CModuleHandle LoadVerifiedLibrary(const std::wstring& path)
{
    // Held open and shared only with readers, so that the file that is loaded is the one that was checked.
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return CModuleHandle(file && IsVerified(path, file.Get()) ? LoadLibraryW(path.c_str()) : nullptr);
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
