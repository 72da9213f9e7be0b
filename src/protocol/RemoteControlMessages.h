// The messages with which a viewer asks for control of the presenter's desktop, and uses it.
#pragma once

#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

class CRemoteControlKeyMessage : public CTypedMessage<MessageType::RemoteControlKey>
{
public:
    CRemoteControlKeyMessage() = default;
    CRemoteControlKeyMessage(std::uint32_t keyFlags, std::uint32_t virtualKey, std::uint32_t macKeyCode)
        : keyFlags(keyFlags), virtualKey(virtualKey), macKeyCode(macKeyCode)
    {
    }

    std::uint32_t keyFlags = 0; // 0 or KEYEVENTF_KEYUP
    std::uint32_t virtualKey = 0;
    std::uint32_t macKeyCode = 0; // non-zero when virtualKey is a Macintosh key code

private:
    void Fields(CFieldArchive& fields) override { fields(keyFlags, virtualKey, macKeyCode); }
};

class CRemoteControlMouseMessage : public CTypedMessage<MessageType::RemoteControlMouse>
{
public:
    static constexpr std::uint32_t kLeftDoubleClick = 0;

    CRemoteControlMouseMessage() = default;
    CRemoteControlMouseMessage(std::uint32_t senderId, std::uint32_t eventType, int x, int y, int displayId,
                               int wheelDelta)
        : senderId(senderId), eventType(eventType), x(x), y(y), displayId(displayId), wheelDelta(wheelDelta)
    {
    }

    std::uint32_t senderId = 0;
    std::uint32_t eventType = 0; // a MOUSEEVENTF_ flag or kLeftDoubleClick
    int x = 0;                   // pixels from the display's top-left corner
    int y = 0;
    int displayId = 0;
    int wheelDelta = 0;

    // The viewer sends a turn of its wheel as a left press with a wheel value; no button goes down.
    bool IsWheelTurn() const { return eventType == MOUSEEVENTF_LEFTDOWN && wheelDelta != 0; }
    bool IsButtonPress() const
    {
        return (eventType == MOUSEEVENTF_LEFTDOWN || eventType == MOUSEEVENTF_RIGHTDOWN) && !IsWheelTurn();
    }

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(senderId, eventType, x, y);
        fields.DisplayId(displayId);
        fields(wheelDelta);
    }
};

class CRemoteControlStartMessage : public CTypedMessage<MessageType::RemoteControlStart>
{
};

class CRemoteControlStopMessage : public CTypedMessage<MessageType::RemoteControlStop>
{
};

class CRemoteControlPauseMessage : public CTypedMessage<MessageType::RemoteControlPause>
{
public:
    CRemoteControlPauseMessage() = default;
    explicit CRemoteControlPauseMessage(bool paused) : paused(paused) {}

    bool paused = false;

private:
    void Fields(CFieldArchive& fields) override { fields(paused); }
};

class CRemoteControlEnabledOnServerMessage : public CServerFeatureMessage<MessageType::RemoteControlEnabledOnServer>
{
public:
    using CServerFeatureMessage::CServerFeatureMessage;
};

class CRemoteControlPermissionChangeMessage : public CTypedMessage<MessageType::RemoteControlPermissionChange>
{
public:
    CRemoteControlPermissionChangeMessage() = default;
    explicit CRemoteControlPermissionChangeMessage(std::uint32_t controllerId) : controllerId(controllerId) {}

    std::uint32_t controllerId = 0; // 0 when control returns to the presenter

private:
    void Fields(CFieldArchive& fields) override { fields(controllerId); }
};

// A viewer asks with (own id, false) and withdraws with (0, true).
class CRemoteControlRequestMessage : public CTypedMessage<MessageType::RemoteControlRequest>
{
public:
    CRemoteControlRequestMessage() = default;
    CRemoteControlRequestMessage(std::uint32_t userId, bool cancel) : userId(userId), cancel(cancel) {}

    std::uint32_t userId = 0;
    bool cancel = false;

private:
    void Fields(CFieldArchive& fields) override { fields(userId, cancel); }
};

class CRemoteControlResponseMessage : public CTypedMessage<MessageType::RemoteControlResponse>
{
public:
    CRemoteControlResponseMessage() = default;
    explicit CRemoteControlResponseMessage(bool accepted) : accepted(accepted) {}

    bool accepted = false;

private:
    void Fields(CFieldArchive& fields) override { fields(accepted); }
};

// The server tells whose request is waiting for an answer.
class CRemoteControlPendingMessage : public CTypedMessage<MessageType::RemoteControlPending>
{
public:
    CRemoteControlPendingMessage() = default;
    CRemoteControlPendingMessage(std::uint32_t userId, bool pending) : pending(pending), userId(userId) {}

    bool pending = false;
    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(pending, userId); }
};

} // namespace CorvaneClient
