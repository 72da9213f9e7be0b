/*
 * Checks how the client reads its command line and what follows from it: the action a run takes,
 * the values it keeps, and the arguments and password that a newly started client receives. Most
 * tests pass a short list through a common helper and examine the parsed result or the log. The
 * relaunch tests go further, building new argument lists, quoting them and starting a real
 * process. The last two tests stand apart and cover the removal of download folders and the
 * judging of Windows versions.
 */
#include "client/shell/Leftovers.h"
#include "client/shell/OperatingSystem.h"
#include "client/shell/PasswordHandOver.h"
#include "client/shell/Relaunch.h"
#include "foundation/Files.h"
#include "foundation/ModulePaths.h"
#include "framework/Handles.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"

#include <shellapi.h>

namespace CorvaneClient
{
namespace
{
// Takes the list by value because it puts the program's name in front, where a real command line
// has it. The tests can then leave it out.
CommandLine Parse(ArgumentList arguments)
{
    arguments.insert(arguments.begin(), L"Corvane.exe");
    return CommandLine::Parse(arguments);
}

TEST(CommandLine, ReadsKeywordsExactlyAndKeepsTheLastValue)
{
    // Keywords are case-sensitive, so the lower-case meeting id is not read. A value starts after
    // the first colon and may contain more of them, as b:81 does. MONITOR:2x still yields 2, while
    // PARENTPID:12a is refused and leaves the earlier -12 in force.
    const CommandLine line = Parse({L"SERVERNAME:a", L"SERVERNAME:b:81", L"meetingid:7", L"MONITOR:2x",
                                    L"PARENTPID:-12", L"PARENTPID:12a", L"DEREVUDAZERA:limitedui_moved"});
    EXPECT_EQ(line.serverName, L"b:81");
    EXPECT_TRUE(line.meetingId.empty());
    EXPECT_EQ(line.monitorIndex, 2);
    EXPECT_EQ(line.parent.processId, DWORD(-12));
    EXPECT_TRUE(line.partnerBranded && line.GetIntegrationRequest().moved);
    EXPECT_FALSE(line.GetIntegrationRequest().joinWithAudio || line.IsVardelMeetingRequest());
}

TEST(CommandLine, DecidesHowTheRunGoes)
{
    // Several cases carry two switches to fix which one wins: deleting beats copying, copying
    // beats waiting, a refused server name beats both of those, and a refused one-touch share
    // beats the server name. Port 100239 must be refused and not cut to 16 bits, where it would
    // pass as 34703.
    const std::pair<ArgumentList, StartupAction> cases[] = {
        {{L"--copyx", L"--slow"}, StartupAction::Run},
        {{L"--wait"}, StartupAction::WaitAndRun},
        {{L"COPY:C:\\a.exe", L"--wait"}, StartupAction::CopySelf},
        {{L"--delete-copy-and-end", L"--copy"}, StartupAction::DeleteLeftovers},
        {{L"SERVERNAME:", L"--copy"}, StartupAction::RefuseServerName},
        {{L"SERVERNAME:localhost:8080"}, StartupAction::Run},
        {{L"SERVERNAME:localhost:100239"}, StartupAction::RefuseServerName},
        {{L"SERVERNAME:[::1]:0"}, StartupAction::RefuseServerName},
        // The last of a repeated one counts, a refused one too.
        {{L"SERVERNAME:localhost:100239", L"SERVERNAME:localhost:81"}, StartupAction::Run},
        {{L"SERVERNAME:localhost:81", L"SERVERNAME:localhost:x8", L"--wait"}, StartupAction::RefuseServerName},
        {{L"SERVERNAME:localhost:x8", L"ONETOUCHSHARE:Create"}, StartupAction::RefuseOneTouchShare},
        {{L"ONETOUCHSHARE:Create"}, StartupAction::RefuseOneTouchShare}};
    for (const auto& [arguments, action] : cases)
        EXPECT_EQ(Parse(arguments).action, action) << arguments[0] << L" " << arguments.back();
}

TEST(CommandLine, SaysWhyItRefusesTheServer)
{
    const CommandLine line = Parse({L"SERVERNAME:localhost:x8", L"MEETINGID:1"});
    EXPECT_EQ(line.serverNameError, L"The port in \"localhost:x8\" is not a number from 1 to 65535");
    // A later valid value also clears the error that the earlier one left behind.
    EXPECT_EQ(Parse({L"SERVERNAME:localhost:x8", L"SERVERNAME:localhost:81"}).serverNameError, L"");
}

TEST(CommandLine, TakesTheTestSwitchesAndTheMeetingToLeaveOutOfTheList)
{
    // Has to exist before parsing, since the switch is logged while the list is being read.
    const CLogCapture log;
    const CommandLine line = Parse({L"--slow", L"REMOVECONFID:4711", L"--proxy"});
    EXPECT_TRUE(line.slowConnection && line.pretendProxy);
    EXPECT_EQ(line.removedConferenceId, L"4711");
    EXPECT_TRUE(log.Contains(L"Faking slow connection"));
    // A longer word that merely begins with a switch does not count as that switch.
    EXPECT_FALSE(Parse({L"--slowly"}).slowConnection);
}

TEST(CommandLine, SharesOnlyAWellFormedRectangleOf300OrMore)
{
    // The limit of 300 is included. Width and height become edges: 10 + 300 = 310 and 20 + 300 =
    // 320.
    EXPECT_EQ(Parse({L"STARTSHARE:10,20,300,300"}).sharedRect, CRect(10, 20, 310, 320));
    // Each text is paired with the reason expected in the log. The last one starts at the largest
    // 32-bit integer, so adding its width would overflow.
    const std::pair<std::wstring, std::wstring> cases[] = {{L"10,20,299,400", L"is less than 300 pixels wide or high"},
                                                           {L",20,300,300", L"is not x,y,width,height"},
                                                           {L"1,,300,300", L"is not x,y,width,height"},
                                                           {L"1,2,300", L"is not x,y,width,height"},
                                                           {L"2147483647,0,300,300", L"reaches beyond any screen"}};
    for (const auto& [bad, why] : cases)
    {
        // A new capture for each case, so that the line of an earlier one cannot satisfy the
        // check.
        const CLogCapture log;
        EXPECT_FALSE(Parse({L"STARTSHARE:" + bad}).sharedRect) << bad;
        EXPECT_TRUE(log.Contains(L"Sharing no region: the command line's \"" + bad + L"\" " + why)) << bad;
    }
}

TEST(Relaunch, HandsOnTheErrand)
{
    const RelaunchRequest copy{.copy = true,
                               .self = {reinterpret_cast<HWND>(77), 8, L"C:\\a b.exe"},
                               .autoJoinPending = true,
                               .currentMonitor = 1};
    const RelaunchRequest wait{.wait = true, .currentMonitor = 1, .masterServer = L"host"};
    // Parses the old client's own arguments first, then builds the new client's list from them and
    // the request.
    const auto arguments = [](ArgumentList own, const RelaunchRequest& request) {
        return BuildNewClientArguments(Parse(own), request);
    };

    // Server, meeting and password come out in a fixed order, whatever order they came in. The
    // copy also learns the path to copy and the window and process of the client that started it.
    EXPECT_EQ(arguments({L"MEETINGID:7", L"SERVERNAME:s", L"PASSWORD:p"}, copy),
              (ArgumentList{L"SERVERNAME:s", L"MEETINGID:7", L"PASSWORD:p", L"--copy", L"COPY:C:\\a b.exe",
                            L"PARENTHWND:77", L"PARENTPID:8"}));
    // A plain waiting client gets none of the old meeting's values, while the requests below keep
    // their own keyword and add what they need.
    EXPECT_EQ(arguments({L"MEETINGID:7", L"SERVERNAME:s"}, wait), ArgumentList{L"--wait"});
    EXPECT_EQ(arguments({L"ONETOUCHSHARE:join"}, wait), (ArgumentList{L"ONETOUCHSHARE:join", L"--wait"}));
    EXPECT_EQ(arguments({L"VARDEL:join"}, wait), (ArgumentList{L"VARDEL:join", L"host", L"MONITOR:1"}));
    EXPECT_EQ(arguments({L"DEREVUDAZERA:roommeeting", L"USERNAME:u"}, wait),
              (ArgumentList{L"DEREVUDAZERA:roommeeting", L"MONITOR:1", L"USERNAME:u", L"--wait"}));
    EXPECT_EQ(arguments({L"VARDEL:vardel_moved", L"x"}, copy),
              (ArgumentList{L"VARDEL:vardel_moved", L"x", L"MONITOR:0"}));
}

TEST(Relaunch, NoValueCanBecomeAnotherArgument)
{
    // Values that are awkward to quote: inner quotes, an empty one, a tab, and a backslash at the
    // end. That last one needs quotes for its space, and unless its final backslash is doubled, it
    // would escape the closing quote and swallow the next argument.
    const ArgumentList hostile = {L"USERNAME:a\" DELETEFILE:C:\\x", L"COPY:C:\\a b\\", {}, L"a\\\\\"b", L"tab\there"};
    int count = 0;
    // Windows' own splitter undoes the quoting, so the comparison does not depend on the client's
    // reading of the rules. The first entry is the program and is skipped.
    const CLocalMemory<wchar_t*> split(CommandLineToArgvW(BuildCommandLine(L"C:\\a b.exe", hostile).c_str(), &count));
    EXPECT_EQ(ArgumentList(split.Get() + 1, split.Get() + count), hostile);
}

TEST(Relaunch, ReportsAFailedStartAndNeverLogsThePassword)
{
    const CLogCapture log;
    const CommandLine own = Parse({L"VARDEL:corvane_moved", L"PASSWORD:secret"});
    EXPECT_FALSE(SpawnProcess(L"C:\\missing.exe", BuildNewClientArguments(own, {})));
    // The keyword may appear in the log, here three times, but its value must not.
    EXPECT_EQ(log.Count(L"PASSWORD:"), 3);
    EXPECT_FALSE(log.Contains(L"secret"));
}

// The number is anybody's to write: a handle that the hand-over did not make stays open and unread.
TEST(Relaunch, TakesNoHandleThatTheHandOverDidNotMake)
{
    const CScratchFolder folder;
    // The three handles each lack something: a file that is not inheritable, a file that is, and a
    // mapping that is not. Neither being inheritable nor being a mapping is enough on its own.
    const CHandle file(CreateFileW((folder / L"own.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const CHandle inheritedFile(CreateFileW((folder / L"inherited.txt").c_str(), GENERIC_WRITE, 0, &inheritable,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const CHandle ownMapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, nullptr));
    for (HANDLE handle : {file.Get(), inheritedFile.Get(), ownMapping.Get()})
    {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE and CreateFileMappingW with null,
        // so both are ruled out.
        ASSERT_TRUE(handle && handle != INVALID_HANDLE_VALUE);
        const CLogCapture log;
        EXPECT_EQ(Parse({Argument::kPasswordHandle + std::to_wstring(HandleToLong(handle))}).password, L"");
        EXPECT_TRUE(log.Contains(L"No password was handed over"));
        DWORD flags = 0;
        // This call fails for a closed handle, so its success shows that parsing left the handle
        // open.
        EXPECT_TRUE(GetHandleInformation(handle, &flags)) << "the client closed a handle of its own";
    }
}

// Any program of the user can read a command line; a client of this version or a newer one gets the password in an
// inherited mapping instead, and an older one, which reads only the command line, there.
TEST(Relaunch, HandsThePasswordOverOffTheCommandLineToAClientThatReadsIt)
{
    const auto standIn = [](const wchar_t* version) {
        return GetModuleDirectory() + L"\\upgrade\\" + version + L"\\Corvane.exe";
    };
    ArgumentList arguments = {L"SERVERNAME:a", L"PASSWORD:s\u00E9cret \"x\""};
    // Rewrites the password argument in place and returns the mapping that holds the text. The
    // mapping must stay open until the password has been read.
    const CHandle mapping(HandOverPassword(standIn(L"current"), arguments));
    ASSERT_TRUE(mapping);
    EXPECT_EQ(arguments.at(1), Argument::kPasswordHandle + std::to_wstring(HandleToLong(mapping.Get())));
    // The handle's number is valid in this process too, so it can be parsed here without starting
    // a client. The accent and the quotes must come through unchanged.
    EXPECT_EQ(Parse({arguments.at(1)}).password, L"s\u00E9cret \"x\"");

    // Longer than a command line could ever carry, and still whole.
    std::wstring longPassword(40'000, L'\0');
    // A repeating alphabet, so that text that is cut off or shifted differs from the original.
    for (std::size_t index = 0; index < longPassword.size(); ++index)
        longPassword[index] = static_cast<wchar_t>(L'a' + index % 26);
    ArgumentList whole = {Argument::kPassword + longPassword};
    const CHandle longMapping(HandOverPassword(standIn(L"current"), whole));
    const std::wstring handedOver = Parse({whole.at(0)}).password;
    EXPECT_EQ(handedOver.size(), longPassword.size());
    // Compared as a plain truth value, so that a failure does not print 40,000 characters twice.
    EXPECT_TRUE(handedOver == longPassword);

    ArgumentList older = {L"PASSWORD:secret"};
    // For an older client there is no mapping, and the argument stays as it was.
    EXPECT_FALSE(HandOverPassword(standIn(L"older"), older));
    EXPECT_EQ(older, ArgumentList{L"PASSWORD:secret"});
    EXPECT_EQ(Parse({L"PASSWORDHANDLE:12345", L"PASSWORDHANDLE:x"}).password, L"");

    const std::wstring marker = L"C:\\new-client.txt";
    // Removes a file left by an earlier run, which would otherwise end the wait before the new
    // process has written its own.
    DeleteFileW(marker.c_str());
    // The password is given in plain form here, so the hand-over has to happen inside
    // SpawnProcess.
    ASSERT_TRUE(SpawnProcess(standIn(L"current"), {L"SERVERNAME:a", L"PASSWORD:secret"}));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(marker); }));
    const std::string started = ReadWholeFile(marker);
    EXPECT_EQ(started.find("secret"), std::string::npos) << started;
    EXPECT_NE(started.find("PASSWORDHANDLE:"), std::string::npos) << started;
    DeleteFileW(marker.c_str());
}

TEST(Leftovers, ADownloadFolderInUseStaysWhole)
{
    const CScratchFolder data;
    for (const std::wstring folder : {L"corvane_temp_download_1", L"corvane_temp_download_2", L"other"})
    {
        data.Write(folder + L"\\Corvane.exe");
        data.Write(folder + L"\\notes");
    }
    // Keeps one file open until the test ends, which stands for a client still running from that
    // folder.
    const StdioFile running = OpenStdioFile(data / L"corvane_temp_download_2\\Corvane.exe", "rb");

    DeleteTempDownloadFolders(data.Path() + L'\\');
    EXPECT_FALSE(FileExists(data / L"corvane_temp_download_1"));
    // The other file in the folder is checked, since it could have been deleted even though the
    // open one could not.
    EXPECT_TRUE(FileExists(data / L"corvane_temp_download_2\\notes"));
    EXPECT_TRUE(FileExists(data / L"other\\Corvane.exe"));
}

TEST(OperatingSystem, IsJudgedAndNamed)
{
    // Each case gives a system, the support expected and its exact name, spaces included. The
    // service pack can decide: NT 4 has no support with pack 5 and partial support with 6a, and XP
    // goes from partial to full with pack 2. An unknown system gets partial support.
    constexpr DWORD nt = VER_PLATFORM_WIN32_NT, win9x = VER_PLATFORM_WIN32_WINDOWS;
    const std::tuple<OSDetails, OSSupport, const wchar_t*> cases[] = {
        {{{win9x, 4, 0}}, OSSupport::None, L""},
        {{{win9x, 4, 90}}, OSSupport::Partial, L"WinME"},
        {{{nt, 4, 0, 0, L"Service Pack 5"}}, OSSupport::None, L"WinNT4"},
        {{{nt, 4, 0, 0, L"Service Pack 6a"}}, OSSupport::Partial, L"WinNT4SP6"},
        {{{nt, 5, 1, 0, L"Service Pack 1"}, 1}, OSSupport::Partial, L"WinXPSP1"},
        {{{nt, 5, 1, 0, L"Service Pack 2"}, 2}, OSSupport::Full, L"WinXPSP2"},
        {{{nt, 5, 2}, 0, true, 0, true}, OSSupport::Full, L"Win2003(64-bit)"},
        {{{nt, 6, 1}, 0, true, 48}, OSSupport::Full, L"Windows 7 "},
        {{{nt, 6, 1}, 0, false, 10}, OSSupport::Full, L"Windows Server 2008 R2Enterprise Edition"},
        {{{nt, 6, 2}, 0, true, 4}, OSSupport::Full, L"Enterprise Edition"},
        {{{}}, OSSupport::Partial, L"Win<Unknown>"}};
    for (const auto& [system, support, name] : cases)
    {
        EXPECT_EQ(GetOSDescription(system), name);
        // Support is judged from the version alone, while the description uses the other details
        // as well.
        EXPECT_EQ(GetOSSupport(system.version), support) << name;
    }
}
} // namespace
} // namespace CorvaneClient
