#include "foundation/LibrarySearch.h"

#include <delayimp.h>

namespace
{

bool HasFolder(const std::wstring& name)
{
    return name.find_first_of(L"\\/:") != std::wstring::npos;
}

// A library of the program's imports that was loaded before its first call (gdiplus.dll from the data folder, where
// the system has none) is the one to use; any other is taken from the system folder, never by name.
FARPROC WINAPI LoadDelayedImport(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    HMODULE library = ::GetModuleHandleA(info->szDll);
    if (!library)
    {
        std::wstring name;
        for (const char* c = info->szDll; *c; ++c)
            name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        library = HasFolder(name) ? nullptr : LoadSystemLibrary(name);
    }
    if (!library)
    {
        // The runtime would look for it by name next. This is the exception that it raises when that fails too.
        info->dwLastError = ::GetLastError();
        ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
        ::RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, &argument);
    }
    return reinterpret_cast<FARPROC>(library);
}

} // namespace

// The runtime's delay-load helper asks this hook before it loads a library by name. Being defined here, in the
// object that every program calls first, it takes the place of the runtime's empty one.
PfnDliHook __pfnDliNotifyHook2 = LoadDelayedImport;

void KeepProgramFolderOutOfLibrarySearch()
{
    ::SetDllDirectoryW(L"");
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    constexpr DWORD kSearchSystemFolder = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories"))))
        setDefaultDllDirectories(kSearchSystemFolder);
}

std::wstring GetSystemLibraryPath(const std::wstring& name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::wstring(folder, length) + L"\\" + name;
}

HMODULE LoadSystemLibrary(const std::wstring& name)
{
    if (HasFolder(name))
        return ::LoadLibraryW(name.c_str());
    const std::wstring path = GetSystemLibraryPath(name);
    if (path.empty())
        return nullptr;
    // With the altered search, the library's own imports are looked for in its folder before the program's.
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
