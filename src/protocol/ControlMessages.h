// The messages that act on a running meeting. Passwords are plain text: the channel is encrypted.
#pragma once

#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

class CMeetingStartedTimestampMessage : public CTypedMessage<MessageType::MeetingStartedTimestamp>
{
public:
    CMeetingStartedTimestampMessage() = default;
    explicit CMeetingStartedTimestampMessage(int elapsedMilliseconds) : elapsedMilliseconds(elapsedMilliseconds) {}

    int elapsedMilliseconds = 0; // reply: since the meeting started

private:
    void Fields(CFieldArchive& fields) override { fields(elapsedMilliseconds); }
};

// From a client, claims the meeting; from the server, names the new owner.
class CChangeOwnerMessage : public CTypedMessage<MessageType::ChangeOwner>
{
public:
    CChangeOwnerMessage() = default;
    CChangeOwnerMessage(std::uint32_t userId, std::uint32_t ownerKey) : userId(userId), ownerKey(ownerKey) {}

    std::uint32_t userId = 0;
    std::uint32_t ownerKey = 0; // a secret, not for the log

private:
    void Fields(CFieldArchive& fields) override { fields(userId, ownerKey); }
};

// Sends all participants to another meeting.
class CMoveToConferenceMessage : public CTypedMessage<MessageType::MoveToConference>
{
public:
    CMoveToConferenceMessage() = default;
    CMoveToConferenceMessage(std::wstring serverName, std::wstring password, std::wstring conferenceId)
        : serverName(std::move(serverName)), password(std::move(password)), conferenceId(std::move(conferenceId))
    {
    }

    std::wstring serverName;
    std::wstring password;
    std::wstring conferenceId;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(serverName, password, conferenceId);
    }
};

class CExpelledFromConferenceMessage : public CTypedMessage<MessageType::ExpelledFromConference>
{
public:
    CExpelledFromConferenceMessage() = default;
    CExpelledFromConferenceMessage(std::uint32_t userId, std::uint32_t senderId, std::wstring messageText)
        : userId(userId), senderId(senderId), messageText(std::move(messageText))
    {
    }

    std::uint32_t userId = 0; // who is removed
    std::uint32_t senderId = 0;
    std::wstring messageText;

private:
    void Fields(CFieldArchive& fields) override { fields(userId, senderId, messageText); }
};

class CSetConferenceNamePasswordMessage : public CTypedMessage<MessageType::SetConferenceNamePassword>
{
public:
    CSetConferenceNamePasswordMessage() = default;
    CSetConferenceNamePasswordMessage(std::wstring conferenceName, std::wstring password)
        : conferenceName(std::move(conferenceName)), password(std::move(password))
    {
    }

    std::wstring conferenceName;
    std::wstring password; // empty for none

private:
    void Fields(CFieldArchive& fields) override { fields(conferenceName, password); }
};

} // namespace CorvaneClient
