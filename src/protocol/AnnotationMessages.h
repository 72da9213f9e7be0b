// The messages for what is drawn, pointed at and hidden on the shared desktop. Positions are in pixels from the
// display's top-left corner unless stated.
#pragma once

#include "framework/Geometry.h"
#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

#include <optional>

namespace CorvaneClient
{

// One area of a display that viewers see hatched.
struct HatchingEntry
{
    std::vector<CRect> rectangles;
    std::uint32_t areaId = 0;
    int displayId = 0;

    void Fields(CFieldArchive& fields);
};

// All hatched areas of the presenter's displays.
class CHatchingMessage : public CTypedMessage<MessageType::Hatching>
{
public:
    CHatchingMessage() = default;
    explicit CHatchingMessage(std::span<const std::uint8_t> data) : data(data.begin(), data.end()) {}
    explicit CHatchingMessage(std::vector<HatchingEntry> entries);

    // Nothing when `data` is empty or damaged.
    std::optional<std::vector<HatchingEntry>> GetEntries() const;

    std::vector<std::uint8_t> data; // the encoded entries

private:
    void Fields(CFieldArchive& fields) override { fields(data); }
};

class CAnnotationMessage : public CTypedMessage<MessageType::Annotation>
{
public:
    CAnnotationMessage() = default;
    CAnnotationMessage(std::uint32_t spareValue, std::wstring annotationXml, bool complete, int displayId)
        : spareValue(spareValue), annotationXml(std::move(annotationXml)), complete(complete), displayId(displayId)
    {
    }

    std::uint32_t spareValue = 0;
    std::uint32_t senderId = 0;
    std::uint32_t annotationId = 0; // the sender's own numbering
    std::wstring annotationXml;     // one element of the page format
    bool complete = false;          // false while it is still being drawn
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(spareValue, senderId, annotationId, annotationXml, complete);
        fields.DisplayId(displayId);
    }
};

class CEraseMessage : public CTypedMessage<MessageType::Erase>
{
public:
    CEraseMessage() = default;
    CEraseMessage(std::uint32_t strokeWidth, int displayId) : strokeWidth(strokeWidth), displayId(displayId) {}

    std::uint32_t strokeWidth = 0;
    bool circleAndTap = false; // made with the circle-and-tap gesture
    int displayId = 0;
    std::vector<CPoint> points; // the eraser's path

private:
    void Fields(CFieldArchive& fields) override;
};

class CAcetateTypeMessage : public CTypedMessage<MessageType::AcetateType>
{
public:
    CAcetateTypeMessage() = default;
    CAcetateTypeMessage(AcetateType acetateType, int displayId) : acetateType(acetateType), displayId(displayId) {}

    AcetateType acetateType{};
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(acetateType);
        fields.DisplayId(displayId);
    }
};

// Moves or removes a participant's tele-pointer.
class CPointerMessage : public CTypedMessage<MessageType::Pointer>
{
public:
    CPointerMessage() = default;
    CPointerMessage(std::uint32_t userId, int x, int y, std::uint32_t pointerKind, bool remove,
                    std::uint32_t removedUserId, int displayId)
        : userId(userId), x(x), y(y), pointerKind(pointerKind), remove(remove), removedUserId(removedUserId),
          displayId(displayId)
    {
    }

    std::uint32_t userId = 0;
    int x = 0;
    int y = 0;
    std::uint32_t pointerKind = 0;
    bool remove = false;
    std::uint32_t removedUserId = 0; // 0 unless `remove` is set
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(userId, x, y, pointerKind, remove, removedUserId);
        fields.DisplayId(displayId);
    }
};

// A part of a window that the interactive board reports.
struct DrawableRectangle
{
    CRect rect;                // screen coordinates
    std::uint32_t groupId = 0; // the same for all rectangles of one window
    int displayId = 0;
    bool drawable = false;  // takes part in the hit test
    bool hitResult = false; // what the hit test answers inside it

    void Fields(CFieldArchive& fields);
};

// One of a series of messages that together hold all rectangles.
class CDrawableRectangleMessage : public CTypedMessage<MessageType::DrawableRectangle>
{
public:
    static constexpr std::size_t kMaxRectangles = 181; // that a sender puts into one message

    CDrawableRectangleMessage() = default;
    CDrawableRectangleMessage(int messageIndex, int messageCount, std::vector<DrawableRectangle> rectangles)
        : messageIndex(messageIndex), messageCount(messageCount), rectangles(std::move(rectangles))
    {
    }

    int messageIndex = 0;
    int messageCount = 0;
    std::vector<DrawableRectangle> rectangles;

private:
    void Fields(CFieldArchive& fields) override { fields(messageIndex, messageCount, rectangles); }
};

class CChangePenColorMessage : public CTypedMessage<MessageType::ChangePenColor>
{
public:
    CChangePenColorMessage() = default;
    CChangePenColorMessage(std::uint32_t color, std::uint32_t userId) : color(color), userId(userId) {}

    std::uint32_t color = 0; // 0x00BBGGRR
    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(color, userId); }
};

// Where the presenter's tab is.
class CTabMoveMessage : public CTypedMessage<MessageType::TabMove>
{
public:
    CTabMoveMessage() = default;
    CTabMoveMessage(std::uint32_t edge, std::uint32_t closestEdge, int distance, int displayId)
        : edge(edge), closestEdge(closestEdge), distance(distance), displayId(displayId)
    {
    }

    std::uint32_t edge = 0; // docked at: 0 none, 1 top, 2 left, 4 right, 8 bottom
    std::uint32_t closestEdge = 0;
    int distance = 0; // along the edge
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(edge, closestEdge, distance);
        fields.DisplayId(displayId);
    }
};

// Asks the owner's meeting room to capture a display whose acetate was dismissed.
class CDoAutoCaptureMessage : public CTypedMessage<MessageType::DoAutoCapture>
{
public:
    static constexpr int kBoardViewDisplayId = 64;

    CDoAutoCaptureMessage() = default;
    CDoAutoCaptureMessage(std::uint32_t spareValue, std::uint32_t recipientId, std::uint32_t senderId, int displayId)
        : spareValue(spareValue), recipientId(recipientId), senderId(senderId), displayId(displayId)
    {
    }

    std::uint32_t spareValue = 2;
    std::uint32_t recipientId = 0;
    std::uint32_t senderId = 0;
    int displayId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(spareValue, recipientId, senderId);
        fields.DisplayId(displayId);
    }
};

// Whether participants may write with ink.
class CSetCorvaneInkEnabledMessage : public CSwitchMessage<MessageType::SetCorvaneInkEnabled>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

// Whether participants may annotate.
class CSetConferenceControlAnnotateMessage : public CSwitchMessage<MessageType::SetConferenceControlAnnotate>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

} // namespace CorvaneClient
