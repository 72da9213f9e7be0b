// The order of the participant list, and the lines that a row needs: presenter first, then those who talk, then
// those who wait for the microphone (earliest first), then everybody else, each group by name.
#pragma once

#include "models/participants/ParticipantList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace CorvaneClient
{

// What sets a participant apart from the others, as the conference info and sharing models say.
struct ParticipantRoles
{
    std::uint32_t presenterId = 0;
    std::uint32_t ownerId = 0;
    std::span<const std::uint32_t> administratorIds;
    std::uint32_t remoteControllerId = 0; // 0 while nobody has control
    bool remoteControlPaused = false;

    bool IsAdministrator(std::uint32_t id) const;
    bool HasRoleLine(const CParticipantEntry& participant) const;
};

// A strict weak order, so that sorting is safe: participants of equal rank and name are ordered by id.
bool SortsBefore(const CParticipantEntry& a, const CParticipantEntry& b, std::uint32_t presenterId);

// Indexes of `participants` in display order.
std::vector<int> SortParticipantIndexes(std::span<const CParticipantEntry> participants, std::uint32_t presenterId);

// "Presenter / Owner / Administrator", with the words that apply, after two blanks; empty when none does.
std::wstring FormatRoleLine(const CParticipantEntry& participant, const ParticipantRoles& roles);

// "Has remote control", for the participant in control; empty for the others.
std::wstring FormatRemoteControlLine(const CParticipantEntry& participant, const ParticipantRoles& roles);

} // namespace CorvaneClient
