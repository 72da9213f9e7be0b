// Raised hands, knocks and the notice balloons, in the conference window of a meeting owner.
#include "client/conference/ConferenceWindow.h"
#include "client/participants/KnockNotificationCell.h"
#include "client/participants/NotificationBubble.h"
#include "client/participants/ParticipantButton.h"
#include "client/participants/RaiseHandNotificationCell.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/ShownText.h"
#include "foundation/StringUtils.h"
#include "framework/FaceFallback.h"
#include "framework/Format.h"
#include "protocol/AudioMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "resources/conference/ConferenceWindowIds.h"
#include "resources/participants/ParticipantsIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;

// Drives a real conference window from its controllers and reads the outcome back from the
// windows. Raised hands, knocks and chat messages go in through the controllers; the window's
// balloon turns them into child cells, which FindCells collects top first, and Click presses their
// buttons. What the windows do on a later turn or timer is waited for with WaitUntil, while the
// times that a notice lasts or that separate two knocks come from the test client's clock, moved
// by hand. Cells are looked up again after most changes, since the balloon may replace them.
// Further tests build chat balloons and the participants button directly.
constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kBea = 2;
// The fixture announces the owner and Bea alone, so 700 and 701 are people outside the meeting. A
// knock's id is also what its answer is matched by, so two knocks that wait together need
// different ones.
constexpr std::uint32_t kKnocker = 700;
constexpr std::uint32_t kSecondKnocker = 701;
constexpr CRect kWindowRect{20, 20, 1240, 900};

// The cells of a balloon, top first.
template <class Cell>
std::vector<Cell*> FindCells(CWindow balloon)
{
    // Cells of every kind share one window class, so the class name finds them together and the
    // cast keeps the kind asked for. Asked for the base class CNotificationCell, it returns knock
    // cells and raised hands too: a count of one then proves that no other cell is left.
    std::vector<Cell*> cells;
    // Passing the last child found makes FindWindowExW go on after it, and null ends the loop.
    // Only direct children are searched, not the buttons inside a cell.
    for (HWND child = FindWindowExW(balloon, nullptr, L"CorvaneNotificationCell", nullptr); child;
         child = FindWindowExW(balloon, child, L"CorvaneNotificationCell", nullptr))
        if (auto* cell = dynamic_cast<Cell*>(CWnd::FromHandle(child)))
            cells.push_back(cell);
    // The search goes in z-order, which need not be the order on the screen; tests that use
    // cells[0] as the topmost depend on this sort. It is not stable, so cells with the same top
    // come in no set order.
    std::ranges::sort(cells, {}, [](const Cell* cell) { return cell->GetWindowRect().top; });
    return cells;
}

// When a test's body starts, the client is in the meeting as its owner, Bea is present, knocking
// is enabled and the window stands on the screen with its first messages handled.
class Notifications : public testing::Test
{
protected:
    Notifications()
    {
        client.MakeCurrent();
        client.JoinMeeting(kOwner, kOwner);
        Join(kOwner, L"Owen");
        Join(kBea, L"Bea");
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        client.manager.GetKnockController()->SetKnockEnabled(true);
        // The controller and the window are given the same rectangle, so the model and the real
        // window start out in agreement.
        Windows().HandleCreateConferenceWindowAtRect(kWindowRect);
        window = std::make_unique<CConferenceWindow>(0);
        // A constructor cannot hold an ASSERT, which returns a value from the function it stands
        // in; a failed creation is therefore recorded and the constructor goes on.
        EXPECT_TRUE(window->Create(kWindowRect, ClientMode::Normal));
        Windows().SetDisplayViewFlag(0, true);
        PumpMessages();
    }

    void Join(std::uint32_t id, const std::wstring& name) { client.AnnounceParticipant(id, name); }

    // The name is sent twice, plain and as an account below CORP, and a cell shows both. The
    // blocking flag decides whether the cell gets a Block button. Messages are pumped before
    // returning, but a balloon that follows on a later turn still has to be waited for.
    void Knock(std::uint32_t id, const std::wstring& name, bool blocking, const std::wstring& text = L"Let me in")
    {
        Knocks().AddKnockRequest(CKnockToJoinRequestMessage(L"42", id, name, L"CORP\\" + name, text, L"entry",
                                                            L"master", KnockKind::Knock, blocking));
        PumpMessages();
    }

    // Sends the parent the command that a pressed button would send, and the cell has handled it
    // when Send returns. The button must exist but need not be visible. A failed ASSERT leaves
    // this helper alone, not the test that called it.
    static void Click(CWindow cell, UINT id)
    {
        const CWindow button = cell.GetDlgItem(id);
        ASSERT_TRUE(button.IsWindow());
        cell.Send(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), button.Handle());
    }

    CConferenceWindowUIController& Windows() { return *client.manager.GetConferenceWindowUIController(); }
    CKnockController& Knocks() { return *client.manager.GetKnockController(); }
    CBubbleWindow& Balloon() { return *window->GetNotificationBubble(); }

    // Members are destroyed in reverse order: the window goes first, while the client and the
    // controllers that it uses still exist. Swapping these two lines would turn that round.
    CTestClient client;
    std::unique_ptr<CConferenceWindow> window;
};

TEST_F(Notifications, KnockCellsOfferBlockOnlyWhenAllowedAndAllTakeTheWidestWidth)
{
    Knock(kKnocker, L"Kim", false);
    // The long name makes this cell the wider one by its own text, so the equal widths below show
    // that the short cell was stretched. The empty message covers the other edge: its line stays,
    // as a line break and three spaces.
    Knock(kSecondKnocker, L"Konstantin Oberhauser-Wellington", true, L"");
    ASSERT_TRUE(Balloon().IsVisible());
    const auto cells = FindCells<CKnockNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetText(), L"Kim (CORP\\Kim) is knocking and wants to join.\n   Let me in");
    EXPECT_TRUE(cells[1]->GetText().ends_with(L"\n   "));
    EXPECT_EQ(cells[0]->GetWindowRect().Width(), cells[1]->GetWindowRect().Width());

    // Without the blocking flag the button is not created at all, rather than hidden. In the
    // second cell the three stand from left to right as Block, Allow, Deny, without overlapping,
    // and the last ends inside the cell.
    EXPECT_FALSE(cells[0]->GetDlgItem(IDC_KNOCK_BLOCK).IsWindow());
    const CRect block = cells[1]->GetDlgItem(IDC_KNOCK_BLOCK).GetRectInParent();
    const CRect allow = cells[1]->GetDlgItem(IDC_KNOCK_ALLOW).GetRectInParent();
    const CRect deny = cells[1]->GetDlgItem(IDC_KNOCK_DENY).GetRectInParent();
    EXPECT_LT(block.right, allow.left);
    EXPECT_LT(allow.right, deny.left);
    EXPECT_LE(deny.right, cells[1]->GetClientRect().right);
    EXPECT_GE(deny.top, 0);
    SaveScreenshot(Balloon(), L"knock-cells");
}

// The cell's bold font lacks Hebrew and Thai, which no face has together: the cell's text, a name and a message that
// mix them with Chinese, is drawn in runs, each in a face that has every letter of its run.
TEST_F(Notifications, AKnockWhoseNameAndMessageNeedSeveralFacesShowsEveryWord)
{
    Knock(kKnocker, L"\u674e\u5c0f\u9f8d \u0e2a\u0e21\u0e0a\u0e32\u0e22", false,
          L"\u05e9\u05dc\u05d5\u05dd \u4f60\u597d");
    const auto cells = FindCells<CKnockNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 1u);
    const CKnockNotificationCell& cell = *cells[0];
    const std::wstring text = cell.GetText();
    const CAutoDC dc(cell);
    // A new device context holds the system's default font, so the cell's own is selected first;
    // the runs are worked out against the font that the context holds.
    const CAutoSelectObject font(dc, reinterpret_cast<HFONT>(cell.Send(WM_GETFONT)));
    const FaceFallback::SFontsForText fonts = FaceFallback::FindFontsForText(dc, text);
    // With a single run nothing would have needed another face, and the loop below could pass
    // without checking a letter.
    ASSERT_GT(fonts.runs.size(), 1u);
    int lacking = 0;
    for (const FaceFallback::SFaceRun& run : fonts.runs)
    {
        // A run in the cell's own font is drawn with the faces that the system links to it.
        if (!run.font)
            continue;
        // Each fallback face is selected in turn and asked about its own slice of the text, from
        // run.first for run.count characters. FindMissing gives a flag per character, true where
        // the face lacks it, so the sum over the runs must be zero.
        const CAutoSelectObject face(dc, run.font);
        lacking += static_cast<int>(std::ranges::count(
            FaceFallback::FindMissing(dc, std::wstring_view(text).substr(run.first, run.count)), true));
    }
    EXPECT_EQ(lacking, 0);
    SaveScreenshot(Balloon(), L"knock-cell-in-several-faces");
}

// A name from the network may hold a carriage return, which breaks the line where the cell draws it: the knock's whole
// text, its message included, still stands above the buttons.
TEST_F(Notifications, AKnockersNameWithACarriageReturnKeepsTheMessageAboveTheButtons)
{
    Knock(kKnocker, L"Eve\rMallory", false, L"Let me in");
    const auto cells = FindCells<CKnockNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 1u);
    const CKnockNotificationCell& cell = *cells[0];
    CAutoDC dc(cell.Handle());
    CAutoSelectObject font(dc, reinterpret_cast<HFONT>(cell.Send(WM_GETFONT)));
    constexpr int kTextMargin = 2;
    // Measures the text anew, wrapped to the cell's width less the margin, instead of relying on
    // the height that the cell worked out. DT_NOPREFIX keeps an ampersand in a name as a
    // character. Margin plus height may reach the top of the Allow button but not pass it.
    const CSize drawn = dc.MeasureText(cell.GetText(), cell.MeasureText().cx - kTextMargin, DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_LE(kTextMargin + drawn.cy, cell.GetDlgItem(IDC_KNOCK_ALLOW).GetRectInParent().top);
    SaveScreenshot(Balloon(), L"knock-cell-carriage-return");
}

// A server may send names and messages of a million characters, and names of one unbroken word: the cells show their
// start, marked as cut, wrapped within a width that leaves the balloon on the screen.
TEST_F(Notifications, TextsOfAMillionCharactersShowCutAndWrappedAboveTheButtons)
{
    constexpr std::uint32_t kLong = 3;
    // The participant is announced before the hand goes up, because the hand's message carries
    // just the id and the cell takes the name from the participant.
    Join(kLong, std::wstring(1'000'000, L'x'));
    client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, kLong);
    Knock(kKnocker, std::wstring(1'000'000, L'\u4E2D'), false, std::wstring(1'000'000, L'y'));
    PumpMessages();

    const auto knocks = FindCells<CKnockNotificationCell>(Balloon());
    const auto hands = FindCells<CRaiseHandNotificationCell>(Balloon());
    ASSERT_EQ(knocks.size(), 1u);
    ASSERT_EQ(hands.size(), 1u);
    // The cut keeps one character less than the limit and puts the mark after them; the message at
    // the end of the knock is cut in the same way.
    EXPECT_TRUE(hands[0]->GetText().starts_with(std::wstring(kShownName.characters - 1, L'x') + kCutMark));
    const std::wstring& knock = knocks[0]->GetText();
    // The name stands in the text twice, plain and in the account, and the message once; the 100
    // leaves room for the fixed words around them. The bound fails if one of the three is left
    // uncut.
    EXPECT_LT(knock.size(), 2 * kShownName.characters + kShownNote.characters + 100);
    EXPECT_TRUE(knock.ends_with(std::wstring(kShownNote.characters - 1, L'y') + kCutMark));

    CRect workArea;
    // The work area is the primary monitor's without the taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_LE(Balloon().GetWindowRect().Width(), workArea.Width());
    // The hand's cell comes first; a balloon that holds them only in turn shows each when scrolled to it.
    int shown = 0;
    // The casts give both pointers the one type that the list needs. The index counts along with
    // them: 0 scrolls to the hand's cell, 1 to the knock's.
    for (const CNotificationCell* cell :
         {static_cast<CNotificationCell*>(hands[0]), static_cast<CNotificationCell*>(knocks[0])})
    {
        Balloon().ScrollCellsTo(shown++);
        PumpMessages();
        ASSERT_TRUE(cell->IsVisible());
        CAutoDC dc(cell->Handle());
        CAutoSelectObject font(dc, reinterpret_cast<HFONT>(cell->Send(WM_GETFONT)));
        constexpr int kTextMargin = 2;
        // DT_EDITCONTROL together with DT_WORDBREAK breaks a word that is longer than the line.
        // These texts have hardly a space in them, so without it they would be measured as one
        // enormous line, and the height would say nothing.
        const CSize drawn = dc.MeasureText(cell->GetText(), cell->MeasureText().cx - 2 * kTextMargin,
                                           DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        EXPECT_LE(drawn.cx, cell->MeasureText().cx);
        // The two kinds of cell have different buttons, and the text has to end above the one that
        // its own cell has.
        const UINT button = cell == knocks[0] ? IDC_KNOCK_ALLOW : IDC_LOWER_HAND;
        EXPECT_LE(kTextMargin + drawn.cy, cell->GetDlgItem(button).GetRectInParent().top);
    }
    SaveScreenshot(Balloon(), L"long-texts");
}

// A cell creates its buttons in its top left corner and moves them to their row as it paints: what they leave behind
// is painted again, so that no piece of a button stays beside the icon.
TEST_F(Notifications, KnockCellsLeaveNothingOfTheirButtonsInTheirCorner)
{
    Knock(kKnocker, L"Kim", false);
    Knock(kSecondKnocker, L"Kai", true);
    // The balloon follows the knocks once a turn, and paints once it has them.
    ASSERT_TRUE(WaitUntil([&] { return FindCells<CKnockNotificationCell>(Balloon()).size() == 2; }));
    // The wait ends as soon as both cells exist, perhaps before they are painted; the pixels are
    // read after this pump has let the paint messages through.
    PumpMessages();
    const auto cells = FindCells<CKnockNotificationCell>(Balloon());
    // Pixels are read from the screen itself, so the balloon must lie uncovered: another window on
    // top would count as stray pixels. So would a point off the screen, where GetPixel returns
    // CLR_INVALID.
    const CAutoScreenDC screen;
    const COLORREF fill = Balloon().GetFillColor();
    for (const CKnockNotificationCell* cell : cells)
    {
        // The icon starts two pixels in: the two rows above it and the two columns beside it show the fill alone.
        const CPoint corner = cell->GetWindowRect().TopLeft();
        int stray = 0;
        // Ten steps of four points cover a strip two pixels deep along the top and one two pixels
        // wide down the left side. Some points near the corner are read twice, which does not
        // matter, as the count has to be zero.
        for (int step = 0; step < 10; ++step)
            for (const CPoint point : {CPoint(step, 0), CPoint(step, 1), CPoint(0, step), CPoint(1, step)})
                stray += ::GetPixel(screen, corner.x + point.x, corner.y + point.y) != fill;
        EXPECT_EQ(stray, 0) << testing::PrintToString(cell->GetText());
    }
}

TEST_F(Notifications, DenyingShowsTheSpinnerAnswersOnceAndTheAnswerStaysFiveSeconds)
{
    Knock(kKnocker, L"Kim", true);
    // Attached after the knock, so the knock's own arrival is not among the hints. Exactly one
    // hint is then expected from the click: the answer is given once.
    CHintRecorder answers(Knocks().GetModel());
    auto cells = FindCells<CKnockNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 1u);
    Click(*cells[0], IDC_KNOCK_DENY);
    EXPECT_THAT(answers.Take(), ElementsAre(KnockDataHint::AnsweredByUser));
    EXPECT_EQ(answers.GetLastData().response, KnockStatus::Denied);
    // Between the click and the server's reply the cell stays, with its Deny button hidden and a
    // spinner shown, so the user cannot press Deny again.
    EXPECT_FALSE(cells[0]->GetDlgItem(IDC_KNOCK_DENY).IsVisible());
    EXPECT_TRUE(cells[0]->IsSpinnerShown());

    // The server's reply ends the wait: the knock's cell gives way to a plain one with the result.
    // The search below is for the base class, so a knock cell left behind would make two.
    Knocks().HandleKnockResponse(kKnocker, KnockStatus::Denied);
    PumpMessages();
    const auto answer = FindCells<CNotificationCell>(Balloon());
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0]->GetText(), L"Kim is denied access to the meeting.");
    SaveScreenshot(Balloon(), L"knock-denied");
    // One millisecond past five seconds on the test's clock, so no real time is spent. The balloon
    // notices on a later turn, hence the wait.
    client.clock.Advance(5001);
    EXPECT_TRUE(WaitUntil([&] { return !Balloon().IsVisible(); }));
}

TEST_F(Notifications, TheHostsKnockButtonCountsKnocksAndItsBalloonGoesWithTheLast)
{
    CParticipantListWnd& list = *window->GetParticipantList();
    Knock(kKnocker, L"Kim", false);
    Knock(kSecondKnocker, L"Kurt", false);
    EXPECT_EQ(window->GetKnockButton().GetText(), L"Knocking (2)");
    EXPECT_TRUE(window->GetKnockButton().IsEnabled());
    // The window gets the command as if its knock button had been pressed. The list has a balloon
    // of its own, apart from the one at the tab, and both knocks must stand in it.
    window->Send(WM_COMMAND, MAKEWPARAM(IDC_CONFERENCE_KNOCKING, BN_CLICKED), window->GetKnockButton().Handle());
    ASSERT_TRUE(list.GetKnockBubble()->IsVisible());
    EXPECT_EQ(FindCells<CKnockNotificationCell>(*list.GetKnockBubble()).size(), 2u);
    SaveScreenshot(*window, L"knock-balloon");

    // An allowed knock and a cancelled one both leave the count, which goes from 2 to 0. At zero
    // the button is disabled and the list's balloon hidden.
    Knocks().HandleKnockResponse(kKnocker, KnockStatus::Allowed);
    Knocks().HandleKnockResponse(kSecondKnocker, KnockStatus::Cancelled);
    EXPECT_TRUE(WaitUntil([&] { return window->GetKnockButton().GetText() == L"Knocking (0)"; }));
    EXPECT_FALSE(window->GetKnockButton().IsEnabled());
    EXPECT_FALSE(list.GetKnockBubble()->IsVisible());
}

// A crowd at the door is one notice at the tab, and the list of knocks holds the first of them, each to be answered,
// on the screen; an answer lets the next one in.
TEST_F(Notifications, FiftyKnocksAreOneNoticeAtTheTabAndTheFirstTwentyInTheKnockList)
{
    constexpr int kKnocks = 50;
    constexpr std::uint32_t kListed = 20;
    // The ids run from 1000 to 1049 in the order of arrival, which lets the checks below tell from
    // the ids alone who is listed.
    for (int i = 0; i < kKnocks; ++i)
        Knock(1000 + i, Format(L"Knocker %d", i), false);
    // GetMonitorInfoW fails unless the structure's size is filled in first. The monitor is the one
    // that the conference window is on, so the balloons are held to the right screen.
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(*window, MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work = monitor.rcWork;

    // The balloon follows the knocks once a turn.
    EXPECT_TRUE(WaitUntil([&] { return FindCells<CKnockNotificationCell>(Balloon()).empty(); }));
    ASSERT_TRUE(Balloon().IsVisible());
    const auto notices = FindCells<CNotificationCell>(Balloon());
    ASSERT_EQ(notices.size(), 1u);
    // The notice names the first knocker and counts the rest, 50 - 1 = 49. The count may lag
    // behind the knocks, so the text is awaited rather than read once.
    EXPECT_TRUE(WaitUntil([&] {
        return FindCells<CNotificationCell>(Balloon()).front()->GetText() ==
               L"Knocker 0 and 49 others knocked to join the meeting. Answer them with the Knocking button.";
    })) << "counted on the timer";
    EXPECT_TRUE(work.Contains(Balloon().GetWindowRect()));
    SaveScreenshot(Balloon(), L"fifty-knocks-at-the-tab");

    window->Send(WM_COMMAND, MAKEWPARAM(IDC_CONFERENCE_KNOCKING, BN_CLICKED), window->GetKnockButton().Handle());
    CBubbleWindow& knocks = *window->GetParticipantList()->GetKnockBubble();
    ASSERT_TRUE(knocks.IsVisible());
    EXPECT_TRUE(WaitUntil([&] { return window->GetKnockButton().GetText() == L"Knocking (50)"; }));
    // Returns the ids as a set, so the comparison is about who is listed and not about the order
    // of the cells.
    const auto listed = [&] {
        std::set<std::uint32_t> ids;
        for (const CKnockNotificationCell* cell : FindCells<CKnockNotificationCell>(knocks))
            ids.insert(cell->GetRequestId());
        return ids;
    };
    // The ids expected when the list starts at the given one: knockers(1000) is 1000 to 1019.
    const auto knockers = [](std::uint32_t first) {
        std::set<std::uint32_t> ids;
        for (std::uint32_t id = first; id < first + kListed; ++id)
            ids.insert(id);
        return ids;
    };
    EXPECT_EQ(listed(), knockers(1000));
    EXPECT_TRUE(work.Contains(knocks.GetWindowRect()));
    SaveScreenshot(knocks, L"fifty-knocks");

    // With 1000 answered, the list should hold 1001 to 1020: nineteen stay and 1020, who was
    // waiting, takes the free place.
    Knocks().HandleKnockResponse(1000, KnockStatus::Allowed);
    EXPECT_TRUE(WaitUntil([&] { return listed() == knockers(1001); })) << "the next who waits comes in";
}

// People who knock one after another are each answered at the tab, however many wait; a burst that no person makes is
// one notice, which says where its knocks are answered.
TEST_F(Notifications, KnocksMinutesApartKeepTheirButtonsAndOnlyABurstIsOneNotice)
{
    constexpr int kPeople = 4;
    for (int i = 0; i < kPeople; ++i)
    {
        Knock(800 + i, Format(L"Guest %d", i), true);
        // Two minutes pass on the test's clock after each knock, so no two of the four count as
        // one burst, though none has been answered.
        client.clock.Advance(2 * 60'000);
    }
    EXPECT_TRUE(WaitUntil([&] { return FindCells<CKnockNotificationCell>(Balloon()).size() == kPeople; }));
    // On a small screen the cells that do not fit are a scroll away.
    for (const CKnockNotificationCell* cell : FindCells<CKnockNotificationCell>(Balloon()))
        for (const UINT button : {IDC_KNOCK_ALLOW, IDC_KNOCK_DENY, IDC_KNOCK_BLOCK})
            EXPECT_TRUE(cell->GetDlgItem(button).IsWindow() &&
                        cell->GetDlgItem(button).IsVisible() == cell->IsVisible())
                << WideToUtf8(cell->GetText()) << " " << button;
    SaveScreenshot(Balloon(), L"four-knocks-minutes-apart");

    // The loop runs one time more than kCellsOfABurst, and the clock stands still meanwhile, so
    // these knocks are just enough to be a burst.
    for (int i = 0; i <= CBubbleWindowBase::kCellsOfABurst; ++i)
        Knock(900 + i, Format(L"Bot %d", i), false);
    // The notice takes in the guests who already waited. There are kPeople + kCellsOfABurst + 1
    // knocks in all; Guest 0, the earliest, is named, which leaves kPeople + kCellsOfABurst
    // others.
    EXPECT_TRUE(WaitUntil([&] {
        const auto notices = FindCells<CNotificationCell>(Balloon());
        return notices.size() == 1 &&
               notices.front()->GetText() ==
                   Format(L"Guest 0 and %d others knocked to join the meeting. Answer them with the Knocking button.",
                          kPeople + CBubbleWindowBase::kCellsOfABurst);
    }));
    SaveScreenshot(Balloon(), L"a-burst-of-knocks");
}

TEST_F(Notifications, ARaisedHandIsListedAndTheOwnerLowersItFromItsCell)
{
    client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, kBea);
    PumpMessages();
    auto cells = FindCells<CRaiseHandNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->GetText(), L"Bea's hand is raised.");
    SaveScreenshot(Balloon(), L"raised-hand");
    Click(*cells[0], IDC_LOWER_HAND);
    // The model has the hand down as soon as the click returns, with no message from the server;
    // the balloon drops the cell on a later turn and is hidden with its last one.
    EXPECT_FALSE(client.manager.GetParticipantListController()->GetModel().FindParticipant(kBea).handRaised);
    EXPECT_TRUE(WaitUntil([&] { return FindCells<CRaiseHandNotificationCell>(Balloon()).empty(); }));
    EXPECT_FALSE(Balloon().IsVisible());
}

// However often its cells are written again, the balloon's close mark stands whole in its corner, within the window
// and within the body that the balloon draws.
TEST_F(Notifications, TheCloseMarkStandsWholeInTheBalloonWhenItsCellsAreWrittenAgain)
{
    Join(3, L"\u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646 \u0628\u0646 \u0645\u062d\u0645\u062f");
    Join(4, L"Ann");
    Join(5, L"Kim");
    CRaiseHandController& hands = *client.manager.GetRaiseHandController();
    // Pumping lets the balloon lay itself out and UpdateWindow makes it paint at once, so the mark
    // is judged in its final place. Its right edge is held to GetWidth as well as to the client
    // area, because the drawn body may be narrower than the window.
    const auto markIsWhole = [&] {
        PumpMessages();
        Balloon().UpdateWindow();
        const CWindow mark = Balloon().GetDlgItem(CBubbleWindowBase::kCloseButtonId);
        const CRect place = mark.GetRectInParent();
        return mark.IsWindow() && Balloon().GetClientRect().Contains(place) && place.right <= Balloon().GetWidth();
    };
    for (const std::uint32_t id : {kBea, 3u, 4u, 5u})
    {
        hands.HandleRaiseHandMessage(RaiseHandType::Raised, id);
        EXPECT_TRUE(markIsWhole()) << id;
    }
    // Taking down a hand and raising it again shrinks and regrows the balloon while others stay in
    // it. The mark is checked after both changes.
    for (const std::uint32_t id : {3u, kBea})
    {
        hands.HandleRaiseHandMessage(RaiseHandType::Lowered, id);
        EXPECT_TRUE(markIsWhole()) << id;
        hands.HandleRaiseHandMessage(RaiseHandType::Raised, id);
        EXPECT_TRUE(markIsWhole()) << id;
    }
    SaveScreenshot(Balloon(), L"raised-hands-written-again");
}

// A cell that grows on its own, its text written again, lies inside the balloon's body once the thread's messages have
// turned: the balloon takes the cells' new size, and its other cells the new width.
TEST_F(Notifications, ACellThatGrowsOnItsOwnLiesInsideTheBalloonAfterTheTurn)
{
    Join(4, L"Ann");
    CRaiseHandController& hands = *client.manager.GetRaiseHandController();
    hands.HandleRaiseHandMessage(RaiseHandType::Raised, kBea);
    hands.HandleRaiseHandMessage(RaiseHandType::Raised, 4);
    PumpMessages();
    const auto cells = FindCells<CRaiseHandNotificationCell>(Balloon());
    ASSERT_EQ(cells.size(), 2u);
    const CSize before = Balloon().GetWindowRect().Size();
    // Each corner of each cell in the balloon's shape, clear of its sides, and the cells as wide as each other.
    const auto inside = [&] {
        // GetWindowRgn copies into a region that must already exist, so an empty one is made for
        // it; ERROR means that the balloon has no shape set. The shape is measured from the
        // window's corner and the cells from the client area's, so the comparison relies on the
        // two being the same point.
        const CRgn shape(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(Balloon(), shape) == ERROR)
            return false;
        const int margin = ScaleToScreenDpi(8);
        const int width = Balloon().GetWindowRect().Width();
        // A rectangle's right and bottom lie one past its last pixel, hence the - 1 at three of
        // the corners. PtInRegion then tells whether the pixel is in the shape, which a comparison
        // of rectangles would miss at rounded corners.
        return std::ranges::all_of(cells, [&](const CRaiseHandNotificationCell* cell) {
            const CRect rect = cell->GetRectInParent();
            return rect.left >= margin && rect.right <= width - margin &&
                   rect.Width() == cells[0]->GetRectInParent().Width() &&
                   std::ranges::all_of(std::initializer_list<CPoint>{rect.TopLeft(),
                                                                     {rect.right - 1, rect.top},
                                                                     {rect.left, rect.bottom - 1},
                                                                     {rect.right - 1, rect.bottom - 1}},
                                       [&](CPoint corner) { return ::PtInRegion(shape, corner.x, corner.y); });
        });
    };
    ASSERT_TRUE(inside());

    // Wrapped to the balloon's width, the text takes another line.
    cells[0]->SetText(cells[0]->GetText() +
                      L" She has a question about the third chart, and another about the fourth.");
    // No messages have been pumped since SetText, so the balloon has not refitted yet. This shows
    // that the text really outgrew the old shape; otherwise the wait below would succeed without a
    // refit.
    ASSERT_FALSE(inside()) << "the cell stands past the balloon's body until the balloon refits";
    EXPECT_TRUE(WaitUntil(inside));
    EXPECT_NE(Balloon().GetWindowRect().Size(), before);
    Balloon().UpdateWindow();
    SaveScreenshot(Balloon(), L"raised-hand-cell-grown");
}

TEST_F(Notifications, AChatBalloonIsSizedToItsTextAndItsCloseBoxOnlyHidesIt)
{
    CHintRecorder tabHints(client.manager.GetCorvaneTabController()->GetModel());
    CNotificationBubble balloon(&window->GetDisplayInfo());
    ASSERT_TRUE(balloon.Create(true));
    balloon.SetKind(NotificationBubbleKind::ChatMessage);
    balloon.SetText(L"You've received a chat message");
    balloon.SetTipDirection(TipDirection::NoTail);
    balloon.SetTail(100, 100);
    balloon.RecalcLayout();
    // The text's width, the close box, two margins and the indent, each scaled on its own: 290 at 96 dpi.
    EXPECT_EQ(balloon.GetWindowWidth(),
              ScaleToScreenDpi(250) + ScaleToScreenDpi(16) + 2 * ScaleToScreenDpi(5) + ScaleToScreenDpi(14));
    // The height with a one-line text, kept to compare with the two long words set next.
    const int oneLine = balloon.GetWindowHeight();
    balloon.SetText(std::wstring(40, L'w') + L" " + std::wstring(40, L'w'));
    balloon.RecalcLayout();
    EXPECT_GT(balloon.GetWindowHeight(), oneLine); // wrapped
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    balloon.UpdateWindow();
    SaveScreenshot(balloon, L"notice-balloon");
    // A word longer than a line is broken, and no letter comes near the right edge.
    int rightmostText = 0;
    {
        // Looks at every pixel of the client area for the exact grey of the text and keeps the
        // rightmost. Smoothed edges have other colours and are not counted.
        const CAutoDC dc(balloon.Handle());
        const CRect client = balloon.GetClientRect();
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                if (::GetPixel(dc, x, y) == RGB(100, 100, 100))
                    rightmostText = std::max(rightmostText, x);
        // Zero would mean that no text was found, and the check of the right edge would then pass
        // for nothing. That edge keeps clear the close box and a margin, 16 + 5 = 21 pixels at 96
        // dpi.
        EXPECT_GT(rightmostText, 0) << "no text";
        EXPECT_LT(rightmostText, client.right - ScaleToScreenDpi(16 + 5));
    }

    balloon.Send(WM_LBUTTONUP, 0, MAKELPARAM(balloon.GetCloseRect().left + 2, balloon.GetCloseRect().top + 2));
    EXPECT_FALSE(balloon.IsVisible());
    // Throws away the hints so far, so that the check at the end sees those of the second click
    // alone.
    tabHints.Take();
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    // A point near the bottom left, in the balloon's body: a click there hides the balloon as
    // well, but also acts as the participants button.
    balloon.Send(WM_LBUTTONUP, 0, MAKELPARAM(20, balloon.GetWindowHeight() - 5));
    EXPECT_FALSE(balloon.IsVisible());
    EXPECT_THAT(tabHints.Take(), ElementsAre(TabHint::ParticipantsButtonActivated));
}

TEST_F(Notifications, TheNoticeStackReplacesAKindAndClosesGaps)
{
    // Builds a balloon and hands it over: after the move the window owns it, and the tests reach
    // it through the window's stack.
    const auto raise = [&](NotificationBubbleKind kind, const std::wstring& text) {
        auto balloon = std::make_unique<CNotificationBubble>(&window->GetDisplayInfo());
        EXPECT_TRUE(balloon->Create(false));
        balloon->SetKind(kind);
        balloon->SetText(text);
        window->AddNotificationBubble(std::move(balloon), 0, 0);
    };
    raise(NotificationBubbleKind::MicrophoneRequest, L"Bea requested a microphone.");
    raise(NotificationBubbleKind::ChatMessage, L"You've received a chat message");
    raise(NotificationBubbleKind::ChatMessage, L"You've received a chat message");
    // A reference to the window's own list, so the size after the removal is read through it
    // without asking again. Three balloons were raised but two remain, as the second chat message
    // took the place of the first.
    const auto& stack = window->GetNotificationBubbles();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[1]->GetWindowRect().top, stack[0]->GetWindowRect().bottom);

    // Removing the upper balloon must move the lower one up. Restacking then reports through top
    // where the stack ends, and with one balloon left that is its bottom edge.
    window->RemoveNotificationBubble(NotificationBubbleKind::MicrophoneRequest, 0, 0);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0]->GetKind(), NotificationBubbleKind::ChatMessage);
    CPoint top;
    window->RestackNotificationBubbles(NotificationBubbleKind::None, top);
    EXPECT_EQ(top.y, stack[0]->GetWindowRect().bottom);
}

TEST_F(Notifications, TheParticipantButtonBlinksFiveTimesThenStaysLitUntilTheWindowOpens)
{
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    CParticipantButton button(&window->GetDisplayInfo());
    ASSERT_TRUE(button.CreateEx(0, L"Button", {}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 24, 24}, *window));
    EXPECT_EQ(button.GetImageResource(), IDB_PARTICIPANTS_CHAT);

    // The owner's own message starts no blinking; the same call with Bea as the sender does.
    client.manager.GetConversationDataController()->ReceiveMessage(kMeetingConversationId, kOwner, L"mine");
    EXPECT_EQ(button.GetBlinkCount(), 0);
    client.manager.GetConversationDataController()->ReceiveMessage(kMeetingConversationId, kBea, L"hello");
    // The first picture is taken before a tick, so six are compared for five ticks: lit, dark,
    // lit, dark, lit, and lit again, where the blinking has ended and the picture stays.
    std::vector<UINT> images{button.GetImageResource()};
    for (int tick = 0; tick < 5; ++tick)
    {
        // The timer's handler is called directly and no messages are pumped in the loop, so a real
        // timer tick cannot slip in between and shift the pictures.
        button.OnTimer(CParticipantButton::kBlinkTimer);
        images.push_back(button.GetImageResource());
    }
    EXPECT_THAT(images, ElementsAre(IDB_PARTICIPANTS_NEW_CHAT, IDB_PARTICIPANTS_CHAT, IDB_PARTICIPANTS_NEW_CHAT,
                                    IDB_PARTICIPANTS_CHAT, IDB_PARTICIPANTS_NEW_CHAT, IDB_PARTICIPANTS_NEW_CHAT));
    EXPECT_EQ(button.GetBlinkCount(), CParticipantButton::kStaysLit);

    // Opening the participants window counts as having seen the message: the picture goes back to
    // plain chat, the position model has the pop-up visible at no less than its minimum width, and
    // the button looks pressed.
    button.ToggleParticipantWindow();
    EXPECT_EQ(button.GetImageResource(), IDB_PARTICIPANTS_CHAT);
    const IWindowPositionModel& positions = client.manager.GetWindowPositionController()->GetModel();
    EXPECT_TRUE(positions.IsStoredWindowVisible(WindowKind::ParticipantPopup));
    EXPECT_GE(positions.GetStoredWindowRect(WindowKind::ParticipantPopup).Width(), ScaleToScreenDpi(280));
    EXPECT_TRUE(button.IsPressed());
}

// The owner sees a request for a microphone over the chat pictures, except in the lit steps of a blink.
TEST_F(Notifications, TheParticipantButtonShowsAMicrophoneRequestOverTheChatButNotWhileItBlinksLit)
{
    CConversationDataController& chat = *client.manager.GetConversationDataController();
    CParticipantButton button(&window->GetDisplayInfo());
    ASSERT_TRUE(button.CreateEx(0, L"Button", {}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 24, 24}, *window));
    const auto requesting = [&](bool request) {
        client.manager.GetParticipantListController()->HandleTalkStateMessage(
            CChangeTalkStateMessage(kBea, request ? 1 : 0, 0));
    };
    const auto tick = [&] { button.OnTimer(CParticipantButton::kBlinkTimer); };
    // The steps build on each other: each starts from what the ones before it left, so their order
    // is part of the test. The text names the step in a failure.
    const struct
    {
        const char* step;
        std::function<void()> action;
        UINT image;
    } steps[] = {
        {"chat off", [] {}, IDB_PARTICIPANTS},
        {"request with chat off", [&] { requesting(true); }, IDB_MICROPHONE_REQUESTED},
        {"request with chat on", [&] { chat.SetChatEnabledOnServer(true); }, IDB_MICROPHONE_REQUESTED},
        {"lit", [&] { chat.ReceiveMessage(kMeetingConversationId, kBea, L"hello"); }, IDB_PARTICIPANTS_NEW_CHAT},
        {"dark", tick, IDB_MICROPHONE_REQUESTED},
        {"stays lit",
         [&] {
             for (int step = 0; step < 4; ++step)
                 tick();
         },
         IDB_MICROPHONE_REQUESTED},
        {"request ended", [&] { requesting(false); }, IDB_PARTICIPANTS_NEW_CHAT},
        {"disconnected",
         [&] {
             client.manager.GetConferenceServerConnectionController()->SetConnectionState(
                 ConferenceServerState::Recovering);
         },
         IDB_PARTICIPANTS_NOT_CONNECTED},
    };
    for (const auto& step : steps)
    {
        step.action();
        EXPECT_EQ(button.GetImageResource(), step.image) << step.step;
    }
    // Losing the connection changed the picture but not the blink state: the unread message is
    // still remembered as lit.
    EXPECT_EQ(button.GetBlinkCount(), CParticipantButton::kStaysLit);
}

} // namespace
} // namespace CorvaneClient
