#include "boardsdk/BoardServiceKeys.h"
#include "boardsdk/QBSDKInternal.h"
#include "boardsdk/ServiceIdentifier.h"
#include "client/board/QuelmBoardView.h"
#include "controllers/board/QuelmBoardController.h"
#include "registrations/RegisteredMessages.h"
#include "resources/shell/ShellIds.h"
#include "settings/Registry.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/boardservice/BoardServiceStandIn.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <random>

namespace CorvaneClient
{
namespace
{
using namespace std::chrono_literals;

// The accepted versions are not one range. Majors 1 and 2 pass, 3.0 and 8.9 do not, and from the
// ninth on the minor decides: 9.4 is refused and 9.5 taken. 0.0 is refused as well.
TEST(BoardView, AcceptsTheServiceVersionsWhoseSdkItSpeaks)
{
    const struct
    {
        int32_t major, minor;
        bool compatible;
    } cases[] = {{1, 0, true},  {2, 7, true}, {3, 0, false}, {8, 9, false},
                 {9, 4, false}, {9, 5, true}, {10, 0, true}, {0, 0, false}};
    for (const auto& row : cases)
        EXPECT_EQ(IsBoardServiceVersionCompatible(row.major, row.minor), row.compatible)
            << row.major << "." << row.minor;
}

// The mark goes right behind the first element that closes itself, before whatever follows. Text
// without such an element comes back unchanged, as the lone opening tag shows.
TEST(BoardView, MarksAToolForTheFloatingToolsAfterItsFirstElement)
{
    EXPECT_EQ(AddFloatingToolsMeta(L"<pen a=\"1\"/><x/>"),
              L"<pen a=\"1\"/> <meta source=\"ZodadadiRarav\" /><!-- CORVANE4.5-INKWOLD10.7 FIX --> <x/>");
    EXPECT_EQ(AddFloatingToolsMeta(L"<pen>"), L"<pen>");
}

TEST(BoardView, CountsVirtualBoardsOnlyForTheMeetingRoomClient)
{
    CTestClient client;
    // The status function takes no client, so the test makes its own client the current one before
    // it asks.
    client.MakeCurrent();
    EXPECT_TRUE(IsBoardStatusOpen(0));
    EXPECT_FALSE(IsBoardStatusOpen(12));
    EXPECT_FALSE(IsBoardStatusOpen(4));
}

class BoardService : public testing::Test
{
protected:
    BoardService()
    {
        // Clears what an interrupted run may have left behind, since its destructor would not have
        // done so. This has to come before the new identifier is written.
        ClearServiceValues();
        // The process id is mixed into the seed so that test processes running side by side get
        // different identifiers.
        std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId());
        for (uint8_t& byte : identifier)
            byte = static_cast<uint8_t>(random());
        // Written before any view exists, because the view's start has to find it.
        RegWriteString(HKEY_LOCAL_MACHINE, kBoardDriversKey, kServiceIdentifierValue,
                       FormatServiceIdentifier(identifier));
        client.MakeCurrent();
        client.ChangeState(AppState::MeetingList);
    }
    ~BoardService() override { ClearServiceValues(); }

    static void ClearServiceValues()
    {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        {
            RegDeleteKeyTree(root, kBoardDriversKey);
            RegDeleteKeyTree(root, kBoardSoftwareKey);
        }
    }

    BoardState State() const { return client.manager.GetQuelmBoardController()->GetModel().GetBoardState(); }

    ServiceIdentifier identifier{};
    CTestClient client;
};

// Whether a client sent the service a message of that id, in hexadecimal: the body of a recorded frame, after the
// client's number, opens with the message id.
std::size_t CountSent(const CBoardServiceStandIn& service, std::string_view id)
{
    return std::ranges::count_if(service.Recorded(), [&](const std::string& line) {
        // A recorded line such as "1 00000006" has its body from the character after the blank.
        // Lines without a blank count for nothing, and a note such as "1 registered" never matches
        // a hexadecimal id.
        const std::size_t body = line.find(' ');
        return body != std::string::npos && line.compare(body + 1, id.size(), id) == 0;
    });
}

bool HasSent(const CBoardServiceStandIn& service, std::string_view id)
{
    return CountSent(service, id) > 0;
}

bool HasRegisteredAWindow(const CBoardServiceStandIn& service)
{
    return HasSent(service, "0000000E");
}

bool Started(const CQuelmBoardView& view)
{
    // True means only that the start has ended, not that a service was found. It is false when the
    // waiting time runs out first.
    return WaitUntil([&] { return !view.IsStarting(); });
}

// The stand-in's board is attached but not open.
TEST_F(BoardService, RegistersItsWindowAndCountsOnlyOpenBoards)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());
    ASSERT_TRUE(Started(view));
    EXPECT_EQ(CountSent(service, "00000006"), 1u) << "the version, asked once";
    EXPECT_TRUE(view.IsQBSDKCompatible());
    EXPECT_TRUE(service.AwaitRecorded("registered"));
    // The registration may be recorded a little after the start has ended, so it is awaited and
    // not read once.
    EXPECT_TRUE(WaitUntil([&] { return HasRegisteredAWindow(service); }));
    // The service reports one board, but a board that is not open leaves the state at NoBoard and
    // the count at zero.
    EXPECT_EQ(State(), BoardState::NoBoard);
    EXPECT_EQ(client.manager.GetQuelmBoardController()->GetModel().GetBoardCount(), 0);
}

// Version 9.4 is just below the first minor that is accepted. The view has to tell the user, and
// then behave as if it had no board: the state stays at Started and no window is registered.
TEST_F(BoardService, TellsOfAServiceTooOldForItAndRegistersNothingWithIt)
{
    CBoardServiceStandIn service(identifier, 1, true, L"9.4.0.0");
    CQuelmBoardView view;
    // Text and owner are copied out while the dialog is open, since its windows are gone when the
    // checks below run.
    std::wstring text;
    HWND owner = nullptr;
    CModalScript script;
    // Set before the view is created, because the dialog comes up during the start.
    script.When(L"Incompatible Quelm Board Software Version", [&](CWindow dialog) {
        const CWindow label = FindControl(dialog, IDC_STARTUP_TEXT);
        text = label.GetText();
        owner = GetWindow(dialog, GW_OWNER);
        // Without an address to download from, OK follows the text's last line, and no blank stands for the link.
        const HDC dc = ::GetDC(label.Handle());
        // A fresh device context carries the system font, so the label's own font is selected
        // before measuring; otherwise the lines would break elsewhere.
        const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(label.Send(WM_GETFONT)));
        // Only the width is given. The calculation then breaks the text at that width and sets the
        // bottom to the height the lines really take.
        RECT lines{0, 0, label.GetWindowRect().Width(), 0};
        ::DrawTextW(dc, text.c_str(), -1, &lines, DT_CALCRECT | DT_WORDBREAK);
        ::SelectObject(dc, font);
        ::ReleaseDC(label.Handle(), dc);
        // Turns 14 dialog units into pixels for this dialog's font, so the limit holds at any
        // scaling.
        RECT gap{0, 0, 0, 14};
        ::MapDialogRect(dialog.Handle(), &gap);
        // The distance from the end of the measured text, not of the label, to the top of OK. A
        // label taller than its text would show up here as a blank.
        const int blank = dialog.ScreenToClient(FindControl(dialog, IDOK).GetWindowRect()).top -
                          (dialog.ScreenToClient(label.GetWindowRect()).top + lines.bottom);
        EXPECT_GT(blank, 0);
        EXPECT_LE(blank, gap.bottom);
        EXPECT_THAT(FindLayoutFaults(dialog), testing::IsEmpty());
        SaveScreenshot(dialog, L"board-version-dialog");
        ClickControl(dialog, IDOK);
    });
    ASSERT_TRUE(view.Create());
    ASSERT_TRUE(Started(view));

    EXPECT_THAT(text, testing::StartsWith(L"The version of Quelm Board software on this computer does not fully "
                                          L"support Quelm Corvane software."));
    EXPECT_EQ(owner, view.Handle());
    EXPECT_FALSE(view.IsQBSDKCompatible());
    EXPECT_EQ(State(), BoardState::Started);
    EXPECT_FALSE(HasRegisteredAWindow(service));
}

TEST_F(BoardService, WithoutAServiceStaysPassiveAtOnce)
{
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());
    // The limit of three seconds is the point of the test: with no service to answer, the start
    // must give up quickly.
    EXPECT_TRUE(WaitUntil([&] { return !view.IsStarting(); }, 3s));
    EXPECT_EQ(State(), BoardState::Started);
    EXPECT_EQ(view.GetBoardServiceWindow(), nullptr);
}

// The service answers each question only after seconds. The start waits on a thread of its own, while the thread
// that made the view goes on: the user joins a meeting meanwhile, and the view takes part once the service answers.
TEST_F(BoardService, WaitsForASlowServiceWithoutHoldingTheThreadThatMadeIt)
{
    CBoardServiceStandIn service(identifier, 1, true);
    // Held before the view exists, so that even the first version query stays unanswered.
    service.Hold(QBSDKMessage::GetVersion);
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());
    ASSERT_TRUE(WaitUntil([&] { return HasSent(service, "00000006"); })) << "the version query";
    EXPECT_TRUE(view.IsStarting());
    EXPECT_EQ(State(), BoardState::Started);

    // The meeting is entered while the version is still unknown. Nothing may be registered yet,
    // and the view has to remember the meeting until the answer comes.
    client.ChangeState(AppState::Viewer);
    view.EnterMeeting();
    EXPECT_FALSE(HasRegisteredAWindow(service));

    service.Release();
    ASSERT_TRUE(Started(view));
    EXPECT_TRUE(WaitUntil([&] { return HasRegisteredAWindow(service); }));
    EXPECT_EQ(State(), BoardState::NoBoard);
}

TEST_F(BoardService, RefusesAWindowListThatIsNotWholeRecords)
{
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());
    // SendMessage returns only after the view has handled the data, so the local bytes live long
    // enough. Without data the size is still sent, which gives a length with a null pointer.
    const auto send = [&](ULONG_PTR id, std::vector<std::uint8_t> bytes, bool withData = true) {
        COPYDATASTRUCT data{id, static_cast<DWORD>(bytes.size()), withData ? bytes.data() : nullptr};
        return SendMessageW(view, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    // Twelve bytes do not make whole records, while sixteen do. The sixteen are then refused
    // without their data and under a foreign id, so only the last call differs from each refused
    // one in a single point.
    EXPECT_EQ(send(CQuelmBoardView::kWindowListDataId, std::vector<std::uint8_t>(12)), FALSE);
    EXPECT_EQ(send(CQuelmBoardView::kWindowListDataId, std::vector<std::uint8_t>(16), false), FALSE);
    EXPECT_EQ(send(411, std::vector<std::uint8_t>(16)), FALSE);
    EXPECT_EQ(send(CQuelmBoardView::kWindowListDataId, std::vector<std::uint8_t>(16)), TRUE);
}

TEST_F(BoardService, TakesOnlyAWindowAsTheServicesAnswer)
{
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());
    // 12345 is meant as a number that is no window handle. The view's own handle serves as the
    // valid answer, because that window surely exists.
    SendMessageW(view, uiBoardAlive_G, 0, 12345);
    EXPECT_EQ(view.GetBoardServiceWindow(), nullptr);
    SendMessageW(view, uiBoardAlive_G, 0, reinterpret_cast<LPARAM>(view.Handle()));
    EXPECT_EQ(view.GetBoardServiceWindow(), view.Handle());
}

} // namespace
} // namespace CorvaneClient
