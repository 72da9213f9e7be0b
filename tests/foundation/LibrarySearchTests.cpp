#include "foundation/LibrarySearch.h"

#include <delayimp.h>

#include <cstring>

namespace
{

// An image in memory that exports one function, "Forwarded", as the forwarder text given, and nothing else. The
// export directory ends right after the text and its terminator, or, when `terminated` is false, right before the
// terminator, with what follows outside the directory.
class CForwardingImage
{
public:
    static constexpr char kFunction[] = "Forwarded";

    CForwardingImage(const char* forwarder, const char* beyond = "", bool terminated = true) : m_bytes(0x1000)
    {
        auto& dos = At<IMAGE_DOS_HEADER>(0);
        dos.e_magic = IMAGE_DOS_SIGNATURE;
        dos.e_lfanew = kHeaders;
        auto& headers = At<IMAGE_NT_HEADERS32>(kHeaders);
        headers.Signature = IMAGE_NT_SIGNATURE;
        headers.OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
        auto& exports = At<IMAGE_EXPORT_DIRECTORY>(kExports);
        exports.NumberOfFunctions = exports.NumberOfNames = 1;
        exports.AddressOfFunctions = kExports + 0x40;
        exports.AddressOfNames = kExports + 0x44;
        exports.AddressOfNameOrdinals = kExports + 0x48;
        At<DWORD>(kExports + 0x40) = kText;
        At<DWORD>(kExports + 0x44) = kExports + 0x50;
        std::memcpy(&m_bytes[kExports + 0x50], kFunction, sizeof kFunction);
        const size_t length = std::strlen(forwarder);
        std::memcpy(&m_bytes[kText], forwarder, length);
        std::memcpy(&m_bytes[kText + length + (terminated ? 1 : 0)], beyond, std::strlen(beyond) + 1);
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {
            kExports, static_cast<DWORD>(kText + length + (terminated ? 1 : 0) - kExports)};
    }

    HMODULE Module() { return reinterpret_cast<HMODULE>(m_bytes.data()); }

private:
    static constexpr DWORD kHeaders = 0x80;
    static constexpr DWORD kExports = 0x200;
    static constexpr DWORD kText = 0x260;

    template <class T>
    T& At(DWORD offset)
    {
        return *reinterpret_cast<T*>(&m_bytes[offset]);
    }

    std::vector<unsigned char> m_bytes;
};

// Asks the delay-load hook to bind the image's function, as the runtime does before it looks the function up. The
// failure that the hook raises is caught and counted, and the hook's call then returns.
struct HookCall
{
    FARPROC result = nullptr;
    int functionsRefused = 0;
};

int refusedFunctions = 0;

LONG CALLBACK CountRefusal(EXCEPTION_POINTERS* exception)
{
    if (exception->ExceptionRecord->ExceptionCode != VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND))
        return EXCEPTION_CONTINUE_SEARCH;
    ++refusedFunctions;
    return EXCEPTION_CONTINUE_EXECUTION;
}

HookCall BindThroughHook(CForwardingImage& image)
{
    refusedFunctions = 0;
    void* const handler = ::AddVectoredExceptionHandler(1, CountRefusal);
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.szDll = "forwarding.dll";
    info.dlp.fImportByName = TRUE;
    info.dlp.szProcName = CForwardingImage::kFunction;
    info.hmodCur = image.Module();
    HookCall call;
    call.result = __pfnDliNotifyHook2(dliNotePreGetProcAddress, &info);
    ::RemoveVectoredExceptionHandler(handler);
    call.functionsRefused = refusedFunctions;
    return call;
}

// The file of a loaded module, in lower case; empty when none of that name is loaded.
std::wstring LoadedPath(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    const HMODULE module = ::GetModuleHandleW(name);
    const DWORD length = module ? ::GetModuleFileNameW(module, path, MAX_PATH) : 0;
    ::CharLowerBuffW(path, length);
    return std::wstring(path, length);
}

std::wstring Lower(std::wstring text)
{
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

// The hook that binds delayed imports loads what a function is forwarded to from the system folder, as the loader
// would otherwise look for it by name. Wine forwards some of advapi32's functions to kernel32.
TEST(LibrarySearch, FindsTheLibraryThatAnExportIsForwardedTo)
{
    const HMODULE advapi = LoadSystemLibrary(L"advapi32.dll");
    ASSERT_TRUE(advapi);
    EXPECT_EQ(GetForwardedLibrary(advapi, "CreateProcessAsUserW"), L"kernel32.dll");
    EXPECT_EQ(GetForwardedLibrary(advapi, "RegOpenKeyExW"), L"");
    EXPECT_EQ(GetForwardedLibrary(advapi, "NoSuchFunction"), L"");
    EXPECT_EQ(GetForwardedLibrary(nullptr, "RegOpenKeyExW"), L"");
}

// A forwarder is text within the export directory, and one that does not end there is none: reading on would take
// whatever lies beyond it for the rest of the name.
TEST(LibrarySearch, ReadsAForwarderOnlyWithinTheExportDirectory)
{
    CForwardingImage unterminated("cryptsp", ".Function", false);
    EXPECT_EQ(GetForwardedLibrary(unterminated.Module(), CForwardingImage::kFunction), L"");
    CForwardingImage whole("cryptsp.Function");
    EXPECT_EQ(GetForwardedLibrary(whole.Module(), CForwardingImage::kFunction), L"cryptsp.dll");
    CForwardingImage nameless(".Function");
    EXPECT_EQ(GetForwardedLibrary(nameless.Module(), CForwardingImage::kFunction), L"");
}

// The library that a function is forwarded to comes from the system folder before the runtime looks the function up,
// and one that a forwarder places in another folder is never loaded: the function is refused instead.
TEST(LibrarySearch, TheHookLoadsAForwardedLibraryFromTheSystemFolderOnly)
{
    // A system library that nothing in the tests loads otherwise.
    constexpr wchar_t kForwardedTo[] = L"cabinet.dll";
    ASSERT_EQ(LoadedPath(kForwardedTo), L"");
    CForwardingImage toSystemLibrary("cabinet.Extract");
    const HookCall bound = BindThroughHook(toSystemLibrary);
    EXPECT_EQ(bound.result, nullptr); // the runtime then looks the function up itself
    EXPECT_EQ(bound.functionsRefused, 0);
    EXPECT_EQ(LoadedPath(kForwardedTo), Lower(GetSystemLibraryPath(kForwardedTo)));

    for (const char* elsewhere :
         {"..\\cabinet.Extract", "C:\\cabinet.Extract", "C:cabinet.Extract", "sub/cabinet.Extract"})
    {
        SCOPED_TRACE(elsewhere);
        CForwardingImage image(elsewhere);
        EXPECT_EQ(BindThroughHook(image).functionsRefused, 1);
    }
}
