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

// The bytes that the pictures of all streams and their decoders take together. Any thread may take and give.
class CPictureBudget
{
public:
    explicit CPictureBudget(std::size_t mostBytes) : m_most(mostBytes) {}

    // False, and nothing taken, where the bytes would pass the bound once `returning` bytes, which the caller is
    // about to give back, are given.
    bool Take(std::size_t bytes, std::size_t returning = 0);
    void Give(std::size_t bytes) { m_used -= bytes; }
    std::size_t GetUsed() const { return m_used; }

private:
    const std::size_t m_most;
    std::atomic<std::size_t> m_used = 0;
};

class CDecodedVideoStream
{
public:
    // What has happened since TakeNews was last called.
    struct News
    {
        bool frameDecoded = false;
        bool bitmapReplaced = false;
    };

    // What a stream of that format takes of the budget: its picture, and for a stream that the codec library decodes,
    // the decoder's output and its own frames.
    static std::size_t GetBudgetBytes(CSize size, VideoCodecType codecType);

    // Null for a format that cannot be shown, or whose bytes the budget does not hold once `returning` bytes are given
    // back, which the decompressor logs. Until the codec library is there, it stays black.
    static std::shared_ptr<CDecodedVideoStream> Create(std::uint32_t id, const BITMAPINFOHEADER& format,
                                                       VideoCodecType codecType, const std::wstring& libraryPath,
                                                       std::shared_ptr<CPictureBudget> budget, std::size_t returning,
                                                       bool& overBudget);

    // The bitmap's bytes are taken of the budget already.
    CDecodedVideoStream(std::uint32_t id, std::shared_ptr<COSBitmap> bitmap, VideoCodecType codecType,
                        std::wstring libraryPath, std::shared_ptr<CPictureBudget> budget);
    ~CDecodedVideoStream();

    // What it holds of the budget, which it gives back when it goes.
    std::size_t GetBudgetBytes() const { return m_budgetBytes; }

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

    const std::shared_ptr<CPictureBudget> m_budget;
    std::atomic<std::size_t> m_budgetBytes = 0;
    bool m_toldTooLarge = false; // the decoding thread's: that a frame larger than the budget holds was dropped

    // Never held while decoding. Only the decoding thread replaces the bitmap, so it reads the pointer freely.
    mutable std::mutex m_mutex;
    std::shared_ptr<COSBitmap> m_bitmap;
    News m_news;
};

} // namespace CorvaneClient
