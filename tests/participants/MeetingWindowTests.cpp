// The participant list and the chat window in a meeting of scripted participants.
#include "client/audio/CiscoAudioIconButtonPool.h"
#include "MeetingFixture.h"
#include "client/chat/ChatIconButton.h"
#include "client/chat/ChatWnd.h"
#include "client/participants/ParticipantListWnd.h"
#include "client/participants/ParticipantOrder.h"
#include "client/participants/RaiseHandIconButton.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controls/ControlSizing.h"
#include "controls/ToolTipWindow.h"
#include "foundation/ShownText.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "models/chat/ChatPost.h"
#include "protocol/ChatMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/LayoutMetrics.h"
#include "support/GraphicsEnvironment.h"
#include "support/Pictures.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>
#include <usp10.h>

#include <climits>
#include <set>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;

CParticipantEntry Person(std::uint32_t id, std::wstring name, int talking = 0, int requesting = 0)
{
    CParticipantEntry entry;
    entry.id = id;
    entry.name = std::move(name);
    entry.talking = talking;
    entry.requesting = requesting;
    return entry;
}

TEST(ParticipantOrder, PutsPresenterTalkersAndWaitersFirstThenNamesWithoutRegardToCase)
{
    constexpr std::uint32_t kPresenter = 9;
    const std::vector<CParticipantEntry> people = {
        Person(1, L"zoe"),          Person(2, L"Bea", 0, 5), Person(3, L"adam", 0, 2), Person(4, L"yves", 1),
        Person(kPresenter, L"Max"), Person(6, L"Carl", 1),   Person(7, L"Amy"),
    };
    std::vector<std::uint32_t> ids;
    for (const int index : SortParticipantIndexes(people, kPresenter))
        ids.push_back(people[index].id);
    EXPECT_THAT(ids, ElementsAre(kPresenter, 6, 4, 3, 2, 7, 1));
}

TEST(ParticipantOrder, IsAStrictOrderEvenForTwinsAndThePresenterHimself)
{
    const CParticipantEntry a = Person(1, L"Sam");
    const CParticipantEntry b = Person(2, L"sam");
    EXPECT_FALSE(SortsBefore(a, a, 1));
    EXPECT_NE(SortsBefore(a, b, 0), SortsBefore(b, a, 0));
}

TEST(ParticipantOrder, RoleLineNamesEachRoleThatApplies)
{
    const std::vector<std::uint32_t> administrators = {3, 4};
    const ParticipantRoles roles{.presenterId = 3, .ownerId = 3, .administratorIds = administrators};
    EXPECT_EQ(FormatRoleLine(Person(3, L"A"), roles), L"  Presenter / Owner / Administrator");
    EXPECT_EQ(FormatRoleLine(Person(4, L"B"), roles), L"  Administrator");
    EXPECT_EQ(FormatRoleLine(Person(5, L"C"), roles), L"");
}

TEST(ToolTipLines, ExpireAcrossTheWrapOfTheTickCount)
{
    constexpr DWORD kNearWrap = 0xFFFFFF00;
    const DWORD expiry = kNearWrap + CToolTipWindow::kLineLifetimeMs; // wraps past zero
    EXPECT_FALSE(HasToolTipLineExpired(kNearWrap, expiry));
    EXPECT_FALSE(HasToolTipLineExpired(expiry, expiry));
    EXPECT_TRUE(HasToolTipLineExpired(expiry + 1, expiry));
}

// While presenting on two displays each tab's notices stand on that tab's presenter window, of which only the first is
// the main window.
TEST_F(Meeting, ToolTipInClientCoordinatesStandsOnTheWindowItWasMadeFor)
{
    client.mainWindow = host;
    CWnd second;
    ASSERT_TRUE(
        second.CreateEx(0, nullptr, L"Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {320, 200, 620, 400}, nullptr));
    const CPoint anchor(10, 20);
    const auto shownAt = [&](CWindow owner) {
        CToolTipWindow tip(nullptr);
        tip.SetClientCoordinates(true);
        tip.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, {}, WS_POPUP, {}, owner);
        tip.ShowTip(anchor, ToolTipAdd::Always, ToolTipIcon::None, L"Ruth joined the meeting", false);
        const CPoint topLeft = tip.GetWindowRect().TopLeft();
        tip.DestroyWindow();
        return topLeft;
    };
    EXPECT_EQ(shownAt(second), second.ClientToScreen(anchor));
    EXPECT_EQ(shownAt({}), host.ClientToScreen(anchor));
    second.DestroyWindow();
}

TEST_F(Meeting, ListShowsParticipantsInOrderAndDropsThoseWhoLeave)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    Join(7, L"bert");
    Join(8, L"Anna");
    PumpMessages();
    EXPECT_THAT(list.GetDisplayOrder(), ElementsAre(8, 7, kLocal, kOwner));
    ASSERT_NE(list.FindChatButton(8), nullptr);
    // As tall as the names beside it: 24 pixels at 144 dpi.
    EXPECT_EQ(list.FindChatButton(8)->GetIconWidth(), ScaleToScreenDpiY(16));
    client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, 7);
    PumpMessages();
    ASSERT_NE(list.FindHandButton(7), nullptr);
    EXPECT_EQ(list.FindHandButton(7)->GetIconWidth(), ScaleToScreenDpiY(16));

    Join(8, L"Anna", false);
    PumpMessages();
    EXPECT_THAT(list.GetDisplayOrder(), ElementsAre(7, kLocal, kOwner));
    EXPECT_EQ(list.FindChatButton(8), nullptr);
    SaveScreenshot(host, L"participant-list");
}

// A burst of joins in one turn is sorted, laid out and given its scroll bar once, after the turn: for each record, the
// scroll bar alone took milliseconds to draw under Wine.
TEST_F(Meeting, ListLaysOutAndInvalidatesABurstOfJoinsOnceAfterItsTurn)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    PumpMessages();
    ASSERT_FALSE(list.IsScrollBarShown());
    constexpr std::uint32_t kFirst = 100;
    constexpr std::uint32_t kCount = 500;
    const int repaintsBefore = list.GetRepaintCount();
    for (std::uint32_t i = 0; i < kCount; ++i)
        Join(kFirst + i, Format(L"P%03u", kCount - 1 - i)); // the last to come sorts first
    EXPECT_FALSE(list.IsScrollBarShown()) << "laid out at a record of the burst";
    const int repaints = list.GetRepaintCount() - repaintsBefore;

    PumpMessages();
    EXPECT_TRUE(list.IsScrollBarShown());
    EXPECT_LE(repaints, 1) << "invalidated at each record of the burst";
    const std::vector<std::uint32_t> order = list.GetDisplayOrder();
    ASSERT_EQ(order.size(), kCount + 2); // after Lena and Owen
    EXPECT_EQ(order[2], kFirst + kCount - 1);
    EXPECT_EQ(order.back(), kFirst);
}

// The pixels of a participant's row as the screen shows it.
std::vector<DWORD> RowPicture(CParticipantListWnd& list, std::uint32_t id)
{
    const std::vector<std::uint32_t> order = list.GetDisplayOrder();
    const auto at = std::ranges::find(order, id) - order.begin();
    EXPECT_LT(at, static_cast<std::ptrdiff_t>(order.size()));
    const int top = at < static_cast<std::ptrdiff_t>(order.size()) ? list.GetRowTops()[at] : 0;
    const CRect row(0, top, list.GetClientRect().Width(), top + ScaleToScreenDpiY(22));
    return Capture(list, row).pixels;
}

// Where the list's font lacks a script, its names are drawn in a face that has it: two names of as many letters
// then differ, as boxes would not.
TEST_F(Meeting, ListShowsNamesInScriptsThatItsFontLacks)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    const struct
    {
        const char* script;
        std::wstring name, other;
    } cases[] = {
        {"Hebrew", L"\u05e9\u05dc\u05de\u05d4 \u05db\u05d4\u05df", L"\u05d9\u05e2\u05e7\u05d1 \u05dc\u05d5\u05d9"},
        {"Thai", L"\u0e2a\u0e21\u0e0a\u0e32\u0e22", L"\u0e01\u0e21\u0e25\u0e0a\u0e19"},
        {"Chinese and Arabic", L"\u674e\u5c0f\u9f8d \u0639\u0628\u062f", L"\u5c71\u7530 \u0643\u0631\u064a\u0645"}};
    std::uint32_t id = 7;
    for (const auto& [script, name, other] : cases)
    {
        Join(id, name);
        Join(id + 1, other);
        id += 2;
    }
    PumpMessages();
    list.UpdateWindow();
    id = 7;
    for (const auto& [script, name, other] : cases)
    {
        SCOPED_TRACE(script);
        EXPECT_NE(RowPicture(list, id), RowPicture(list, id + 1));
        id += 2;
    }
    SaveScreenshot(host, L"participant-list-scripts");
}

TEST_F(Meeting, OwnersRowHasARoleLineAndRowsEndExclusively)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, host));
    PumpMessages();
    const std::vector<int> tops = list.GetRowTops();
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_GT(list.GetContentBottom() - tops[1], tops[1] - tops[0]); // Owen, last, also shows "Owner"
    EXPECT_EQ(list.HitTestRow(tops[1]), std::nullopt);
    EXPECT_EQ(list.HitTestRow(tops[1] + 1), kOwner);
}

// The rows begin at the top of the list, and a click finds the row that is drawn under the pointer.
TEST_F(Meeting, ControlRightClickTellsTheDetailsOfTheRowUnderThePointer)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, host));
    PumpMessages();
    const std::vector<int> tops = list.GetRowTops(); // Lena, then Owen
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], 0);
    CSimpleMessageController& messages = *client.manager.GetSimpleMessageController();
    const auto detailsAt = [&](UINT keys, int y) {
        messages.ClearMessage();
        list.Send(WM_RBUTTONUP, keys, MAKELPARAM(50, y));
        return messages.GetModel().GetMessage().text;
    };
    EXPECT_TRUE(detailsAt(MK_CONTROL, 1).starts_with(L"Lena\n"));
    EXPECT_TRUE(detailsAt(MK_CONTROL, tops[1] - 1).starts_with(L"Lena\n"));
    EXPECT_TRUE(detailsAt(MK_CONTROL, tops[1] + 1).starts_with(L"Owen\n"));
    EXPECT_EQ(detailsAt(MK_CONTROL, tops[1]), L""); // on the boundary
    EXPECT_EQ(detailsAt(0, tops[1] + 1), L"");
}

// A row's buttons stand at its top. The column of microphones is there for voice over the computer and the service's
// telephone conference, and not for a bridge that the owner arranged elsewhere, which knows nothing of who talks: the
// chat buttons then take its place.
TEST_F(Meeting, OnlyComputerAudioAndTheServicesBridgeHaveAMicrophoneColumn)
{
    const struct
    {
        const char* audio;
        bool enabled;
        AudioMode mode;
        int chatLeft;
    } cases[] = {
        {"none", false, AudioMode::Computer, 4},
        {"computer", true, AudioMode::Computer, 4 + 16 + 4},
        {"service's bridge", true, AudioMode::VoiceBridge, 4 + 16 + 4},
        {"owner's bridge", true, AudioMode::GenericPhone, 4},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.audio);
        client.manager.GetAudioInfoController()->SetAudioEnabledOnServer(test.enabled, test.mode);
        CParticipantListWnd list(nullptr);
        ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, host));
        list.UpdateWindow();
        const std::vector<int> tops = list.GetRowTops(); // Lena, then Owen
        ASSERT_EQ(tops.size(), 2u);
        const CChatIconButton* const chat = list.FindChatButton(kOwner);
        ASSERT_NE(chat, nullptr);
        const CRect place = list.ScreenToClient(chat->GetWindowRect());
        EXPECT_EQ(place.left, ScaleToScreenDpiY(test.chatLeft));
        EXPECT_EQ(place.top, tops[1]);
        EXPECT_EQ(list.FindBridgeButton(kOwner) != nullptr, test.mode == AudioMode::VoiceBridge && test.enabled);
        list.DestroyWindow();
    }
}

// The list is made again as a shared desktop goes, while the user types in the chat: the local user's row, whose
// chat button keeps a hidden list of conversations ready, leaves the keyboard in the entry.
TEST_F(Meeting, AListMadeWhileTheUserTypesLeavesTheKeyboardInTheChatEntry)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {280, 0, 640, 480}, host));
    const CWindow entry = chat.GetEditBox();
    entry.SetFocus();
    ASSERT_EQ(CWindow(::GetFocus()), entry);
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 280, 480}, host));
    list.UpdateWindow();
    ASSERT_NE(list.FindChatButton(kLocal), nullptr);
    EXPECT_EQ(CWindow(::GetFocus()), entry);
    EXPECT_EQ(CWindow(::GetActiveWindow()), host);
    list.DestroyWindow();
}

TEST_F(Meeting, TwoHundredParticipantsAndFiveThousandLinesStillAnswerAndShowTheLastLine)
{
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 280, 480}, host));
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {280, 0, 640, 480}, host));
    constexpr int kPeople = 200;
    constexpr int kLines = 5000;
    for (int i = 0; i < kPeople; ++i)
        Join(100 + i, Format(L"Person %d", i));
    for (int i = 0; i < kLines; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, 100 + i % kPeople, Format(L"Line %d Привет 你好", i));
    PumpMessages();

    EXPECT_EQ(list.GetDisplayOrder().size(), static_cast<size_t>(kPeople + 2));
    EXPECT_TRUE(list.IsScrollBarShown());
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);

    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const std::wstring text = state.edit.GetText();
    EXPECT_TRUE(text.ends_with(Format(L"Line %d Привет 你好", kLines - 1)));
    EXPECT_TRUE(WaitUntil([&] { return chat.GetTabs().IsEndVisible(kMeetingConversationId); }));
}

// 400 by 300 pixels at 96 dpi, which hold the page and its tabs at any dpi.
CRect ChatPlace()
{
    return {0, 0, ScaleToScreenDpi(400), ScaleToScreenDpiY(300)};
}

TEST_F(Meeting, APageScrolledBackStaysWhereItIsAndOneAtItsEndFollowsNewLines)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    const CRichEditCtrl& page = tabs.FindPage(kMeetingConversationId)->edit;
    const auto say = [&](const std::wstring& text) {
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, text);
        PumpMessages();
    };
    for (int i = 0; i < 60; ++i)
        say(Format(L"Line %d", i));
    const CChatTabPage& state = *tabs.FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending && tabs.IsEndVisible(kMeetingConversationId); }));

    page.Send(WM_VSCROLL, SB_TOP);
    say(L"While the reader looks back");
    EXPECT_EQ(page.GetScrollPosition().y, 0);
    EXPECT_FALSE(tabs.IsEndVisible(kMeetingConversationId));

    page.ScrollToEnd();
    const int end = page.GetScrollPosition().y;
    say(L"Once the reader is back");
    EXPECT_TRUE(WaitUntil([&] { return page.GetScrollPosition().y > end; }));
    EXPECT_TRUE(tabs.IsEndVisible(kMeetingConversationId));
}

// While someone shares, the conference window has no meeting panel; after the share it makes a new chat window, which
// takes the earlier lines and is placed afterwards, perhaps more than once. A line that arrives then shows.
TEST_F(Meeting, AChatWindowMadeAfterLinesArrivedShowsTheEndAndFollowsNewLines)
{
    for (int i = 0; i < 60; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Line %d before the share ended", i));
    CChatWnd chat;
    chat.SetEmbedded(true);
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, {}, host));
    CChatTabCtrl& tabs = chat.GetTabs();
    const CRect place = ChatPlace();
    for (const CRect& step : {CRect(0, 0, place.Width() / 2, place.Height()), place})
    {
        chat.MoveWindow(step);
        PumpMessages();
    }
    const CChatTabPage& page = *tabs.FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !page.showPending && tabs.IsEndVisible(kMeetingConversationId); }));
    const int end = page.edit.GetScrollPosition().y;
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"The first line after the share");
    PumpMessages();
    EXPECT_TRUE(WaitUntil([&] { return page.edit.GetScrollPosition().y > end; }));
    EXPECT_TRUE(WaitUntil([&] { return tabs.IsEndVisible(kMeetingConversationId); }));

    // The presenter's conference window hides while the presenter shares, and lines arrive meanwhile.
    host.ShowWindow(SW_HIDE);
    for (int i = 0; i < 30; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Line %d during the share", i));
    PumpMessages();
    host.ShowWindow(SW_SHOW);
    PumpMessages();
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"The second line after the share");
    PumpMessages();
    EXPECT_TRUE(WaitUntil([&] { return !page.showPending && tabs.IsEndVisible(kMeetingConversationId); }));
}

// A conversation that another participant opens adds a tab, which in a narrow chat takes a second row and leaves the
// page less room; a page that showed its end still shows it, also when the row goes again.
TEST_F(Meeting, APageAtItsEndStaysThereWhenTheTabsTakeAnotherRowOrGiveItUp)
{
    CChatWnd chat;
    chat.SetEmbedded(true);
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE,
                              {0, 0, ScaleToScreenDpi(250), ScaleToScreenDpiY(300)}, host));
    CChatTabCtrl& tabs = chat.GetTabs();
    for (int i = 0; i < 40; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Line %d of the long history", i));
    const CChatTabPage& page = *tabs.FindPage(kMeetingConversationId);
    ASSERT_TRUE(WaitUntil([&] { return !page.showPending && tabs.IsEndVisible(kMeetingConversationId); }));
    ASSERT_EQ(tabs.GetRowCount(), 1);
    const int pageHeight = page.edit.GetRectInParent().Height();

    constexpr std::uint32_t kPrivate = 40;
    Join(3, L"Abd al-Rahman ibn Muhammad");
    Chat().AddConversation(kPrivate); // opened by the other participant: "All Users" stays chosen
    Chat().AddUser(kPrivate, 3, true);
    Chat().AddUser(kPrivate, kLocal, true);
    PumpMessages();
    ASSERT_EQ(tabs.GetRowCount(), 2);
    ASSERT_LT(page.edit.GetRectInParent().Height(), pageHeight);
    EXPECT_TRUE(WaitUntil([&] { return tabs.IsEndVisible(kMeetingConversationId); }));
    SaveScreenshot(host, L"chat-end-in-sight-with-two-rows-of-tabs");

    Chat().RemoveConversation(kPrivate);
    PumpMessages();
    ASSERT_EQ(tabs.GetRowCount(), 1);
    EXPECT_TRUE(WaitUntil([&] { return tabs.IsEndVisible(kMeetingConversationId); }));
}

TEST_F(Meeting, OnlyTheSelectedPrivateTabHasACloseMarkAndItCoversNoLabel)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    EXPECT_FALSE(tabs.GetCloseButton().IsVisible()); // the meeting's chat cannot be left

    constexpr std::uint32_t kPrivate = 40;
    Chat().AddConversation(kPrivate); // opened by Owen: the selection stays on "All Users"
    Chat().AddUser(kPrivate, kOwner, true);
    Chat().AddUser(kPrivate, kLocal, true);
    PumpMessages();
    EXPECT_FALSE(tabs.GetCloseButton().IsVisible());

    Click(tabs, tabs.GetItemRect(1).CenterPoint());
    PumpMessages();
    ASSERT_TRUE(tabs.GetCloseButton().IsVisible());
    const CRect mark = GetWindowRectInParent(tabs.GetCloseButton(), tabs);
    const CRect tab = tabs.GetItemRect(1);
    EXPECT_GE(mark.left, tab.left + (tab.Width() - mark.Width()) / 2); // in the room left after the names
    EXPECT_LE(mark.right, tabs.GetClientRect().right);

    Chat().RemoveUser(kPrivate, kLocal, false);
    PumpMessages();
    EXPECT_FALSE(tabs.GetCloseButton().IsVisible());
    EXPECT_EQ(tabs.GetItemCount(), 1);
}

// A client may send a name of any length, and the chat would lay it out, store it and measure it with every post.
TEST_F(Meeting, TheChatShowsAndKeepsTheShownNameOfASenderInItsLinesItsLabelsAndItsList)
{
    constexpr std::uint32_t kMallory = 9;
    constexpr std::uint32_t kPrivate = 40;
    const std::wstring name = L"Mal\u202E" + std::wstring(20'000, L'm');
    Join(kMallory, name);
    const std::wstring shown =
        client.manager.GetParticipantListController()->GetModel().FindParticipant(kMallory).shownName;
    ASSERT_LE(shown.size(), kShownName.characters + 1); // the mark and the close of the override

    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    Chat().ReceiveMessage(kMeetingConversationId, kMallory, L"twenty letters, here");
    Chat().AddConversation(kPrivate);
    Chat().AddUser(kPrivate, kMallory, true);
    Chat().AddUser(kPrivate, kLocal, true);
    const CChatTabPage& meeting = *tabs.FindPage(kMeetingConversationId);
    ASSERT_TRUE(WaitUntil([&] { return !meeting.showPending; }));

    const std::wstring meetingPage = meeting.edit.GetText();
    EXPECT_NE(meetingPage.find(shown + L":"), std::wstring::npos);
    EXPECT_LT(meetingPage.size(), 1'000u);
    const CChatLines stored = Chat().GetModel().GetMessages(kMeetingConversationId);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].senderName, shown);

    // A page that does not show holds its lines, and lays them out once its tab is chosen.
    const CChatTabPage& conversation = *tabs.FindPage(kPrivate);
    const auto holds = [&](const std::wstring& text) {
        return std::ranges::any_of(conversation.lines,
                                   [&](const CChatMessageEntry& line) { return line.text == text; });
    };
    EXPECT_TRUE(holds(FormatLocalized(L"*** %s Has Joined the Conversation ***", shown)));
    EXPECT_EQ(Chat().GetConversationUserNames(kPrivate), shown); // the list of conversations shows this too
    EXPECT_LT(tabs.GetItemText(1).size(), 100u);

    Chat().RemoveUser(kPrivate, kMallory, true);
    PumpMessages();
    EXPECT_TRUE(holds(FormatLocalized(L"*** %s Has Left the Conversation ***", shown)));
}

// The server opens a hundred conversations at most, the meeting's own among them.
TEST_F(Meeting, AHundredConversationsKeepTheirTabsInOneScrollingRowAboveAPageOfRoom)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    constexpr std::uint32_t kFirst = 40;
    constexpr int kConversations = CConversationDataController::kMaxConversations - 1; // and "All Users"
    for (std::uint32_t id = kFirst; id < kFirst + kConversations; ++id)
    {
        Chat().AddConversation(id);
        Chat().AddUser(id, kOwner, true);
        Chat().AddUser(id, kLocal, true);
    }
    ASSERT_TRUE(WaitUntil([&] { return tabs.GetItemCount() == kConversations + 1; }));
    EXPECT_TRUE(tabs.AreTabsScrolled());
    const CRect client = tabs.GetClientRect();
    const CRect page = tabs.FindPage(kMeetingConversationId)->edit.GetRectInParent();
    EXPECT_GT(page.Height(), client.Height() / 2) << "the page keeps its room";
    EXPECT_TRUE(client.Contains(page));
    EXPECT_LE(tabs.GetItemRect(tabs.GetItemCount() - 1).bottom, page.top) << "no tab over the page";

    // The last tab, chosen, is scrolled into sight with its close mark, which stays clear of the arrows.
    Chat().SetCurrentConversation(kFirst + kConversations - 1);
    tabs.SetCurSel(kConversations);
    tabs.Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    PumpMessages();
    const CRect last = tabs.GetItemRect(kConversations);
    EXPECT_LT(last.left, tabs.GetVisibleTabsRight());
    ASSERT_TRUE(tabs.GetCloseButton().IsVisible());
    EXPECT_LE(tabs.GetCloseButton().GetRectInParent().right, tabs.GetVisibleTabsRight());
    EXPECT_TRUE(tabs.AreTabsScrolled());
    SaveScreenshot(host, L"chat-a-hundred-conversations");

    // When most have ended, the tabs stand in rows again.
    for (std::uint32_t id = kFirst; id < kFirst + kConversations - 3; ++id)
        Chat().RemoveConversation(id);
    PumpMessages();
    EXPECT_EQ(tabs.GetItemCount(), 4);
    EXPECT_TRUE(WaitUntil([&] { return !tabs.AreTabsScrolled(); }));
}

namespace
{
// Counts the tabs that a tab control is given, whichever code gives them.
struct TabsMade
{
    static inline HWND tabs = nullptr;
    static inline int count = 0;

    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.hwnd == tabs && message.message == TCM_INSERTITEMW)
            ++count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};
} // namespace

// Others start, join, post to and end private conversations by the thousand in one turn: one that comes and goes
// before the tabs next follow the model costs neither a tab nor a page, and one that stays has its tab, with its lines
// and its flashing, as if it had had it all along.
TEST_F(Meeting, AConversationThatComesAndGoesWithinATurnCostsNoTabAndOneThatStaysHasItsLines)
{
    constexpr std::uint32_t kOther = 3;
    Join(kOther, L"Oona");
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    TabsMade::tabs = tabs;
    TabsMade::count = 0;
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &TabsMade::BeforeMessage, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);

    size_t mostPages = 0;
    for (std::uint32_t id = 100; id < 2'100; ++id)
    {
        Chat().AddConversation(id);
        Chat().AddUser(id, kOther, true);
        Chat().ReceiveMessage(id, kOther, L"psst");
        mostPages = std::max(mostPages, tabs.GetPageCount());
        Chat().RemoveUser(id, kLocal, true);
    }
    constexpr std::uint32_t kStays = 40;
    Chat().AddConversation(kStays);
    Chat().AddUser(kStays, kOther, true);
    Chat().AddUser(kStays, kLocal, true);
    Chat().ReceiveMessage(kStays, kOther, L"still here");
    mostPages = std::max(mostPages, tabs.GetPageCount());
    const bool waited = WaitUntil([&] { return tabs.GetItemCount() == 2; });
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(waited);

    EXPECT_EQ(TabsMade::count, 1);
    EXPECT_EQ(mostPages, 1u);
    ASSERT_EQ(tabs.GetPageCount(), 2u);
    const CChatTabPage* page = tabs.FindPage(kStays);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tabIndex, 1);
    std::vector<std::wstring> lines;
    for (const CChatMessageEntry& line : page->lines)
        lines.push_back(line.text);
    EXPECT_THAT(lines, ElementsAre(FormatLocalized(L"*** %s Has Joined the Conversation ***", L"Oona"),
                                   FormatLocalized(L"*** %s Has Joined the Conversation ***", L"Lena"), L"still here"));
    EXPECT_TRUE(page->flashing);
    EXPECT_NE(tabs.GetItemText(1).find(L"Oona"), std::wstring::npos);
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

// Embedded in the conference window the panel has no outer margin; in the pop-up it has one on every side. Either way
// the entry row sits on the bottom edge, one margin below the tabs, with one margin between the box and its button.
TEST_F(Meeting, ChatPanelKeepsOneMarginBetweenItsPartsWithOrWithoutOuterMargins)
{
    const int kMargin = ScaleToScreenDpiY(10);
    constexpr CSize kSize{400, 300};
    for (const bool embedded : {true, false})
    {
        SCOPED_TRACE(embedded ? "embedded" : "in the pop-up");
        CChatWnd chat;
        chat.SetEmbedded(embedded);
        ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {CPoint(0, 0), kSize}, host));
        const int outer = embedded ? 0 : kMargin;
        const CRect tabs = chat.GetTabs().GetRectInParent();
        const CRect edit = chat.GetEditBox().GetRectInParent();
        const CRect send = chat.GetSendButton().GetRectInParent();
        EXPECT_EQ(tabs, CRect(outer, outer, kSize.cx - outer, edit.top - kMargin));
        EXPECT_EQ(edit.left, outer);
        EXPECT_EQ(send.left - edit.right, kMargin);
        EXPECT_EQ(send.right, kSize.cx - outer);
        EXPECT_EQ(edit.bottom, kSize.cy);
        EXPECT_EQ(send.bottom, kSize.cy);
    }
}

// About as narrow as the conference window makes the chat at its least size on a screen 1024 pixels wide at 144 dpi.
// The placeholder reads whole in the entry there, in the lines that the entry shows.
TEST_F(Meeting, ThePlaceholderReadsWholeInANarrowChat)
{
    CChatWnd chat;
    chat.SetEmbedded(true);
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE,
                              {0, 0, ScaleToScreenDpi(167), ScaleToScreenDpiY(300)}, host));
    PumpMessages();
    const CChatEditBox& edit = chat.GetEditBox();
    ASSERT_TRUE(edit.ShowsPlaceholder());
    CRect shown;
    edit.Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    TEXTMETRICW metrics{};
    {
        const CAutoDC dc(edit);
        const CAutoSelectObject font(dc, reinterpret_cast<HFONT>(edit.Send(WM_GETFONT)));
        ::GetTextMetricsW(dc, &metrics);
    }
    const int lines = static_cast<int>(edit.Send(EM_GETLINECOUNT));
    EXPECT_EQ(edit.Send(EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_LE(lines * metrics.tmHeight, shown.Height())
        << lines << " lines of " << metrics.tmHeight << " in " << shown.Width() << " by " << shown.Height();
    SaveScreenshot(host, L"chat-placeholder-in-the-narrowest-chat");
}

TEST_F(Meeting, EnterSendsOnceAndEmptiesTheBoxButShiftEnterStartsALine)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, host));
    CChatEditBox& edit = chat.GetEditBox();
    client.server.Take<CSendChatMessageMessage>();

    Type(edit, L"héllo");
    PressKey(edit, VK_RETURN);
    std::vector<CSendChatMessageMessage> sent = client.server.Take<CSendChatMessageMessage>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, L"héllo");
    EXPECT_EQ(edit.GetText(), L"");

    PressKey(edit, VK_RETURN); // nothing in the box
    edit.ResetToPlaceholder();
    chat.GetSendButton().Enable(true);
    Click(chat.GetSendButton()); // the placeholder is not a message
    EXPECT_TRUE(client.server.Take<CSendChatMessageMessage>().empty());
}

bool FaceHasAll(const std::wstring& face, const std::wstring& characters)
{
    LOGFONTW description = GetLogFont(nullptr);
    lstrcpynW(description.lfFaceName, face.c_str(), LF_FACESIZE);
    const CFont font(CreateFontIndirectW(&description));
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, font.Get());
    std::vector<WORD> glyphs(characters.size());
    GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    return std::ranges::find(glyphs, WORD{0xFFFF}) == glyphs.end();
}

// The face of the first place where `part` stands on the page.
std::wstring FaceOf(const CRichEditCtrl& page, const std::wstring& part)
{
    const std::wstring text = page.GetTextRange(0, page.GetEndPosition());
    const size_t at = text.find(part);
    EXPECT_NE(at, std::wstring::npos);
    page.SetSel(static_cast<int>(at), static_cast<int>(at + part.size()));
    const std::wstring face = page.GetSelectionCharFormat().szFaceName;
    page.SetSel(-1, -1);
    return face;
}

const std::wstring kChineseName = L"\u674e\u5c0f\u9f8d";
const std::wstring kArabic = L"\u0645\u0631\u062d\u0628\u0627";
const std::wstring kHebrew = L"\u05e9\u05dc\u05d5\u05dd";

// The page's font has no Chinese, and under Wine neither Arabic nor Hebrew: those characters take a face that has
// them, and the rest keeps the page's face.
TEST_F(Meeting, CharactersThatThePageFontLacksAreShownInAFaceThatHasThem)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    Join(7, L"\u042f\u0440\u043e\u0441\u043b\u0430\u0432\u0430 \u03a9mega " + kChineseName);
    Chat().ReceiveMessage(kMeetingConversationId, 7, L"\u4f60\u597d everyone");
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, kArabic + L" Welcome all");
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"and " + kHebrew);
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const CRichEditCtrl& page = state.edit;
    const std::wstring pageFace = FaceOf(page, L"everyone");
    EXPECT_EQ(FaceOf(page, L"\u042f\u0440\u043e\u0441\u043b\u0430\u0432\u0430 \u03a9mega"), pageFace);
    EXPECT_EQ(FaceOf(page, L"Welcome all"), pageFace);
    for (const std::wstring& lacking : {kChineseName, std::wstring(L"\u4f60\u597d"), kArabic, kHebrew})
    {
        const std::wstring face = FaceOf(page, lacking);
        SCOPED_TRACE(std::string(face.begin(), face.end()));
        EXPECT_FALSE(FaceHasAll(pageFace, lacking));
        EXPECT_NE(face, pageFace);
        EXPECT_TRUE(FaceHasAll(face, lacking));
    }
    SaveScreenshot(chat, L"chat-scripts");
}

// The words of a line of a left-to-right paragraph from left to right, as the system's own bidirectional analysis
// orders them: each word by the index of its first character in `line`.
std::vector<size_t> WordsInVisualOrder(const std::wstring& line)
{
    std::vector<SCRIPT_ITEM> items(line.size() + 1);
    const SCRIPT_CONTROL control{};
    const SCRIPT_STATE state{};
    int count = 0;
    EXPECT_EQ(ScriptItemize(line.c_str(), static_cast<int>(line.size()), static_cast<int>(items.size()), &control,
                            &state, items.data(), &count),
              S_OK);
    std::vector<BYTE> levels(line.size());
    for (int item = 0; item < count; ++item)
    {
        for (int index = items[item].iCharPos; index < items[item + 1].iCharPos; ++index)
            levels[index] = static_cast<BYTE>(items[item].a.s.uBidiLevel);
    }
    std::vector<int> visualToLogical(line.size());
    EXPECT_EQ(ScriptLayout(static_cast<int>(line.size()), levels.data(), visualToLogical.data(), nullptr), S_OK);
    std::vector<size_t> words;
    for (const int index : visualToLogical)
    {
        if (line[index] == L' ')
            continue;
        size_t first = index;
        while (first > 0 && line[first - 1] != L' ')
            --first;
        if (std::ranges::find(words, first) == words.end())
            words.push_back(first);
    }
    return words;
}

// The same words as the page shows the line that starts at `at`, by where each word's letters stand.
std::vector<size_t> WordsAsShown(const CRichEditCtrl& page, int at, const std::wstring& line)
{
    std::vector<std::pair<int, size_t>> placed;
    for (size_t first = 0; first < line.size();)
    {
        const size_t end = std::min(line.find(L' ', first), line.size());
        int left = INT_MAX;
        for (size_t index = first; index < end; ++index)
        {
            POINTL point{};
            page.Send(EM_POSFROMCHAR, &point, at + static_cast<int>(index));
            left = std::min<int>(left, point.x);
        }
        if (end > first)
            placed.push_back({left, first});
        first = end + 1;
    }
    std::ranges::sort(placed);
    std::vector<size_t> words;
    for (const auto& [left, first] : placed)
        words.push_back(first);
    return words;
}

// Words in a right-to-left script stand in the order in which the system lays them out, as the entry, the notices and
// the participant list show them, whether or not the page's font has their letters.
TEST_F(Meeting, TheChatPageOrdersRightToLeftWordsAsTheSystemDoes)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    const std::wstring arabicName = L"\u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646 \u0628\u0646";
    const std::wstring lines[] = {
        L"\u0628 \u0645\u0633\u062a\u0634\u0641\u064a\u0627\u062a",
        arabicName + L":",
        L"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and \u0628",
        L"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, 12 \u05e2\u05d5\u05dc\u05dd",
    };
    Join(7, arabicName);
    Chat().ReceiveMessage(kMeetingConversationId, 7, lines[0]);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, lines[2]);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, lines[3]);
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const CRichEditCtrl& page = state.edit;
    const std::wstring text = page.GetTextRange(0, page.GetEndPosition());
    for (const std::wstring& line : lines)
    {
        SCOPED_TRACE(WideToUtf8(line));
        const size_t at = text.find(line);
        ASSERT_NE(at, std::wstring::npos);
        EXPECT_EQ(WordsAsShown(page, static_cast<int>(at), line), WordsInVisualOrder(line));
    }
    SaveScreenshot(chat, L"chat-right-to-left-words");
}

// A page that holds some twenty letters to a line keeps a word of eight on one line.
TEST_F(Meeting, ANarrowChatPageKeepsARightToLeftWordOnOneLine)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE,
                              {0, 0, ScaleToScreenDpi(150), ScaleToScreenDpiY(300)}, host));
    const std::wstring word = L"\u0645\u0633\u062a\u0634\u0641\u064a\u0627\u062a";
    const std::wstring post = L"\u0628 " + word;
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, post);
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const CRichEditCtrl& page = state.edit;
    const std::wstring text = page.GetTextRange(0, page.GetEndPosition());
    const size_t at = text.find(word);
    ASSERT_NE(at, std::wstring::npos);
    std::set<int> rows;
    for (size_t index = at; index < at + word.size(); ++index)
        rows.insert(static_cast<int>(page.Send(EM_LINEFROMCHAR, static_cast<int>(index))));
    EXPECT_EQ(rows.size(), 1u);
    SaveScreenshot(chat, L"chat-narrow-right-to-left-word");
}

HWND g_watchedPage;
int g_pageChanges;

// Counts the messages that change a page's text or its formats.
LRESULT CALLBACK CountPageChanges(int code, WPARAM sent, LPARAM call)
{
    const auto& message = *reinterpret_cast<const CWPSTRUCT*>(call);
    constexpr UINT kChanges[] = {EM_REPLACESEL, EM_STREAMIN, EM_SETCHARFORMAT, EM_SETPARAFORMAT};
    if (code == HC_ACTION && message.hwnd == g_watchedPage && std::ranges::count(kChanges, message.message) > 0)
        ++g_pageChanges;
    return CallNextHookEx(nullptr, code, sent, call);
}

// The control lays the paragraph out again after each change, so a text that changes script at every character goes
// in at once: the changes to the page stay as few as for a line of one script.
TEST_F(Meeting, ATextThatChangesScriptAtEveryCharacterGoesIntoThePageInAFewSteps)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    PumpMessages();
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    const CRichEditCtrl& page = state.edit;
    const std::wstring scripts = L"a\u4f60\u0645\u05e9\u0416";
    std::wstring text;
    while (text.size() < kLongestChatParagraph)
        text += scripts;

    g_watchedPage = page;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPageChanges, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"one script");
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const int plainChanges = std::exchange(g_pageChanges, 0);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, text);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    UnhookWindowsHookEx(hook);

    EXPECT_LE(g_pageChanges, plainChanges + 6);
    EXPECT_TRUE(page.GetText().ends_with(text.substr(text.size() - 20)));
    for (const std::wstring lacking : {L"\u4f60", L"\u0645", L"\u05e9"})
        EXPECT_TRUE(FaceHasAll(FaceOf(page, lacking), lacking));
}

// Ten thousand posts that arrive together cost the page what its last page-full costs: the lines that would only be
// taken off again never go on, the oldest lines leave with a line that says so, and a post after the burst shows.
TEST_F(Meeting, ABurstOfPostsPutsOnlyThePageFullThatItKeepsOnThePage)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    PumpMessages();
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    const CRichEditCtrl& page = state.edit;
    g_watchedPage = page;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPageChanges, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"Post before");
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const int lineChanges = std::exchange(g_pageChanges, 0);

    constexpr int kBurst = 10'000;
    for (int i = 0; i < kBurst; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Post %d of the burst", i));
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const int burstChanges = std::exchange(g_pageChanges, 0);
    UnhookWindowsHookEx(hook);
    EXPECT_LE(burstChanges, (static_cast<int>(CChatLines::kMostLines) + 2) * lineChanges);

    const auto shows = [&](int post) { return page.GetText().find(Format(L"Post %d of", post)) != std::wstring::npos; };
    const int oldestKept = kBurst - static_cast<int>(CChatLines::kMostLines);
    EXPECT_EQ(state.lines.size(), CChatLines::kMostLines);
    EXPECT_EQ(Chat().GetModel().GetMessages(kMeetingConversationId).size(), CChatLines::kMostLines);
    EXPECT_TRUE(page.GetTextRange(0, page.GetEndPosition()).starts_with(L"Earlier messages are no longer shown.\r"));
    EXPECT_TRUE(shows(oldestKept));
    EXPECT_FALSE(shows(oldestKept - 1));
    EXPECT_TRUE(page.GetText().ends_with(Format(L"Post %d of the burst", kBurst - 1)));

    // Each later post takes the oldest line off, and the notice stays at the top in its own look.
    for (int i = kBurst; i < kBurst + 3; ++i)
    {
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Post %d of the burst", i));
        EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
        EXPECT_FALSE(shows(i - static_cast<int>(CChatLines::kMostLines)));
        EXPECT_TRUE(page.GetText().ends_with(Format(L"Post %d of the burst", i)));
        EXPECT_TRUE(chat.GetTabs().IsEndVisible(kMeetingConversationId));
    }
    page.SetSel(0, 5);
    EXPECT_TRUE(page.GetSelectionCharFormat().dwEffects & CFE_BOLD);
    PARAFORMAT2 notice{};
    notice.cbSize = sizeof(notice);
    page.Send(EM_GETPARAFORMAT, 0, &notice);
    EXPECT_EQ(notice.dxStartIndent, 0);
    page.SetSel(-1, -1);
}

// Only the page that shows holds its lines laid out, however many conversations fill up meanwhile.
TEST_F(Meeting, AHiddenPageHoldsNoTextAndShowsItsLinesWhenItsTabIsChosen)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    constexpr std::uint32_t kPrivate = 40;
    Chat().AddConversation(kPrivate);
    Chat().AddUser(kPrivate, kOwner, true);
    Chat().AddUser(kPrivate, kLocal, true);
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, L"To everyone");
    Chat().ReceiveMessage(kPrivate, kOwner, L"Just to you");
    const CChatTabPage& meeting = *tabs.FindPage(kMeetingConversationId);
    ASSERT_TRUE(WaitUntil([&] { return tabs.FindPage(kPrivate) != nullptr; })); // a conversation that others opened
    const CChatTabPage& secret = *tabs.FindPage(kPrivate);
    EXPECT_TRUE(WaitUntil([&] { return meeting.edit.GetText().ends_with(L"To everyone"); }));
    EXPECT_EQ(secret.edit.GetEndPosition(), 0);

    Click(tabs, tabs.GetItemRect(1).CenterPoint());
    PumpMessages();
    EXPECT_TRUE(secret.edit.GetText().ends_with(L"Just to you"));
    EXPECT_NE(secret.edit.GetText().find(L"Has Joined the Conversation"), std::wstring::npos);
    EXPECT_EQ(meeting.edit.GetEndPosition(), 0);

    Click(tabs, tabs.GetItemRect(0).CenterPoint());
    PumpMessages();
    EXPECT_TRUE(meeting.edit.GetText().ends_with(L"To everyone"));
    EXPECT_EQ(secret.edit.GetEndPosition(), 0);
}

// A hundred conversations less the meeting's, each that a stranger whose name needs several faces opened with the user,
// and posted to when asked.
constexpr std::uint32_t kFirst = 40;
constexpr std::uint32_t kFirstStranger = 1000;
constexpr int kConversations = CConversationDataController::kMaxConversations - 1;

void OpenStrangersConversations(CTestClient& client, bool post)
{
    CConversationDataController& chat = *client.manager.GetConversationDataController();
    for (std::uint32_t i = 0; i < kConversations; ++i)
    {
        client.AnnounceParticipant(kFirstStranger + i, Format(L"Stranger %u \u4f60\u0645\u05e9\u0416", i));
        chat.AddConversation(kFirst + i);
        chat.AddUser(kFirst + i, kFirstStranger + i, true);
        chat.AddUser(kFirst + i, kLocal, true);
        if (post)
            chat.ReceiveMessage(kFirst + i, kFirstStranger + i, Format(L"Hello from %u", i));
    }
}

HWND g_watchedWindow;
UINT g_watchedKind;
int g_sentOfKind;

LRESULT CALLBACK CountSentOfKind(int code, WPARAM sent, LPARAM call)
{
    const auto& message = *reinterpret_cast<const CWPSTRUCT*>(call);
    if (code == HC_ACTION && message.hwnd == g_watchedWindow && message.message == g_watchedKind)
        ++g_sentOfKind;
    return CallNextHookEx(nullptr, code, sent, call);
}

// Dispatches this thread's messages one at a time until the condition holds, and gives the most messages of a kind
// that the handling of one of them sent to a window; -1 when the condition did not come to hold.
int MostSentInOneMessage(HWND window, UINT kind, const std::function<bool()>& condition)
{
    g_watchedWindow = window;
    g_watchedKind = kind;
    g_sentOfKind = 0;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountSentOfKind, nullptr, GetCurrentThreadId());
    int most = 0;
    const CDeadline deadline(30'000);
    while (!condition() && !deadline.HasExpired())
    {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        DispatchQueuedMessage(message);
        most = std::max(most, std::exchange(g_sentOfKind, 0));
    }
    UnhookWindowsHookEx(hook);
    return condition() ? most : -1;
}

// A hundred strangers, each of whom opens a conversation and posts, cost the chat the tabs that it shows: a page that
// has not shown has no control to make and lay out, and the tabs come a few at a time, the window answering between.
TEST_F(Meeting, PagesOfConversationsThatOthersOpenHaveNoControlUntilTheyShow)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    const CChatTabPage& meeting = *tabs.FindPage(kMeetingConversationId);
    OpenStrangersConversations(client, true);
    EXPECT_THAT(MostSentInOneMessage(tabs, TCM_INSERTITEMW, [&] { return tabs.GetItemCount() == kConversations + 1; }),
                testing::AllOf(testing::Ge(1), testing::Le(static_cast<int>(CChatTabCtrl::kMostTabsPerUpdate))));
    ASSERT_EQ(tabs.GetItemCount(), kConversations + 1);
    int controls = 0;
    for (std::uint32_t i = 0; i < kConversations; ++i)
        controls += tabs.FindPage(kFirst + i)->edit.IsWindow() ? 1 : 0;
    EXPECT_EQ(controls, 0);

    Click(tabs, tabs.GetItemRect(1).CenterPoint());
    PumpMessages();
    const CChatTabPage& first = *tabs.FindPage(kFirst);
    ASSERT_TRUE(first.edit.IsWindow());
    EXPECT_TRUE(first.edit.IsVisible());
    EXPECT_FALSE(meeting.edit.IsVisible());
    EXPECT_EQ(first.edit.GetRectInParent(), meeting.edit.GetRectInParent());
    EXPECT_TRUE(first.edit.GetText().ends_with(L"Hello from 0"));
    EXPECT_TRUE(tabs.GetItemText(1).starts_with(L"Stranger 0"));
}

// Labels in several faces are slow to measure: a chat that shows with a hundred conversations that strangers opened
// meanwhile, or whose width changes, measures them a few at a time, the window answering between.
TEST_F(Meeting, AHundredLabelsAreMeasuredAFewAtATimeWhenTheChatShowsOrChangesWidth)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    OpenStrangersConversations(client, false);
    ASSERT_TRUE(WaitUntil([&] { return tabs.GetItemCount() == kConversations + 1; }));
    const auto labelled = [&] {
        for (std::uint32_t i = 0; i < kConversations; ++i)
        {
            if (!tabs.GetItemText(static_cast<int>(i) + 1).starts_with(Format(L"Stranger %u ", i)))
                return false;
        }
        return true;
    };
    const auto measured = [&] {
        for (std::uint32_t i = 0; i < kConversations; ++i)
        {
            if (tabs.FindPage(kFirst + i)->labelBehind)
                return false;
        }
        return labelled();
    };
    // A label is its text and its icon, and the chosen tab's comes at once.
    const int most = 2 * (static_cast<int>(CChatTabCtrl::kMostTabsPerUpdate) + 1);
    chat.Show(true);
    EXPECT_THAT(MostSentInOneMessage(tabs, TCM_SETITEMW, measured), testing::AllOf(testing::Ge(1), testing::Le(most)));

    CRect narrower = ChatPlace();
    narrower.right -= 40;
    chat.MoveWindow(narrower);
    EXPECT_TRUE(tabs.FindPage(kFirst + kConversations - 1)->labelBehind);
    EXPECT_THAT(MostSentInOneMessage(tabs, TCM_SETITEMW, measured), testing::AllOf(testing::Ge(1), testing::Le(most)));
}

// The participant window's chat is hidden while the conference window's shows, and both follow one model: the hidden
// one lays nothing out meanwhile, and once it shows it has the labels and the lines of what came.
TEST_F(Meeting, AHiddenChatLaysOutNothingAndCatchesUpWhenItShows)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD, ChatPlace(), host));
    CChatTabCtrl& tabs = chat.GetTabs();
    PumpMessages();
    const CChatTabPage& meeting = *tabs.FindPage(kMeetingConversationId);
    g_watchedPage = meeting.edit;
    g_pageChanges = 0;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountPageChanges, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    constexpr std::uint32_t kPrivate = 40;
    Chat().AddConversation(kPrivate);
    Chat().AddUser(kPrivate, kOwner, true);
    Chat().AddUser(kPrivate, kLocal, true);
    constexpr int kPosts = 100;
    for (int i = 0; i < kPosts; ++i)
        Chat().ReceiveMessage(kMeetingConversationId, kOwner, Format(L"Post %d while hidden", i));
    PumpMessages();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_pageChanges, 0);
    EXPECT_EQ(meeting.edit.GetEndPosition(), 0);

    chat.Show(true);
    EXPECT_TRUE(
        WaitUntil([&] { return meeting.edit.GetText().ends_with(Format(L"Post %d while hidden", kPosts - 1)); }));
    EXPECT_TRUE(tabs.GetItemText(1).starts_with(L"Owen"));
    EXPECT_LT(tabs.GetItemRect(1).bottom, meeting.edit.GetRectInParent().top);
    EXPECT_TRUE(WaitUntil([&] { return tabs.IsEndVisible(kMeetingConversationId); }));
}

// A post as long as a person types goes whole under its "Name:" line, in paragraphs that the page lays out quickly.
TEST_F(Meeting, APostLongerThanAParagraphShowsWholeInParagraphsOfBoundedLength)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    PumpMessages();
    std::wstring text;
    for (int i = 0; text.size() < 30'000; ++i)
        text += L"word" + std::to_wstring(i) + (i % 700 == 699 ? L"\r" : L" ");
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, text);
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));

    const std::wstring shown = state.edit.GetTextRange(0, state.edit.GetEndPosition());
    std::wstring joined;
    size_t paragraphs = 0;
    for (size_t at = shown.find(L"Owen:\r") + 6; at <= shown.size();)
    {
        const size_t end = std::min(shown.find(L'\r', at), shown.size());
        EXPECT_LE(end - at, kLongestChatParagraph);
        joined += shown.substr(at, end - at);
        ++paragraphs;
        at = end + 1;
    }
    EXPECT_GT(paragraphs, text.size() / kLongestChatParagraph);
    std::erase(text, L'\r');
    EXPECT_EQ(joined, text);
}

// The longest post takes the page's control about a second, and goes on in turns between which the window answers.
TEST_F(Meeting, TheLongestPostGoesOnInTurnsBetweenWhichTheWindowAnswers)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, ChatPlace(), host));
    PumpMessages();
    std::wstring text;
    while (text.size() < kLongestChatPost - 10)
        text += L"pieces ";
    Chat().ReceiveMessage(kMeetingConversationId, kOwner, text);
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);

    // One message at a time: each length is the page's after a turn, between which other messages were handled.
    std::vector<int> lengths;
    const DWORD deadline = GetTickCount() + 60'000;
    while (state.showPending && GetTickCount() < deadline)
    {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        const int length = state.edit.GetEndPosition();
        if (length > 0 && (lengths.empty() || length != lengths.back()))
            lengths.push_back(length);
    }
    ASSERT_FALSE(state.showPending);
    EXPECT_GE(lengths.size(), 3u) << "the longest post went on in fewer turns";
    EXPECT_GE(static_cast<size_t>(lengths.back()), text.size());
}

// A long name, or one of wide letters, fits its tab beside the icon and the close mark.
TEST_F(Meeting, APrivateTabHoldsItsIconItsNameAndItsCloseMark)
{
    // Tall enough for the tabs to stand in rows at any dpi.
    const CRect place(0, 0, ScaleToScreenDpi(300), ScaleToScreenDpiY(420));
    host.MoveWindow({0, 0, place.right + ScaleToScreenDpi(20), place.bottom + ScaleToScreenDpiY(40)});
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, place, host));
    CChatTabCtrl& tabs = chat.GetTabs();
    const std::wstring names[] = {L"Maximilian Alexander Featherstonehaugh",
                                  L"\u674e\u5c0f\u9f8d \u738b\u83f2 \u5f35\u5b78\u53cb \u5468\u6770\u502b",
                                  L"\u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646 \u0628\u0646 "
                                  L"\u0645\u062d\u0645\u062f"};
    std::uint32_t id = 40;
    for (const std::wstring& name : names)
    {
        Join(id, name);
        Chat().AddConversation(id);
        Chat().AddUser(id, id, true);
        Chat().AddUser(id, kLocal, true);
        ++id;
    }
    // Lines in right-to-left scripts on the page of the last tab, which the screenshot shows.
    Chat().ReceiveMessage(id - 1, id - 1, kArabic + L" \u0628\u0627\u0644\u062c\u0645\u064a\u0639");
    Chat().ReceiveMessage(id - 1, kLocal, kHebrew + L" \u05dc\u05db\u05d5\u05dc\u05dd, and hello");
    PumpMessages();

    const CAutoDC dc(tabs);
    const CAutoSelectObject font(dc, reinterpret_cast<HFONT>(tabs.Send(WM_GETFONT)));
    for (int index = 1; index <= static_cast<int>(std::size(names)); ++index)
    {
        SCOPED_TRACE(index);
        Click(tabs, tabs.GetItemRect(index).CenterPoint());
        PumpMessages();
        const std::wstring label = tabs.GetItemText(index);
        const CRect tab = tabs.GetItemRect(index);
        // The icon, the label and the room for the mark, side by side.
        EXPECT_LE(dc.GetTextExtent(label).cx + ScaleToScreenDpi(16), tab.Width());
        EXPECT_LT(tab.Width(), tabs.GetClientRect().Width());
        ASSERT_TRUE(tabs.GetCloseButton().IsVisible());
        EXPECT_TRUE(PtInRect(&tab, GetWindowRectInParent(tabs.GetCloseButton(), tabs).CenterPoint()));
    }
    // All labels stand in one font. Under Wine the page's Arial has no Arabic, which the tabs then take from a face
    // that has it and the Latin letters; the system links Chinese to any of them.
    const std::wstring tabFace = GetLogFont(reinterpret_cast<HFONT>(tabs.Send(WM_GETFONT))).lfFaceName;
    const std::wstring arabic =
        L"\u0639\u0628\u062f\u0627\u0644\u0631\u062d\u0645\u0646\u0628\u0646\u0645\u062d\u0645\u062f";
    EXPECT_TRUE(FaceHasAll(tabFace, arabic + L"MaximilanAUsers")) << std::string(tabFace.begin(), tabFace.end());
    SaveScreenshot(host, L"chat-private-tabs-and-right-to-left");
}

// No face has Hangul or Chinese together with Hebrew or Arabic: each private tab's label has its names in faces that
// have their letters, as they look drawn alone, beside tabs whose names need other faces.
TEST_F(Meeting, APrivateTabsLabelWhoseNamesNeedTwoFacesShowsEveryLetter)
{
    const CRect place(0, 0, ScaleToScreenDpi(420), ScaleToScreenDpiY(300));
    host.MoveWindow({0, 0, place.right + ScaleToScreenDpi(20), place.bottom + ScaleToScreenDpiY(40)});
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, place, host));
    CChatTabCtrl& tabs = chat.GetTabs();
    const std::wstring names[] = {L"\uae40\ubbfc\uc900 Kim", L"\u05e9\u05dc\u05de\u05d4 Cohen",
                                  L"\u674e\u5c0f\u9f8d \u0639\u0628\u062f"};
    std::uint32_t id = 40;
    for (const std::wstring& name : names)
    {
        Join(id, name);
        Chat().AddConversation(id);
        Chat().AddUser(id, id, true);
        Chat().AddUser(id, kLocal, true);
        ++id;
    }
    PumpMessages();
    tabs.UpdateWindow();
    const auto font = reinterpret_cast<HFONT>(tabs.Send(WM_GETFONT));
    for (int index = 1; index <= static_cast<int>(std::size(names)); ++index)
    {
        const std::wstring label = tabs.GetItemText(index);
        SCOPED_TRACE(index);
        const SPicture tab = Capture(tabs, tabs.GetItemRect(index));
        const std::wstring name = label.substr(0, label.find_last_not_of(L' ') + 1);
        EXPECT_TRUE(StandsIn(tab, DrawnAlone(name, font, ::GetSysColor(COLOR_BTNTEXT), Background(tab))));
    }
    SaveScreenshot(host, L"chat-private-tabs-in-two-faces");
}

TEST_F(Meeting, OwnLineAppearsOnlyWhenTheServerEchoesIt)
{
    CChatWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, host));
    const CChatTabPage& state = *chat.GetTabs().FindPage(kMeetingConversationId);
    const CRichEditCtrl& page = state.edit;
    Type(chat.GetEditBox(), L"ping");
    PressKey(chat.GetEditBox(), VK_RETURN);
    PumpMessages();
    EXPECT_EQ(page.GetText().find(L"ping"), std::wstring::npos);

    for (const auto& message : client.server.Take<CSendChatMessageMessage>())
        Chat().ReceiveMessage(message.conversationId, message.senderId, message.text);
    EXPECT_TRUE(WaitUntil([&] { return !state.showPending; }));
    const std::wstring text = page.GetText();
    EXPECT_NE(text.find(L"Lena:"), std::wstring::npos);
    EXPECT_EQ(text.find(L"ping"), text.rfind(L"ping")); // once
}

} // namespace
} // namespace CorvaneClient
