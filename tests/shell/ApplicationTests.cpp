#include "client/shell/ClientApp.h"
#include "controllers/application/ExitController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "registrations/RegistryNames.h"
#include "settings/Preference.h"
#include "support/LogCapture.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{
// The real application on two monitors, without a server.
class Application : public testing::Test
{
protected:
    void SetUp() override
    {
        CIntPreference(kPerUser, RegistryKey::kProduct, RegistryValue::kUELogging).Set(0);
        monitors.Add({1920, 0, 3840, 1080});
        app.InitInstance();
    }
    void TearDown() override { app.ExitInstance(); }

    CApplicationState& State() { return manager.GetApplicationStateModel(); }

    void Enter(AppState state)
    {
        State().RequestState(state);
        app.TriggerPossibleMajorStateChangeNow();
    }

    CFakeMonitors monitors;
    CClientApp app{{L"Corvane.exe", L"STARTSHARE:0,0,400,300", L"MONITOR:1"}, monitors};
    CControllerManager& manager = *g_pControllerManager;
};

TEST_F(Application, StartsInTheMeetingListWithTheCommandLineApplied)
{
    EXPECT_EQ(State().GetState(), AppState::MeetingList);
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetSharedRect(), CRect(0, 0, 400, 300));
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetCurrentMonitor(), 1);
}

TEST_F(Application, TwoSafeTriggersChangeTheStateOnceAndLater)
{
    const CLogCapture log;
    State().RequestState(AppState::Viewer);
    app.TriggerPossibleMajorStateChangeSafe();
    app.TriggerPossibleMajorStateChangeSafe();
    EXPECT_EQ(State().GetState(), AppState::MeetingList);

    ASSERT_TRUE(WaitUntil([&] { return !app.IsStateChangePending(); }));
    EXPECT_EQ(State().GetState(), AppState::Viewer);
    EXPECT_EQ(log.Count(L"ChangeState_Internal done"), 1);
}

TEST_F(Application, StopsSharingADisplayThatIsNoLongerChosen)
{
    manager.GetUserInfoController()->SetParticipantId(1);
    Enter(AppState::Viewer);
    manager.GetMonitorController()->SetSharedMonitors({0, 1});
    Enter(AppState::Presenter);
    CHostInfoPresenterController& presenter = *manager.GetHostInfoPresenterController();
    presenter.StartSharingDisplay({{0, 0, 400, 300}, 24, 0});
    presenter.StartSharingDisplay({{1920, 0, 2320, 300}, 24, 1});

    manager.GetMonitorController()->SetSharedMonitors({1});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.GetModel().IsDisplayShared(0); }));
    EXPECT_TRUE(presenter.GetModel().IsDisplayShared(1));

    manager.GetMonitorController()->SetSharedMonitors({});
    EXPECT_TRUE(WaitUntil([&] { return State().GetState() == AppState::Viewer; }));
}

TEST_F(Application, OnlyAFinalExitCodeRequestsTheExit)
{
    manager.GetExitController()->SetExitState(ExitCode::OfferShortcut);
    EXPECT_EQ(State().GetRequestedState(), AppState::MeetingList);
    manager.GetExitController()->SetExitState(ExitCode::Unexpected);
    EXPECT_EQ(State().GetRequestedState(), AppState::Exiting);
}

void BeToldThatTheMeetingEnded()
{
    CIntPreference(kPerUser, RegistryKey::kProduct, RegistryValue::kUELogging).Set(0);
    const CFakeMonitors monitors;
    CClientApp app({L"Corvane.exe"}, monitors);
    app.InitInstance();
    CControllerManager& manager = *g_pControllerManager;
    manager.GetUserInfoController()->SetParticipantId(1);
    manager.GetApplicationStateModel().RequestState(AppState::Viewer);
    app.TriggerPossibleMajorStateChangeNow();

    CModalScript script;
    script.When(L"Quelm Corvane", [](CWindow box) {
        if (FindControlByText(box, L"The owner has ended this meeting."))
            std::cerr << "told" << std::endl;
        ClickControl(box, IDYES);
    });
    manager.GetExitController()->SetExitState(ExitCode::EndedByOwner);
    app.TriggerPossibleMajorStateChangeNow();
}

TEST(ApplicationDeathTest, TellsWhyTheMeetingEndedAndEndsInsideTheTrigger)
{
    EXPECT_EXIT(BeToldThatTheMeetingEnded(), testing::ExitedWithCode(0), "told");
}
} // namespace
} // namespace CorvaneClient
