// The webcams that the other participants share, each with its latest picture.
//
// DecodeFrame is for the streams' worker threads, which never wait for each other. Everything else, and every
// notification, belongs to the user-interface thread: it hears of decoded frames through its message loop.
#pragma once

#include "foundation/LogThrottle.h"
#include "foundation/ThreadSignal.h"
#include "framework/Handles.h"
#include "models/Observer.h"
#include "models/video/VideoFrame.h"

#include <mutex>
#include <span>
#include <string>

class COSBitmap;

namespace CorvaneClient
{

class CDecodedVideoStream;
class CPictureBudget;

// The data is the stream's id, but for the last.
enum class VideoDecompressorHint
{
    StreamAdded = 0,
    StreamReplaced = 1, // it has a new bitmap
    StreamRemoved = 2,  // it is still listed during the call
    FrameDecoded = 3,   // once for all the frames since the last time
    EnabledOnServer = 4
};

class CVideoDecompressor : public CObservable<VideoDecompressorHint, std::uint32_t>
{
public:
    static constexpr std::size_t kMostIgnoredLinesPerSecond = 5;
    // A meeting shares nine webcams unless its server says otherwise, and the window's layouts place 25: a server that
    // announces more, by the thousand or each at the largest size, has the rest ignored until some end. Each stream
    // has a thread, and its picture and decoder are counted as five pictures: 1.5 MB at 352 x 288, 4.6 MB at
    // 640 x 480, 14 MB at 1280 x 720, so that 25 of the first size fit, thirteen of the second and four of the last.
    static constexpr std::size_t kMostStreams = 25;
    static constexpr std::size_t kMostPictureBytes = 64 * 1024 * 1024;

    // The clock tells the seconds of the log's lines, and must outlive the decompressor.
    explicit CVideoDecompressor(const ISystemFunctions& clock = SystemClock());
    ~CVideoDecompressor();

    bool IsVideoEnabledOnServer() const { return m_enabledOnServer; }

    // In the order of their arrival.
    std::vector<std::uint32_t> GetStreamIds() const;

    // Never null: an unknown stream gives an empty bitmap. Frames are decoded straight into it, so what is drawn from
    // it may be part of one frame and part of the next. It stays valid when the stream goes.
    std::shared_ptr<COSBitmap> GetStreamBitmap(std::uint32_t streamId) const;

    // Replaces a stream of the same id. False for a format that cannot be shown, which just ends such a stream.
    bool AddStream(std::uint32_t streamId, const BITMAPINFOHEADER& format, VideoCodecType codecType,
                   const std::wstring& libraryPath);

    // These two take kAllVideoStreams.
    void RemoveStream(std::uint32_t streamId);
    void SetStreamInSync(std::uint32_t streamId, bool inSync);

    // One thread for each stream. A frame that is damaged, or of an unknown stream, is dropped.
    void DecodeFrame(std::uint32_t streamId, std::span<const std::uint8_t> frame);

    void SetVideoEnabledOnServer(bool enabled) { SetIfChanged(m_enabledOnServer, enabled, Hint::EnabledOnServer); }

private:
    using StreamPtr = std::shared_ptr<CDecodedVideoStream>;

    StreamPtr FindStream(std::uint32_t streamId) const;
    std::vector<StreamPtr> SelectStreams(std::uint32_t streamId) const;
    bool EraseStream(std::uint32_t streamId);
    void KeepCodecLibrary();
    void AnnounceFrames();

    bool m_enabledOnServer = false;
    // The codec library stays loaded from when a stream that used it goes until the decompressor goes, which is after
    // the workers: the library's runtime keeps a thread handle and an event for each thread that calls into it, and
    // lets them go when that thread ends. Unloaded under a worker, which stays for the stream that comes back after a
    // recovery of the link, it would leave both open each time.
    std::wstring m_libraryPath;
    CModuleHandle m_codecLibrary;
    // A server may announce streams that cannot be shown by the thousand: a few lines a second say so.
    CLogThrottle m_ignoredTrace;
    const std::shared_ptr<CPictureBudget> m_budget;
    mutable std::mutex m_mutex; // guards the list, not the streams
    std::vector<StreamPtr> m_streams;
    CThreadSignal m_framesDecoded{[this] { AnnounceFrames(); }};
};

using IVideoDecompressorModel = const CVideoDecompressor;
using IVideoDecompressorObserver = CObserver<CVideoDecompressor>;

} // namespace CorvaneClient
