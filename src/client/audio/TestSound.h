// The sound with which the set-up wizard tests the speakers: a short chime that the engine plays in a loop. It is
// written out as a WAVE file, since that is what the engine plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaneClient
{

// The whole file: 16-bit PCM, mono.
const std::vector<std::uint8_t>& GetTestSound();

// Makes sure that the file is in the version's data folder, writing it when it is missing or has another size.
// Returns its path, or an empty text when it cannot be written.
std::wstring GetTestSoundPath();
// The same in another folder, whose path may end in a backslash.
std::wstring EnsureTestSoundIn(std::wstring folder);

} // namespace CorvaneClient
