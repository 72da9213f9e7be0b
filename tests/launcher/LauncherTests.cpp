#include "launcher/SiblingAppLauncher.h"

#include "framework/Format.h"
#include "framework/Wnd.h"
#include "launcher/RunningProcesses.h"
#include "launcher/ToolWindows.h"
#include "settings/Registry.h"
#include "support/Waiting.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Texts that no memory given back to the heap may hold while a test watches for them.
std::atomic<const std::vector<std::wstring_view>*> g_secrets = nullptr;
std::atomic<bool> g_secretFreed = false;

bool HoldsAny(const void* block, std::size_t size, const std::vector<std::wstring_view>& texts)
{
    const std::wstring_view memory(static_cast<const wchar_t*>(block), size / sizeof(wchar_t));
    return std::ranges::any_of(texts, [&](std::wstring_view text) { return memory.find(text) != memory.npos; });
}
} // namespace

// Every block that the tests' code frees passes here, at any alignment that the heap gives it.
void operator delete(void* block) noexcept
{
    if (const auto* secrets = g_secrets.load(); secrets && block && HoldsAny(block, _msize(block), *secrets))
        g_secretFreed = true;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

namespace
{
const fs::path kDummyTool = fs::absolute("dummy_tool.exe");

void Record(const wchar_t* key, const wchar_t* name, const std::wstring& folder)
{
    ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, key, name, folder), ERROR_SUCCESS);
}

// Each test has a folder of its own, as a tool of an earlier one may still be ending.
fs::path Install(const wchar_t* executable)
{
    const fs::path folder = fs::path("C:\\Quelm Tools") / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    fs::copy_file(kDummyTool, folder / executable);
    return folder;
}

std::string AwaitStart(const fs::path& executable)
{
    const fs::path record = executable.wstring() + L".started";
    // The tool renames its record into place once it is whole, yet under Wine a read right after the name showed has
    // come back empty: the wait is for the line itself.
    std::string line;
    if (!WaitUntil([&] { return std::getline(std::ifstream(record), line) && !line.empty(); }))
        line.clear();
    return line;
}

class CToolWindow : public CWnd
{
public:
    explicit CToolWindow(const SiblingToolEntry& tool, DWORD style = 0)
    {
        On<WM_CLOSE>([this] { ++closeRequests; });
        OnMessage(WM_USER + 99, [this] { return version; });
        CreateEx(0, RegisterWindowClass(tool.windowClass), L"Tool", WS_OVERLAPPEDWINDOW | style, {0, 0, 200, 200}, {});
    }

    int closeRequests = 0;
    LRESULT version = 0;
};

class CMockLogon : public IAccountLogon
{
public:
    CMockLogon()
    {
        using namespace testing;
        ON_CALL(*this, StartAsCurrentUser).WillByDefault(Return(ERROR_ACCESS_DENIED));
        ON_CALL(*this, Prompt)
            .WillByDefault(DoAll(SetArgReferee<0>(L"office\\ann"), SetArgReferee<1>(L"secret"), Return(0)));
    }

    using Text = const std::wstring&;
    MOCK_METHOD(DWORD, StartAsCurrentUser, (const ProcessStart&));
    MOCK_METHOD(DWORD, Prompt, (std::wstring&, std::wstring&));
    MOCK_METHOD(DWORD, LogOn, (Text, Text));
    MOCK_METHOD(DWORD, StartAs, (Text, Text, Text, const ProcessStart&));
    MOCK_METHOD(void, ShowLogonFailure, (DWORD));
    MOCK_METHOD(void, ShowWrongCredentials, ());
};
} // namespace

// The folder is taken as it was stored, separator and all.
TEST(Launcher, StartsAToolThatIsNotRunningFromItsInstallFolder)
{
    const fs::path folder = Install(L"Beamora.exe");
    const std::wstring stored = folder.wstring() + L'\\';
    Record(InstallKey::kInkwold, L"InkwoldExePath", stored);
    EXPECT_EQ(CSiblingAppLauncher().ResolveToolFolder(FolderKind::Inkwold), stored);

    EXPECT_EQ(CSiblingAppLauncher().StartBeamora(false), 0u);
    EXPECT_EQ(AwaitStart(folder / "Beamora.exe"), "5 \"" + folder.string() + "\\\\Beamora.exe\" ");
}

TEST(Launcher, ShowsARunningToolInsteadOfStartingAnother)
{
    CToolWindow beamora(SiblingTool::kBeamora);
    EXPECT_EQ(CSiblingAppLauncher().StartBeamora(false), 0u);
    EXPECT_TRUE(IsToolWindowShown(SiblingTool::kBeamora));

    CToolWindow duvize(SiblingTool::kDuvize, WS_VISIBLE);
    EXPECT_EQ(CSiblingAppLauncher().LaunchTool(SiblingTool::kDuvize), 0u);
    EXPECT_TRUE(IsToolWindowShown(SiblingTool::kDuvize)) << "a tool that starts hidden is left alone when it runs";
}

TEST(Launcher, TogglesTheMagnifier)
{
    CToolWindow magnifier(SiblingTool::kMagnifier);
    CSiblingAppLauncher().StartMagnifier(false);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == magnifier; }));
    CSiblingAppLauncher().StartMagnifier(false);
    EXPECT_FALSE(IsToolWindowShown(SiblingTool::kMagnifier));
    CSiblingAppLauncher().StartMagnifier(false);
    EXPECT_TRUE(IsToolWindowShown(SiblingTool::kMagnifier));
}

TEST(Launcher, RunsNothingPlantedInTheCurrentFolderOrTheDriveRoot)
{
    const fs::path before = fs::current_path();
    fs::current_path(Install(L"Beamora.exe"));
    fs::copy_file(kDummyTool, "C:\\Beamora.exe");
    const CScopeExit restore([&] { fs::current_path(before); });

    for (const wchar_t* folder : {L"", L"\\", L"\\\\", L".", L"C:\\Nowhere"})
    {
        Record(InstallKey::kInkwold, L"InkwoldExePath", folder);
        EXPECT_NE(CSiblingAppLauncher().StartBeamora(false), 0u) << folder;
    }
    EXPECT_FALSE(CSiblingAppLauncher().BoardToolFileExists(L"Beamora.exe"));
    EXPECT_EQ(CSiblingAppLauncher().StartZorbelMenuBar({}, false), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(CSiblingAppLauncher().StartSoftwareUpdate(1033), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST(Launcher, ChoosesTheFolderByWhatIsInstalledAndRunning)
{
    const auto automatic = [] { return CSiblingAppLauncher().ResolveToolFolder(FolderKind::Automatic); };
    EXPECT_FALSE(IsQuelmBoardSoftwareInstalled());
    Record(InstallKey::kBoardService, L"Drivers Directory", L"C:\\Service");
    EXPECT_EQ(automatic(), L"C:\\Service");
    EXPECT_TRUE(IsQuelmBoardSoftwareInstalled());

    Record(InstallKey::kBoardDrivers, L"Drivers Directory", L"C:\\Drivers");
    Record(InstallKey::kMeetingRoom, L"App Path", L"C:\\Room");
    EXPECT_EQ(automatic(), L"C:\\Drivers");
    {
        CToolWindow toolbar(SiblingTool::kScratchPad);
        EXPECT_EQ(automatic(), L"C:\\Room");
    }

    const fs::path inkwold = Install(L"Inkwold.exe");
    Record(InstallKey::kInkwold, L"InkwoldExePath", inkwold);
    EXPECT_EQ(automatic(), inkwold.wstring());
    EXPECT_EQ(CSiblingAppLauncher().ResolveToolFolder(FolderKind::BoardDrivers), L"C:\\Drivers");
}

TEST(Launcher, StartsThroughTheShellAndOnTheInputDesktop)
{
    const fs::path folder = Install(SiblingTool::kKeyboard.executable);
    Install(SiblingTool::kController.executable);
    Record(InstallKey::kBoardDrivers, L"Drivers Directory", folder);
    const CSiblingAppLauncher launcher;

    EXPECT_EQ(launcher.LaunchOnInputDesktop(SiblingTool::kKeyboard, false, {L"/numbers"}, L"SYSTEM"), 0u);
    EXPECT_THAT(AwaitStart(folder / SiblingTool::kKeyboard.executable), testing::EndsWith("\" /numbers"));
    EXPECT_EQ(launcher.LaunchOnInputDesktop(SiblingTool::kController, true, {L"/shell"}, L"ann"), 0u);
    EXPECT_THAT(AwaitStart(folder / SiblingTool::kController.executable), testing::EndsWith("/shell"));
    EXPECT_NE(launcher.LaunchOnInputDesktop(SiblingTool::kBoardTools, false, {}, L"SYSTEM"), 0u);
}

// The worker on the input desktop waits for a new tool to take input when its caller asks, and only then.
TEST(Launcher, WaitsOnTheInputDesktopOnlyWhenAsked)
{
    std::vector<bool> waits;
    const auto worker = [&](const SiblingLaunchRequest& request) {
        waits.push_back(request.start.waitForIdle);
        return DWORD{ERROR_SUCCESS};
    };
    const CSiblingAppLauncher launcher;
    for (const bool wait : {false, true})
        EXPECT_EQ(launcher.LaunchOnInputDesktop(SiblingTool::kKeyboard, false, {.wait = wait}, L"SYSTEM", worker), 0u);
    EXPECT_EQ(waits, (std::vector<bool>{false, true}));
}

TEST(ToolWindows, AsksEachWindowToCloseOnceEvenIfItStays)
{
    CToolWindow first(SiblingTool::kSnapshot), second(SiblingTool::kSnapshot);
    CloseAllToolWindows(SiblingTool::kSnapshot);
    PumpMessages();
    EXPECT_EQ(first.closeRequests, 1);
    EXPECT_EQ(second.closeRequests, 1);
    EXPECT_FALSE(CloseToolWindow(SiblingTool::kController)) << "a tool without a class matches no window";
}

TEST(ToolWindows, IgnoresAnInkwoldOlderThanVersion2)
{
    CToolWindow inkwold(SiblingTool::kInkwold);
    inkwold.version = 0x1FFFF;
    EXPECT_FALSE(FindVersionedToolWindow());
    inkwold.version = 0x20000;
    EXPECT_TRUE(FindVersionedToolWindow());
}

TEST(RunAsUser, AsksAgainAfterAWrongPasswordAndStartsUnderThePrincipalName)
{
    using testing::Return;
    using Text = std::wstring;
    testing::NiceMock<CMockLogon> logon;
    EXPECT_CALL(logon, LogOn(Text(L"ann@office"), Text(L"secret"))).WillOnce(Return(1326)).WillOnce(Return(0));
    EXPECT_CALL(logon, ShowLogonFailure(1326));
    EXPECT_CALL(logon, StartAs(Text(L"ann"), Text(L"office"), Text(L"secret"), testing::_));
    EXPECT_EQ(LaunchProcessAsUser({L"C:\\Tool.exe"}, logon), 0u);
}

// The account that the user enters is wiped, each of its parts, before its memory goes back to the heap.
TEST(RunAsUser, LeavesNoCopyOfTheEnteredAccountBehind)
{
    using testing::_;
    using testing::Return;
    testing::NiceMock<CMockLogon> logon;
    ON_CALL(logon, Prompt)
        .WillByDefault(testing::DoAll(testing::SetArgReferee<0>(L"quelmoffice\\annikaberg"),
                                      testing::SetArgReferee<1>(L"s3cr3t-passw0rd"), Return(0)));
    ON_CALL(logon, LogOn).WillByDefault(Return(0));
    ON_CALL(logon, StartAs).WillByDefault(Return(0));
    EXPECT_CALL(logon, StartAs(_, _, _, _));

    const std::vector<std::wstring_view> secrets = {L"quelmoffice", L"annikaberg", L"s3cr3t-passw0rd"};
    g_secretFreed = false;
    g_secrets = &secrets;
    const DWORD result = LaunchProcessAsUser({L"C:\\Tool.exe"}, logon);
    g_secrets = nullptr;
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(g_secretFreed);
}

TEST(RunAsUser, GivesUpWhenCancelledOrAlwaysRefused)
{
    testing::NiceMock<CMockLogon> logon;
    ON_CALL(logon, StartAs).WillByDefault(testing::Return(ERROR_ACCESS_DENIED));
    EXPECT_EQ(LaunchProcessAsUser({L"C:\\Tool.exe"}, logon), DWORD{ERROR_ACCESS_DENIED});

    EXPECT_CALL(logon, Prompt).WillOnce(testing::Return(ERROR_CANCELLED));
    EXPECT_EQ(LaunchProcessAsUser({L"C:\\Tool.exe"}, logon), DWORD{ERROR_CANCELLED});
}

TEST(RunningProcesses, MatchesPathsWithCaseAndNameEndingsWithout)
{
    EXPECT_EQ(CountRunningProcesses(L"launcher_tests.exe"), 1);
    EXPECT_EQ(CountRunningProcesses(L"LAUNCHER_TESTS.EXE"), 0);
    EXPECT_TRUE(FindProcessByExeName(L"CHER_TESTS.EXE"));
    EXPECT_FALSE(FindProcessByExeName(L"launcher_tests"));
}
