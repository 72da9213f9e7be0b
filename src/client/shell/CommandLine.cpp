#include "client/shell/CommandLine.h"

#include "client/shell/PasswordHandOver.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"

namespace CorvaneClient
{
namespace
{
using Value = const std::wstring&;

constexpr int kMinSharedSide = 300;

void ReadCopyTarget(CommandLine& line, Value path)
{
    line.action = StartupAction::CopySelf;
    line.copyTarget = path;
}

// The last one counts: a refused one is refused only where no later one replaces it.
void ReadServerName(CommandLine& line, Value name)
{
    line.serverName = name;
    LogTrace(L"Found autojoin server: '%s'", name);
    std::wstring host;
    int port = 0;
    bool numeric = false;
    line.serverNameError.clear();
    if (FAILED(ParseServerAddress(name, host, port, numeric, line.serverNameError)))
        LogError(L"Refusing the server of the command line: %s", line.serverNameError);
}

// "x,y,width,height"
void ReadSharedRect(CommandLine& line, Value text)
{
    const std::vector<std::wstring> fields = Split(text, L',');
    if (fields.size() < 4 || fields[0].empty() || fields[1].empty())
    {
        LogError(L"Sharing no region: the command line's \"%s\" is not x,y,width,height", text);
        return;
    }

    const auto number = [&](int field) -> std::int64_t { return std::wcstol(fields[field].c_str(), nullptr, 10); };
    const std::int64_t left = number(0), top = number(1), width = number(2), height = number(3);
    if (width < kMinSharedSide || height < kMinSharedSide)
    {
        LogError(L"Sharing no region: the command line's \"%s\" is less than %d pixels wide or high", text,
                 kMinSharedSide);
        return;
    }
    if (left + width > INT_MAX || top + height > INT_MAX)
    {
        LogError(L"Sharing no region: the command line's \"%s\" reaches beyond any screen", text);
        return;
    }
    line.sharedRect = CRect(left, top, left + width, top + height);
    LogTrace(L"Start sharing rect %s,%s,%s,%s", fields[0], fields[1], fields[2], fields[3]);
}

void ReadOneTouchShare(CommandLine& line, Value word)
{
    LogTrace(L"Found onetouchshare request: '%s'", word);
    line.oneTouchShare = word;
    if (word == L"create")
        line.oneTouchShareMode = OneTouchShareMode::Create;
    else if (word == L"join")
        line.oneTouchShareMode = OneTouchShareMode::Join;
    else if (word == L"support")
        line.oneTouchShareMode = OneTouchShareMode::Support;
    else
        line.action = StartupAction::RefuseOneTouchShare;
}

void ReadMonitor(CommandLine& line, Value text)
{
    line.monitorIndex = 0;
    StringToInt(text.substr(0, text.find_first_not_of(L"0123456789")), line.monitorIndex);
    LogTrace(L"Monitor Index passed by command line iMonitorID[%i]", line.monitorIndex);
}

void ReadParentProcess(CommandLine& line, Value text)
{
    if (int id = 0; StringToInt(text, id))
        line.parent.processId = id;
    else
        LogError(L"Client: Parse parent process id string [%s] error.", text);
}

void ReadParentWindow(CommandLine& line, Value text)
{
    if (int handle = 0; StringToInt(text, handle))
        line.parent.window = static_cast<HWND>(LongToHandle(handle));
    else
        LogError(L"Client: Parse parent handle string [%s] error.", text);
}

template <std::wstring CommandLine::*Field>
void Store(CommandLine& line, Value value)
{
    line.*Field = value;
}

struct Keyword
{
    std::wstring_view prefix;
    void (*read)(CommandLine& line, Value value);
    const wchar_t* logFormat = nullptr;
};

constexpr Keyword kKeywords[] = {
    {Argument::kCopyAndDelete,
     [](CommandLine& line, Value path) {
         ReadCopyTarget(line, path);
         line.deleteAfterCopy = true;
     }},
    {Argument::kCopyTo,
     [](CommandLine& line, Value path) {
         ReadCopyTarget(line, path);
         line.parent.path = path;
     }},
    {Argument::kServerName, ReadServerName},
    {Argument::kMeetingId, Store<&CommandLine::meetingId>, L"Found autojoin meetingID: '%s'"},
    {Argument::kUserName, Store<&CommandLine::userName>, L"Found autojoin username: '%s'"},
    {Argument::kPassword, Store<&CommandLine::password>},
    {Argument::kPasswordHandle,
     [](CommandLine& line, Value handle) { line.password = TakeHandedOverPassword(handle); }},
    {L"STARTSHARE:", ReadSharedRect},
    {Argument::kOneTouchShare, ReadOneTouchShare},
    {L"LOADER:", Store<&CommandLine::loaderPath>, L"Trying to delete loader from %s"},
    {Argument::kPartnerIntegration,
     [](CommandLine& line, Value request) {
         line.integration = request;
         line.partnerBranded = true;
     }},
    {Argument::kIntegration, Store<&CommandLine::integration>},
    {Argument::kMonitor, ReadMonitor},
    {L"REMOVECONFID:", Store<&CommandLine::removedConferenceId>},
    {Argument::kDeleteFile, Store<&CommandLine::fileToDelete>},
    {Argument::kParentProcess, ReadParentProcess},
    {Argument::kParentWindow, ReadParentWindow},
};

void ReadSwitch(CommandLine& line, Value argument)
{
    if (argument == Argument::kDeleteCopyAndEnd)
    {
        line.action = StartupAction::DeleteLeftovers;
    }
    else if (argument == Argument::kCopy)
    {
        line.action = StartupAction::CopySelf;
    }
    else if (argument == Argument::kWait && line.action == StartupAction::Run)
    {
        line.action = StartupAction::WaitAndRun;
    }
    else if (argument == L"--proxy")
    {
        line.pretendProxy = true;
        LogTrace(L"Pretending we need to connect through a proxy server");
    }
    else if (argument == L"--slow")
    {
        line.slowConnection = true;
        LogTrace(L"Faking slow connection");
    }
}

void ReadKeyword(CommandLine& line, Value argument)
{
    const Keyword* keyword =
        std::ranges::find_if(kKeywords, [&](const Keyword& row) { return argument.starts_with(row.prefix); });
    if (keyword == std::end(kKeywords))
        return;
    const std::wstring value = argument.substr(keyword->prefix.size());
    if (keyword->logFormat)
        LogTrace(keyword->logFormat, value);
    keyword->read(line, value);
}

bool EndsReading(StartupAction action)
{
    return action == StartupAction::DeleteLeftovers || action == StartupAction::RefuseOneTouchShare;
}
} // namespace

CommandLine CommandLine::Parse(const std::vector<std::wstring>& arguments)
{
    CommandLine line;
    line.arguments = arguments;
    const int count = static_cast<int>(arguments.size());
    for (int index = 0; index < count && !EndsReading(line.action); ++index)
    {
        LogTrace(L"Command line arg %d/%d: %s", index + 1, count, HidePassword(arguments[index]));
        ReadSwitch(line, arguments[index]);
        ReadKeyword(line, arguments[index]);
    }
    // Before a copy, a wait or a run with it, but not in place of the end of a run that has been decided.
    if (!line.serverNameError.empty() && !EndsReading(line.action))
        line.action = StartupAction::RefuseServerName;
    return line;
}

IntegrationRequest CommandLine::GetIntegrationRequest() const
{
    if (integration == L"roommeeting")
        return {IntegrationMode::RoomMeeting, ClientMode::MeetingRoom};
    if (integration == L"join")
        return {IntegrationMode::Join, ClientMode::MeetingRoom};
    if (integration == L"corvane_moved")
        return {.moved = true};
    if (integration == L"limitedui_moved")
        return {.moved = true, .joinWithAudio = false};
    if (integration == L"vardel_moved")
        return {.clientMode = ClientMode::MeetingRoom, .moved = true};
    return {};
}

bool CommandLine::IsVardelMeetingRequest() const
{
    return GetIntegrationRequest().clientMode == ClientMode::MeetingRoom || integration == L"create";
}

std::wstring HidePassword(const std::wstring& argument)
{
    return argument.starts_with(Argument::kPassword) ? Argument::kPassword : argument;
}

} // namespace CorvaneClient
