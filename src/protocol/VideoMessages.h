// The messages of webcam video.
#pragma once

#include "framework/Win32.h"
#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

// Describes a stream before its frames arrive.
class CVideoStartMessage : public CTypedMessage<MessageType::VideoStart>
{
public:
    CVideoStartMessage() = default;
    CVideoStartMessage(std::uint32_t senderId, std::uint32_t codecType, std::uint32_t frameRate, BITMAPINFO bitmapInfo,
                       std::uint32_t recipientId)
        : senderId(senderId), codecType(codecType), frameRate(frameRate), bitmapInfo(bitmapInfo),
          recipientId(recipientId)
    {
    }

    std::uint32_t senderId = 0;
    std::uint32_t codecType = 0;
    std::uint32_t frameRate = 0;
    BITMAPINFO bitmapInfo{};       // only its header travels
    std::uint32_t recipientId = 0; // 0 for everyone

private:
    void Fields(CFieldArchive& fields) override;
};

class CVideoStopMessage : public CTypedMessage<MessageType::VideoStop>
{
public:
    CVideoStopMessage() = default;
    explicit CVideoStopMessage(std::uint32_t senderId) : senderId(senderId) {}

    std::uint32_t senderId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(senderId); }
};

class CVideoChangeFramerateMessage : public CTypedMessage<MessageType::VideoChangeFramerate>
{
public:
    CVideoChangeFramerateMessage() = default;
    explicit CVideoChangeFramerateMessage(std::uint32_t frameRate) : frameRate(frameRate) {}

    std::uint32_t frameRate = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(frameRate); }
};

// One block of an encoded frame. The blocks of a frame are sent in order.
class CVideoDataMessage : public CTypedMessage<MessageType::VideoData>
{
public:
    static constexpr std::uint32_t kMaxFrameSize = 16 * 1024 * 1024; // receivers set frameSize bytes aside

    CVideoDataMessage() = default;
    CVideoDataMessage(std::uint32_t senderId, std::uint32_t blockIndex, std::uint32_t blockCount,
                      std::uint32_t frameSize, std::span<const std::uint8_t> data, bool keyFrame)
        : senderId(senderId), blockIndex(blockIndex), blockCount(blockCount), frameSize(frameSize), keyFrame(keyFrame),
          data(data.begin(), data.end())
    {
    }

    std::uint32_t senderId = 0;
    std::uint32_t blockIndex = 0;
    std::uint32_t blockCount = 0;
    std::uint32_t frameSize = 0; // bytes of all blocks together
    std::uint32_t spareValue = 0;
    bool keyFrame = false;
    std::vector<std::uint8_t> data; // never empty

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(senderId, blockIndex, blockCount, frameSize, spareValue, keyFrame, data);
        fields.Require(!data.empty() && frameSize <= kMaxFrameSize);
    }
};

// Tells the server which streams this client is showing.
class CVideoWindowLayoutMessage : public CTypedMessage<MessageType::VideoWindowLayout>
{
public:
    CVideoWindowLayoutMessage() = default;
    CVideoWindowLayoutMessage(bool videoWindowShown, std::uint32_t userId, bool streamLayoutFlag)
        : videoWindowShown(videoWindowShown), streamLayoutFlag(streamLayoutFlag), userId(userId)
    {
    }

    bool videoWindowShown = false;
    bool streamLayoutFlag = false; // of userId's stream
    std::uint32_t userId = 0;      // 0 for none

private:
    void Fields(CFieldArchive& fields) override { fields(videoWindowShown, streamLayoutFlag, userId); }
};

// Whether participants may share their webcams.
class CSetConferenceControlVideoMessage : public CSwitchMessage<MessageType::SetConferenceControlVideo>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

class CVideoEnabledOnServerMessage : public CServerFeatureMessage<MessageType::VideoEnabledOnServer>
{
public:
    using CServerFeatureMessage::CServerFeatureMessage;
};

// How many webcams the meeting may share at once, and how many it does.
class CVideoStreamCounterMessage : public CTypedMessage<MessageType::VideoStreamCounter>
{
public:
    CVideoStreamCounterMessage() = default;
    CVideoStreamCounterMessage(std::uint32_t maxVideoStreams, std::uint32_t videoStreamCount)
        : maxVideoStreams(maxVideoStreams), videoStreamCount(videoStreamCount)
    {
    }

    std::uint32_t maxVideoStreams = 0;
    std::uint32_t videoStreamCount = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(maxVideoStreams, videoStreamCount); }
};

class CVideoStartSharingRequestMessage : public CTypedMessage<MessageType::VideoStartSharingRequest>
{
public:
    CVideoStartSharingRequestMessage() = default;
    explicit CVideoStartSharingRequestMessage(VideoSharingRequestType requestType) : requestType(requestType) {}

    VideoSharingRequestType requestType{};

private:
    void Fields(CFieldArchive& fields) override { fields(requestType); }
};

class CVideoStartSharingResponseMessage : public CTypedMessage<MessageType::VideoStartSharingResponse>
{
public:
    CVideoStartSharingResponseMessage() = default;
    explicit CVideoStartSharingResponseMessage(VideoSharingResult result) : result(result) {}

    VideoSharingResult result{};

private:
    void Fields(CFieldArchive& fields) override { fields(result); }
};

// What the server wants shared webcams to deliver.
class CVideoConfigurationMessage : public CTypedMessage<MessageType::VideoConfiguration>
{
public:
    CVideoConfigurationMessage() = default;
    CVideoConfigurationMessage(std::uint32_t frameRate, std::uint32_t frameWidth, std::uint32_t frameHeight)
        : frameRate(frameRate), frameWidth(frameWidth), frameHeight(frameHeight)
    {
    }

    std::uint32_t frameRate = 0;
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(frameRate, frameWidth, frameHeight); }
};

} // namespace CorvaneClient
