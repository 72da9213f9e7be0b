/*
 * Makes repeated names distinct by comparing each with those before it: three devices called Mic
 * become Mic, Mic (2) and Mic (3).
 */
#include "voice/DeviceNames.h"

#include <algorithm>

namespace Voice
{

std::vector<std::wstring> MakeNamesUnique(std::vector<std::wstring> names)
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const std::wstring base = names[i];
        for (int copy = 2; std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i; ++copy)
            names[i] = base + L" (" + std::to_wstring(copy) + L")";
    }
    return names;
}

} // namespace Voice
