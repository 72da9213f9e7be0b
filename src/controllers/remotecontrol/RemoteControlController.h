// Drives remote control on both ends. The presenter turns it on, hands control to a viewer who asks, replays that
// viewer's input, and takes control back by using the machine. A viewer sends input while in control.
// Nothing is posted from here: the conference-server view sends what the model's hints announce.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "foundation/Timerable.h"
#include "models/annotation/CurrentTool.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

class CRemoteControlController : public CController<CRemoteControl>, public CTimerable
{
public:
    static constexpr int kPauseTimer = 0;

    explicit CRemoteControlController(CControllerManager& manager);
    ~CRemoteControlController() override;

    // The application calls these as it enters and leaves the presenter state.
    void SubscribeToHostInfoPresenter();
    void UnsubscribeFromHostInfoPresenter();

    // The presenter's commands. The pause begins when the presenter uses the machine, and ends by itself.
    void HandleToggleRemoteControl();
    bool StartRemoteControlIfEnabled();
    void HandleActivatePause();
    void HandleDeactivatePause();
    void NotifyRedrawHooksChanging() { NotifyHooksChanging(); }
    void NotifyRedrawHooksChanged() { NotifyHooksChanged(); }
    using CRemoteControl::HandleHostInput;
    using CRemoteControl::ResetKeyHooks;
    using CRemoteControl::SetStatusIndication;

    // Hands control to the viewer whose request waits, or to nobody. A viewer gives control back with it.
    void HandleRevokeRemoteControl();

    // A viewer asks for control, or withdraws the request.
    void SetRemoteControlAllowed(bool withdraw);

    // A viewer's input; the flags and types are those of the messages, and the point is in the display's picture.
    bool CanSendRemoteInput(int windowIndex) const;
    void HandleRemoteKeyEvent(std::uint32_t flags, std::uint32_t virtualKey, int windowIndex);
    void HandleRemoteMouseEvent(std::uint32_t type, CPoint point, int displayId, int windowIndex, int wheelDelta = 0);

    void ProcessRemoteControlEnabledOnServerMessage(const CRemoteControlEnabledOnServerMessage& message);
    void ProcessRemoteControlStartMessage();
    void ProcessRemoteControlStopMessage();
    void ProcessRemoteControlPauseMessage(const CRemoteControlPauseMessage& message);
    void ProcessRemoteControlRequestMessage(const CRemoteControlRequestMessage& message);
    void ProcessRemoteControlResponseMessage(const CRemoteControlResponseMessage& message);
    void ProcessRemoteControlPendingMessage(const CRemoteControlPendingMessage& message);
    void ProcessRemoteControlPermissionChangeMessage(const CRemoteControlPermissionChangeMessage& message);
    void ProcessRemoteControlKeyMessage(const CRemoteControlKeyMessage& message);
    void ProcessRemoteControlMouseMessage(CRemoteControlMouseMessage message);

    void OnTimer(int timerId) override;

private:
    bool IsPresenting() const;
    bool IsViewing() const;
    bool IsPointHatched(CPoint point, int displayId) const;
    CPoint ToAbsoluteInputCoordinates(CPoint screenPoint) const;
    void TurnOn();
    void TurnOff();
    bool DismissInk(int displayId);
    void OnHostInfoUpdate();
    void OnCurrentToolUpdate(const SToolUpdateData& update);

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a server may send what only a presenter takes, at every message
    CLogThrottle m_enabledTrace;    // a server may toggle it at every message
    CLogThrottle m_permissionTrace; // a controller named to the presenter, as often as a server says so
    CPoint m_lastSentPoint{-1, -1};
    bool m_firstEventAfterGrant = false;
    IHostInfoObserver m_hostInfo{this, &CRemoteControlController::OnHostInfoUpdate};
    ICurrentToolObserver m_currentTool{this, &CRemoteControlController::OnCurrentToolUpdate};
};

} // namespace CorvaneClient
