// The messages with which someone who lacks a meeting's password asks to be let in.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

class CKnockEnabledOnServerMessage : public CServerFeatureMessage<MessageType::KnockEnabledOnServer>
{
public:
    using CServerFeatureMessage::CServerFeatureMessage;
};

// Whether others may knock at this meeting.
class CSetConferenceControlKnockMessage : public CSwitchMessage<MessageType::SetConferenceControlKnock>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

// Goes from the knocking client through its master server to the meeting.
class CKnockToJoinRequestMessage : public CTypedMessage<MessageType::KnockToJoinRequest>
{
public:
    CKnockToJoinRequestMessage() = default;
    CKnockToJoinRequestMessage(std::wstring conferenceId, std::uint32_t clientId, std::wstring knockerUserName,
                               std::wstring knockerDomainUserName, std::wstring knockMessage,
                               std::wstring listEntryText, std::wstring masterServerName, KnockKind knockKind,
                               bool enableBlocking)
        : conferenceId(std::move(conferenceId)), clientId(clientId), knockerUserName(std::move(knockerUserName)),
          knockerDomainUserName(std::move(knockerDomainUserName)), knockMessage(std::move(knockMessage)),
          listEntryText(std::move(listEntryText)), masterServerName(std::move(masterServerName)), knockKind(knockKind),
          enableBlocking(enableBlocking)
    {
    }

    std::wstring conferenceId;
    std::uint32_t clientId = 0; // of the knocking client
    std::wstring knockerUserName;
    std::wstring knockerDomainUserName;
    std::wstring knockMessage;
    std::wstring listEntryText;    // from the meeting's list entry; only passed along
    std::wstring masterServerName; // where the knocking client waits
    KnockKind knockKind{};
    bool enableBlocking = false;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(conferenceId, clientId, knockerUserName, knockerDomainUserName, knockMessage, listEntryText,
               masterServerName, knockKind, enableBlocking);
    }
};

// The meeting's answer. All but responseType is copied from the request.
class CKnockToJoinResponseMessage : public CTypedMessage<MessageType::KnockToJoinResponse>
{
public:
    CKnockToJoinResponseMessage() = default;
    CKnockToJoinResponseMessage(std::wstring conferenceId, std::uint32_t clientId, std::wstring listEntryText,
                                std::wstring masterServerName, KnockStatus responseType)
        : conferenceId(std::move(conferenceId)), clientId(clientId), listEntryText(std::move(listEntryText)),
          masterServerName(std::move(masterServerName)), responseType(responseType)
    {
    }

    std::wstring conferenceId;
    std::uint32_t clientId = 0;
    std::wstring listEntryText;
    std::wstring masterServerName;
    KnockStatus responseType = KnockStatus::Error;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(conferenceId, clientId, listEntryText, masterServerName, responseType);
    }
};

} // namespace CorvaneClient
