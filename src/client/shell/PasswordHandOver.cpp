#include "client/shell/PasswordHandOver.h"

#include "client/shell/CommandLine.h"
#include "foundation/FileVersionInfo.h"
#include "foundation/Log.h"
#include "foundation/ModulePaths.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <algorithm>
#include <cstring>

namespace CorvaneClient
{
namespace
{

// The mapping holds the number of characters, then the characters: the whole password, however long.
using Length = std::uint32_t;

bool ReadsHandedOverPassword(const std::wstring& path)
{
    const std::optional<FileVersion> own = GetFileVersionNumbers(GetModuleFilePath());
    const std::optional<FileVersion> other = GetFileVersionNumbers(path);
    return own && other && *other >= *own;
}

void UnmapView(void* view)
{
    UnmapViewOfFile(view);
}

using CMappedView = CScopedHandle<void*, UnmapView>;

} // namespace

HANDLE HandOverPassword(const std::wstring& path, std::vector<std::wstring>& arguments)
{
    const auto found = std::ranges::find_if(
        arguments, [](const std::wstring& argument) { return argument.starts_with(Argument::kPassword); });
    if (found == arguments.end() || !ReadsHandedOverPassword(path))
        return nullptr;
    const std::wstring password = found->substr(std::size(Argument::kPassword) - 1);
    const Length length = static_cast<Length>(password.size());
    const DWORD size = sizeof(Length) + length * sizeof(wchar_t);

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    CHandle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0, size, nullptr));
    const CMappedView view(mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size) : nullptr);
    if (!view)
    {
        LogError(L"Couldn't hand the password over: error %d", GetLastError());
        return nullptr;
    }
    std::memcpy(view.Get(), &length, sizeof length);
    std::memcpy(static_cast<char*>(view.Get()) + sizeof length, password.data(), length * sizeof(wchar_t));
    *found = Argument::kPasswordHandle + std::to_wstring(HandleToLong(mapping.Get()));
    return mapping.Release();
}

std::wstring TakeHandedOverPassword(const std::wstring& handle)
{
    int value = 0;
    if (!StringToInt(handle, value))
        return {};
    // The number comes from the command line, which anybody may write: only the inherited mapping that the hand-over
    // made is the password's, and any other handle that the number names (a file, a mapping of the process's own,
    // which are not inherited) is left as it is.
    HANDLE named = LongToHandle(value);
    DWORD flags = 0;
    const bool inherited = GetHandleInformation(named, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
    const CMappedView view(inherited ? MapViewOfFile(named, FILE_MAP_READ, 0, 0, 0) : nullptr);
    MEMORY_BASIC_INFORMATION region{};
    if (!view || !VirtualQuery(view.Get(), &region, sizeof region) || region.RegionSize < sizeof(Length))
    {
        LogError(L"No password was handed over in %s", handle);
        return {};
    }
    const CHandle mapping(named);
    Length length = 0;
    std::memcpy(&length, view.Get(), sizeof length);
    length = std::min<Length>(length, static_cast<Length>((region.RegionSize - sizeof(Length)) / sizeof(wchar_t)));
    std::wstring password(length, L'\0');
    std::memcpy(password.data(), static_cast<const char*>(view.Get()) + sizeof(Length), length * sizeof(wchar_t));
    return password;
}

} // namespace CorvaneClient
