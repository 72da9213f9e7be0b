#include "resources/shell/ShellIds.h"
#include "client/shell/SaveShortcutDialog.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "foundation/Files.h"
#include "foundation/Shortcuts.h"
#include "foundation/StringUtils.h"
#include "foundation/UserFolders.h"
#include "framework/Com.h"
#include "settings/Version.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <shellapi.h>
#include <shlobj.h>

namespace CorvaneClient
{
namespace
{
using testing::IsEmpty;

// A small program that writes its command line to this file when it starts; it has the client's version.
constexpr wchar_t kStandInClient[] = L"upgrade\\current\\Corvane.exe";
constexpr wchar_t kStandInMarker[] = L"C:\\new-client.txt";

std::wstring GetDesktopShortcutPath()
{
    wchar_t desktop[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, desktop);
    return std::wstring(desktop) + L"\\Corvane.lnk";
}

class SaveShortcutDialog : public testing::Test
{
protected:
    SaveShortcutDialog()
    {
        client.MakeCurrent();
        autoJoin.SetPromptToSaveShortcut(true);
        dialog.Create();
    }

    void Offer()
    {
        exit.SetExitState(ExitCode::OfferShortcut);
        ASSERT_TRUE(dialog.IsVisible());
    }

    CTestClient client;
    CExitController& exit = *client.manager.GetExitController();
    CAutoJoinController& autoJoin = *client.manager.GetAutoJoinController();
    CSaveShortcutDialog dialog{CWindow()};
};

TEST_F(SaveShortcutDialog, OnlyTheOfferOfAShortcutShowsIt)
{
    for (const ExitCode code : {ExitCode::None, ExitCode::Quit, ExitCode::WindowClosed, ExitCode::EndedByServer,
                                ExitCode::EndedByOwner, ExitCode::Unexpected})
    {
        exit.SetExitState(code);
        EXPECT_FALSE(dialog.IsVisible()) << static_cast<int>(code);
    }
    Offer();
    EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
    SaveScreenshot(dialog, L"save-shortcut");
}

TEST_F(SaveShortcutDialog, YesPutsAShortcutOnTheDesktopThatStartsTheClientsCopy)
{
    std::wstring folder;
    ASSERT_TRUE(EnsureVersionDataFolder(folder, kClientVersion));
    const std::wstring copy = folder + L"Corvane.exe";
    ASSERT_TRUE(CopyFileW(kStandInClient, copy.c_str(), FALSE));
    const std::wstring shortcut = GetDesktopShortcutPath();
    ASSERT_TRUE(CopyFileW(kStandInClient, shortcut.c_str(), FALSE)); // an old file of that name is replaced
    DeleteFileW(kStandInMarker);

    Offer();
    ClickControl(dialog, IDYES);

    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_FALSE(autoJoin.GetModel().IsPromptToSaveShortcut());
    EXPECT_EQ(exit.GetModel().GetExitCode(), ExitCode::Quit);
    {
        const CComApartment apartment;
        EXPECT_TRUE(EqualsNoCase(ResolveShellLink(shortcut), copy)) << ResolveShellLink(shortcut);
    }
    ASSERT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", shortcut.c_str(), nullptr, nullptr, SW_SHOW)),
              32);
    EXPECT_TRUE(WaitUntil([] { return FileExists(kStandInMarker); }));
    DeleteFileW(kStandInMarker);
    DeleteFileW(shortcut.c_str());
}

TEST_F(SaveShortcutDialog, NoKeepsTheOfferForNextTimeUnlessTheBoxIsTicked)
{
    for (const bool ticked : {false, true})
    {
        autoJoin.SetPromptToSaveShortcut(true);
        Offer();
        if (ticked)
            ClickControl(dialog, IDC_SAVE_SHORTCUT_DONT_ASK);
        ClickControl(dialog, IDNO);
        EXPECT_FALSE(dialog.IsVisible());
        EXPECT_EQ(autoJoin.GetModel().IsPromptToSaveShortcut(), !ticked);
        EXPECT_EQ(exit.GetModel().GetExitCode(), ExitCode::Quit);
        exit.SetExitState(ExitCode::None);
    }
}

TEST_F(SaveShortcutDialog, ClosingLeavesWithoutTouchingTheOfferEvenWithTheBoxTicked)
{
    Offer();
    ClickControl(dialog, IDC_SAVE_SHORTCUT_DONT_ASK);
    dialog.Send(WM_CLOSE);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(autoJoin.GetModel().IsPromptToSaveShortcut());
    EXPECT_EQ(exit.GetModel().GetExitCode(), ExitCode::Quit);
}

} // namespace
} // namespace CorvaneClient
