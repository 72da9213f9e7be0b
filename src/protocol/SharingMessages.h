// The messages of desktop sharing: who presents, the image and the presenter's cursor. Sizes and positions are in
// pixels.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

// A viewer asks to present, or withdraws the request.
class CSharingRequestMessage : public CTypedMessage<MessageType::SharingRequest>
{
public:
    CSharingRequestMessage() = default;
    CSharingRequestMessage(std::uint32_t userId, bool cancel) : userId(userId), cancel(cancel) {}

    std::uint32_t userId = 0;
    bool cancel = false;

private:
    void Fields(CFieldArchive& fields) override { fields(userId, cancel); }
};

class CSharingResponseMessage : public CTypedMessage<MessageType::SharingResponse>
{
public:
    CSharingResponseMessage() = default;
    CSharingResponseMessage(std::uint32_t userId, bool accepted) : userId(userId), accepted(accepted) {}

    std::uint32_t userId = 0; // who asked
    bool accepted = false;

private:
    void Fields(CFieldArchive& fields) override { fields(userId, accepted); }
};

// One for each shared display.
class CSharingStartMessage : public CTypedMessage<MessageType::SharingStart>
{
public:
    CSharingStartMessage() = default;
    CSharingStartMessage(std::uint32_t userId, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                         int displayId)
        : userId(userId), width(width), height(height), bitsPerPixel(bitsPerPixel), displayId(displayId)
    {
    }

    std::uint32_t userId = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(userId, width, height, bitsPerPixel);
        fields.DisplayId(displayId);
    }
};

class CSharingStopMessage : public CTypedMessage<MessageType::SharingStop>
{
public:
    CSharingStopMessage() = default;
    explicit CSharingStopMessage(std::uint32_t userId) : userId(userId) {}

    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(userId); }
};

class CSharingPauseMessage : public CTypedMessage<MessageType::SharingPause>
{
public:
    CSharingPauseMessage() = default;
    CSharingPauseMessage(bool paused, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                         int displayId)
        : paused(paused), width(width), height(height), bitsPerPixel(bitsPerPixel), displayId(displayId)
    {
    }

    bool paused = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(paused, width, height, bitsPerPixel);
        fields.DisplayId(displayId);
    }
};

// One block of a display's compressed image. The blocks of an image are sent in order.
class CSharingDataMessage : public CTypedMessage<MessageType::SharingData>
{
public:
    static constexpr std::uint32_t kMaxImageSize = 256 * 1024 * 1024; // receivers set imageSize bytes aside

    CSharingDataMessage() = default;
    CSharingDataMessage(std::uint32_t senderId, std::uint32_t recipientId, ImageKind imageKind,
                        std::uint32_t blockIndex, std::uint32_t blockCount, std::uint32_t imageSize,
                        std::span<const std::uint8_t> data, int displayId)
        : senderId(senderId), recipientId(recipientId), imageKind(imageKind), blockIndex(blockIndex),
          blockCount(blockCount), imageSize(imageSize), displayId(displayId), data(data.begin(), data.end())
    {
    }

    std::uint32_t senderId = 0;    // the presenter; the client sends 0
    std::uint32_t recipientId = 0; // 0 for all viewers
    ImageKind imageKind{};
    std::uint32_t blockIndex = 0;
    std::uint32_t blockCount = 0;
    std::uint32_t imageSize = 0; // bytes of all blocks together
    int displayId = 0;
    std::vector<std::uint8_t> data; // never empty

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(senderId, recipientId, imageKind, blockIndex, blockCount, imageSize);
        fields.DisplayId(displayId);
        fields(data);
        fields.Require(!data.empty() && imageSize <= kMaxImageSize);
    }
};

// The server names the participant who is about to present.
class CSharingPendingHostMessage : public CTypedMessage<MessageType::SharingPendingHost>
{
public:
    CSharingPendingHostMessage() = default;
    explicit CSharingPendingHostMessage(std::uint32_t userId) : userId(userId) {}

    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(userId); }
};

class CStopSharingDisplayMessage : public CTypedMessage<MessageType::StopSharingDisplay>
{
public:
    CStopSharingDisplayMessage() = default;
    CStopSharingDisplayMessage(std::uint32_t userId, int displayId) : userId(userId), displayId(displayId) {}

    std::uint32_t userId = 0;
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(userId);
        fields.DisplayId(displayId);
    }
};

// The shape of the presenter's cursor. Mask and pixels hold width * height items, row by row from the top.
class CCursorDataMessage : public CTypedMessage<MessageType::CursorData>
{
public:
    static constexpr std::uint32_t kMaxSide = 1024;

    CCursorDataMessage() = default;
    CCursorDataMessage(std::uint32_t width, std::uint32_t height, std::uint32_t hotspotX, std::uint32_t hotspotY,
                       std::span<const std::uint8_t> mask, std::vector<std::uint32_t> pixels)
        : width(width), height(height), hotspotX(hotspotX), hotspotY(hotspotY), mask(mask.begin(), mask.end()),
          pixels(std::move(pixels))
    {
    }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t hotspotX = 0;
    std::uint32_t hotspotY = 0;
    std::vector<std::uint8_t> mask;    // 0 or 0xFF
    std::vector<std::uint32_t> pixels; // 0x00BBGGRR

private:
    void Fields(CFieldArchive& fields) override;
};

// A hidden cursor travels as the position (0, 0), so a cursor that is really there arrives hidden.
class CCursorLocationMessage : public CTypedMessage<MessageType::CursorLocation>
{
public:
    CCursorLocationMessage() = default;
    CCursorLocationMessage(std::int16_t x, std::int16_t y, bool visible, int displayId)
        : x(x), y(y), visible(visible), displayId(displayId)
    {
    }

    std::int16_t x = 0;
    std::int16_t y = 0;
    bool visible = true;
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override;
};

// Asks the master server which version of the display driver it offers.
class CMirrorDriverVersionMessage : public CTypedMessage<MessageType::MirrorDriverVersion>
{
public:
    CMirrorDriverVersionMessage() = default;
    CMirrorDriverVersionMessage(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::uint32_t revision)
        : major(major), minor(minor), build(build), revision(revision)
    {
    }

    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t revision = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(major, minor, build, revision); }
};

// Whether participants may share their desktops.
class CSetConferenceControlShareMessage : public CSwitchMessage<MessageType::SetConferenceControlShare>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

// The presenter's screen is locked or shows an elevation prompt.
class CPresenterShowingSecureDesktopMessage : public CTypedMessage<MessageType::PresenterShowingSecureDesktop>
{
public:
    CPresenterShowingSecureDesktopMessage() = default;
    explicit CPresenterShowingSecureDesktopMessage(bool showing) : showing(showing) {}

    bool showing = false;

private:
    void Fields(CFieldArchive& fields) override { fields(showing); }
};

} // namespace CorvaneClient
