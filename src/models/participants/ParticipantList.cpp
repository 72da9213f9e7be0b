#include "models/participants/ParticipantList.h"

#include "foundation/ShownText.h"
#include "foundation/StatCollector.h"

#include <tuple>
#include <utility>

namespace CorvaneClient
{

namespace
{

constexpr int kMsPerSecond = 1000;

// When both change at once, the talking is what is reported.
TalkChange GetTalkChange(const CParticipantEntry& before, bool talking, bool requesting)
{
    if (talking != (before.talking != 0))
        return talking ? TalkChange::StartedTalking : TalkChange::StoppedTalking;
    if (requesting != (before.requesting != 0))
        return requesting ? TalkChange::StartedRequesting : TalkChange::StoppedRequesting;
    return TalkChange::None;
}

void RecordTalkChange(TalkChange change, bool otherParticipant)
{
    static constexpr struct
    {
        TalkChange change;
        const char* byOther;
        const char* byUser;
    } kEvents[] = {
        {TalkChange::StartedTalking, "StartTalking", "UserStartTalking"},
        {TalkChange::StoppedTalking, "StopTalking", "UserStopTalking"},
        {TalkChange::StartedRequesting, "StartRequesting", "UserStartRequesting"},
        {TalkChange::StoppedRequesting, "StopRequesting", "UserStopRequesting"},
    };
    for (const auto& event : kEvents)
    {
        if (event.change == change)
            GetStatCollector()->Record(StatCategory::Audio, "s", otherParticipant ? event.byOther : event.byUser);
    }
}

} // namespace

const CParticipantEntry* CParticipantList::Find(std::uint32_t id) const
{
    const auto position = m_positions.find(id);
    return position != m_positions.end() ? &m_participants[position->second] : nullptr;
}

CParticipantEntry* CParticipantList::Find(std::uint32_t id)
{
    return const_cast<CParticipantEntry*>(std::as_const(*this).Find(id));
}

void CParticipantList::Count(const CParticipantEntry& entry, int change)
{
    if (entry.clientType == ClientType::NoAudioVideo)
        m_noAudioVideoCount += change;
}

template <class Value>
void CParticipantList::SetField(std::uint32_t id, Value CParticipantEntry::*field, const Value& value, Hint hint)
{
    if (CParticipantEntry* entry = Find(id))
    {
        entry->*field = value;
        NotifyObservers(hint, {id});
    }
}

CParticipantEntry CParticipantList::FindParticipant(std::uint32_t id) const
{
    const CParticipantEntry* entry = Find(id);
    return entry ? *entry : CParticipantEntry{};
}

int CParticipantList::GetTalkingCount() const
{
    return static_cast<int>(std::ranges::count_if(m_participants, [](const auto& entry) { return entry.talking > 0; }));
}

bool CParticipantList::IsAnyoneRequesting() const
{
    return std::ranges::any_of(m_participants, [](const auto& entry) { return entry.requesting != 0; });
}

std::vector<std::uint32_t> CParticipantList::GetNoAudioVideoClientIds(std::uint32_t excludedId) const
{
    std::vector<std::uint32_t> ids;
    for (const CParticipantEntry& entry : m_participants)
    {
        if (entry.clientType == ClientType::NoAudioVideo && entry.id != excludedId)
            ids.push_back(entry.id);
    }
    return ids;
}

void CParticipantList::AddParticipant(CParticipantEntry entry)
{
    entry.shownName = BoundShownText(entry.name, kShownName, L"a participant's name");
    // An id stands for one participant.
    if (CParticipantEntry* listed = Find(entry.id))
        return UpdateParticipant(*listed, std::move(entry));
    m_positions.emplace(entry.id, m_participants.size());
    m_participants.push_back(entry);
    Count(entry, +1);
    NotifyObservers(Hint::Added, {.participantId = entry.id, .entry = &entry});
}

// A record does not carry the raised hand or the measured delay: those stay as they are.
void CParticipantList::UpdateParticipant(CParticipantEntry& listed, CParticipantEntry record)
{
    record.handRaised = listed.handRaised;
    record.delayMs = listed.delayMs;
    const auto fields = [](const CParticipantEntry& entry) {
        return std::tie(entry.name, entry.stringList, entry.penColor, entry.talking, entry.requesting,
                        entry.clientModeFlag, entry.clientMode, entry.clientType, entry.fastestServer,
                        entry.startingServer, entry.conferenceServer, entry.phoneNumber);
    };
    if (fields(record) == fields(listed))
        return;
    Count(listed, -1);
    Count(record, +1);
    const CParticipantEntry previous = std::exchange(listed, std::move(record));
    NotifyObservers(Hint::Updated, {.participantId = listed.id, .entry = &listed, .previous = &previous});
}

void CParticipantList::RemoveParticipant(std::uint32_t id)
{
    const auto found = m_positions.find(id);
    if (found == m_positions.end())
        return;
    const std::size_t position = found->second;
    m_positions.erase(found);
    const CParticipantEntry removed = std::move(m_participants[position]);
    m_participants.erase(m_participants.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t later = position; later < m_participants.size(); ++later)
        m_positions[m_participants[later].id] = later;
    Count(removed, -1);
    NotifyObservers(Hint::Removed, {.participantId = id, .entry = &removed});
}

void CParticipantList::SetParticipantDelay(std::uint32_t id, int milliseconds)
{
    CParticipantEntry* entry = Find(id);
    if (entry && std::exchange(entry->delayMs, milliseconds) / kMsPerSecond != milliseconds / kMsPerSecond)
        NotifyObservers(Hint::Delay, {id});
}

void CParticipantList::UpdateTalkingState(std::uint32_t id, int talking, int requesting, bool otherParticipant)
{
    CParticipantEntry* entry = Find(id);
    if (!entry)
        return;
    const TalkChange change = GetTalkChange(*entry, talking != 0, requesting != 0);
    entry->talking = talking;
    entry->requesting = requesting;
    RecordTalkChange(change, otherParticipant);
    NotifyObservers(Hint::TalkState, {id, change});
    GetStatCollector()->Record(StatCategory::Audio, "si", "NumTalkers", GetTalkingCount());
}

void CParticipantList::SetPenColor(std::uint32_t id, std::uint32_t color)
{
    SetField(id, &CParticipantEntry::penColor, color, Hint::PenColor);
}

void CParticipantList::SetPhoneNumberById(std::uint32_t id, const std::wstring& number)
{
    SetField(id, &CParticipantEntry::phoneNumber, number, Hint::PhoneNumber);
}

void CParticipantList::SetHandRaised(std::uint32_t id, bool raised)
{
    SetField(id, &CParticipantEntry::handRaised, raised, raised ? Hint::HandRaised : Hint::HandLowered);
}

void CParticipantList::ResetList()
{
    m_participants.clear();
    m_positions.clear();
    m_noAudioVideoCount = 0;
    m_listFlag = false;
}

} // namespace CorvaneClient
