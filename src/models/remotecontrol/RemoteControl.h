// Remote control: a viewer takes over the presenter's mouse and keyboard. The same model runs on both ends. Its
// observers do the rest: the conference-server view turns hints into messages, and the presenter's view injects input.
#pragma once

#include "models/Observer.h"
#include "protocol/RemoteControlMessages.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

enum class RemoteControlState
{
    Off = 0,
    On = 1, // nobody is in control
    InControl = 2
};

enum class RemoteControlRole
{
    Presenter = 0,
    Viewer = 1,
    ControllingViewer = 2
};

// What the presenter window shows for a moment.
enum class RemoteControlIndication
{
    None = 0,
    TurnedOn = 1,
    TurnedOff = 2
};

enum class RemoteControlHint
{
    Paused = 0,
    State = 1,
    Key = 2,   // GetLastKeyMessage is to be sent (viewer) or replayed (presenter)
    Mouse = 3, // GetLastMouseMessage, likewise
    StatusIndication = 4,
    EnabledOnServer = 5,
    Pending = 6,
    RemoteId = 7,
    PermissionChange = 8, // GetLastPermissionChangeMessage is to be sent
    Request = 9,          // a request for control is to be sent (viewer) or has arrived (presenter)
    RequestDeclined = 10,
    RequestWithdrawn = 11, // by the local viewer
    ResetKeyHooks = 12,
    HooksChanging = 13, // the redraw hooks
    HooksChanged = 14
};

class CRemoteControl : public CObservable<RemoteControlHint>
{
public:
    bool IsEnabledOnServer() const { return m_enabledOnServer; }
    RemoteControlState GetState() const { return m_state; }
    RemoteControlState GetPreviousState() const { return m_previousState; }
    bool IsRunning() const { return m_state != RemoteControlState::Off; }
    bool IsControlActive() const { return m_state == RemoteControlState::InControl; }

    // The presenter has just used the machine.
    bool IsPaused() const { return m_paused; }
    RemoteControlIndication GetStatusIndication() const { return m_statusIndication; }

    // The viewer in control, and the one whose request waits; 0 is nobody.
    std::uint32_t GetRemoteId() const { return m_remoteId; }
    std::uint32_t GetPendingId() const { return m_pendingId; }
    bool IsPending() const { return m_pending; }

    // On the presenter, keys have Windows codes and positions are absolute input coordinates. A wheel turn is a
    // MOUSEEVENTF_LEFTDOWN with a wheel delta.
    const CRemoteControlKeyMessage& GetLastKeyMessage() const { return m_lastKey; }
    const CRemoteControlMouseMessage& GetLastMouseMessage() const { return m_lastMouse; }
    const CRemoteControlPermissionChangeMessage& GetLastPermissionChangeMessage() const { return m_lastPermission; }

    void SetRole(RemoteControlRole role) { m_role = role; }
    void SetRemoteControlEnabledOnServer(bool enabled);
    void SetStatusIndication(RemoteControlIndication value)
    {
        SetAndNotify(m_statusIndication, value, Hint::StatusIndication);
    }
    void StartRemoteControl();
    void StopRemoteControl();

    // A change of control that this client makes; a viewer can only give control back, with 0.
    void GrantControl(std::uint32_t participantId);
    // A change that the server announces. False when it names a controller to the presenter, who alone may: the id is
    // kept and the state stays, and the caller says so in the log.
    bool ApplyPermissionChange(std::uint32_t participantId, std::uint32_t localUserId);

    void RequestControl(bool withdraw) { NotifyObservers(withdraw ? Hint::RequestWithdrawn : Hint::Request); }
    void SetPendingRequest(std::uint32_t participantId) { SetAndNotify(m_pendingId, participantId, Hint::Request); }
    void ApplyResponse(bool accepted);
    void SetPending(bool pending, std::uint32_t participantId);

    // Input is dropped unless a viewer is in control and there is no pause. Send is the viewer's, Apply the
    // presenter's.
    void SendKeyEvent(std::uint32_t flags, std::uint32_t virtualKey);
    void SendMouseEvent(const CRemoteControlMouseMessage& message);
    void ApplyKeyMessage(const CRemoteControlKeyMessage& message);
    void ApplyMouseMessage(const CRemoteControlMouseMessage& message);

    void HandleHostInput(bool isEscape);
    void StartHostPause();
    void EndHostPause();
    void SetViewerPause(bool paused);

    void ResetKeyHooks();
    void NotifyHooksChanging() { NotifyObservers(Hint::HooksChanging); }
    void NotifyHooksChanged() { NotifyObservers(Hint::HooksChanged); }

private:
    bool IsPresenter() const { return m_role == RemoteControlRole::Presenter; }
    bool IsInputFlowing() const { return IsControlActive() && !m_paused; }
    void SetState(RemoteControlState state);
    void ReturnControlToPresenter();
    void ReleaseHeldButton();

    RemoteControlState m_state = RemoteControlState::Off;
    RemoteControlState m_previousState = RemoteControlState::Off;
    RemoteControlRole m_role = RemoteControlRole::Viewer;
    RemoteControlIndication m_statusIndication = RemoteControlIndication::None;
    std::uint32_t m_remoteId = 0;
    std::uint32_t m_pendingId = 0;
    bool m_enabledOnServer = false;
    bool m_paused = false;
    bool m_pending = false;
    bool m_buttonHeld = false; // the replayed left button is down
    CRemoteControlKeyMessage m_lastKey;
    CRemoteControlMouseMessage m_lastMouse;
    CRemoteControlPermissionChangeMessage m_lastPermission;
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may announce a change of control at every message
};

using IRemoteControlModel = const CRemoteControl;
using IRemoteControlObserver = CObserver<CRemoteControl>;

} // namespace CorvaneClient
