// Where other browsers keep their settings on this computer. Any thread may call.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace libSecureSockets
{

// The preference files of all Netscape, Mozilla and Firefox profiles, each once.
std::vector<std::wstring> FindNetscapeInstallations();

// Opera's settings files, newest version first. Those that the registry names need not exist.
std::vector<std::wstring> FindOperaIniFiles();

// Keeps the first of equal items, and their order.
template <class Item>
std::vector<Item> WithoutRepeats(const std::vector<Item>& items)
{
    std::vector<Item> kept;
    for (const Item& item : items)
    {
        if (std::ranges::find(kept, item) == kept.end())
            kept.push_back(item);
    }
    return kept;
}

} // namespace libSecureSockets
