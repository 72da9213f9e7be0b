/*
 * Runs modal and modeless dialogs, from templates built in memory or from a resource, and checks
 * their results, their data, the focus and the state of their owner. A modal test first gives the
 * script what to do with the dialog of a certain title and then calls DoModal, inside which that
 * step runs. The sign-in dialog binds its controls to members, records its start in events, and
 * can end itself while it is being initialised.
 */
#include "framework/Controls.h"
#include "framework/TestWindows.h"
#include "framework/WinApp.h"

namespace
{
enum : int
{
    kName = 100,
    kRemember,
    kSlow,
    kFast
};

class CSignInDlg : public CDialog
{
public:
    explicit CSignInDlg(CWindow parent = {})
        : CDialog(DialogWithButtons(L"Sign in")
                      .AddControl(L"Edit", kName, L"", WS_TABSTOP | WS_BORDER, {5, 5, 155, 19})
                      .AddControl(L"Button", kRemember, L"Remember", WS_TABSTOP | BS_AUTOCHECKBOX, {5, 24, 80, 36})
                      .AddControl(L"Button", kSlow, L"Slow", WS_GROUP | BS_AUTORADIOBUTTON, {5, 40, 50, 52})
                      .AddControl(L"Button", kFast, L"Fast", BS_AUTORADIOBUTTON, {55, 40, 100, 52}),
                  parent)
    {
        // The same control is bound twice: to a wrapper, through which the tests reach its window,
        // and to the string that is exchanged with its text.
        Bind(kName, edit);
        Bind(kName, name);
        Bind(kRemember, remember);
        // The number counts from the first button of the group: 0 is kSlow and 1 is kFast.
        BindRadio(kSlow, kFast, speed);
        On<WM_CREATE>([this] { events.push_back("create"); });
        // Only ever turns true, so a dialog that was shown for a moment and hidden again still
        // counts as shown.
        On<WM_SHOWWINDOW>([this](bool shown, UINT) { wasShown |= shown; });
    }

    bool PreTranslateMessage(MSG& message) override
    {
        // Returning true swallows the character before the edit gets it, so typing "B#ob" leaves
        // "Bob".
        return (message.message == WM_CHAR && message.wParam == '#') || CDialog::PreTranslateMessage(message);
    }

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        events.push_back("init");
        // Zero means that the dialog stays open, so only results other than 0 can be tried this
        // way.
        if (resultAtInit)
            EndDialog(resultAtInit);
        return true;
    }

    CEdit edit;
    std::wstring name = L"Ann";
    bool remember = false;
    int speed = 0;
    int resultAtInit = 0;
    bool wasShown = false;
    Events events;
};

class Dialog : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateFrame(owner)); }

    CWnd owner;
    CModalScript script;
};
} // namespace

TEST_F(Dialog, RunsModallyOverItsOwnerAndReadsItsControlsOnOk)
{
    CSignInDlg dialog(owner);
    script.When(L"Sign in", [&](CWindow window) {
        EXPECT_FALSE(owner.IsEnabled());
        EXPECT_EQ(dialog.edit.GetText(), L"Ann");
        ReplaceText(dialog.edit, L"B#ob");
        ClickControl(window, kRemember);
        ClickControl(window, kFast);
        SaveScreenshot(window, L"framework-dialog");
        PressKey(dialog.edit, VK_RETURN);
    });

    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Checked before the second run, which uses the same object and would add to the events.
    EXPECT_THAT(dialog.events, ElementsAre("create", "init"));
    EXPECT_EQ(dialog.name, L"Bob");
    EXPECT_TRUE(dialog.remember);
    EXPECT_EQ(dialog.speed, 1);
    EXPECT_TRUE(owner.IsEnabled());

    script.When(L"Sign in", [&](CWindow) {
        ReplaceText(dialog.edit, L"Eve");
        PressKey(dialog.edit, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // "Eve" was typed but cancelled, so the member keeps what the last OK gave it.
    EXPECT_EQ(dialog.name, L"Bob");
}

TEST_F(Dialog, EndedBeforeItsLoopItIsNeverShown)
{
    CSignInDlg before(owner), during(owner);
    // There is no window yet: the result is kept, and DoModal returns it without showing the
    // dialog.
    before.EndDialog(IDNO);
    during.resultAtInit = IDYES;

    EXPECT_EQ(before.DoModal(), IDNO);
    EXPECT_EQ(during.DoModal(), IDYES);
    EXPECT_FALSE(before.wasShown || during.wasShown);
    // No dialog has this resource id. The failure has a result of its own, and the owner must not
    // be left disabled by it.
    EXPECT_EQ(CDialog(12345, owner).DoModal(), CDialog::kCreationFailed);
    EXPECT_TRUE(owner.IsEnabled());
}

TEST_F(Dialog, IsCancelledWhenItOrItsOwnerGoesOrTheProgramQuits)
{
    auto deleted = std::make_unique<CSignInDlg>(owner);
    // Destroys the dialog while its own DoModal is running, so that call has to finish without
    // touching the object again.
    script.When(L"Sign in", [&](CWindow) { deleted.reset(); });
    EXPECT_EQ(deleted->DoModal(), IDCANCEL);
    EXPECT_TRUE(owner.IsEnabled());

    script.When(L"Sign in", [&](CWindow) { ::PostQuitMessage(0); });
    EXPECT_EQ(CSignInDlg(owner).DoModal(), IDCANCEL);
    // The dialog's loop takes the quit message as its reason to end but must hand it on, so the
    // outer loop still learns that the program quits.
    EXPECT_FALSE(DispatchPendingMessages());
    PumpMessages();

    // Comes last, because the cases before it need the owner's window.
    script.When(L"Sign in", [&](CWindow) { owner.DestroyWindow(); });
    EXPECT_EQ(CSignInDlg(owner).DoModal(), IDCANCEL);
}

TEST_F(Dialog, NestedDialogsEndOneByOne)
{
    COpen<CDialog> outer(DialogWithButtons(L"Outer"), owner);
    int innerResult = 0;
    // This handler takes the place of the usual end on OK, so the outer dialog stays open while
    // the inner one runs inside the command.
    outer.OnCommand(IDOK, [&] { innerResult = CDialog(DialogWithButtons(L"Inner"), outer).DoModal(); });
    script.When(L"Outer", [](CWindow window) { ClickControl(window, IDOK); })
        .When(L"Inner", [](CWindow window) { ClickControl(window, IDOK); })
        .When(L"Outer", [&](CWindow window) {
            // The inner dialog has ended, but the outer one is still modal, so the owner must not
            // have been enabled yet.
            EXPECT_FALSE(owner.IsEnabled());
            window.Post(WM_CLOSE);
        });

    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
}

TEST_F(Dialog, ModelessFromAResourceIsCentredAndHiddenByCancel)
{
    constexpr UINT kNoteDialog = 200;
    CDialog dialog(kNoteDialog);
    ASSERT_TRUE(dialog.Create(owner));
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(dialog.GetWindowRect().CenterPoint(), owner.GetWindowRect().CenterPoint());

    dialog.Show();
    PressKey(dialog.GetDlgItem(IDOK), VK_ESCAPE);
    // Cancelling a modeless dialog only hides it: the window remains, ready to be shown again.
    EXPECT_TRUE(dialog.IsWindow() && !dialog.IsVisible());
}

// A modeless dialog kept ready, hidden, while the user types elsewhere: made, it leaves the keyboard where it was;
// shown, its first control has the focus, as a dialog's does.
TEST_F(Dialog, AModelessDialogMadeHiddenLeavesTheKeyboardUntilItShows)
{
    CEdit typing;
    ASSERT_TRUE(typing.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {5, 5, 100, 25}, owner, 1));
    typing.SetFocus();
    constexpr UINT kNoteDialog = 200;
    CDialog dialog(kNoteDialog);
    ASSERT_TRUE(dialog.Create(owner));
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(CWindow(::GetFocus()), CWindow(typing));
    EXPECT_EQ(CWindow(::GetActiveWindow()), CWindow(owner));

    dialog.Show();
    EXPECT_EQ(CWindow(::GetFocus()), dialog.GetDlgItem(IDOK));
}

TEST_F(Dialog, ATopLevelDialogCarriesTheProgramsIcons)
{
    // Any two distinct icons stand for the program's.
    const HICON big = LoadIconW(nullptr, IDI_WINLOGO);
    const HICON small = LoadIconW(nullptr, IDI_QUESTION);
    SetProgramIcons(big, small);
    // The icons are set for the whole program, so they are taken back at the end of the scope,
    // also when an assertion leaves the test early.
    const CScopeExit forget([] { SetProgramIcons(nullptr, nullptr); });

    CSignInDlg dialog(owner);
    script.When(L"Sign in", [&](CWindow window) {
        EXPECT_EQ(reinterpret_cast<HICON>(window.Send(WM_GETICON, ICON_BIG)), big);
        EXPECT_EQ(reinterpret_cast<HICON>(window.Send(WM_GETICON, ICON_SMALL)), small);
        PressKey(dialog.edit, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
