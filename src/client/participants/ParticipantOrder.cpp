#include "client/participants/ParticipantOrder.h"

#include "localisation/LocalizedString.h"

#include <algorithm>
#include <cwchar>

namespace CorvaneClient
{
namespace
{

// Smaller ranks come first.
enum class Rank
{
    Presenter,
    Talking,
    Waiting,
    Others
};

Rank RankOf(const CParticipantEntry& participant, std::uint32_t presenterId)
{
    if (presenterId != 0 && participant.id == presenterId)
        return Rank::Presenter;
    if (participant.talking > 0)
        return Rank::Talking;
    if (participant.requesting > 0)
        return Rank::Waiting;
    return Rank::Others;
}

const wchar_t* const kRoleSeparator = L" / ";
const wchar_t* const kLinePrefix = L"  ";

} // namespace

bool ParticipantRoles::IsAdministrator(std::uint32_t id) const
{
    return std::ranges::find(administratorIds, id) != administratorIds.end();
}

bool ParticipantRoles::HasRoleLine(const CParticipantEntry& participant) const
{
    const std::uint32_t id = participant.id;
    return (presenterId != 0 && id == presenterId) || (ownerId != 0 && id == ownerId) || IsAdministrator(id);
}

bool SortsBefore(const CParticipantEntry& a, const CParticipantEntry& b, std::uint32_t presenterId)
{
    const Rank rankA = RankOf(a, presenterId);
    const Rank rankB = RankOf(b, presenterId);
    if (rankA != rankB)
        return rankA < rankB;
    if (rankA == Rank::Waiting && a.requesting != b.requesting)
        return a.requesting < b.requesting;
    if (const int byName = _wcsicmp(a.name.c_str(), b.name.c_str()); byName != 0)
        return byName < 0;
    return a.id < b.id;
}

std::vector<int> SortParticipantIndexes(std::span<const CParticipantEntry> participants, std::uint32_t presenterId)
{
    std::vector<int> order(participants.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::ranges::sort(order, [&](int a, int b) { return SortsBefore(participants[a], participants[b], presenterId); });
    return order;
}

std::wstring FormatRoleLine(const CParticipantEntry& participant, const ParticipantRoles& roles)
{
    std::wstring line;
    const auto add = [&line](const wchar_t* word) {
        if (!line.empty())
            line += kRoleSeparator;
        line += LoadLocalizedString(word);
    };
    if (roles.presenterId != 0 && participant.id == roles.presenterId)
        add(L"Presenter");
    if (roles.ownerId != 0 && participant.id == roles.ownerId)
        add(L"Owner");
    if (roles.IsAdministrator(participant.id))
        add(L"Administrator");
    return line.empty() ? line : kLinePrefix + line;
}

std::wstring FormatRemoteControlLine(const CParticipantEntry& participant, const ParticipantRoles& roles)
{
    if (roles.remoteControllerId == 0 || participant.id != roles.remoteControllerId)
        return {};
    return kLinePrefix +
           LoadLocalizedString(roles.remoteControlPaused ? L"Has remote control (paused)" : L"Has remote control");
}

} // namespace CorvaneClient
