// One running meeting: coming and going, its name, password and owner. Its features are topics (Room.h).
// It is over when nobody is left in it.
#pragma once

#include "protocol/ConferenceListEntry.h"
#include "protocol/ControlMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CKnocks;

class CMeeting
{
public:
    // Makes the creator its owner and first participant, and turns the request into the response.
    CMeeting(CTransportServer& transport, const ServerOptions& options, std::wstring id, ClientId creator,
             CCreateConferenceMessage& request);

    // Turns the request into the response.
    void Join(ClientId client, CParticipantMessage& request);
    void Leave(ClientId client);
    void End(EndReason reason, const std::wstring& text = {});

    // False when the meeting has no use for that type.
    bool Dispatch(ClientId sender, ByteView message, Bytes* response);
    std::vector<MessageType> GetTypes() const { return m_room.messages.GetTypes(); }
    void OnTick();

    bool Has(ClientId client) { return m_room.Find(client) != nullptr; }
    bool IsOver() const { return m_room.participants.empty(); }
    const std::wstring& GetId() const { return m_entry.conferenceId; }
    CConferenceListEntry Describe() const;
    std::vector<ClientId> FindByName(const std::wstring& userName) const;
    // What a test looks for where it must not be: the owner's proof and the key of the voices.
    std::uint32_t GetOwnerKey() const { return m_ownerKey; }
    const std::wstring& GetAudioKey() const { return m_audioKey; }
    CKnocks& GetKnocks() { return *m_knocks; }
    void SendToAll(const CConferenceMessage& message) const { m_room.SendToAll(message); }
    // What a hostile server would send: the text as the meeting's name, as the name of a stranger who joins, raises a
    // hand and knocks, and as an administrator's message.
    void SendLongTexts(const std::wstring& text);

private:
    void AddTopics(bool autoOpenMics);
    void AddHandlers();
    void Admit(ClientId client, Participant record);
    void SetOwner(ClientId id);

    void OnEnd(const Participant& sender, const CEndConferenceMessage& request);
    void OnStartTimeRequest(const Participant& sender, const CMeetingStartedTimestampMessage& request);
    void OnClaim(const Participant& sender, const CChangeOwnerMessage& claim);
    void OnRename(const Participant& sender, const CSetConferenceNamePasswordMessage& change);
    void OnExpel(const Participant& sender, const CExpelledFromConferenceMessage& expulsion);
    void OnMove(const Participant& sender, const CMoveToConferenceMessage& move);

    CRoom m_room;
    CConferenceListEntry m_entry; // What does not follow from the room.
    std::wstring m_password;
    const std::uint32_t m_ownerKey;
    const std::wstring m_audioKey;
    const CStopwatch m_age;
    std::size_t m_arrivals = 0;
    std::vector<std::unique_ptr<CTopic>> m_topics;
    CKnocks* m_knocks = nullptr; // One of them.
};

} // namespace CorvaneServer
