#include "models/meeting/UserInfo.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

std::wstring BoundUserName(std::wstring_view name)
{
    if (name.size() <= kLongestUserName)
        return std::wstring(name);
    std::size_t kept = kLongestUserName;
    if (name[kept - 1] >= 0xD800 && name[kept - 1] <= 0xDBFF)
        --kept;
    LogWarning(L"Going by the first %u of the %u characters of the user name", static_cast<unsigned>(kept),
               static_cast<unsigned>(name.size()));
    return std::wstring(name.substr(0, kept));
}

std::vector<std::wstring> CUserInfo::BoundUserNames(const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> bounded;
    bounded.reserve(names.size());
    for (const std::wstring& name : names)
        bounded.push_back(BoundUserName(name));
    return bounded;
}

} // namespace CorvaneClient
