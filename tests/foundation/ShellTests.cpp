#include "foundation/Desktop.h"
#include "foundation/Files.h"
#include "foundation/Launch.h"
#include "foundation/ModulePaths.h"
#include "foundation/ScreenSaver.h"
#include "foundation/Shortcuts.h"
#include "foundation/StringUtils.h"
#include "foundation/SystemLibraries.h"
#include "foundation/UserFolders.h"
#include "framework/Com.h"
#include "settings/Registry.h"
#include "settings/Version.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <shlobj.h>

TEST(Shortcuts, ReadBackTheirTargetsAndKeepExistingFiles)
{
    const CComApartment apartment;
    const CScratchFolder folder;
    const std::wstring target = L"C:\\gone\\target.txt";
    EXPECT_EQ(CreateShellLink(folder / L"a.lnk", target), S_OK);
    EXPECT_EQ(ResolveShellLink(folder / L"a.lnk"), target);
    EXPECT_EQ(ResolveShellLink(folder.Write(L"text.lnk", "no link")), L"");

    EXPECT_EQ(CreateUrlShortcut(L"www.example.test/a", folder / L"a.url"), S_OK);
    EXPECT_EQ(CreateUrlShortcut(L"www.example.test/b", folder / L"a.url"), S_OK);
    EXPECT_EQ(ResolveUrlShortcut(folder / L"a.url"), L"http://www.example.test/a");
    EXPECT_EQ(CreateUrlShortcut(L"www.example.test", folder.Path()), E_INVALIDARG);
}

TEST(Launch, PutsTheRegisteredFoldersInFrontOfTheChildsPath)
{
    const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\cmd.exe";
    RegWriteString(HKEY_LOCAL_MACHINE, key, L"Path", L"C:\\registered");
    const CScopeExit unregister([&] { RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key); });
    const CScratchFolder folder;

    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessUsingAppPaths(nullptr, L"\"C:\\windows\\system32\\cmd.exe\" /c set>out.txt", nullptr,
                                           nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, L"PATH=C:\\given\0",
                                           folder.Path().c_str(), &startup, &child));
    const CHandle process(child.hProcess), thread(child.hThread);
    ASSERT_EQ(WaitForSingleObject(process, 60'000), WAIT_OBJECT_0);
    EXPECT_THAT(ReadWholeFile(folder / L"out.txt"), testing::HasSubstr("Path=C:\\registered;C:\\given\r\n"));

    EXPECT_FALSE(CreateProcessUsingAppPaths(nullptr, L"missing.exe -x", nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                            &startup, &child));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

class UserFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureVersionDataFolder(m_dataFolder, kClientVersion));
        wchar_t desktop[MAX_PATH];
        SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
        m_shortcut = CFilePath(desktop).Append(L"Corvane.lnk");
    }

    void TearDown() override
    {
        DeleteFolder(m_dataFolder);
        DeleteFileForce(m_shortcut);
    }

    const CComApartment m_apartment;
    std::wstring m_dataFolder;
    std::wstring m_shortcut;
};

TEST_F(UserFolders, EachDownloadGetsANewFolderOfThisVersion)
{
    EXPECT_EQ(GetModuleFileVersionText(), kClientVersion.ToString());
    EXPECT_TRUE(m_dataFolder.ends_with(L"\\Quelm Technologies\\Corvane\\4.6.206.0\\"));
    const std::wstring first = GetTempDownloadFolder();
    const std::wstring second = GetTempDownloadFolder();
    EXPECT_TRUE(first.starts_with(m_dataFolder + L"corvane_temp_download_"));
    EXPECT_TRUE(IsDirectory(second));
    EXPECT_NE(first, second);
}

TEST_F(UserFolders, TheShortcutLeadsToACopyThatIsReplacedOnlyWhenStale)
{
    const std::wstring copy = m_dataFolder + L"Corvane.exe";
    fputs("stale", OpenStdioFile(copy, "wb").get());
    CreateDesktopShortcut();
    EXPECT_EQ(ResolveShellLink(m_shortcut), copy);
    EXPECT_EQ(GetFileSize(copy), GetFileSize(GetModuleFilePath()));

    const CLogCapture log;
    EXPECT_EQ(SaveClientIfNecessary(), copy);
    EXPECT_FALSE(log.Contains(L"Copying from"));
}

TEST_F(UserFolders, NoShortcutIsMadeWithoutACopy)
{
    CreateFolderRecursive(m_dataFolder + L"Corvane.exe");
    CreateDesktopShortcut();
    EXPECT_FALSE(FileExists(m_shortcut));
}

TEST(SystemLibraries, MissingFunctionsGiveTheirFixedResults)
{
    CUxthemeDll theme;
    EXPECT_NE(theme.Load(L"no-such-library.dll"), 0u);
    EXPECT_NE(theme.GetThemeAppProperties(), 0u);

    EXPECT_EQ(theme.Load(L"version.dll"), 0u);
    EXPECT_EQ(theme.GetThemeAppProperties(), 0u);
    EXPECT_EQ(theme.CloseThemeData(nullptr), E_FAIL);
}

TEST(Desktop, FindsProcessesByName)
{
    EXPECT_TRUE(IsProcessRunning(ToUpper(GetModuleFileNameOnly())));
    EXPECT_FALSE(IsProcessRunning(GetModuleBaseName()));
}

TEST(Desktop, KeepingAwakeLeavesADisabledScreenSaverDisabled)
{
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    EXPECT_FALSE(KeepDisplayAwake());
    BOOL active = TRUE;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    EXPECT_FALSE(active);
    EXPECT_FALSE(IsSecureDesktopActive());
}
