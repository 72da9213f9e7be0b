#include "resources/shell/ShellIds.h"
#include "client/shell/DebugDlg.h"
#include "client/shell/ExternalCommandView.h"
#include "client/shell/SimpleMessageView.h"
#include "client/shell/StartupDialogs.h"
#include "controllers/application/SimpleMessageController.h"
#include "foundation/MessageTrace.h"
#include "registrations/RegistryNames.h"
#include "settings/Preference.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{
using testing::HasSubstr;
using testing::IsEmpty;

// Checks the dialog's layout and presses one of its buttons.
int Answer(CDialog&& dialog, const std::wstring& title, int button)
{
    CModalScript script;
    script.When(title, [&](CWindow window) {
        EXPECT_THAT(FindLayoutFaults(window), IsEmpty());
        SaveScreenshot(window, title);
        ClickControl(window, button);
    });
    return dialog.DoModal();
}

TEST(StartupDialogs, FitTheirTextsAndReportTheAnswer)
{
    CStringPreference(kPerUser, RegistryKey::kProduct, L"WebSiteHost").Set(L"www.example.com");
    EXPECT_EQ(Answer(CCorvaneAlreadyRunningDlg(true, nullptr), L"Already Presenting", IDYES), IDYES);
    EXPECT_EQ(Answer(CCorvaneAlreadyRunningDlg(false, nullptr), L"Already Conferencing", IDNO), IDNO);
    EXPECT_EQ(Answer(CColorDepthWarningDlg(8, nullptr), L"Color Depth Warning", IDC_COLOR_DEPTH_CONTINUE), IDOK);
    EXPECT_EQ(Answer(CBoardVersionDlg(nullptr), L"Incompatible Quelm Board Software Version", IDOK), IDOK);
}

// Without the web site's address there is no download to offer, and the text ends with the warning.
TEST(StartupDialogs, TheBoardVersionDialogOffersTheDownloadOnlyWithAnAddress)
{
    for (const std::wstring host : {L"www.example.com", L""})
    {
        CStringPreference(kPerUser, RegistryKey::kProduct, L"WebSiteHost").Set(host);
        CModalScript script;
        script.When(L"Incompatible Quelm Board Software Version", [&](CWindow dialog) {
            const std::wstring text = FindControl(dialog, IDC_STARTUP_TEXT).GetText();
            const CWindow link = FindControl(dialog, IDC_BOARD_VERSION_LINK);
            if (host.empty())
            {
                EXPECT_THAT(text, testing::EndsWith(L"when you write or draw."));
                EXPECT_FALSE(link.IsVisible());
            }
            else
            {
                EXPECT_THAT(text, testing::EndsWith(L"website at:"));
                EXPECT_TRUE(link.IsVisible());
                EXPECT_THAT(link.GetText(), HasSubstr(host));
            }
            EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
            SaveScreenshot(dialog, host.empty() ? L"board-version-without-address" : L"board-version");
            ClickControl(dialog, IDOK);
        });
        EXPECT_EQ(CBoardVersionDlg(nullptr).DoModal(), IDOK);
    }
}

TEST(SimpleMessageView, ShowsAlertsInTurnUntilTheyAreWithdrawn)
{
    CTestClient client;
    CSimpleMessageView view;
    CSimpleMessageController& messages = *client.manager.GetSimpleMessageController();
    bool withdrawn = false;
    CModalScript script;
    script.When(L"First", [&](CWindow box) {
        messages.ShowErrorAlert(L"text", L"Never");
        EXPECT_TRUE(view.IsShowingMessage());
        ClickControl(box, IDYES);
    });
    script.When(L"Second", [&](CWindow) {
        messages.ClearMessage();
        withdrawn = true;
    });

    messages.ShowInformationAlert(L"text", L"First");
    messages.ShowErrorAlert(L"text", L"Second");
    EXPECT_TRUE(WaitUntil([&] { return withdrawn; }));
    EXPECT_FALSE(view.IsShowingMessage());
}

// A server may have the same alert told many times over, or a great many alerts.
TEST(SimpleMessageView, QueuesAnAlertOnceAndNoMoreThanTwentyAtATime)
{
    CTestClient client;
    CSimpleMessageView view;
    CSimpleMessageController& messages = *client.manager.GetSimpleMessageController();
    const CLogCapture log;
    CModalScript script;
    script.When(L"Open", [&](CWindow box) {
        messages.ShowInformationAlert(L"text", L"Open");
        for (int i = 0; i < 30; ++i)
            for (int repeat = 0; repeat < 2; ++repeat)
                messages.ShowInformationAlert(i < 20 ? L"text" : std::wstring(100'000, L'x'),
                                              L"Alert " + std::to_wstring(i));
        ClickControl(box, IDYES);
    });
    int closed = 0;
    for (int i = 0; i < 20; ++i)
        script.When(L"Alert " + std::to_wstring(i), [&](CWindow box) {
            ++closed;
            ClickControl(box, IDYES);
        });

    messages.ShowInformationAlert(L"text", L"Open");
    ASSERT_TRUE(WaitUntil([&] { return closed == 20; }));
    EXPECT_FALSE(WaitUntil([&] { return view.IsShowingMessage(); }, std::chrono::milliseconds(500)));
    // Of the twenty tellings that found no room, as many as a second's share, and the start of each text.
    EXPECT_EQ(log.Count(L"alerts are waiting already"), 5);
    for (const CLogCapture::Entry& entry : log.Entries())
        EXPECT_LT(entry.text.size(), 200u);
}

TEST(SimpleMessageView, HyphenatesOnlyWordsOverFortyCharacters)
{
    const auto word = [](int length) { return std::wstring(length, L'x'); };
    EXPECT_EQ(WrapLongWords(word(40) + L"\t" + word(40)), word(40) + L"\t" + word(40));
    EXPECT_EQ(WrapLongWords(word(45) + L" a"), word(39) + L"-\n" + word(6) + L" a");
    EXPECT_EQ(WrapLongWords(word(100)), word(39) + L"-\n" + word(39) + L"-\n" + word(22));
}

TEST(ExternalCommandView, EscapesWhatAMailtoLinkMayNotHoldAndKeepsTheEscapesGiven)
{
    EXPECT_EQ(BuildMailtoLink(L"a@b", L"Q&A?", L"\"x\"%0d"), L"mailto:a@b?subject=Q%26A%3F&body=%22x%22%0d");
    EXPECT_EQ(BuildMailtoLink({}, L"Team #1 = 50%25", L"http://h:80/CL?cid=1%0d%0a"),
              L"mailto:?subject=Team%20%231%20%3D%2050%25&body=http:%2F%2Fh:80%2FCL%3Fcid%3D1%0d%0a");
    EXPECT_EQ(BuildMailtoLink({}, L"Caf\u00e9", L"100% <b>"), L"mailto:?subject=Caf%C3%A9&body=100%25%20%3Cb%3E");
    EXPECT_EQ(BuildMailtoLink(L"a@b", L"subject", {}), L"mailto:a@b");
}

TEST(DebugDlg, ShowsTraceLinesAndAnswersCommandsWhileItExists)
{
    CTestClient client;
    auto window = std::make_unique<DebugDlg>();
    ASSERT_TRUE(window->Create());
    PostTraceLine(TraceChannel::ConferenceMessages, L"SEND", L"hello");
    Type(window->GetDlgItem(IDC_DEBUG_COMMAND), L"help");
    ClickControl(*window, IDOK);

    EXPECT_THAT(window->GetDlgItemText(IDC_DEBUG_TRACE_4), HasSubstr(L"SEND - hello"));
    EXPECT_THAT(window->GetDlgItemText(IDC_DEBUG_OUTPUT), HasSubstr(L"LOGMASK"));
    EXPECT_THAT(FindLayoutFaults(*window), IsEmpty());
    SaveScreenshot(*window, L"Debug");
    window.reset();
    EXPECT_EQ(GetMessageTraceWindow(), nullptr);
}
} // namespace
} // namespace CorvaneClient
