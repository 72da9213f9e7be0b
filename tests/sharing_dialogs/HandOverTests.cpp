/*
 * Follows the handing over of desktop sharing from one participant to another through its dialogs,
 * buttons and option page. A test opens a real window for one client, feeds that client's
 * controllers what the server would send or clicks a control, then reads the window, the models
 * and the messages recorded for the server. Windows are not told which client they belong to, so
 * that client has to be made current before one is built. Some effects arrive later than the call
 * that caused them, and those are awaited with WaitUntil.
 */
#include "controls/ControlPlacement.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/WindowPositionController.h"
#include "models/display/DisplayInfo.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/SharingMessages.h"
#include "resources/sharing/SharingIds.h"
#include "sharing/dialogs/MultiMonitorDlg.h"
#include "sharing/dialogs/RequestSharingDlg.h"
#include "sharing/dialogs/ShareButtons.h"
#include "sharing/dialogs/ViewingOptionsPage.h"
#include "sharing_controllers/SharingMeeting.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::IsEmpty;

constexpr int kMargin = 16;

// Adds a named participant and permission to share on both sides. Sharing itself is not started,
// so a test that needs a running session has to set it up.
class HandOver : public SharingMeeting
{
protected:
    HandOver()
    {
        // Only the presenter needs the name, since its question quotes the person asking.
        Name(presenter, kRequester, L"Vera");
        AllowSharing(viewer, true);
        AllowSharing(presenter, true);
    }

    static constexpr std::uint32_t kRequester = 4;

    // Goes in as the conference message would, so dependents of the setting hear of the change in
    // the usual way.
    static void AllowSharing(CTestClient& client, bool allowed)
    {
        client.manager.GetControlSettingsController()->HandleShareMessage(CSetConferenceControlShareMessage(allowed));
    }

    static void Name(CTestClient& client, std::uint32_t id, const std::wstring& name)
    {
        client.AnnounceParticipant(id, name);
    }

    // The dialog takes no client as an argument, hence MakeCurrent before its construction.
    // Creation is checked with EXPECT_TRUE because the ASSERT macros cannot be used in a function
    // that returns a value.
    template <class Dialog>
    std::unique_ptr<Dialog> Open(CTestClient& client)
    {
        client.MakeCurrent();
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    static CRect InDialog(CWindow dialog, int id) { return dialog.GetDlgItem(id).GetRectInParent(); }
};

TEST_F(HandOver, TheViewersNoticeShowsWhileItsRequestWaitsForSomeone)
{
    auto notice = Open<CRequestSharingDlg>(viewer);
    EXPECT_THAT(FindLayoutFaults(*notice), IsEmpty());

    // With nobody presenting or about to, there is no one to ask.
    Guest().HandleHostInfo(0);
    Guest().RequestToShare();
    EXPECT_FALSE(notice->IsVisible());

    // Ends the fruitless request first, so that the next call is a new request, made with a
    // presenter known.
    Guest().ClearSharingRequest();
    Guest().HandleHostInfo(kPresenter, kPicture);
    Guest().RequestToShare();
    ASSERT_TRUE(notice->IsVisible());
    SaveScreenshot(*notice, L"request-sharing");

    // Cancelling must do more than hide the notice: the server has to hear that the request is
    // withdrawn.
    ClickControl(*notice, IDCANCEL);
    EXPECT_FALSE(notice->IsVisible());
    const auto withdrawn = viewer.server.Take<CSharingRequestMessage>();
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_TRUE(withdrawn[0].cancel);

    // The presenter stops before answering.
    Guest().RequestToShare();
    ASSERT_TRUE(notice->IsVisible());
    // A participant id of 0 means that nobody presents, which leaves the request without anyone to
    // answer it.
    Guest().HandleHostInfo(0);
    EXPECT_FALSE(notice->IsVisible());
}

TEST_F(HandOver, ThePresenterGrantsRefusesOrRefusesForGood)
{
    // The button to press, then the answer and the sharing permission expected after it.
    struct Case
    {
        int button;
        bool accepted;
        bool shareAllowedAfter;
    };
    for (const Case& each :
         {Case{IDOK, true, true}, Case{IDCANCEL, false, true}, Case{IDC_ACCEPT_TAKEOVER_NEVER, false, false}})
    {
        AllowSharing(presenter, true);
        // The question is created hidden and appears in reaction to a request, so it has to exist
        // before the request comes in.
        auto question = Open<CHostAcceptTakeoverSharingRequestDlg>(presenter);
        Host().HandleSharingRequest(kRequester, false, false);
        ASSERT_TRUE(question->IsVisible());
        // The name is the one given to kRequester in the constructor, found through the id in the
        // request.
        EXPECT_EQ(question->GetDlgItemText(IDC_ACCEPT_TAKEOVER_TEXT),
                  L"Vera is requesting to take over sharing. Grant the request?");
        if (each.button == IDOK)
        {
            EXPECT_THAT(FindLayoutFaults(*question), IsEmpty());
            SaveScreenshot(*question, L"accept-takeover");
        }

        ClickControl(*question, each.button);
        EXPECT_FALSE(question->IsVisible());
        const auto answers = presenter.server.Take<CSharingResponseMessage>();
        // Stops the test here if there is no answer, as the next lines index the vector.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].userId, kRequester);
        EXPECT_EQ(answers[0].accepted, each.accepted);
        EXPECT_EQ(presenter.manager.GetControlSettingsController()->GetModel().IsShareAllowed(),
                  each.shareAllowedAfter);
        if (each.accepted)
            return;
        Host().HandleSharingRequest(kRequester, true, false);
    }
}

TEST_F(HandOver, ARequestThatIsWithdrawnOrComesToAViewerHidesTheQuestion)
{
    auto question = Open<CHostAcceptTakeoverSharingRequestDlg>(presenter);
    Host().HandleSharingRequest(kViewer, false, false);
    ASSERT_TRUE(question->IsVisible());
    // The second argument set to true withdraws the request made with the same id.
    Host().HandleSharingRequest(kViewer, true, false);
    EXPECT_FALSE(question->IsVisible());

    // The question is already hidden at this point, so this half checks that a request reaching a
    // mere viewer does not bring it up again.
    presenter.manager.GetApplicationStateModel().SetState(AppState::Viewer);
    Host().HandleSharingRequest(kViewer, false, false);
    EXPECT_FALSE(question->IsVisible());
}

TEST_F(HandOver, TheQuestionKeepsItsMarginsForLongCaptions)
{
    auto question = Open<CHostAcceptTakeoverSharingRequestDlg>(presenter);
    // The right margin is measured from the full width of the window: the last button must end 16
    // pixels before it.
    const int width = question->GetWindowRect().Width();
    EXPECT_EQ(InDialog(*question, IDOK).left, kMargin);
    EXPECT_EQ(InDialog(*question, IDC_ACCEPT_TAKEOVER_NEVER).right, width - kMargin);
    EXPECT_EQ(InDialog(*question, IDC_ACCEPT_TAKEOVER_TEXT).left, kMargin);
    // The two buttons are laid out from the left, 8 pixels apart, so the second moves when the
    // first grows with its caption.
    EXPECT_EQ(InDialog(*question, IDCANCEL).left, InDialog(*question, IDOK).right + 8);
}

TEST_F(HandOver, TheOwnersTakeOverNoticeFitsItsText)
{
    auto notice = Open<COwnerTakeOverSharingDlg>(presenter);
    // Shown by hand, as the subject here is the layout and not what brings the notice up.
    notice->Show(true);
    EXPECT_EQ(notice->GetDlgItemText(IDC_OWNER_TAKEOVER_TEXT), L"The meeting owner is taking over desktop sharing.");
    EXPECT_THAT(FindLayoutFaults(*notice), IsEmpty());
    SaveScreenshot(*notice, L"owner-takeover");
}

// The presenter may open it from the meeting settings while the display under it is shared.
TEST_F(HandOver, TheDisplayChoiceIsHatchedWhilePresentingAndItsMovesAreStored)
{
    presenter.MakeCurrent();
    // Reads the model anew on each call, so the same lambda serves before and after the dialog is
    // gone.
    const auto hatched = [this] {
        std::vector<HWND> windows;
        for (const HatchedWindow& entry : presenter.manager.GetHatchingController()->GetModel().GetHatchedWindows())
            windows.push_back(entry.window);
        return windows;
    };
    {
        CMultiMonitorDlg choice(nullptr);
        ASSERT_TRUE(choice.Create());
        // ElementsAre demands exactly this one window. The presenter state set by the fixture is
        // enough for it; no display is shared in this test.
        EXPECT_THAT(hatched(), testing::ElementsAre(choice.Handle()));

        choice.SetPosition({40, 30});
        const CRect moved = choice.GetWindowRect();
        EXPECT_EQ(moved.TopLeft(), CPoint(40, 30));
        EXPECT_EQ(
            presenter.manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::MonitorChoice),
            moved);
        // The window is destroyed explicitly, and its entry has to leave the hatched list with it.
        // One left behind would keep hatching for a window that no longer exists.
        choice.DestroyWindow();
    }
    EXPECT_THAT(hatched(), IsEmpty());
}

// Places a single button in a small host window of its own, in the style the tab uses, and can
// photograph it there.
class ShareButtons : public HandOver
{
protected:
    // Each call replaces m_host, so a button placed earlier loses its parent and should not be
    // used afterwards.
    template <class Button>
    std::unique_ptr<Button> Place(CTestClient& client)
    {
        client.MakeCurrent();
        m_host = std::make_unique<CTestHost>();
        auto button = std::make_unique<Button>(m_display);
        // An owner-drawn button is painted when its parent receives WM_DRAWITEM, which is why the
        // parent cannot be just any window. Its 32 x 32 pixels leave room around the 24-pixel
        // icon.
        button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {10, 10, 42, 42}, m_host->window, 2203);
        // As the tab shows them.
        button->SetFlatStyle(true);
        button->SetIconSize(kIconSize, kIconSize);
        button->SetShowTextAndIcon(true, false);
        return button;
    }

    // A window of the framework, through which the button draws itself.
    struct CTestHost
    {
        CTestHost()
        {
            host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, {0, 0, 60, 60}, {});
            // The handle exists only once CreateEx has run, so it is copied afterwards.
            window = host;
        }
        CWnd host;
        HWND window;
    };

    void Photograph(const std::wstring& name)
    {
        // RDW_UPDATENOW paints before the call returns; without it the picture could show the
        // state before the last click.
        CWindow(m_host->window).RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        SaveScreenshot(m_host->window, name);
    }

    static constexpr int kIconSize = 24;
    // A member and not a local of Place(), so it outlives the buttons that are given it.
    CPresenterDisplayInfo m_display;
    std::unique_ptr<CTestHost> m_host;
};

TEST_F(ShareButtons, AViewerAsksToPresentAndMayAskAgainOnceTheRequestEnds)
{
    viewer.manager.GetMonitorController()->CheckMonitors();
    auto button = Place<CShareDesktopButton>(viewer);
    Photograph(L"share-desktop-button");
    button->HandleShareDesktop();
    // While a request is pending the button stays disabled, which keeps the user from sending a
    // second one.
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(Guest().GetModel().IsSharingRequestPending());

    Guest().ClearSharingRequest();
    // The button does not have to be enabled by the time the call returns, so the test waits for
    // it.
    EXPECT_TRUE(WaitUntil([&] { return button->IsEnabled(); }));
}

TEST_F(ShareButtons, AViewerWhoMayNotPresentIsToldAtOnce)
{
    AllowSharing(viewer, false);
    auto button = Place<CShareDesktopButton>(viewer);
    button->HandleShareDesktop();
    EXPECT_TRUE(button->IsEnabled());
    // The refusal is decided on the viewer's side: no request is left pending, and the button can
    // be used again at once.
    EXPECT_FALSE(Guest().GetModel().IsSharingRequestPending());
    EXPECT_EQ(viewer.manager.GetSimpleMessageController()->GetModel().GetMessage().text,
              L"Your request to share your desktop has been declined.");
}

TEST_F(ShareButtons, TheRegionButtonSwitchesTheChoiceOnAndOffForThePresenterOnly)
{
    auto inactive = Place<CShareDesktopRegionButton>(viewer);
    EXPECT_TRUE(inactive->IsInactive());
    // Clicking as a viewer must change nothing; the button is inactive before and after.
    Click(*inactive);
    EXPECT_TRUE(inactive->IsInactive());

    // The presenter's button is placed once a display is shared, so there is something to choose a
    // region of.
    StartSharing();
    auto button = Place<CShareDesktopRegionButton>(presenter);
    EXPECT_FALSE(button->IsInactive());
    Click(*button);
    EXPECT_TRUE(Host().GetModel().GetRegionSelection());
    EXPECT_TRUE(button->IsPressed());
    Photograph(L"share-region-button-pressed");
    // The second click undoes the first, in the model as well as in the look of the button.
    Click(*button);
    EXPECT_FALSE(Host().GetModel().GetRegionSelection());
    EXPECT_FALSE(button->IsPressed());
}

// Shows the page inside a property sheet, since the Apply button belongs to the sheet and not to
// the page.
class ViewingOptions : public HandOver
{
protected:
    // Hides the template of the same name in HandOver. The caller owns the page, while the sheet
    // is kept in the fixture and replaced by another call.
    std::unique_ptr<CViewingOptionsPage> Open(CTestClient& client)
    {
        client.MakeCurrent();
        auto page = std::make_unique<CViewingOptionsPage>();
        m_sheet = std::make_unique<CPropertySheet>(L"Options");
        m_sheet->AddPage(*page);
        EXPECT_TRUE(m_sheet->Create({}));
        m_sheet->Show(true);
        return page;
    }
    static bool IsApplyEnabled(CWindow sheet) { return sheet.GetDlgItem(CPropertySheet::kApplyButton).IsEnabled(); }

    std::unique_ptr<CPropertySheet> m_sheet;
};

TEST_F(ViewingOptions, AreGreyAndUncheckedWhilePresenting)
{
    auto page = Open(presenter);
    for (const int box : {IDC_VIEWING_FULL_SCREEN, IDC_VIEWING_FIT_TO_WINDOW, IDC_VIEWING_KEEP_ON_TOP})
    {
        // A presenter has no view to set up: the boxes are disabled and also unchecked, so they do
        // not suggest a setting in force.
        EXPECT_FALSE(page->GetDlgItem(box).IsEnabled());
        EXPECT_FALSE(page->IsDlgButtonChecked(box));
    }
}

TEST_F(ViewingOptions, ApplyWhatTheUserChangedAndNothingElse)
{
    CConferenceWindowUIController& views = *viewer.manager.GetConferenceWindowUIController();
    // Subscribed before the host info arrives, so that the conference window controller hears of
    // the presenter.
    views.SubscribeToHostInfo(Guest().GetModel());
    Guest().HandleHostInfo(kPresenter, kPicture);
    views.HandleCreateConferenceWindowAtRect({0, 0, 800, 600});
    // Remembered before the page opens, to show at the end that applying one option leaves this
    // one alone.
    const bool fitted = views.GetModel().IsFitToWindow(0);
    auto page = Open(viewer);
    EXPECT_THAT(FindLayoutFaults(*m_sheet), IsEmpty());
    SaveScreenshot(*m_sheet, L"viewing-options");
    EXPECT_TRUE(page->GetDlgItem(IDC_VIEWING_FULL_SCREEN).IsEnabled());
    EXPECT_FALSE(page->IsDlgButtonChecked(IDC_VIEWING_KEEP_ON_TOP));

    ClickControl(*page, IDC_VIEWING_KEEP_ON_TOP);
    EXPECT_TRUE(IsApplyEnabled(*m_sheet));
    // The second click restores the first state, and Apply goes grey again: the page compares with
    // the values it started from and does not merely note that something was clicked.
    ClickControl(*page, IDC_VIEWING_KEEP_ON_TOP);
    EXPECT_FALSE(IsApplyEnabled(*m_sheet));

    ClickControl(*page, IDC_VIEWING_KEEP_ON_TOP);
    ClickControl(*m_sheet, CPropertySheet::kApplyButton);
    // Applying takes effect with a delay, so the model is polled. The fit option is compared after
    // that, when the change has gone through.
    EXPECT_TRUE(WaitUntil([&] { return views.GetModel().IsKeepOnTop(0); }));
    EXPECT_EQ(views.GetModel().IsFitToWindow(0), fitted);
}

} // namespace
} // namespace CorvaneClient
