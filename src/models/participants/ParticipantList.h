// The participants of the meeting, in the order in which the server announced them.
#pragma once

#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace CorvaneClient
{

struct CParticipantEntry
{
    std::wstring name;
    std::wstring shownName;               // what windows show of it (ShownText.h); the list sets it
    std::vector<std::wstring> stringList; // what else the participant told the server about themselves
    std::uint32_t id = 0;                 // 0 is nobody
    std::uint32_t penColor = 0;           // 0x00BBGGRR
    int talking = 0;                      // non-zero: holds the floor
    int requesting = 0;                   // non-zero: asks for the floor
    bool clientModeFlag = true;           // false for a client that joined without audio
    bool handRaised = false;
    int delayMs = 0;
    ClientMode clientMode = ClientMode::Normal; // never NoAudio, see clientModeFlag
    ClientType clientType = ClientType::Desktop;
    std::wstring fastestServer;
    std::wstring startingServer;
    std::wstring conferenceServer;
    std::wstring phoneNumber;
};

// The data of all but Subscribed and ListFlag names the participant.
enum class ParticipantListHint
{
    Subscribed = 0,
    Added = 1,
    Removed = 2,
    Delay = 3, // in whole seconds
    TalkState = 4,
    ListFlag = 5,
    PenColor = 6,
    PhoneNumber = 7,
    HandRaised = 8,
    HandLowered = 9,
    Updated = 10 // a record came again for someone listed, and changed what it tells
};

enum class TalkChange
{
    None = 0,
    StartedTalking = 1,
    StoppedTalking = 2,
    StartedRequesting = 3,
    StoppedRequesting = 4
};

struct ParticipantChange
{
    std::uint32_t participantId = 0;
    TalkChange change = TalkChange::None;        // with TalkState
    const CParticipantEntry* entry = nullptr;    // with Added, Removed and Updated; valid during the notification
    const CParticipantEntry* previous = nullptr; // with Updated: the entry as it was
};

class CParticipantList : public CObservable<ParticipantListHint, ParticipantChange>
{
public:
    int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }
    const std::vector<CParticipantEntry>& GetParticipants() const { return m_participants; }

    // An entry with id 0 when there is no such participant.
    CParticipantEntry FindParticipant(std::uint32_t id) const;

    int GetTalkingCount() const;
    bool IsAnyoneRequesting() const;

    // Whether answers to the presenter's delay probe are overdue.
    bool GetListFlag() const { return m_listFlag; }

    // Those who receive neither audio nor video.
    std::vector<std::uint32_t> GetNoAudioVideoClientIds(std::uint32_t excludedId = 0) const;
    // Whether there are any, without a pass over the list: observers ask at every record of a burst.
    bool HasNoAudioVideoClients() const { return m_noAudioVideoCount > 0; }

    // Sets the entry's shownName from its name. A record for someone listed updates their entry: it tells only what
    // changed, and nothing when it changed nothing, so that a record sent again costs no departure and arrival.
    void AddParticipant(CParticipantEntry entry);

    // These ignore an id that is not listed.
    void RemoveParticipant(std::uint32_t id);
    void SetParticipantDelay(std::uint32_t id, int milliseconds);
    void UpdateTalkingState(std::uint32_t id, int talking, int requesting, bool otherParticipant);
    void SetPenColor(std::uint32_t id, std::uint32_t color);
    void SetPhoneNumberById(std::uint32_t id, const std::wstring& number);
    void SetHandRaised(std::uint32_t id, bool raised);

    void SetListFlag(bool flag) { SetAndNotify(m_listFlag, flag, Hint::ListFlag); }

    // Does not notify.
    void ResetList();

private:
    CParticipantEntry* Find(std::uint32_t id);
    const CParticipantEntry* Find(std::uint32_t id) const;
    void UpdateParticipant(CParticipantEntry& listed, CParticipantEntry record);
    void Count(const CParticipantEntry& entry, int change);

    template <class Value>
    void SetField(std::uint32_t id, Value CParticipantEntry::*field, const Value& value, Hint hint);

    std::vector<CParticipantEntry> m_participants;
    // Where each id is in m_participants, so that a record of a meeting of thousands finds its entry at once.
    std::unordered_map<std::uint32_t, std::size_t> m_positions;
    int m_noAudioVideoCount = 0;
    bool m_listFlag = false;
};

using IParticipantListModel = const CParticipantList;
using IParticipantListObserver = CObserver<CParticipantList>;

} // namespace CorvaneClient
