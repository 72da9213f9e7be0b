// One remote webcam: its decoder and its picture. One thread at a time decodes; any thread may call the rest.
#pragma once

#include "framework/Geometry.h"
#include "models/video/VideoFrame.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{

class CVideoCodecFFmpeg;

class CDecodedVideoStream
{
public:
    // What has happened since TakeNews was last called.
    struct News
    {
        bool frameDecoded = false;
        bool bitmapReplaced = false;
    };

    // Null for a format that cannot be shown, which the decompressor logs. Until the codec library is there, it stays
    // black.
    static std::shared_ptr<CDecodedVideoStream> Create(std::uint32_t id, const BITMAPINFOHEADER& format,
                                                       VideoCodecType codecType, const std::wstring& libraryPath);

    CDecodedVideoStream(std::uint32_t id, std::shared_ptr<COSBitmap> bitmap, VideoCodecType codecType,
                        std::wstring libraryPath);
    ~CDecodedVideoStream();

    std::uint32_t GetId() const { return m_id; }
    std::shared_ptr<COSBitmap> GetBitmap() const;
    News TakeNews();

    // Out of sync, the stream ignores frames until the next key frame.
    void SetInSync(bool inSync) { m_inSync = inSync; }

    // False when the frame was dropped, and the picture is as it was.
    bool Decode(std::span<const std::uint8_t> frame);

private:
    bool OpenDecoder();
    bool DecodeWithCodec(std::span<const std::uint8_t> frame);
    bool FollowSequence(const VideoFrameHeader& header);
    void ShowDecodedPicture(bool redFirst);
    bool DecodeQuarterSize(std::span<const std::uint8_t> pixels);
    bool DecodeJpeg(std::span<const std::uint8_t> file);
    bool FitBitmap(CSize size);

    const std::uint32_t m_id;
    const VideoCodecType m_codecType;
    const std::wstring m_libraryPath;
    std::atomic<bool> m_inSync = false;

    // The decoding thread's own.
    std::unique_ptr<CVideoCodecFFmpeg> m_decoder;
    std::vector<std::uint8_t> m_decoded;
    std::uint32_t m_lastSequenceNumber = 0;

    // Never held while decoding. Only the decoding thread replaces the bitmap, so it reads the pointer freely.
    mutable std::mutex m_mutex;
    std::shared_ptr<COSBitmap> m_bitmap;
    News m_news;
};

} // namespace CorvaneClient
