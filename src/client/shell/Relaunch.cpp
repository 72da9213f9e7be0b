#include "client/shell/Relaunch.h"

#include "client/shell/ClientApp.h"
#include "client/shell/PasswordHandOver.h"
#include "client/shell/Retry.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/ModulePaths.h"
#include "foundation/SignedExecutableHelper.h"
#include "foundation/UserFolders.h"
#include "framework/Handles.h"
#include "localisation/LocalizedString.h"
#include "registrations/PartnerWindows.h"
#include "registrations/ProductConstants.h"

#include <psapi.h>

namespace CorvaneClient
{
namespace
{
constexpr DWORD kPauseMs = 1000;
constexpr DWORD kMaxProcessPath = 520;

void AddIfSet(ArgumentList& arguments, const wchar_t* keyword, const std::wstring& value)
{
    if (!value.empty())
        arguments.push_back(keyword + value);
}

bool NamesMeeting(const CommandLine& own)
{
    return !own.serverName.empty() && !own.meetingId.empty();
}

void AddMeeting(ArgumentList& arguments, const CommandLine& own)
{
    AddIfSet(arguments, Argument::kServerName, own.serverName);
    AddIfSet(arguments, Argument::kMeetingId, own.meetingId);
    AddIfSet(arguments, Argument::kUserName, own.userName);
    AddIfSet(arguments, Argument::kPassword, own.password);
}

void AddIntegration(ArgumentList& arguments, const CommandLine& own)
{
    AddIfSet(arguments, own.partnerBranded ? Argument::kPartnerIntegration : Argument::kIntegration, own.integration);
}

void AddMonitor(ArgumentList& arguments, int monitor)
{
    arguments.push_back(Argument::kMonitor + std::to_wstring(monitor));
}

void AddHandOver(ArgumentList& arguments, const RelaunchRequest& request)
{
    if (request.copy)
    {
        arguments.push_back(Argument::kCopy);
        arguments.push_back(Argument::kCopyTo + request.self.path);
        arguments.push_back(Argument::kParentWindow + std::to_wstring(HandleToLong(request.self.window)));
        arguments.push_back(Argument::kParentProcess + std::to_wstring(request.self.processId));
    }
    else if (request.wait)
    {
        arguments.push_back(Argument::kWait);
    }
}

ArgumentList BuildNormalArguments(const CommandLine& own, const RelaunchRequest& request)
{
    ArgumentList arguments;
    if (NamesMeeting(own) && request.autoJoinPending)
    {
        AddMeeting(arguments, own);
    }
    else if (!own.oneTouchShare.empty())
    {
        arguments.push_back(Argument::kOneTouchShare + own.oneTouchShare);
        LogTrace(L"Launching new one touch share client with args `%s'", arguments.back());
    }
    else
    {
        LogTrace(L"Spawning normal client");
    }
    AddHandOver(arguments, request);
    return arguments;
}

ArgumentList BuildMovedArguments(const CommandLine& own)
{
    ArgumentList arguments(own.arguments.begin() + 1, own.arguments.end());
    AddMonitor(arguments, 0);
    int index = 0;
    for (const std::wstring& argument : arguments)
        LogTrace(L"Arg %d for autoupgrade vardelmove conf:%s", ++index, HidePassword(argument));
    return arguments;
}

void AddErrand(ArgumentList& arguments, const CommandLine& own)
{
    if (NamesMeeting(own))
    {
        AddMeeting(arguments, own);
        AddIntegration(arguments, own);
    }
    else if (!own.oneTouchShare.empty())
    {
        arguments.push_back(Argument::kOneTouchShare + own.oneTouchShare);
    }
    else if (!own.integration.empty())
    {
        AddIntegration(arguments, own);
        AddMonitor(arguments, own.monitorIndex);
    }
}

// Backslashes are special only before a quote, the closing one included.
std::wstring QuoteArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == argument.npos)
        return argument;

    std::wstring quoted(1, L'"');
    std::size_t backslashes = 0;
    for (const wchar_t character : argument)
    {
        if (character == L'"')
            quoted.append(backslashes + 1, L'\\');
        backslashes = character == L'\\' ? backslashes + 1 : 0;
        quoted += character;
    }
    return quoted.append(backslashes, L'\\') + L'"';
}

std::wstring GetProcessPath(DWORD processId)
{
    const CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    wchar_t path[kMaxProcessPath];
    return {path, process ? GetModuleFileNameExW(process, nullptr, path, kMaxProcessPath) : 0};
}

std::wstring BesideThisExecutable(const wchar_t* name)
{
    return CFilePath(GetModuleDirectory()).Append(name);
}

bool CopyWithRetries(const std::wstring& source, const std::wstring& target)
{
    LogTrace(L"Copying from %s to %s", source, target);
    return Retry(kPauseMs, [&](int attempt) {
        const bool copied = CopyFileW(source.c_str(), target.c_str(), FALSE);
        if (copied)
            LogTrace(L"Copy attempt %d succeeded", attempt);
        else
            LogError(L"Copy attempt %d failed. GLE %d", attempt, GetLastError());
        return copied;
    });
}

bool CopyOnce(const std::wstring& source, const std::wstring& target, const wchar_t* success = L"CopyFile succeeded")
{
    const bool copied = CopyFileW(source.c_str(), target.c_str(), FALSE);
    if (copied)
        LogTrace(L"%s", success);
    else
        LogError(L"CopyFile failed. GLE %d", GetLastError());
    return copied;
}

bool CopyOverReadOnlyFile(const std::wstring& source, const std::wstring& target)
{
    if (!SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL))
    {
        LogError(L"Trying to setfileattributes on %s so we can overwrite it: failed gle %d", target, GetLastError());
        return false;
    }
    LogTrace(L"Attempting CopyFile %s to %s after successful setfileattributes", source, target);
    return CopyOnce(source, target);
}

// For a user who may not write to the client's own folder. Returns the copy's path, or nothing.
std::wstring CopyIntoUserProfile(const std::wstring& source)
{
    if (std::wstring dataFolder; EnsureVersionDataFolder(dataFolder, kClientVersion))
    {
        const std::wstring target = dataFolder + kClientFileName;
        LogTrace(L"Using CopyFile to try a second copy from %s to %s", source, target);
        if (CopyOnce(source, target, L"Copy succeeded") || CopyOverReadOnlyFile(source, target))
            return target;
    }
    if (const std::wstring folder = GetTempDownloadFolder(); !folder.empty())
    {
        const std::wstring target = CFilePath(folder).Append(kClientFileName);
        LogError(L"Attempting CopyFile %s to %s", source, target);
        if (CopyOnce(source, target))
            return target;
    }
    LogError(L"All attempts to copy Corvane failed- aborting");
    return {};
}

// A virus scanner may hold a new executable for a while.
void WaitUntilReadable(const std::wstring& path)
{
    Retry(kPauseMs, [&](int) {
        const bool readable = OpenStdioFile(path, "rb") != nullptr;
        if (readable)
            LogTrace(L"Final check for readable on %s: okay", path);
        else
            LogError(L"Final check for readable on %s: failed, retrying", path);
        return readable;
    });
}

bool CopyAndStart(const CommandLine& own)
{
    const std::wstring source = BesideThisExecutable(kClientCopyFileName);
    std::wstring target = own.copyTarget.empty() ? BesideThisExecutable(kClientFileName) : own.copyTarget;
    ArgumentList arguments;
    if (!CopyWithRetries(source, target))
    {
        target = CopyIntoUserProfile(source);
        if (target.empty())
            return false;
        LogTrace(L"second-stage-copy to appdata: passing %s for deletion to new client", source);
        arguments.push_back(Argument::kDeleteFile + source);
    }
    LogTrace(L"Copied corvane-copy.exe to Corvane.exe");
    WaitUntilReadable(target);

    AddErrand(arguments, own);
    if (own.deleteAfterCopy)
        arguments.push_back(Argument::kDeleteCopyAndEnd);
    return SpawnProcess(target, arguments);
}

void LogRemoval(const wchar_t* step, LogLevel level = LogLevel::Trace)
{
    LogAt(level, L"CClientApp::RemoveConnectionDataFromSelfIfNecessary: %s", step);
}

void StartCopyWithoutConnectionData()
{
    const std::wstring self = GetModuleFilePath();
    const std::wstring copy = BesideThisExecutable(kClientCopyFileName);
    if (!CopyFileW(self.c_str(), copy.c_str(), FALSE))
        return LogRemoval(L"Failed to make a copy of ourself", LogLevel::Error);
    if (!CSignedExecutableHelper().RemoveAppendedDataFromExecutable(copy))
        return LogRemoval(L"Failed to remove connection data from copy", LogLevel::Error);

    LogRemoval(L"Spawning slave client to overwrite ourself without connection data");
    SpawnProcess(copy, {Argument::kCopyAndDelete + self});
}
} // namespace

ArgumentList BuildNewClientArguments(const CommandLine& own, const RelaunchRequest& request)
{
    const IntegrationRequest integration = own.GetIntegrationRequest();
    if (integration.moved)
        return BuildMovedArguments(own);
    if (integration.mode == IntegrationMode::None)
        return BuildNormalArguments(own, request);

    ArgumentList arguments;
    AddIntegration(arguments, own);
    if (integration.mode == IntegrationMode::Join)
        arguments.push_back(request.masterServer);
    AddMonitor(arguments, request.currentMonitor);
    if (integration.mode == IntegrationMode::RoomMeeting)
    {
        AddMeeting(arguments, own);
        AddHandOver(arguments, request);
    }
    return arguments;
}

std::wstring BuildCommandLine(const std::wstring& path, const ArgumentList& arguments)
{
    std::wstring line = L'"' + path + L'"';
    for (const std::wstring& argument : arguments)
        line += L' ' + QuoteArgument(argument);
    return line;
}

bool SpawnProcess(const std::wstring& path, const ArgumentList& given)
{
    ArgumentList arguments = given;
    const CHandle password(HandOverPassword(path, arguments));
    const int count = static_cast<int>(arguments.size());
    LogTrace(L"About to launch %s. with %d arguments.", path, count);
    for (int index = 0; index < count; ++index)
        LogTrace(L"*** Command line argument. %d/%d. %s", index + 1, count, HidePassword(arguments[index]));

    std::wstring line = BuildCommandLine(path, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, password ? TRUE : FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
    LogTrace(L"Spawned return code %d last error %d ", started, GetLastError());
    const CHandle process(child.hProcess), thread(child.hThread);
    return started;
}

bool IsParentClientRunning(const ParentClient& parent)
{
    if (!parent.window)
        return FindWindowW(kInvisibleWindowClass, nullptr) != nullptr;

    // Windows reuses both handles and process ids.
    DWORD processId = 0;
    GetWindowThreadProcessId(parent.window, &processId);
    return processId != 0 && processId == parent.processId &&
           CWindow(parent.window).GetWindowClass() == kInvisibleWindowClass &&
           CFilePath(GetProcessPath(processId)).IsSamePath(parent.path);
}

void WaitForParentClient(const ParentClient& parent)
{
    LogTrace(L"Waiting for existing client to exit");
    Retry(kPauseMs, [&](int) {
        if (!IsParentClientRunning(parent))
            return true;
        LogTrace(L"Still there. waiting.. %d [pid %d][hwnd %d]", GetTickCount(), parent.processId,
                 HandleToLong(parent.window));
        return false;
    });
}

bool CopySelfAndRelaunch(const CommandLine& own)
{
    LogTrace(L"Running to copy files around");
    WaitForParentClient(own.parent);
    LogTrace(L"and client now done. Copying files.");
    LogTrace(L"Module Name: %s", GetModuleFileNameOnly());
    if (!CopyAndStart(own))
    {
        ShowClientError(LoadLocalizedString(
            L"Cannot upgrade the client because an error occurred while copying the necessary files."));
        return false;
    }
    LogTrace(L"Spawned Corvane.exe");
    return true;
}

void RemoveConnectionDataFromSelfIfNecessary(bool connectionDataFound)
{
    LogRemoval(L"Called - looking for connection data to remove");
    if (!connectionDataFound)
        return LogRemoval(L"Done - Executable contains no connection data");

    LogRemoval(L"Connection data found, attempting to create copy without data");
    StartCopyWithoutConnectionData();
    LogRemoval(L"Done - Executable contained connection data");
}

} // namespace CorvaneClient
