// Who controls the presenter's desktop, and the input of that one participant.
#pragma once

#include "protocol/RemoteControlMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CRemoteControl : public CTopic
{
public:
    explicit CRemoteControl(CRoom& room);

    void Welcome(ClientId newcomer) override;
    void OnLeft(ClientId leaver) override;

    // It does not outlast the sharing.
    void Stop();

private:
    void OnStart(const Participant& sender, const CRemoteControlStartMessage& message);
    void OnStop(const Participant& sender, const CRemoteControlStopMessage& message);
    void OnPause(const Participant& sender, const CRemoteControlPauseMessage& message);
    void OnRequest(const Participant& sender, const CRemoteControlRequestMessage& request);
    void OnResponse(const Participant& sender, const CRemoteControlResponseMessage& response);
    void OnPermissionChange(const Participant& sender, const CRemoteControlPermissionChangeMessage& change);
    void OnKey(const Participant& sender, const CRemoteControlKeyMessage& key);
    void OnMouse(const Participant& sender, CRemoteControlMouseMessage& mouse);

    void WithdrawRequest(ClientId requester);
    void ClosePendingRequest();
    void TakeControlBack();
    void PassInput(ClientId sender, const CConferenceMessage& input);

    bool m_running = false;
    bool m_paused = false;
    ClientId m_controllerId = kNobody;
    ClientId m_requesterId = kNobody; // Kept when the request is closed: the response may follow the change.
    bool m_pending = false;
};

} // namespace CorvaneServer
