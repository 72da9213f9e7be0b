/*
 * Joins a presenter's and a viewer's remote control controllers inside one process and checks
 * which mouse and key events come out on the presenter's side. Input given to guest raises a hint,
 * OnGuest hands the resulting message to host, and what host accepts for replay arrives through
 * OnHost in m_replayed. The relaying happens within the call, so a test can read the outcome
 * directly afterwards with TakeReplayed(). Hatching, ink, a pause and the end of sharing are then
 * brought in to see what they hold back or release.
 */
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HatchingController.h"
#include "sharing_controllers/SharingMeeting.h"

namespace CorvaneClient
{
namespace
{

using Events = std::vector<std::uint32_t>;

// The viewer has asked for control and been given it.
class RemoteControl : public SharingMeeting
{
protected:
    RemoteControl()
    {
        StartSharing();
        host.SubscribeToHostInfoPresenter();
        // Hints raised before these two subscriptions would not be relayed, so both stand ahead of
        // the first remote control message.
        m_hostView.Subscribe(&host);
        m_guestView.Subscribe(&guest);
        host.ProcessRemoteControlEnabledOnServerMessage({false, true});
        host.HandleToggleRemoteControl();
        guest.ProcessRemoteControlStartMessage();
        guest.SetRemoteControlAllowed(false);
        host.HandleRevokeRemoteControl();
    }

    // The point is in picture pixels and ends up offset by the origin of kArea: (92, 16) becomes
    // (192, 216) on the presenter's screen. A nonzero wheel makes the event a wheel turn, even if
    // type names a button.
    void Mouse(std::uint32_t type, CPoint point, int wheel = 0)
    {
        guest.HandleRemoteMouseEvent(type, point, 0, 0, wheel);
    }
    // Empties the list as it returns it, so a check sees just the events since the previous call.
    Events TakeReplayed() { return std::exchange(m_replayed, {}); }

    // The rectangle is in the client's own coordinates: picture pixels for the viewer, screen
    // pixels for the presenter.
    static void Hatch(CTestClient& client, const CRect& rect)
    {
        client.manager.GetHatchingController()->SetHatchedRegion({{CRegion(rect)}});
    }

    // Not to be confused with Host() and Guest() of the base class, which return the host info
    // controllers.
    CRemoteControlController& host = *presenter.manager.GetRemoteControlController();
    CRemoteControlController& guest = *viewer.manager.GetRemoteControlController();

private:
    // Mouse event flags and virtual key codes go into the same list, in order of arrival. An entry
    // does not tell which of the two it is, so a test must know what it sent.
    void OnHost(RemoteControlHint hint)
    {
        if (hint == RemoteControlHint::Mouse)
            m_replayed.push_back(m_hostView->GetLastMouseMessage().eventType);
        else if (hint == RemoteControlHint::Key)
            m_replayed.push_back(m_hostView->GetLastKeyMessage().virtualKey);
        else if (hint == RemoteControlHint::PermissionChange)
            guest.ProcessRemoteControlPermissionChangeMessage(m_hostView->GetLastPermissionChangeMessage());
    }

    // Plays the server's part towards the presenter, adding the viewer's id to a request.
    void OnGuest(RemoteControlHint hint)
    {
        if (hint == RemoteControlHint::Mouse)
            host.ProcessRemoteControlMouseMessage(m_guestView->GetLastMouseMessage());
        else if (hint == RemoteControlHint::Key)
            host.ProcessRemoteControlKeyMessage(m_guestView->GetLastKeyMessage());
        else if (hint == RemoteControlHint::Request)
            host.ProcessRemoteControlRequestMessage({kViewer, false});
    }

    Events m_replayed;
    // Declared after m_replayed, so the observers are destroyed before the list their callbacks
    // write to.
    IRemoteControlObserver m_hostView{this, &RemoteControl::OnHost};
    IRemoteControlObserver m_guestView{this, &RemoteControl::OnGuest};
};

TEST_F(RemoteControl, ReplaysOnlyTheControllingViewersInput)
{
    // No button is down yet, so this release has nothing to end and is not replayed.
    Mouse(MOUSEEVENTF_LEFTUP, {92, 16});
    Mouse(MOUSEEVENTF_MOVE, {92, 16});
    Mouse(MOUSEEVENTF_RIGHTDOWN, {92, 16});
    guest.HandleRemoteKeyEvent(0, 'K', 0);
    host.ProcessRemoteControlMouseMessage({kOther, MOUSEEVENTF_LEFTDOWN, 1, 1, 0, 0});
    // The controlling viewer's id alone is not enough: this message bears it and is dropped all
    // the same.
    host.ProcessRemoteControlMouseMessage({kViewer, MOUSEEVENTF_LEFTDOWN, 1, 1, 5, 0});
    EXPECT_EQ(TakeReplayed(), (Events{MOUSEEVENTF_MOVE, MOUSEEVENTF_RIGHTDOWN, 'K'}));

    // (192, 216) is a tenth and a fifth of the screen; far outside the picture ends at (225, 199).
    const CRemoteControlMouseMessage& last = host.GetModel().GetLastMouseMessage();
    // Positions are sent as fractions of 65535 and cut, not rounded: 192 * 65535 / 1920 = 6553.5
    // gives 6553, and 216 * 65535 / 1080 gives 13107.
    EXPECT_EQ(CPoint(last.x, last.y), CPoint(6553, 13107));
    // last refers to the message inside the model, so it shows the new position without being
    // fetched again.
    Mouse(MOUSEEVENTF_MOVE, {INT_MAX, INT_MIN});
    EXPECT_EQ(CPoint(last.x, last.y), CPoint(7679, 12075));

    viewer.manager.GetMasterServerConnectionController()->SetPortalMode(true);
    EXPECT_FALSE(guest.CanSendRemoteInput(0));
}

// As the presenter window does some seconds after sharing began.
TEST_F(RemoteControl, StartingWhenEnabledLeavesTheViewerInControl)
{
    // A false result goes with an unchanged remote id: the late call must not take control from
    // the viewer.
    EXPECT_FALSE(host.StartRemoteControlIfEnabled());
    EXPECT_EQ(host.GetModel().GetRemoteId(), kViewer);
    Mouse(MOUSEEVENTF_MOVE, {30, 40});
    Mouse(MOUSEEVENTF_LEFTDOWN, {30, 40});
    EXPECT_EQ(TakeReplayed(), (Events{MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN}));
}

TEST_F(RemoteControl, NothingIsClickedInAHatchedWindowButADragIsReleased)
{
    Hatch(viewer, {0, 0, 10, 10});
    // Two presses are sent and one LEFTDOWN is replayed, so the press at (5, 5) does not arrive as
    // a click. The release at the same spot does, or the button pressed at (50, 50) would stay
    // down.
    Mouse(MOUSEEVENTF_LEFTDOWN, {5, 5});
    Mouse(MOUSEEVENTF_LEFTDOWN, {50, 50});
    Mouse(MOUSEEVENTF_LEFTUP, {5, 5});
    EXPECT_EQ(TakeReplayed(), (Events{MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));

    // The presenter does not rely on the viewer to hold back.
    Hatch(presenter, {120, 220, 130, 230});
    // (25, 25) lies outside the viewer's hatched corner, so the viewer sends it. On the
    // presenter's screen it is (125, 225), inside the region hatched there, where a move passes
    // but presses and an event without flags do not.
    for (const std::uint32_t type : {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MIDDLEDOWN, 0})
        Mouse(type, {25, 25});
    EXPECT_EQ(TakeReplayed(), Events{MOUSEEVENTF_MOVE});
}

TEST_F(RemoteControl, PresentersOwnInputReleasesTheButtonTakesControlBackAndPauses)
{
    Mouse(MOUSEEVENTF_LEFTDOWN, {50, 50});
    TakeReplayed();
    // The LEFTUP expected below answers the press made before the pause. The press and the key
    // that follow it add nothing to the list.
    host.HandleActivatePause();
    Mouse(MOUSEEVENTF_LEFTDOWN, {50, 50});
    host.ProcessRemoteControlKeyMessage({0, 'K', 0});
    EXPECT_EQ(TakeReplayed(), Events{MOUSEEVENTF_LEFTUP});
    EXPECT_EQ(guest.GetModel().GetState(), RemoteControlState::On);
    EXPECT_TRUE(host.GetModel().IsPaused());

    // Calling the timer handler directly ends the pause without waiting for it.
    host.OnTimer(CRemoteControlController::kPauseTimer);
    EXPECT_FALSE(host.GetModel().IsPaused());
}

TEST_F(RemoteControl, EndsWithTheSharingAndAWheelTurnLeavesNoButtonToRelease)
{
    // The wheel value is a 16-bit word: 0x10000 - 120 = 0xFF88, which read as signed is -120.
    Mouse(MOUSEEVENTF_LEFTDOWN, {50, 50}, 0x10000 - WHEEL_DELTA);
    EXPECT_EQ(host.GetModel().GetLastMouseMessage().wheelDelta, -WHEEL_DELTA);
    // Drops the replayed turn, so that a LEFTUP sent when sharing stops would be the sole entry.
    // None may come, as the turn pressed no button.
    TakeReplayed();
    Host().HandleTryToStopSharing(kAllDisplays, false);
    EXPECT_FALSE(host.GetModel().IsRunning());
    EXPECT_TRUE(TakeReplayed().empty());
}

TEST_F(RemoteControl, TranslatesMacintoshKeys)
{
    // The 1 marks the codes as Macintosh ones; with 0, as in the first test, 'K' passes unchanged.
    // 0x100 yields the same 'A' as 0, while 10 and 0x1D7 both come out as 0xFF.
    for (const std::uint32_t macKey : {0, 55, 58, 91, 111, 10, 0x1D7, 0x100})
        host.ProcessRemoteControlKeyMessage({0, macKey, 1});
    EXPECT_EQ(TakeReplayed(), (Events{'A', 0xA4, 0x12, 0x68, 0x7B, 0xFF, 0xFF, 'A'}));
}

TEST_F(RemoteControl, GivesWayToInk)
{
    CAnnotationsController& ink = *presenter.manager.GetAnnotationsController();
    Mouse(MOUSEEVENTF_MOVE, {10, 10});
    TakeReplayed();
    ink.DoShowAcetate(0);
    // A wheel turn is no press: it scrolls beneath the ink, which stays.
    Mouse(MOUSEEVENTF_LEFTDOWN, {10, 10}, WHEEL_DELTA);
    EXPECT_EQ(ink.GetModel().GetAcetateType(0), AcetateType::Corvane);
    EXPECT_EQ(TakeReplayed(), Events{MOUSEEVENTF_LEFTDOWN});
    EXPECT_EQ(host.GetModel().GetLastMouseMessage().wheelDelta, WHEEL_DELTA);
    // The first real press is used up by removing the ink and is not replayed; the next one goes
    // through as usual.
    Mouse(MOUSEEVENTF_LEFTDOWN, {10, 10});
    EXPECT_EQ(ink.GetModel().GetAcetateType(0), AcetateType::None);
    EXPECT_EQ(TakeReplayed(), Events{});
    Mouse(MOUSEEVENTF_LEFTDOWN, {10, 10});
    EXPECT_EQ(TakeReplayed(), Events{MOUSEEVENTF_LEFTDOWN});

    // With a pen selected, the viewer's mouse is for drawing, so guest itself refuses to send.
    viewer.manager.GetCurrentToolController()->SelectPen(0);
    EXPECT_FALSE(guest.CanSendRemoteInput(0));
}

} // namespace
} // namespace CorvaneClient
