/*
 * Tests the presenter's side of a meeting: starting and stopping displays, handing the presenter's
 * part to somebody else, capture commands, permissions, and the probes that measure how far
 * viewers lag behind. Tests call the controllers as the windows and servers would, then check the
 * models, the hints sent to observers and the messages left at the simulated servers. A change of
 * role shows first as a requested state. The delay tests connect two clients by hand and move
 * their clocks themselves, so no real time passes.
 */
#include "controllers/application/ExitController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/DelayController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "protocol/SessionMessages.h"
#include "protocol/ControlMessages.h"
#include "sharing_controllers/SharingMeeting.h"

namespace CorvaneClient
{
namespace
{

using Presenter = SharingMeeting;

TEST_F(Presenter, CompressesOnceWindowAndCaptureAreBothReadyInEitherOrder)
{
    // The compressor's bitmap has no width until compression for that display begins.
    const auto isCompressing = [&](int display) {
        return presenter.manager.GetImageCompressorController()->GetModel().GetBitmap(display)->GetWidth() != 0;
    };
    Host().StartSharingDisplay({kArea, 32, 0});
    Host().StartSharingDisplay({kArea, 32, 1});
    EXPECT_EQ(Host().GetModel().GetCaptureCommand(1), CaptureCommand::StartOptimum);
    // Display 0 gets its capture method first and display 1 its window. Either half alone must
    // start nothing, and the calls further down add the missing halves.
    Host().SetCaptureMethod(CaptureMethod::ScreenGrab, 0);
    Host().SetDisplayCaptureState(DisplayWindowState::Ready, 1);
    EXPECT_FALSE(isCompressing(0) || isCompressing(1));

    Host().SetDisplayCaptureState(DisplayWindowState::Ready, 0);
    Host().SetCaptureMethod(CaptureMethod::RedrawHooks, 1);
    EXPECT_TRUE(isCompressing(0) && isCompressing(1));
    EXPECT_EQ(Host().GetModel().GetCaptureScreen(1), CaptureScreen::Whole);

    // Recording begins after the start, so that the list holds the hints of the stop alone.
    CHintRecorder hints(Host().GetModel());
    Host().HandleTryToStopSharing(0, true);
    EXPECT_EQ(hints.Take(), std::vector{HostInfoHint::StoppedSharingDisplay});
    // Display 1 is still shared, so it is named as the next one, and the user stays presenter.
    EXPECT_EQ(hints.GetLastData().nextDisplayId, 1);
    EXPECT_FALSE(isCompressing(0));
    EXPECT_EQ(presenter.manager.GetApplicationStateModel().GetRequestedState(), AppState::Presenter);
}

TEST_F(Presenter, KeepsOneTakeOverRequestAndGrantsItWhenTheLastDisplayStops)
{
    StartSharing();
    Host().HandleSharingRequest(kOther, false, true);
    Host().HandleSharingRequest(kViewer, false, false);
    Host().HandleSharingRequest(kOther, false, false);
    // kViewer's request is the one kept, and stopping the last display grants it. Both requests
    // from kOther are refused, the one before it and the one after it, and those refusals come
    // first.
    Host().HandleTryToStopSharing(kAllDisplays, true);

    std::vector<std::pair<std::uint32_t, bool>> responses;
    for (const auto& response : presenter.server.Take<CSharingResponseMessage>())
        responses.emplace_back(response.userId, response.accepted);
    EXPECT_EQ(responses, (decltype(responses){{kOther, false}, {kOther, false}, {kViewer, true}}));
    EXPECT_EQ(presenter.manager.GetApplicationStateModel().GetRequestedState(), AppState::Viewer);
    // The new state has been requested and not yet entered. The client still has the change to
    // carry out.
    EXPECT_TRUE(presenter.stateChangePending);
}

// Presenting has begun but no display has started: granting still hands over, or both would present.
TEST_F(Presenter, GrantingATakeOverBeforeAnyDisplayStartsLeavesThePresenterState)
{
    Host().HandleSharingRequest(kViewer, false, false);
    // StartSharing is left out on purpose, so there is no last display whose stop could bring
    // about the change of state.
    Host().RespondToSharingRequest(true, 0);
    const auto responses = presenter.server.Take<CSharingResponseMessage>();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].userId, kViewer);
    EXPECT_TRUE(responses[0].accepted);
    EXPECT_EQ(presenter.manager.GetApplicationStateModel().GetRequestedState(), AppState::Viewer);
}

TEST_F(Presenter, YieldsToAPendingHostUnlessThatIsTheLocalUser)
{
    const CApplicationState& state = presenter.manager.GetApplicationStateModel();
    // This names the local user as the coming host, so there is nobody to yield to.
    Host().HandleSharingPendingHost(CSharingPendingHostMessage(kPresenter));
    EXPECT_EQ(state.GetRequestedState(), AppState::Presenter);
    StartSharing();
    Host().HandleSharingPendingHost(CSharingPendingHostMessage(kViewer));
    EXPECT_EQ(state.GetRequestedState(), AppState::Viewer);
    // Yielding also drops the displays, without a separate call to stop them.
    EXPECT_EQ(Host().GetModel().GetDisplayCount(), 0);
}

TEST_F(Presenter, RestartsCaptureForItsSettingsAndEndsItAndTheHatchingOnACertainExit)
{
    CHatchingController& hatching = *presenter.manager.GetHatchingController();
    hatching.SubscribeToHostInfoPresenter();
    StartSharing();
    hatching.AddHatchedWindow(GetDesktopWindow());
    // Starting and adding the window may have set the flag. Clearing it ties the check below to
    // the newcomer's announcement.
    hatching.ClearUpdateNeeded();
    Announce(presenter, kOther);
    EXPECT_TRUE(hatching.GetModel().IsUpdateNeeded());

    std::vector<CaptureCommand> commands;
    // The model holds just the latest command, so the observer reads it at each hint and collects
    // the sequence. Other hints are skipped.
    IScreenCaptureCommandObserver view([&](ScreenCaptureHint hint, const ScreenCaptureNote& note) {
        if (hint == ScreenCaptureHint::Command)
            commands.push_back(Host().GetModel().GetCaptureCommand(note.displayId));
    });
    view.Subscribe(Host().GetScreenCaptureCommandModel());
    // A change of the mirror driver's use can't be applied to a running capture, so this one call
    // gives EndCapture and then StartOptimum.
    presenter.manager.GetSharingSettingsController()->SetMirrorDriverState(MirrorDriverUse::Disabled);
    Host().SetSlowCapture(true);
    // Repeating the setting changes nothing, so the two calls give one UpdateRate.
    Host().SetSlowCapture(true);
    // Closing the window isn't yet a certain exit. Capture and hatching go on until Quit, which
    // gives the final EndCapture and clears the windows.
    presenter.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
    EXPECT_EQ(hatching.GetModel().GetHatchedWindows().size(), 1u);
    presenter.manager.GetExitController()->SetExitState(ExitCode::Quit);

    using enum CaptureCommand;
    EXPECT_EQ(commands, (std::vector{EndCapture, StartOptimum, UpdateRate, EndCapture}));
    EXPECT_TRUE(hatching.GetModel().GetHatchedWindows().empty());
}

TEST_F(Presenter, MeetingRoomMovesTheSharedAreaOnceAndAddsMonitors)
{
    presenter.monitors.Add({1920, 0, 3840, 1080});
    // The new monitor has to be read in before a rectangle can be matched to it.
    presenter.manager.GetMonitorController()->RefreshMonitors();
    presenter.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    StartSharing();
    CHintRecorder hints(Host().GetModel());
    Host().HandleSetLastSharedRectReceivedFromZB({10, 10, 90, 90});
    // The same rectangle again must not give a second hint, or the presenter window would be told
    // to move to where it already goes.
    Host().HandleSetLastSharedRectReceivedFromZB({10, 10, 90, 90});
    EXPECT_EQ(hints.Take(), std::vector{HostInfoHint::SharedRectForPresenterWindow});
    EXPECT_EQ(Host().GetModel().GetRequestedSharedRect(0), CRect(10, 10, 90, 90));

    // This rectangle lies wholly on the second monitor, which covers x from 1920 to 3840. That
    // monitor joins the shared ones and the first stays among them.
    Host().HandleSetLastSharedRectReceivedFromZB({2000, 10, 2100, 90});
    EXPECT_EQ(presenter.manager.GetMonitorController()->GetModel().GetSharedMonitors(), (std::vector{0, 1}));
}

TEST_F(Presenter, PermissionsAndRightsGateSharingAndTools)
{
    const CControllerManager& manager = viewer.manager;
    EXPECT_FALSE(manager.CanUseAnnotationTools(false));
    StartSharing();
    EXPECT_TRUE(presenter.manager.IsLocalUserOwnerOrPresenter());
    EXPECT_TRUE(manager.CanShareDesktop() && manager.CanUseAnnotationTools(true));

    manager.GetControlSettingsController()->HandleShareMessage(CSetConferenceControlShareMessage(false));
    EXPECT_FALSE(manager.CanShareDesktop());
    // A host that is recovering lifts the ban on sharing, so somebody can take over, but it takes
    // the annotation tools away.
    Guest().SetHostRecovering(true);
    EXPECT_TRUE(manager.CanShareDesktop());
    EXPECT_FALSE(manager.CanUseAnnotationTools(false));

    Host().SetDisplayCaptureState(DisplayWindowState::Preparing, 0);
    // While the window is still being prepared, the argument decides: true is refused and false is
    // allowed.
    EXPECT_FALSE(presenter.manager.CanUseAnnotationTools(true));
    EXPECT_TRUE(presenter.manager.CanUseAnnotationTools(false));
    presenter.manager.GetMasterServerConnectionController()->SetPortalMode(true);
    // Portal mode outweighs the presenter's own rights, which allowed the tools a moment ago.
    EXPECT_FALSE(presenter.manager.CanShareDesktop() || presenter.manager.CanUseAnnotationTools(false));
}

// Joins the presenter's and the viewer's delay controllers: probes go to the viewer and its
// answers come back. Both get the same start of the meeting, so times taken on one side can be
// compared on the other. Messages wait at the servers until a test delivers them.
class Delay : public SharingMeeting
{
protected:
    Delay()
    {
        StartSharing();
        Probes().HandleMeetingStartedTimestamp(CMeetingStartedTimestampMessage(7000));
        viewer.manager.GetDelayController()->HandleMeetingStartedTimestamp(CMeetingStartedTimestampMessage(7000));
        presenter.server.Route<CDelayMessage>(
            [&](auto& probe) { viewer.manager.GetDelayController()->HandleDelayMessage(probe); });
        viewer.server.Route<CDelayMessage>([&](auto& answer) { Probes().HandleDelayMessage(answer); });
    }

    CDelayController& Probes() { return *presenter.manager.GetDelayController(); }
    IParticipantListModel& List() { return presenter.manager.GetParticipantListController()->GetModel(); }

    // Sends one probe and lets it arrive lagMs later. Both clocks move together, as they stand for
    // the same time. The probe must be delivered first, because the viewer's answer doesn't exist
    // before that. The answer then takes no time, so the whole lag lies on the way to the viewer.
    void ProbeArrivingAfter(DWORD lagMs)
    {
        // One more than the 10000 that, in the first delay test, sends no probe.
        Probes().OnSharingDataSent(10001);
        presenter.clock.Advance(lagMs);
        viewer.clock.Advance(lagMs);
        presenter.server.Deliver();
        viewer.server.Deliver();
    }
};

TEST_F(Delay, ListIsFlaggedWhileAnswersAreOverdueAndShowsTheLag)
{
    Probes().OnSharingDataSent(10000);
    EXPECT_TRUE(presenter.server.Take<CDelayMessage>().empty());
    // The timer is fired by hand, as moving the test's clocks is not what calls it.
    Probes().OnTimer(CDelayController::kAnswersOverdueTimer);
    EXPECT_TRUE(List().GetListFlag());

    // A lag of 2.9 s is too small to show. 65 s is rounded down to whole minutes, and 400 s, over
    // 6 minutes, is shown as 5, the most that is displayed.
    for (const auto& [lagMs, text] :
         {std::pair{2900, L""}, {30000, L"  30 s"}, {65000, L"  1 min "}, {400000, L"  5 min "}})
    {
        ProbeArrivingAfter(lagMs);
        EXPECT_STREQ(Probes().FormatDelay(List().FindParticipant(kViewer)).c_str(), text);
        // An answer that arrives takes the overdue flag back.
        EXPECT_FALSE(List().GetListFlag());
    }
}

TEST_F(Delay, SlowViewerIsReportedOnceAndGetsAKeyFrameAMinuteButNotAfterARecovery)
{
    CHintRecorder reports(Host().GetScreenCaptureCommandModel());
    // One slow answer is enough for the report but not for a key frame. The second brings the time
    // to 62 s, past the minute, and the frame goes to the slow viewer alone.
    ProbeArrivingAfter(31000);
    EXPECT_TRUE(TakeBlocks().empty());
    ProbeArrivingAfter(31000);
    EXPECT_EQ(TakeBlocks().back().recipientId, kViewer);
    EXPECT_EQ(reports.Take(), std::vector{ScreenCaptureHint::SlowViewer});

    auto& connection = *presenter.manager.GetConferenceServerConnectionController();
    connection.SetConnectionState(ConferenceServerState::Recovering);
    // This lag falls into the recovery, when a delay says nothing about the viewer. The probe
    // after it is passed over as well, and the empty check covers both, since blocks stay until
    // they are taken.
    ProbeArrivingAfter(70000);
    connection.SetConnectionState(ConferenceServerState::Connected);
    ProbeArrivingAfter(70000);
    EXPECT_TRUE(TakeBlocks().empty());
    // From here on the viewer is judged as before, and a long lag brings a key frame again.
    ProbeArrivingAfter(70000);
    EXPECT_FALSE(TakeBlocks().empty());
}

TEST_F(Delay, ASlowViewerIsReportedOnceInTheWholeRunNotOnceEachTimeTheUserPresents)
{
    // The numbers are the reports expected in each round: one the first time, none the second.
    for (const std::ptrdiff_t reports : {1, 0})
    {
        CHintRecorder hints(Host().GetScreenCaptureCommandModel());
        // The recorder is new in each round, so a missing report in the second means that the
        // presenter itself remembers the first.
        ProbeArrivingAfter(31000);
        EXPECT_EQ(std::ranges::count(hints.Take(), ScreenCaptureHint::SlowViewer), reports);

        // Leaving and re-entering the presenter's state is the step that might reset that memory.
        // Sharing has to be started again for the next probe.
        presenter.ChangeState(AppState::Viewer);
        presenter.ChangeState(AppState::Presenter);
        StartSharing();
    }
}

} // namespace
} // namespace CorvaneClient
