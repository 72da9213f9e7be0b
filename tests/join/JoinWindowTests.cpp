#include "client/join/ConferenceSelectionDlg.h"
#include "client/join/JoinDlg.h"
#include "client/join/PasswordDlg.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/WindowHelpers.h"
#include "framework/Format.h"
#include "framework/Gdi.h"
#include "localisation/PseudoTranslation.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/RegistryNames.h"
#include "controls/UpdateTurns.h"
#include "resources/join/JoinIds.h"
#include "settings/Registry.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;
using namespace testing;

namespace
{
class CHost : public IConferenceSelectionHost
{
public:
    bool LoadGdiplus() override { return true; }
    std::wstring GetRemovedConferenceId() const override { return removedId; }
    void SetCurrentServerName(const std::wstring& name) override { serverName = name; }

    std::wstring removedId;
    std::wstring serverName;
};

CConferenceListEntry Meeting(const std::wstring& id, const std::wstring& name, bool password)
{
    CConferenceListEntry entry;
    entry.conferenceId = id;
    entry.conferenceName = name;
    entry.ownerName = L"Alice";
    entry.serverName = L"localhost";
    entry.hasPassword = password;
    return entry;
}

class MeetingList : public Test
{
protected:
    // With a stored server, the dialog connects at once instead of offering the choice of a server.
    void Open()
    {
        manager.GetMasterServerConnectionController()->SetMasterServer(L"localhost", 8080);
        dialog = std::make_unique<CConferenceSelectionDlg>(host);
        ASSERT_TRUE(dialog->Create());
        manager.GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::LoggedIn);
    }

    // The rows follow the list at the next turn of the message loop.
    void List(const std::vector<CConferenceListEntry>& meetings)
    {
        const int follows = dialog ? dialog->GetListFollowCount() : 0;
        manager.GetConferenceListController()->SetConferencesForServer(meetings, L"localhost");
        if (dialog && dialog->IsWindow())
        {
            EXPECT_TRUE(WaitUntil([&] { return dialog->GetListFollowCount() > follows; }));
        }
    }

    std::wstring LastError() const { return manager.GetSimpleMessageController()->GetModel().GetMessage().text; }
    CWindow Item(int id) const { return dialog->GetDlgItem(id); }

    void TypeMeeting(const std::wstring& text) const { Type(FindControl(Item(IDC_JOIN_MEETINGS), 1001), text); }

    CTestClient client;
    CControllerManager& manager = client.manager;
    CHost host;
    std::unique_ptr<CConferenceSelectionDlg> dialog;
};

std::vector<std::wstring> ListTexts(CWindow box)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(box.Send(CB_GETCOUNT));
    for (int index = 0; index < count; ++index)
    {
        std::wstring text(box.Send(CB_GETLBTEXTLEN, index), L'\0');
        box.Send(CB_GETLBTEXT, index, text.data());
        rows.push_back(text);
    }
    return rows;
}

TEST_F(MeetingList, ShowsAGreyRowWhenNothingIsListedAndNeverTheRemovedMeeting)
{
    host.removedId = L"hidden";
    Open();
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"No meetings are currently running."));

    List({Meeting(L"hidden", L"Board meeting", false)});
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"No matching meetings found"));

    List({Meeting(L"hidden", L"Board meeting", false), Meeting(L"m2", L"Budget", false)});
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"   Meeting name", L"Budget"));
}

TEST_F(MeetingList, TypingChoosesTheFirstMatchAndEnablesWhatThatMeetingNeeds)
{
    Open();
    List({Meeting(L"m1", L"Design review", true), Meeting(L"m2", L"Daily", false)});
    EXPECT_FALSE(Item(IDC_JOIN_BUTTON).IsEnabled());

    TypeMeeting(L"des");
    EXPECT_TRUE(Item(IDC_JOIN_BUTTON).IsEnabled());
    EXPECT_TRUE(Item(IDC_JOIN_PASSWORD).IsEnabled());
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"   Meeting name", L"Design review"));

    ReplaceText(FindControl(Item(IDC_JOIN_MEETINGS), 1001), L"zzz");
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"No matching meetings found"));
    EXPECT_FALSE(Item(IDC_JOIN_BUTTON).IsEnabled());
}

TEST_F(MeetingList, KeepsTheChoiceOfAudioWhenTheListIsRefreshed)
{
    manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, AudioMode::Computer);
    Open();
    List({Meeting(L"m1", L"Design review", false)});
    TypeMeeting(L"Design");
    ClickControl(*dialog, IDC_JOIN_AUDIO_NO);

    List({Meeting(L"m1", L"Design review", false), Meeting(L"m2", L"Daily", false)});
    EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_JOIN_AUDIO_NO));
    EXPECT_FALSE(dialog->IsDlgButtonChecked(IDC_JOIN_AUDIO_YES));
}

// A server that pushes its list again and again has the rows made a few times a turn, not once a push (the list is
// merged and indexed only when the rows read it), and the list that came last is what shows.
TEST_F(MeetingList, ABurstOfListsRebuildsTheRowsAFewTimes)
{
    Open();
    CConferenceListController& list = *manager.GetConferenceListController();
    const std::size_t mergesBefore = list.GetModel().GetMergeCount();
    for (int i = 0; i < 200; ++i)
        list.SetConferencesForServer({Meeting(Format(L"m%d", i), Format(L"Meeting %d", i), false)}, L"localhost");
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::wstring> rows = ListTexts(Item(IDC_JOIN_MEETINGS));
        return std::ranges::find(rows, L"Meeting 199") != rows.end();
    }));
    EXPECT_THAT(ListTexts(Item(IDC_JOIN_MEETINGS)), ElementsAre(L"   Meeting name", L"Meeting 199"));
    EXPECT_LE(list.GetModel().GetMergeCount() - mergesBefore, 2u * CUpdateTurns::kPromptUpdates);
}

// The user may type before the meetings arrive, or while the server sends the list anew; what was typed stays in the
// box, with the list closed or open, and chooses the meeting once it is listed.
TEST_F(MeetingList, KeepsWhatWasTypedWhenTheListIsLaidOutAnew)
{
    for (const bool open : {false, true})
    {
        Open();
        const CWindow box = Item(IDC_JOIN_MEETINGS);
        TypeMeeting(L"Bud");
        box.Send(CB_SHOWDROPDOWN, open);
        EXPECT_EQ(box.GetText(), L"Bud") << "open " << open;

        List({Meeting(L"m1", L"Design review", false)});
        EXPECT_EQ(box.GetText(), L"Bud") << "open " << open;
        EXPECT_FALSE(Item(IDC_JOIN_BUTTON).IsEnabled());

        List({Meeting(L"m1", L"Design review", false), Meeting(L"m2", L"Budget", false)});
        EXPECT_EQ(box.GetText(), L"Bud") << "open " << open;
        EXPECT_TRUE(Item(IDC_JOIN_BUTTON).IsEnabled()) << "open " << open;
        box.Send(CB_SHOWDROPDOWN, FALSE);
        dialog.reset();
        List({});
    }
}

// The open list of a combo box, and its meeting field.
struct DropDown
{
    CWindow list;
    CRect listRect;
    CRect field;
};

DropDown OpenDropDown(CWindow box)
{
    box.Send(CB_SHOWDROPDOWN, TRUE);
    PumpMessages();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(::GetComboBoxInfo(box.Handle(), &info));
    const CWindow list(info.hwndList);
    EXPECT_TRUE(list.IsVisible());
    return {list, list.GetWindowRect(), box.GetWindowRect()};
}

// The list of meetings and their owners is wider than the box; on a dialog at the screen's right edge it starts
// further left, so that a long owner's name stays on the screen.
TEST_F(MeetingList, TheDropDownListStaysOnTheScreen)
{
    Open();
    CConferenceListEntry meeting = Meeting(L"m1", L"Quarterly planning review", false);
    meeting.ownerName = L"Maximilian Alexander Featherstonehaugh-Wolfeschlegelsteinhausen";
    List({meeting});
    const CRect work = GetWorkAreaOfPoint(dialog->GetWindowRect().CenterPoint());
    dialog->SetPosition({work.right - dialog->GetWindowRect().Width(), work.top});
    const CWindow box = Item(IDC_JOIN_MEETINGS);
    const auto [list, shown, field] = OpenDropDown(box);
    EXPECT_GT(shown.Width(), field.Width());
    EXPECT_TRUE(work.Contains(shown)) << PrintToString(shown);
    // The only meeting's row is drawn as chosen.
    list.UpdateWindow();
    const HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(::GetPixel(screen, shown.left + 3, shown.bottom - 4), ::GetSysColor(COLOR_HIGHLIGHT));
    ::ReleaseDC(nullptr, screen);
    SaveScreenshot(*dialog, L"meeting-list-drop-down-at-the-screens-edge");
    box.Send(CB_SHOWDROPDOWN, FALSE);
}

// The pixels of the grey lines between the columns, along the top of the list's first row.
int ColumnLinesOnTheFirstRow(CWindow list)
{
    list.UpdateWindow();
    const HDC screen = ::GetDC(nullptr);
    const CPoint rowTop = list.ClientToScreen(CPoint(0, 1));
    int lines = 0;
    for (int x = rowTop.x; x < rowTop.x + list.GetClientRect().Width(); ++x)
        lines += ::GetPixel(screen, x, rowTop.y) == RGB(192, 192, 192);
    ::ReleaseDC(nullptr, screen);
    return lines;
}

// Fifty meetings make a list taller than the room either side of the field. Wherever the dialog stands, the list
// keeps to the work area and leaves the field, with what is typed in it, in sight: it opens below the field or above
// it, and where it fits on neither side it is shortened to the larger one, and scrolls.
TEST_F(MeetingList, AListOfManyMeetingsLeavesTheFieldInSight)
{
    Open();
    std::vector<CConferenceListEntry> meetings;
    for (int i = 0; i < 50; ++i)
        meetings.push_back(Meeting(L"m" + std::to_wstring(i), Format(L"%02d Quarterly review", i), false));
    List(meetings);
    const CWindow box = Item(IDC_JOIN_MEETINGS);
    // Taller than any screen: all fifty.
    constexpr int kRowsWanted = 50;
    box.Send(CB_SETMINVISIBLE, kRowsWanted);
    const CRect work = GetWorkAreaOfPoint(dialog->GetWindowRect().CenterPoint());
    const int fieldTop = box.GetWindowRect().top - dialog->GetWindowRect().top;
    const int fieldHeight = box.GetWindowRect().Height();
    for (const int fieldAt : {work.top + fieldHeight, work.top + work.Height() / 3, work.top + work.Height() / 2,
                              work.bottom - 2 * fieldHeight})
    {
        SCOPED_TRACE(fieldAt);
        dialog->SetPosition({dialog->GetWindowRect().left, fieldAt - fieldTop});
        const DropDown open = OpenDropDown(box);
        EXPECT_TRUE(work.Contains(open.listRect)) << PrintToString(open.listRect);
        EXPECT_FALSE(open.listRect.Intersects(open.field))
            << PrintToString(open.listRect) << " over " << PrintToString(open.field);
        const bool below = open.listRect.top == open.field.bottom;
        EXPECT_TRUE(below || open.listRect.bottom == open.field.top) << PrintToString(open.listRect);

        const int rowHeight = static_cast<int>(open.list.Send(LB_GETITEMHEIGHT, 0));
        const int height = open.list.GetClientRect().Height();
        EXPECT_EQ(height % rowHeight, 0) << "rows cut in half";
        if (height / rowHeight < kRowsWanted)
        {
            const int roomBelow = work.bottom - open.field.bottom;
            const int roomAbove = open.field.top - work.top;
            EXPECT_EQ(below, roomBelow >= roomAbove);
            EXPECT_GT(open.listRect.Height() + rowHeight, std::max(roomBelow, roomAbove));
        }
        if (fieldAt == work.top + work.Height() / 2)
            SaveScreenshot(CWindow(::GetDesktopWindow()), L"meeting-list-fifty-meetings");
        box.Send(CB_SHOWDROPDOWN, FALSE);
    }
}

// However long the list was before, it is as wide as its columns: with the owners' column after typing narrows it to
// fewer meetings, and as wide and as high as the field and one line where that line says that nothing matches.
TEST_F(MeetingList, TheDropDownListIsAsWideAsWhatItShowsEachTimeItOpens)
{
    Open();
    CConferenceListEntry longer = Meeting(L"m1", L"Quarterly review of the accounts department, every region", false);
    longer.ownerName = L"Maximilian Alexander Featherstonehaugh";
    CConferenceListEntry board = Meeting(L"m2", L"Board of directors", false);
    board.ownerName = L"Konstantin Oberhauser";
    List({longer, board});
    const CWindow box = Item(IDC_JOIN_MEETINGS);
    const CRect work = GetWorkAreaOfPoint(dialog->GetWindowRect().CenterPoint());
    const auto textWidth = [&](const std::wstring& text) {
        const CAutoDC dc(box);
        const CAutoSelectObject font(dc, GetDefaultGuiFont());
        return static_cast<int>(dc.GetTextExtent(text).cx);
    };
    const int wide = OpenDropDown(box).listRect.Width();
    EXPECT_GT(wide, textWidth(longer.conferenceName) + textWidth(longer.ownerName));
    box.Send(CB_SHOWDROPDOWN, FALSE);

    TypeMeeting(L"Board");
    const DropDown fewer = OpenDropDown(box);
    EXPECT_GT(fewer.listRect.Width(), textWidth(board.conferenceName) + textWidth(board.ownerName));
    EXPECT_LT(fewer.listRect.Width(), std::min<int>(wide, work.Width()));
    EXPECT_EQ(ColumnLinesOnTheFirstRow(fewer.list), 1);
    SaveScreenshot(CWindow(::GetDesktopWindow()), L"meeting-list-drop-down-after-typing");
    box.Send(CB_SHOWDROPDOWN, FALSE);

    ReplaceText(FindControl(box, 1001), L"zzz");
    ASSERT_THAT(ListTexts(box), ElementsAre(L"No matching meetings found"));
    const DropDown none = OpenDropDown(box);
    EXPECT_EQ(none.listRect.Width(), none.field.Width());
    EXPECT_EQ(none.listRect.left, none.field.left);
    EXPECT_EQ(none.list.GetClientRect().Height(), none.list.Send(LB_GETITEMHEIGHT, 0));
    // The line stands alone, without the lines between the columns of meetings.
    EXPECT_EQ(ColumnLinesOnTheFirstRow(none.list), 0);
    SaveScreenshot(CWindow(::GetDesktopWindow()), L"meeting-list-nothing-matches");
    box.Send(CB_SHOWDROPDOWN, FALSE);
}

TEST_F(MeetingList, JoiningNeedsANameAndAMeeting)
{
    Open();
    ReplaceText(Item(IDC_SELECT_NAME), L"   ");
    dialog->Send(WM_COMMAND, IDC_JOIN_BUTTON);
    EXPECT_EQ(LastError(), L"Please enter a user name.");

    ReplaceText(Item(IDC_SELECT_NAME), L"Bob");
    dialog->Send(kEnterInFieldMessage);
    EXPECT_EQ(LastError(), L"Please select a meeting.");
    EXPECT_THAT(manager.GetConferenceInfoController()->GetModel().GetConferenceId(), IsEmpty());
}

TEST_F(MeetingList, CreatingRefusesBadInputBeforeAskingAnyServer)
{
    struct Case
    {
        const wchar_t* user;
        const wchar_t* meeting;
        const wchar_t* password;
        const wchar_t* confirmation;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L" ", L"Review", L"", L"", L"Please enter a user name."},
        {L"Alice", L"  ", L"", L"", L"Please enter a name for the meeting."},
        {L"Alice", L"Review", L"a b", L"a b", L"Please choose a password that doesn't contain spaces."},
        {L"Alice", L"Review", L"abc", L"abd", L"The passwords do not match. Please try again."},
    };
    Open();
    for (const Case& test : cases)
    {
        dialog->GetDlgItem(IDC_SELECT_NAME).SetText(test.user);
        dialog->GetDlgItem(IDC_CREATE_NAME).SetText(test.meeting);
        dialog->GetDlgItem(IDC_CREATE_PASSWORD).SetText(test.password);
        dialog->GetDlgItem(IDC_CREATE_CONFIRM).SetText(test.confirmation);
        dialog->Send(WM_COMMAND, IDC_CREATE_BUTTON);
        EXPECT_EQ(LastError(), test.message);
        EXPECT_THAT(manager.GetConferenceInfoController()->GetModel().GetConferenceName(), IsEmpty());
    }
}

// The create page shows "<no password>" where the password goes. However the password comes into the field, with a
// click anywhere on that text (which under Wine places the caret before the field hears of its focus), with Tab, or
// pasted from the field's menu without the focus, the field holds just the password.
TEST_F(MeetingList, APasswordTypedIntoTheEmptyFieldIsExactlyWhatWasTyped)
{
    Open();
    dialog->Show();
    dialog->GetDlgItem(IDC_SELECT_TABS).Send(TCM_SETCURFOCUS, 1);
    ASSERT_EQ(dialog->GetPageShown(), CConferenceSelectionDlg::Page::Create);
    const CWindow placeholder = Item(IDC_CREATE_NO_PASSWORD);
    const CWindow password = Item(IDC_CREATE_PASSWORD);
    const auto clickAndType = [&](CPoint point) {
        ClickWithTheMouse(placeholder, point);
        TypeOnTheKeyboard(L"secret");
    };
    const int right = placeholder.GetClientRect().right;
    const struct
    {
        const char* way;
        std::function<void()> enter;
    } ways[] = {
        {"a click in the middle",
         [&] {
             clickAndType({right / 2, 5});
         }},
        {"a click after the text",
         [&] {
             clickAndType({right - 3, 5});
         }},
        {"a click before the text",
         [&] {
             clickAndType({1, 5});
         }},
        {"Tab",
         [&] {
             ClickWithTheMouse(Item(IDC_CREATE_NAME));
             PressOnTheKeyboard(VK_TAB);
             TypeOnTheKeyboard(L"secret");
         }},
        {"a paste", [&] { placeholder.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"secret")); }},
    };
    for (const auto& [way, enter] : ways)
    {
        SCOPED_TRACE(way);
        ASSERT_EQ(placeholder.GetText(), L"<no password>");
        enter();
        EXPECT_EQ(password.GetText(), L"secret");
        EXPECT_FALSE(placeholder.IsVisible());
        EXPECT_TRUE(Item(IDC_CREATE_CONFIRM).IsEnabled());

        // Emptied and left, the field shows the placeholder again.
        password.SetText({});
        Item(IDC_CREATE_NAME).SetFocus();
        PumpMessages();
        ASSERT_TRUE(placeholder.IsVisible());
    }
}

// With the password left empty, Tab and Shift+Tab still go round every control of the create page, and the field
// hands its place back to "<no password>" as the focus leaves it.
TEST_F(MeetingList, TabAndShiftTabGoRoundTheCreatePageOverAnEmptyPassword)
{
    Open();
    dialog->Show();
    dialog->GetDlgItem(IDC_SELECT_TABS).Send(TCM_SETCURFOCUS, 1);
    ASSERT_EQ(dialog->GetPageShown(), CConferenceSelectionDlg::Page::Create);
    const auto round = [&](UINT modifier) {
        ClickWithTheMouse(Item(IDC_SELECT_NAME));
        std::vector<int> visited;
        for (int step = 0; step < 20 && (visited.empty() || visited.back() != IDC_SELECT_NAME); ++step)
        {
            PressOnTheKeyboard(VK_TAB, modifier);
            visited.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        return visited;
    };
    const std::vector<int> forward = {IDC_SELECT_WHATS_NEW, IDC_CREATE_NAME,   IDC_CREATE_PASSWORD, IDC_CREATE_BUTTON,
                                      IDC_SELECT_TABS,      IDC_SELECT_SERVER, IDC_SELECT_HELP,     IDC_SELECT_NAME};
    EXPECT_EQ(round(0), forward);
    EXPECT_TRUE(Item(IDC_CREATE_NO_PASSWORD).IsVisible());
    EXPECT_FALSE(Item(IDC_CREATE_PASSWORD).IsVisible());

    std::vector<int> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back(IDC_SELECT_NAME);
    EXPECT_EQ(round(VK_SHIFT), backward);
}

TEST_F(MeetingList, BothPagesAreTidyAlsoWithLongerTexts)
{
    manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, AudioMode::Computer);
    for (const bool pseudo : {false, true})
    {
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", pseudo);
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"PseudoTranslation", pseudo);
        InitPseudoTranslation();
        Open();
        List({Meeting(L"m1", L"Design review", true)});
        const std::wstring suffix = pseudo ? L"-pseudo" : L"";
        SaveScreenshot(*dialog, L"meeting-list-join" + suffix);
        EXPECT_THAT(FindLayoutFaults(*dialog), IsEmpty());
        // The logo grows with the texts beside it, and its picture fills it to the right edge.
        const CWindow logo = dialog->GetDlgItem(IDC_SELECT_LOGO);
        const int side = ScaleToScreenDpi(32);
        EXPECT_EQ(logo.GetWindowRect().Size(), CSize(side, side));
        logo.UpdateWindow();
        EXPECT_EQ(::GetPixel(CAutoDC(logo), side - 2, side / 2), RGB(0x1f, 0x6f, 0xd0));

        dialog->GetDlgItem(IDC_SELECT_TABS).Send(TCM_SETCURFOCUS, 1);
        EXPECT_EQ(dialog->GetPageShown(), CConferenceSelectionDlg::Page::Create);
        SaveScreenshot(*dialog, L"meeting-list-create" + suffix);
        EXPECT_THAT(FindLayoutFaults(*dialog), IsEmpty());
        dialog.reset();
    }
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", 0);
    InitPseudoTranslation();
}

// Help stands at the right, level with the top of the server button, which is a little taller than a button.
TEST_F(MeetingList, HelpStandsLevelWithTheTopOfTheServerButton)
{
    Open();
    const CRect server = Item(IDC_SELECT_SERVER).GetRectInParent();
    const CRect help = Item(IDC_SELECT_HELP).GetRectInParent();
    EXPECT_EQ(help.top, server.top);
    EXPECT_EQ(help.Height(), ScaleToScreenDpi(25));
    EXPECT_EQ(server.Height(), ScaleToScreenDpi(25) + ScaleToScreenDpi(3));
}

// An installation that names no help host gets a word from Help, rather than nothing.
TEST_F(MeetingList, HelpSaysSoWhenNoHelpIsSetUp)
{
    Open();
    CModalScript script;
    script.When(L"Quelm Corvane", [](CWindow box) {
        SaveScreenshot(box, L"no-help");
        EXPECT_THAT(FindLayoutFaults(box), IsEmpty());
        Dismiss("No online help is set up for this installation.")(box);
    });
    ClickControl(*dialog, IDC_SELECT_HELP);
}

// The window's size counts the caption but no frame: a margin and a half right of the tabs, a gap below the server
// button, and the system's caption height, scaled to the screen.
TEST_F(MeetingList, TheWindowIsSizedFromTheTabsTheServerButtonAndTheCaption)
{
    for (const bool service : {false, true})
    {
        manager.GetMasterServerConnectionController()->SetAccountMode(service);
        Open();
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
        const int caption = std::max<int>(metrics.iCaptionHeight, metrics.iCaptionHeight * GetScreenDpiX() / 96);
        const CRect tabs = Item(IDC_SELECT_TABS).GetRectInParent();
        const CRect server = Item(IDC_SELECT_SERVER).GetRectInParent();
        EXPECT_EQ(dialog->GetWindowRect().Size(),
                  CSize(tabs.right + ScaleToScreenDpi(15) * 3 / 2, server.bottom + ScaleToScreenDpi(10) + caption))
            << "service mode " << service;
        EXPECT_THAT(FindLayoutFaults(*dialog), IsEmpty());
        dialog.reset();
    }
}

// The balloon that points at the what's-new link, the first time that a user sees the list.
CWindow FindWhatsNewBalloon(CWindow dialog)
{
    for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"CorvaneBubbleWindow", nullptr));)
        if (::GetWindow(window, GW_OWNER) == dialog.Handle() && ::IsWindowVisible(window))
            return window;
    return {};
}

// Another window of the client, such as the About box, stands in front of the list.
CWindow OpenWindowInFront()
{
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"In front", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300,
                                          200, nullptr, nullptr, nullptr, nullptr);
    ::SetActiveWindow(window);
    return window;
}

TEST_F(MeetingList, TheWhatsNewBalloonGoesWhenAnotherWindowComesInFront)
{
    Open();
    dialog->Show();
    ::SetActiveWindow(*dialog);
    ASSERT_TRUE(WaitUntil([&] { return FindWhatsNewBalloon(*dialog); }));

    const CWindow front = OpenWindowInFront();
    EXPECT_FALSE(FindWhatsNewBalloon(*dialog));
    ::DestroyWindow(front);
}

TEST_F(MeetingList, TheWhatsNewBalloonWaitsForItsDialogWhileAnotherWindowIsInFront)
{
    Open();
    dialog->Show();
    const CWindow front = OpenWindowInFront();
    ASSERT_NE(::GetActiveWindow(), dialog->Handle());
    // An absence has no moment to wait for: a few times the half second after which the balloon would show.
    EXPECT_FALSE(WaitUntil([&] { return FindWhatsNewBalloon(*dialog); }, std::chrono::seconds(2)));

    ::DestroyWindow(front);
    ::SetActiveWindow(*dialog);
    EXPECT_TRUE(WaitUntil([&] { return FindWhatsNewBalloon(*dialog); }));
}

using Prompts = MeetingList;

TEST_F(Prompts, ThePasswordPromptRefusesAnEmptyPasswordAndIsTidy)
{
    CModalScript script;
    script.When(L"Password Required", [](CWindow prompt) {
        SaveScreenshot(prompt, L"password-prompt");
        EXPECT_THAT(FindLayoutFaults(prompt), IsEmpty());
        PostMessageW(prompt, WM_COMMAND, IDOK, 0);
    });
    script.When(L"Quelm Corvane", [](CWindow box) { PostMessageW(box, WM_CLOSE, 0, 0); });
    script.When(L"Password Required", [](CWindow prompt) {
        Type(FindControl(prompt, IDC_PASSWORD_EDIT), L"s3cret");
        ClickControl(prompt, IDC_PASSWORD_REMEMBER);
        ClickControl(prompt, IDOK);
    });
    CPasswordDlg prompt(CPasswordDlg::Form::CreationPassword, nullptr);
    EXPECT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(prompt.GetPassword(), L"s3cret");
    EXPECT_TRUE(prompt.GetRememberPassword());
}

// From version 2 the meeting-room product keeps the passwords itself; in any version its quit ends the prompt.
TEST_F(Prompts, ThePasswordPromptLeavesRememberingToTheMeetingRoomProductThatDoesIt)
{
    manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    CVardelIntegrationController& partner = *manager.GetVardelIntegrationController();
    for (const auto& [version, partnerRemembers] :
         {std::pair{CVersion(1, 9, 0, 0), false}, std::pair{CVersion(2, 0, 0, 0), true}})
    {
        partner.SetMeetingRoomVersion(version);
        CModalScript script;
        script.When(L"Password Required", [&](CWindow prompt) {
            EXPECT_EQ(FindControl(prompt, IDC_PASSWORD_REMEMBER).IsVisible(), !partnerRemembers) << version.ToString();
            partner.NotifyQuitMessage(false);
        });
        CPasswordDlg prompt(CPasswordDlg::Form::ServerAccess, nullptr);
        EXPECT_EQ(prompt.DoModal(), IDCANCEL) << version.ToString();
        EXPECT_FALSE(prompt.GetRememberPassword());
    }
}

TEST_F(Prompts, TheJoinPromptAcceptsAPortalUserWhoseNameFieldIsHidden)
{
    CMasterServerConnectionController& master = *manager.GetMasterServerConnectionController();
    master.SetPortalUserName(L"alice@example");
    master.SetExtraFieldNames({L"Room"});
    CConferenceInfoController& meeting = *manager.GetConferenceInfoController();
    meeting.SetConferenceName(L"Design review");
    meeting.SetPasswordProtected(true);
    meeting.SetConferenceAttributes({L"4.12"});

    CModalScript script;
    script.When(L"Join Meeting", [](CWindow prompt) {
        SaveScreenshot(prompt, L"join-prompt");
        EXPECT_THAT(FindLayoutFaults(prompt), IsEmpty());
        EXPECT_FALSE(FindControl(prompt, IDC_JOIN_NAME).IsVisible());
        // Texts stand level with their labels, and the rows follow each other at one pitch.
        const auto top = [&](CWindow control) { return control.GetRectInParent().top; };
        const CWindow nameLabel = FindControl(prompt, IDC_JOIN_NAME_LABEL);
        const CWindow roomLabel = FindControlByText(prompt, L"Room:");
        const CWindow passwordLabel = FindControl(prompt, IDC_JOIN_DLG_PASSWORD_LABEL);
        EXPECT_EQ(top(FindControl(prompt, IDC_JOIN_ACCOUNT_NAME)), top(nameLabel));
        EXPECT_EQ(top(FindControlByText(prompt, L"4.12")), top(roomLabel));
        EXPECT_EQ(top(roomLabel) - top(nameLabel), top(passwordLabel) - top(roomLabel));
        ClickControl(prompt, IDOK);
        PostMessageW(prompt, WM_CLOSE, 0, 0);
    });
    CJoinDlg prompt;
    prompt.DoModal();
    EXPECT_NE(LastError(), L"Please enter a user name.");
    EXPECT_EQ(manager.GetUserInfoController()->GetModel().GetUserName(), L"alice@example");
}

// An ownerless meeting reached by a link: the user may type the key by which its owner takes it back. A box left
// empty keeps the key stored on this computer.
TEST_F(Prompts, TheJoinPromptAsksForTheOwnerKeyOfAnOwnerlessMeetingAndKeepsAStoredOne)
{
    manager.GetUserInfoController()->SetUserName(L"Alice");
    CConferenceInfoController& meeting = *manager.GetConferenceInfoController();
    meeting.SetConferenceName(L"Design review");
    meeting.SetPasswordProtected(true);
    const struct
    {
        std::wstring typed;
        std::uint32_t stored;
    } cases[] = {{L"4000000001", 4000000001u}, {L"", 4000000001u}, {L"17", 17}};
    for (const auto& one : cases)
    {
        CModalScript script;
        script.When(L"Join Meeting", [&](CWindow prompt) {
            const CWindow label = FindControl(prompt, IDC_JOIN_OWNER_KEY_LABEL);
            const CWindow edit = FindControl(prompt, IDC_JOIN_OWNER_KEY);
            EXPECT_EQ(label.GetText(), L"Owner Key:");
            EXPECT_TRUE(edit.IsVisible());
            const CWindow password = FindControl(prompt, IDC_JOIN_DLG_PASSWORD);
            const CWindow name = FindControl(prompt, IDC_JOIN_NAME);
            EXPECT_GE(edit.GetRectInParent().top, password.GetRectInParent().bottom);
            EXPECT_EQ(edit.GetRectInParent().top - password.GetRectInParent().top,
                      password.GetRectInParent().top - name.GetRectInParent().top)
                << "one pitch";
            EXPECT_THAT(FindLayoutFaults(prompt), IsEmpty());
            if (one.typed == L"17")
            {
                Type(edit, L"x");
                EXPECT_EQ(edit.GetText(), L"") << "digits only";
            }
            SaveScreenshot(prompt, L"join-prompt-owner-key");
            Type(edit, one.typed);
            ClickControl(prompt, IDOK);
            PostMessageW(prompt, WM_CLOSE, 0, 0);
        });
        CJoinDlg prompt;
        prompt.DoModal();
        EXPECT_EQ(meeting.GetModel().GetOwnerKey(), one.stored) << one.typed;
    }

    // A meeting whose owner is known has no such row.
    meeting.SetOwnerID(5);
    CModalScript script;
    script.When(L"Join Meeting", [](CWindow prompt) {
        EXPECT_FALSE(FindControl(prompt, IDC_JOIN_OWNER_KEY));
        PostMessageW(prompt, WM_CLOSE, 0, 0);
    });
    CJoinDlg().DoModal();
}

} // namespace

// Rows keep the height that the system gives them, whatever their scripts; a row in a face whose line is taller than
// that keeps its marks above and its tails below within the row.
TEST_F(MeetingList, RowsInEveryScriptKeepTheRowHeightOfTheList)
{
    Open();
    List({Meeting(L"m1", L"Board", false)});
    const CWindow box = Item(IDC_JOIN_MEETINGS);
    const int latin = static_cast<int>(OpenDropDown(box).list.Send(LB_GETITEMHEIGHT, 0));
    box.Send(CB_SHOWDROPDOWN, FALSE);

    std::vector<CConferenceListEntry> meetings;
    for (const auto& [id, name, owner] :
         {std::tuple{L"m1", L"Board \u0e1b\u0e23\u0e30\u0e0a\u0e38\u0e21",
                     L"\u0e2a\u0e21\u0e0a\u0e32\u0e22 \u0e43\u0e08\u0e14\u0e35"},
          std::tuple{L"m2", L"Board \u0627\u062c\u062a\u0645\u0627\u0639",
                     L"\u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646 \u0628\u0646 \u0645\u062d\u0645\u062f"},
          std::tuple{L"m3", L"Board \u05d9\u05e9\u05d9\u05d1\u05ea \u05e6\u05d5\u05d5\u05ea",
                     L"\u05e9\u05dc\u05de\u05d4 \u05d1\u05df \u05d3\u05d5\u05d3 Cohen"},
          std::tuple{L"m4", L"Board \ud68c\uc758", L"\uae40\ubbfc\uc900 Kim"}})
    {
        CConferenceListEntry meeting = Meeting(id, name, false);
        meeting.ownerName = owner;
        meetings.push_back(meeting);
    }
    List(meetings);
    const DropDown shown = OpenDropDown(box);
    EXPECT_EQ(shown.list.Send(LB_GETITEMHEIGHT, 0), latin);
    SaveScreenshot(shown.list, L"meeting-list-rows-in-scripts");
    box.Send(CB_SHOWDROPDOWN, FALSE);
}
