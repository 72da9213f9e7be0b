// The sending side of the local webcam: what to capture, the encoder and its last frame, the meeting's webcam counters,
// and where the request to share stands. The conference-server view sends what it announces.
#pragma once

#include "models/Observer.h"
#include "models/video/VideoFrame.h"
#include "protocol/ProtocolCodes.h"
#include "foundation/LogThrottle.h"

#include <span>
#include <string>

class COSBitmap;

namespace CorvaneClient
{

class CVideoCodecFFmpeg;

enum class VideoCompressorHint
{
    EncoderStarted = 0,
    EncoderStopped = 1,
    FrameEncoded = 2,      // GetEncodedFrame is to be sent
    RefreshCameraList = 3, // the webcams must be enumerated again
    DeviceAvailable = 4,
    StreamSlotFree = 5,
    SendSharingRequest = 6, // data: the request's type
    SharingRequestState = 7
};

// The middle three are the values of the server's answer.
enum class VideoSharingRequestState
{
    Pending = 0,
    Granted = 1,
    Refused = 2, // also before the first request
    TimedOut = 3,
    StartFailed = 4
};

class CVideoCompressor : public CObservable<VideoCompressorHint, VideoSharingRequestType>
{
public:
    CVideoCompressor();
    ~CVideoCompressor();

    bool IsSharing() const { return m_sharing; }
    bool IsVideoDeviceAvailable() const { return m_deviceAvailable; }

    // What the server wants captured: frames a second, and pixels.
    int GetFrameRate() const { return m_frameRate; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The picture that the capture view refills. Null until the encoder first starts, and kept after it stops.
    std::shared_ptr<COSBitmap> GetBitmap() const { return m_bitmap; }
    VideoCodecType GetCodecType() const { return m_codecType; }

    // The last frame; the bytes are valid until the next one, or until the encoder stops.
    std::span<const std::uint8_t> GetEncodedFrame() const { return std::span(m_output).first(m_encodedLength); }
    bool IsKeyFrame() const { return m_keyFrame; }
    std::uint32_t GetFrameCount() const { return m_frameCount; }

    std::uint32_t GetStreamCount() const { return m_streamCount; }
    bool IsStreamSlotFree() const { return m_streamCount < m_maximumStreams; }

    VideoSharingRequestState GetSharingRequestState() const { return m_requestState; }
    bool IsSharingRequestPending() const { return m_requestState == VideoSharingRequestState::Pending; }

    // The bitmap is bottom-up, of 24 bits. False, and logged, when it is not or the codec library is not to be had.
    bool StartEncoder(std::shared_ptr<COSBitmap> bitmap, VideoCodecType codecType, const std::wstring& libraryPath);
    void StopEncoder();

    // Encodes what the bitmap holds now. Observers hear of it only if that gave a frame.
    void CompressFrame();
    void SetForceKeyFrame(bool force) { m_forceKeyFrame = force; }

    void RefreshCameraList() { NotifyObservers(Hint::RefreshCameraList); }
    void SetVideoDeviceAvailable(bool available) { SetIfChanged(m_deviceAvailable, available, Hint::DeviceAvailable); }

    void SetMaximumStreams(std::uint32_t count) { SetCounter(m_maximumStreams, count); }
    void SetStreamCount(std::uint32_t count) { SetCounter(m_streamCount, count); }

    void SetSharingRequestState(VideoSharingRequestState state);
    void SetSharingRequestType(VideoSharingRequestType type);

    // For the next start. Values that no webcam could deliver are logged and ignored.
    void SetConfiguration(std::uint32_t frameRate, std::uint32_t width, std::uint32_t height);

private:
    bool OpenEncoder(const COSBitmap& bitmap, const std::wstring& libraryPath);
    void ReleaseStorage();
    // Both return the frame's length, or 0.
    std::size_t EncodeWithCodec();
    std::size_t EncodeQuarterSize();
    void SetCounter(std::uint32_t& counter, std::uint32_t value);

    int m_frameRate = 10;
    int m_width = 352;
    int m_height = 288;
    bool m_deviceAvailable = false;

    bool m_sharing = false;
    VideoCodecType m_codecType = VideoCodecType::Library;
    std::shared_ptr<COSBitmap> m_bitmap;
    std::unique_ptr<CVideoCodecFFmpeg> m_encoder;
    std::vector<std::uint8_t> m_work; // the bitmap's rows without their padding
    std::vector<std::uint8_t> m_output;
    std::size_t m_encodedLength = 0;
    bool m_forceKeyFrame = false;
    bool m_keyFrame = false;
    std::uint32_t m_frameCount = 0;

    std::uint32_t m_maximumStreams = 9;
    std::uint32_t m_streamCount = 0;
    VideoSharingRequestState m_requestState = VideoSharingRequestState::Refused;
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may configure the webcam at every message
};

using IVideoCompressorModel = const CVideoCompressor;
using IVideoCompressorObserver = CObserver<CVideoCompressor>;

} // namespace CorvaneClient
