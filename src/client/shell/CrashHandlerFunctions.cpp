#include "client/shell/CrashHandlerFunctions.h"

#include "SharedViewCode/DesktopAppearance.h"
#include "client/shell/CrashHandlerKit.h"
#include "foundation/FileStreams.h"
#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "foundation/LogSinks.h"
#include "foundation/Timerable.h"
#include "foundation/UserFolders.h"
#include "framework/Handles.h"
#include "registrations/ProductConstants.h"
#include "resources/shell/ShellIds.h"
#include "settings/Version.h"

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <vector>

namespace CorvaneClient
{
namespace
{
constexpr size_t kPathLength = 260;
constexpr size_t kReportLength = 2048;
constexpr wchar_t kCrashLogFileName[] = L"CorvaneCrashLog.txt";
constexpr wchar_t kCrashReporterFileName[] = L"CorvaneCrashReporter.exe";
constexpr wchar_t kOwnCrashReporterFileName[] = L"CorvaneCrashReporter-%u.exe"; // with the process id
constexpr wchar_t kNotConnected[] = L"NOT CONNECTED";
constexpr wchar_t kDebugHelpLibrary[] = L"dbghelp.dll";
constexpr wchar_t kForcedCrashSuffix[] = L" (forced crash for testing)";
constexpr DWORD kCaughtExceptionCode = 0xE06D7363; // what compilers raise for a C++ exception
constexpr UINT kCrashExitCode = 1;

constexpr wchar_t kBasicHeader[] =
    L"Crash at %p in %s %d.%d.%d.%d%s\n Time: %S Server: %s\n Basic crash report:\n Reason: %s\r\n";
constexpr wchar_t kFullHeader[] =
    L"Crash at %p in %s %d.%d.%d.%d%s\n Time:%S Server: %s\n Reason: %s\nFull crash details:\r\n";

// Fixed storage, so that a report needs no heap.
constinit wchar_t g_crashLogPath[kPathLength] = {};
constinit wchar_t g_reporterPath[kPathLength] = {};
constinit wchar_t g_serverName[kPathLength] = {};
constinit bool g_forcedCrash = false;
constinit wchar_t g_wideText[kReportLength] = {};
constinit char g_narrowText[kReportLength * 2] = {};

void Store(wchar_t (&target)[kPathLength], const std::wstring& value)
{
    std::wcsncpy(target, value.c_str(), kPathLength - 1);
    target[kPathLength - 1] = 0;
}

// The log file is in the ANSI code page too.
const char* ToAnsi(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, g_narrowText, sizeof(g_narrowText), nullptr, nullptr);
    if (length <= 0)
        g_narrowText[0] = 0;
    return g_narrowText;
}

template <class... Arguments>
const wchar_t* FormatFixed(const wchar_t* format, Arguments... arguments)
{
    if (_snwprintf(g_wideText, std::size(g_wideText) - 1, format, arguments...) < 0)
        g_wideText[std::size(g_wideText) - 1] = 0;
    return g_wideText;
}

// Open for reading only, once the file holds the image and nothing else: what has to run is what the client wrote.
CHandle WriteAndHold(const std::wstring& path, std::span<const uint8_t> image)
{
    if (image.empty() || FAILED(WriteBufferToFile(path, image)))
        return {};
    CHandle held(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!held)
        return {};
    std::vector<uint8_t> written(image.size() + 1);
    DWORD read = 0;
    if (!ReadFile(held.Get(), written.data(), static_cast<DWORD>(written.size()), &read, nullptr) ||
        !std::ranges::equal(std::span(written).first(std::min<size_t>(read, written.size())), image))
        return {};
    return held;
}

std::span<const uint8_t> FindReporterImage()
{
    const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_CRASH_REPORTER), RT_RCDATA);
    const HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* image = loaded ? LockResource(loaded) : nullptr;
    if (!image)
    {
        LogError(L"The crash reporter is missing from the executable");
        return {};
    }
    return {static_cast<const uint8_t*>(image), SizeofResource(nullptr, resource)};
}

void WriteHeader(FILE* file, const EXCEPTION_POINTERS* exception, bool full)
{
    const time_t now = time(nullptr);
    const char* localTime = ctime(&now);
    const void* address =
        exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionAddress : nullptr;
    const wchar_t* reason = GetFaultReason(const_cast<EXCEPTION_POINTERS*>(exception));
    const CVersion& version = kClientVersion;
    // Written as the version reads: the revision before the build.
    fputs(ToAnsi(FormatFixed(full ? kFullHeader : kBasicHeader, address, kProductName, version.GetMajor(),
                             version.GetMinor(), version.GetRevision(), version.GetBuild(),
                             g_forcedCrash ? kForcedCrashSuffix : L"", localTime ? localTime : "\n", g_serverName,
                             reason)),
          file);
}

void WriteStack(EXCEPTION_POINTERS* exception)
{
    FILE* file = _wfopen(g_crashLogPath, L"at");
    if (!file)
        return;
    int index = 0;
    for (const wchar_t* frame = GetFirstStackTraceString(kStackTraceEverything, exception); frame;
         frame = GetNextStackTraceString(kStackTraceEverything, exception))
    {
        fprintf(file, "%d %s", index++, ToAnsi(frame));
        fputs("\n", file);
        fflush(file);
    }
    fclose(file);
}

[[noreturn]] void WriteReport(EXCEPTION_POINTERS* exception, bool full)
{
    SetLogToFile(false);
    FILE* file = _wfopen(g_crashLogPath, L"wt");
    if (!file)
        LaunchCrashReporter();
    RestoreDesktopAppearance();
    WriteHeader(file, exception, full);
    fflush(file);
    fclose(file);
    if (full)
        WriteStack(exception);
    LaunchCrashReporter();
}

void AppendLastLogLines()
{
    FILE* file = _wfopen(g_crashLogPath, L"at");
    if (!file)
        return;
    fputs("\r\nLast log messages\r\n", file);
    GetLogHistory().ForEachLine([file](const char* line) { fprintf(file, "%s\r\n", line); });
    fclose(file);
}

void StartReporter()
{
    wchar_t client[kPathLength] = {};
    GetModuleFileNameW(nullptr, client, kPathLength - 1);
    static wchar_t commandLine[3 * kPathLength + 32];
    _snwprintf(commandLine, std::size(commandLine) - 1, L"%s \"%s\" \"%s\"", kCrashReporterFileName, client,
               g_crashLogPath);
    if (!g_reporterPath[0])
        return;
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    if (CreateProcessW(g_reporterPath, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
} // namespace

void InstallCrashHandler()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    LogTrace(L"AppDataPath: %s", folder);
    static CrashReporterFile reporter;
    reporter = WriteCrashReporter(folder, FindReporterImage());
    Store(g_reporterPath, reporter.path);
    LogTrace(L"FilePath: %s", g_reporterPath);
    Store(g_crashLogPath, folder + kCrashLogFileName);
    Store(g_serverName, kNotConnected);

    const bool haveDebugHelp = CModuleHandle(LoadSystemLibrary(kDebugHelpLibrary)).Get() != nullptr;
    if (haveDebugHelp)
        SetCrashHandlerFilter(WriteFullCrashReport);
    else
        SetUnhandledExceptionFilter(WriteBasicCrashReport);
    SetTimerExceptionHandler([] { WriteCrashReportHere(); });
}

CrashReporterFile WriteCrashReporter(const std::wstring& folder, std::span<const uint8_t> image)
{
    for (const std::wstring& path :
         {folder + kCrashReporterFileName, folder + Format(kOwnCrashReporterFileName, GetCurrentProcessId())})
    {
        if (CrashReporterFile file{path, WriteAndHold(path, image)}; file.held)
            return file;
        LogWarning(L"Could not write the crash reporter to %s (error %u)", path, GetLastError());
    }
    return {};
}

LONG WINAPI WriteBasicCrashReport(EXCEPTION_POINTERS* exception)
{
    WriteReport(exception, false);
}

LONG WINAPI WriteFullCrashReport(EXCEPTION_POINTERS* exception)
{
    WriteReport(exception, true);
}

void LaunchCrashReporter()
{
    AppendLastLogLines();
    StartReporter();
    // Not ExitProcess: other threads may hold the locks that the libraries' detach code would wait for.
    TerminateProcess(GetCurrentProcess(), kCrashExitCode);
    std::abort();
}

void WriteCrashReportHere()
{
    CONTEXT context{};
    RtlCaptureContext(&context);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = kCaughtExceptionCode;
#if defined(_M_X64) || defined(__x86_64__)
    record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
#else
    record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
#endif
    EXCEPTION_POINTERS exception{&record, &context};
    const bool haveDebugHelp = CModuleHandle(LoadSystemLibrary(kDebugHelpLibrary)).Get() != nullptr;
    WriteReport(&exception, haveDebugHelp);
}

void SetCrashReportServerName(const std::wstring& serverName)
{
    Store(g_serverName, serverName);
}

void SetForcedCrash()
{
    g_forcedCrash = true;
}

} // namespace CorvaneClient
