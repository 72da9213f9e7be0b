// Remote control: asking for it, granting it, and the input of the viewer in control.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "models/remotecontrol/RemoteControl.h"

namespace CorvaneClient
{

// SendRemoteControlState is public because CSharingTopic calls it as the last step when it resends
// the presenter's state.
class CRemoteControlTopic : public CMeetingTopic
{
public:
    explicit CRemoteControlTopic(CConferenceLink& link);

    void EnterRole(AppState role) override;
    // Ends what m_remoteControl observes, so that UpdateRemoteControl does not run on behalf of a
    // role that is over.
    void LeaveRole() override { m_remoteControl.Unsubscribe(); }

    // For the presenter only.
    void SendRemoteControlState();

private:
    void HandleRemoteControlStart(const CRemoteControlStartMessage& message);
    void HandleRemoteControlStop(const CRemoteControlStopMessage& message);
    void HandleRemoteControlPause(const CRemoteControlPauseMessage& message);
    void HandleRemoteControlPermissionChange(const CRemoteControlPermissionChangeMessage& message);
    void HandleRemoteControlPending(const CRemoteControlPendingMessage& message);

    void UpdateRemoteControl(RemoteControlHint hint);
    void SendInput(const CConferenceMessage& input);
    void SendRequest(bool withdraw);

    // Bound to its callback here, but it observes nothing until it is subscribed to a controller;
    // LeaveRole ends that subscription again.
    IRemoteControlObserver m_remoteControl{this, &CRemoteControlTopic::UpdateRemoteControl};
};

} // namespace CorvaneClient
