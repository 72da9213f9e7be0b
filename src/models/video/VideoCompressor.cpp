/*
 * Encodes the pictures of one shared bitmap into frames for sending, either with the codec library
 * or by keeping one pixel of each block. StartEncoder prepares the buffers, and each CompressFrame
 * then reads the bitmap as it is at that moment, leaves the frame in m_output and its length in
 * m_encodedLength, and notifies. Whether m_encoder is set decides between the two ways. The
 * configured rate and size are read when a codec encoder is opened, so they have to be set before
 * StartEncoder. The remaining setters keep the state of sharing requests and stream slots for
 * observers.
 */
#include "models/video/VideoCompressor.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "models/video/VideoCodecFFmpeg.h"

#include <cmath>
#include <cstring>

namespace CorvaneClient
{

namespace
{

constexpr std::uint32_t kMaxFrameRate = 1000;

// Rounded up: 15 frames a second give 22.5, so 23.
int GetRateValue(int frameRate)
{
    constexpr double kHeadroom = 1.5;
    return static_cast<int>(std::ceil(frameRate * kHeadroom));
}

// In kbit/s.
int GetBitRate(int width, int height)
{
    constexpr double kBitsPerSecondPerPixel = 3.5;
    constexpr int kStep = 10;
    constexpr int kBitsPerStep = kStep * 1000;
    // Whole steps of 10, and at least one. 320 x 240 needs 268,800 bits a second, which is 26 full
    // steps, so 260; 40 x 40 would come to 0 steps and gets 10.
    return kStep * std::max(1, static_cast<int>(width * height * kBitsPerSecondPerPixel / kBitsPerStep));
}

// Null is tested first, as the rest reads the bitmap. JPEG is refused, since there is no encoder
// for it here.
bool CanEncode(const COSBitmap* bitmap, VideoCodecType codecType)
{
    return bitmap && bitmap->GetBitsPerPixel() == kVideoBitsPerPixel &&
           IsValidVideoSize(bitmap->GetWidth(), bitmap->GetHeight()) &&
           (UsesCodecLibrary(codecType) || codecType == VideoCodecType::QuarterSize);
}

} // namespace

CVideoCompressor::CVideoCompressor() = default;
CVideoCompressor::~CVideoCompressor() = default;

bool CVideoCompressor::StartEncoder(std::shared_ptr<COSBitmap> bitmap, VideoCodecType codecType,
                                    const std::wstring& libraryPath)
{
    // Observers hear of this stop even if the new start then fails.
    if (m_sharing)
        StopEncoder();
    // CanEncode has to come first: OpenEncoder dereferences the bitmap.
    if (!CanEncode(bitmap.get(), codecType) || (UsesCodecLibrary(codecType) && !OpenEncoder(*bitmap, libraryPath)))
    {
        LogError(L"The video encoder of codec type %d could not be started.", codecType);
        return false;
    }

    m_bitmap = std::move(bitmap);
    m_codecType = codecType;
    m_work.resize(m_encoder ? m_bitmap->GetWidth() * m_bitmap->GetHeight() * kVideoBytesPerPixel : 0);
    // The codec is given twice a raw picture's room, less the header: enough for any picture that it can make.
    const std::size_t frameSize = m_bitmap->GetImageSize();
    m_output.resize(m_encoder ? 2 * frameSize + kVideoFramePrefixSize : frameSize + kVideoFramePrefixSize);
    m_forceKeyFrame = true;
    // Comes last, so that an observer that reacts during the notification finds the bitmap and the
    // buffers ready.
    SetAndNotify(m_sharing, true, Hint::EncoderStarted);
    return true;
}

bool CVideoCompressor::OpenEncoder(const COSBitmap& bitmap, const std::wstring& libraryPath)
{
    auto encoder = std::make_unique<CVideoCodecFFmpeg>(libraryPath);
    if (!encoder->InitEncoder(kVideoCodecH263Plus, {bitmap.GetWidth(), bitmap.GetHeight()}, GetRateValue(m_frameRate),
                              GetBitRate(m_width, m_height)))
        return false;
    m_encoder = std::move(encoder);
    // EncodeWithCodec increments before use, so the first frame is number 2; a receiver takes 0 to
    // mean that it has seen none.
    m_frameCount = 1;
    return true;
}

void CVideoCompressor::StopEncoder()
{
    ReleaseStorage();
    NotifyObservers(Hint::EncoderStopped);
}

void CVideoCompressor::ReleaseStorage()
{
    m_sharing = false;
    m_encoder.reset();
    // Assigning a new vector frees the memory, where clear() would keep it.
    m_work = std::vector<std::uint8_t>();
    m_output = std::vector<std::uint8_t>();
    m_encodedLength = 0;
}

void CVideoCompressor::CompressFrame()
{
    if (!m_sharing)
        return;
    m_encodedLength = m_encoder ? EncodeWithCodec() : EncodeQuarterSize();
    // A frame that could not be encoded is passed over without a hint.
    if (m_encodedLength > 0)
        NotifyObservers(Hint::FrameEncoded);
}

std::size_t CVideoCompressor::EncodeWithCodec()
{
    const std::size_t rowSize = m_bitmap->GetWidth() * kVideoBytesPerPixel;
    // Copied row by row into m_work, as the codec reads one block without gaps between the rows.
    for (int y = 0; y < m_bitmap->GetHeight(); ++y)
        std::memcpy(&m_work[y * rowSize], m_bitmap->GetPixelAddress(0, y), rowSize);

    // Goes in as the request for a key frame and comes back as whether one was made.
    m_keyFrame = m_forceKeyFrame;
    // The payload is written behind the room for the header, which can be filled in only when the
    // length is known.
    const std::size_t length =
        m_encoder->Compress(m_work, std::span(m_output).subspan(sizeof(VideoFrameHeader)), m_keyFrame);

    // Receivers could not follow on from a frame that they never get.
    m_forceKeyFrame = length == 0;
    if (length == 0)
        return 0;

    // The number rises only for a frame that was made, so a failed one leaves no gap that would
    // put the receiver out of sync.
    const VideoFrameHeader header{.frameKind = m_keyFrame ? VideoFrameHeader::kKeyFrame : 0,
                                  .sequenceNumber = ++m_frameCount,
                                  .payloadLength = static_cast<std::int32_t>(length)};
    std::memcpy(m_output.data(), &header, sizeof header);
    return sizeof header + length;
}

std::size_t CVideoCompressor::EncodeQuarterSize()
{
    std::memcpy(m_output.data(), &VideoFrameHeader::kKeyFrame, kVideoFramePrefixSize);
    std::uint8_t* end = m_output.data() + kVideoFramePrefixSize;
    // Blocks cut off by an edge are skipped, which gives height / step rows of width / step
    // pixels, the counts that the decoder expects.
    for (int y = 0; y + kQuarterSizeStep <= m_bitmap->GetHeight(); y += kQuarterSizeStep)
    {
        for (int x = 0; x + kQuarterSizeStep <= m_bitmap->GetWidth(); x += kQuarterSizeStep)
            end = std::copy_n(m_bitmap->GetPixelAddress(x, y), kVideoBytesPerPixel, end);
    }
    // Each of these frames holds a complete picture, so none depends on an earlier one.
    m_keyFrame = true;
    return end - m_output.data();
}

void CVideoCompressor::SetCounter(std::uint32_t& counter, std::uint32_t value)
{
    // Compared before and after the write, so observers are told only when the answer changes, not
    // at each new count.
    const bool wasFree = IsStreamSlotFree();
    counter = value;
    if (IsStreamSlotFree() != wasFree)
        NotifyObservers(Hint::StreamSlotFree);
}

void CVideoCompressor::SetSharingRequestState(VideoSharingRequestState state)
{
    SetAndNotify(m_requestState, state, Hint::SharingRequestState);
}

// Writes the state without its own hint, and before notifying, so that observers of the request
// already see it. An unknown type changes nothing.
void CVideoCompressor::SetSharingRequestType(VideoSharingRequestType type)
{
    if (type == VideoSharingRequestType::RequestSlot)
        m_requestState = VideoSharingRequestState::Pending;
    else if (type == VideoSharingRequestType::ReleaseSlot)
        m_requestState = VideoSharingRequestState::StartFailed;
    else
        return LogError(L"Unknowing VIDEO_SHARING_REQUEST_TYPE [], ignore.");
    NotifyObservers(Hint::SendSharingRequest, type);
}

void CVideoCompressor::SetConfiguration(std::uint32_t frameRate, std::uint32_t width, std::uint32_t height)
{
    // Checked while still unsigned, before the casts to int. A refused configuration leaves the
    // previous one in force.
    if (frameRate == 0 || frameRate > kMaxFrameRate || !IsValidVideoSize(width, height))
        return m_trace.Log(LogLevel::Error, L"Ignoring a webcam configuration of %u x %u at %u frames a second.", width,
                           height, frameRate);
    m_frameRate = static_cast<int>(frameRate);
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
}

} // namespace CorvaneClient
