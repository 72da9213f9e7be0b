// How both sound systems name their devices, so that a device keeps its name whichever of them lists it.
#pragma once

#include <string>
#include <vector>

namespace Voice
{

// The wave functions give a device's name in 31 characters; the core audio API gives it whole and is cut to the same.
inline constexpr std::size_t kLongestDeviceName = 31;

// Names that the drivers give twice are told apart by a number, in the order of the devices.
std::vector<std::wstring> MakeNamesUnique(std::vector<std::wstring> names);

} // namespace Voice
