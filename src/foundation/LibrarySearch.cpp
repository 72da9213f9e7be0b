#include "foundation/LibrarySearch.h"

#include <delayimp.h>

#include <cstring>
#include <string_view>

namespace
{

bool HasFolder(const std::wstring& name)
{
    return name.find_first_of(L"\\/:") != std::wstring::npos;
}

// The export directory's entry of a name, as an address within the module; null when it exports no such name.
const char* FindExport(HMODULE module, const char* function, const IMAGE_DATA_DIRECTORY*& directory)
{
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!module || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (headers->Signature != IMAGE_NT_SIGNATURE ||
        headers->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT)
        return nullptr;
    directory = &headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory->VirtualAddress == 0 || directory->Size == 0)
        return nullptr;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory->VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD index = 0; index < exports->NumberOfNames; ++index)
    {
        if (std::strcmp(reinterpret_cast<const char*>(base + names[index]), function) == 0)
            return ordinals[index] < exports->NumberOfFunctions
                       ? reinterpret_cast<const char*>(base + functions[ordinals[index]])
                       : nullptr;
    }
    return nullptr;
}

// The exceptions that the runtime's delay-load helper raises when it finds no library or no function.
void RaiseDelayLoadFailure(DWORD error, PDelayLoadInfo info)
{
    ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
    ::RaiseException(VcppException(ERROR_SEVERITY_ERROR, error), 0, 1, &argument);
}

// No system library forwards a function to a library in another folder: the loader would load it from wherever the
// text points, so the function is refused as one that the library lacks.
FARPROC RefuseFunction(PDelayLoadInfo info)
{
    info->dwLastError = ERROR_PROC_NOT_FOUND;
    RaiseDelayLoadFailure(ERROR_PROC_NOT_FOUND, info);
    return nullptr;
}

// A library of the program's imports that was loaded before its first call (gdiplus.dll from the data folder, where
// the system has none) is the one to use; any other is taken from the system folder, never by name. So is the library
// to which one of its functions is forwarded: Windows 7's advapi32.dll forwards its cryptographic functions to
// cryptsp.dll and cryptbase.dll, which are not KnownDLLs, and which the loader would look for by name.
FARPROC WINAPI LoadDelayedImport(unsigned notification, PDelayLoadInfo info)
{
    if (notification == dliNotePreGetProcAddress)
    {
        const std::wstring forwarded =
            info->dlp.fImportByName ? GetForwardedLibrary(info->hmodCur, info->dlp.szProcName) : std::wstring();
        if (HasFolder(forwarded))
            return RefuseFunction(info);
        if (!forwarded.empty() && !::GetModuleHandleW(forwarded.c_str()))
            LoadSystemLibrary(forwarded);
        return nullptr;
    }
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
        RaiseDelayLoadFailure(ERROR_MOD_NOT_FOUND, info);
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

std::wstring GetForwardedLibrary(HMODULE module, const char* function)
{
    const IMAGE_DATA_DIRECTORY* directory = nullptr;
    const char* entry = FindExport(module, function, directory);
    const char* start = reinterpret_cast<const char*>(module) + (directory ? directory->VirtualAddress : 0);
    // An entry that lies within the export directory is no code but the text "LIBRARY.Function", which must end
    // within the directory too.
    const char* end = start + (directory ? directory->Size : 0);
    if (!entry || entry < start || entry >= end)
        return {};
    const auto* terminator = static_cast<const char*>(std::memchr(entry, '\0', end - entry));
    if (!terminator)
        return {};
    const std::string_view text(entry, terminator);
    const size_t dot = text.rfind('.');
    if (dot == text.npos || dot == 0)
        return {};
    std::wstring library;
    for (const char c : text.substr(0, dot))
        library += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return library + L".dll";
}
