// The messages that create, join and end a meeting.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

// Request and reply. The members stand in wire order.
class CCreateConferenceMessage : public CTypedMessage<MessageType::CreateConference>
{
public:
    std::wstring conferenceName;
    std::vector<std::wstring> extraFields;
    std::wstring userName;
    std::vector<std::wstring> userInfo;
    std::wstring password; // plain text: the channel is encrypted
    std::wstring localAddress;
    std::wstring publicDomainName;
    std::wstring publicAddress;
    std::wstring legacyText; // only version 3.3.0.1 carries it
    std::wstring audioText;  // reply: for the audio component
    std::uint32_t port = 0;  // of the master-server connection
    std::uint32_t udpPort = 0;
    std::wstring clientPlatform;
    std::wstring conferenceUrl; // reply: its query parameter "cid" is the meeting's id
    std::uint32_t spareNumber = 0;
    ConferenceResult resultCode{};
    std::uint32_t validationId = 0; // the client's id at the master server
    bool throughProxy = false;
    bool autoOpenMics = false;
    std::uint32_t ownerKey = 0; // reply: a secret that proves ownership

    // Peers older than 3.3.0.2 send no more.
    bool partnerIntegration = false;
    bool demoConference = false; // reply
    ClientMode clientMode{};
    std::wstring phoneDetails;
    std::wstring requestedServer; // the master server that the user asked for
    std::wstring connectedServer; // the one actually connected

private:
    void Fields(CFieldArchive& fields) override;
};

// Ends the meeting, or says that the sender leaves it.
class CEndConferenceMessage : public CTypedMessage<MessageType::EndConference>
{
public:
    CEndConferenceMessage() = default;
    CEndConferenceMessage(std::wstring conferenceId, bool spareFlag, std::uint32_t ownerId, std::wstring reasonText,
                          EndReason endReason)
        : conferenceId(std::move(conferenceId)), spareFlag(spareFlag), ownerId(ownerId), endReason(endReason),
          reasonText(std::move(reasonText))
    {
    }

    std::wstring conferenceId;
    bool spareFlag = false;
    std::uint32_t ownerId = 0;
    EndReason endReason{};
    std::wstring reasonText; // the administrator's

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(conferenceId, spareFlag, ownerId, endReason, reasonText);
    }
};

// The request to join and its reply; after that, one for each participant who arrives, changes or leaves. The members
// stand in wire order.
class CParticipantMessage : public CTypedMessage<MessageType::Participant>
{
public:
    // The record as part of another message, whose version it follows: a gap the size of a header, then the fields.
    void EmbeddedFields(CFieldArchive& fields);

    std::wstring conferenceId;
    std::wstring passwordHash;
    std::wstring userName;
    std::vector<std::wstring> userInfo;
    std::uint32_t userId = 0;
    bool present = false; // false: has left
    std::wstring localAddress;
    std::wstring publicDomainName;
    std::wstring publicAddress;
    std::uint32_t port = 0; // of the master-server connection
    std::uint32_t udpPort = 0;
    std::wstring clientPlatform;
    std::uint32_t participantValue1 = 0; // from the server: the pen colour
    bool isOwner = false;
    ConferenceResult resultCode{};
    std::uint32_t validationId = 0; // the client's id at the master server
    bool throughProxy = false;
    int participantValue2 = 0;       // from the server: talking
    int participantValue3 = 0;       // from the server: requesting to talk
    bool inConferenceIdList = false; // from the server: an administrator
    std::wstring audioText;          // reply: for the audio component
    std::wstring hostServer;         // the conferencing server of the meeting

    // Peers older than 3.3.0.2 send no more.
    ClientMode clientMode{};
    ClientType clientType{};
    bool spareFlag = false;
    std::wstring phoneDetails;
    std::wstring connectedServer; // the master server actually connected
    std::wstring requestedServer; // the one that the user asked for

private:
    void Fields(CFieldArchive& fields) override;
};

} // namespace CorvaneClient
