#include "foundation/UserFolders.h"

#include "foundation/FileVersionInfo.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/ModulePaths.h"
#include "foundation/Shortcuts.h"
#include "foundation/WindowsVersion.h"
#include "foundation/SystemLibraries.h"
#include "framework/Com.h"
#include "registrations/ProductConstants.h"
#include "settings/Version.h"

#include <shlobj.h>

namespace
{
// Without a trailing backslash.
HRESULT GetShellFolder(int folderId, std::wstring& path)
{
    wchar_t buffer[MAX_PATH] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, folderId | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer);
    path = NormalizePath(buffer);
    return result;
}

bool IsCopyCurrent(const std::wstring& copy)
{
    if (!FileExists(copy))
    {
        LogTrace(L"File not there");
        return false;
    }

    const auto [high, low] = GetFileVersionNumbers(copy).value_or(FileVersion());
    // A version resource lists the revision before the build.
    const CVersion& wanted = kClientVersion;
    if (CVersion(HIWORD(high), LOWORD(high), LOWORD(low), HIWORD(low)) == wanted)
    {
        LogTrace(L"Have the file, same version, we're okay");
        return true;
    }
    LogTrace(L"Have the file, but it's the wrong version: %d.%d.%d.%d (wanted %d.%d.%d.%d)", HIWORD(high), LOWORD(high),
             HIWORD(low), LOWORD(low), wanted.GetMajor(), wanted.GetMinor(), wanted.GetRevision(), wanted.GetBuild());
    return false;
}
} // namespace

bool EnsureVersionDataFolder(std::wstring& path, const CVersion& version)
{
    HRESULT result = GetShellFolder(CSIDL_APPDATA, path);
    if (result == E_INVALIDARG)
        result = GetShellFolder(CSIDL_PROGRAM_FILES, path);
    if (result != S_OK)
        return false;

    for (const std::wstring& level : {std::wstring(kCompanyFolderName), std::wstring(kProductWord), version.ToString()})
    {
        AppendPathComponent(path, level);
        if (!CreateDirectoryW(path.c_str(), nullptr) && !IsDirectory(path))
            return false;
    }
    path += L'\\';
    return true;
}

std::wstring GetTempDownloadFolder()
{
    constexpr DWORD kAttempts = 10;

    std::wstring dataFolder;
    if (!EnsureVersionDataFolder(dataFolder, kClientVersion))
        return {};
    for (DWORD attempt = 0; attempt < kAttempts; ++attempt)
    {
        // The tick count moves too slowly to give each attempt a name of its own.
        const std::wstring folder =
            Format(L"%s%s_%d_%d", dataFolder, kTempDownloadPrefix, GetTickCount() + attempt, GetCurrentProcessId());
        const BOOL created = CreateDirectoryW(folder.c_str(), nullptr);
        LogTrace(L"Tried to create directory ''%s'' -- %d", folder, created);
        if (created)
            return folder;
    }
    return {};
}

std::wstring SaveClientIfNecessary()
{
    std::wstring dataFolder;
    if (!EnsureVersionDataFolder(dataFolder, kClientVersion))
    {
        LogError(L"SaveClientIfNecessary: cannot create %s", dataFolder);
        return {};
    }

    const std::wstring copy = dataFolder + kClientFileName;
    LogTrace(L"SaveClientIfNecessary: checking %s", copy);
    if (!IsCopyCurrent(copy))
    {
        const std::wstring self = GetModuleFilePath();
        const bool copied = CopyFileTo(self, copy, false);
        LogTrace(L"Copying from %s to %s returned %d, GLE %d", self, copy, copied, GetLastError());
    }
    LogTrace(L"Returning %s", copy);
    return copy;
}

void CreateDesktopShortcut()
{
    const CComApartment apartment;
    std::wstring desktop;
    if (GetShellFolder(CSIDL_DESKTOPDIRECTORY, desktop) != S_OK)
        return;

    const std::wstring copy = SaveClientIfNecessary();
    if (GetFileSize(copy) <= 0)
    {
        LogError(L"No desktop shortcut is made, because the client could not be copied");
        return;
    }
    CreateShortcut(copy, CFilePath(desktop).Append(kShortcutFileName), Format(L"Location: %s", copy));
}

bool IsUserAdministrator()
{
    if (!IsWindows2000OrLater())
        return false;
    LogTrace(L"Checking if the current user has admin rights on this machine.");

    SID_IDENTIFIER_AUTHORITY authority = {SECURITY_NT_AUTHORITY};
    CScopedHandle<PSID, ::FreeSid> administrators;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  administrators.Put()))
    {
        LogError(L"AllocateAndInitializeSid Error %u", GetLastError());
        return false;
    }

    BOOL isMember = FALSE;
    if (!GetAdvapi32Dll().CheckTokenMembership(nullptr, administrators, &isMember))
    {
        LogError(L"CheckTokenMembership Error %u", GetLastError());
        isMember = FALSE;
    }
    LogDetail(L"Current user has %s.", isMember ? L"Administrator rights" : L"no Administrator rights");
    return isMember;
}
