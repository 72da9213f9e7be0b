#include "server/roles/RemoteControl.h"

namespace CorvaneServer
{

CRemoteControl::CRemoteControl(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CRemoteControl::OnStart);
    room.messages.On(this, &CRemoteControl::OnStop);
    room.messages.On(this, &CRemoteControl::OnPause);
    room.messages.On(this, &CRemoteControl::OnRequest);
    room.messages.On(this, &CRemoteControl::OnResponse);
    room.messages.On(this, &CRemoteControl::OnPermissionChange);
    room.messages.On(this, &CRemoteControl::OnKey);
    room.messages.On(this, &CRemoteControl::OnMouse);
}

void CRemoteControl::Welcome(ClientId newcomer)
{
    m_room.Send(newcomer, CRemoteControlEnabledOnServerMessage(false, m_room.options.remoteControl));
    if (m_running)
        m_room.Send(newcomer, CRemoteControlStartMessage());
    if (m_controllerId != kNobody)
        m_room.Send(newcomer, CRemoteControlPermissionChangeMessage(m_controllerId));
    if (m_paused)
        m_room.Send(newcomer, CRemoteControlPauseMessage(true));
    if (m_pending)
        m_room.Send(newcomer, CRemoteControlPendingMessage(m_requesterId, true));
}

void CRemoteControl::OnLeft(ClientId leaver)
{
    WithdrawRequest(leaver);
    if (leaver == m_controllerId)
        TakeControlBack();
}

void CRemoteControl::Stop()
{
    if (!std::exchange(m_running, false))
        return;
    m_paused = false;
    m_controllerId = kNobody;
    ClosePendingRequest();
    m_room.SendToOthers(m_room.presenterId, CRemoteControlStopMessage());
}

void CRemoteControl::OnStart(const Participant& sender, const CRemoteControlStartMessage& message)
{
    if (sender.userId != m_room.presenterId || !m_room.options.remoteControl)
        return;
    m_running = true;
    m_controllerId = kNobody;
    m_room.SendToOthers(sender.userId, message);
}

void CRemoteControl::OnStop(const Participant& sender, const CRemoteControlStopMessage&)
{
    if (sender.userId == m_room.presenterId)
        Stop();
}

void CRemoteControl::OnPause(const Participant& sender, const CRemoteControlPauseMessage& message)
{
    if (sender.userId != m_room.presenterId || !m_running)
        return;
    m_paused = message.paused;
    m_room.SendToOthers(sender.userId, message);
}

void CRemoteControl::OnRequest(const Participant& sender, const CRemoteControlRequestMessage& request)
{
    if (request.cancel)
        return WithdrawRequest(sender.userId);
    if (!m_running || (m_pending && m_requesterId != sender.userId))
        return m_room.Send(sender.userId, CRemoteControlResponseMessage(false));
    m_requesterId = sender.userId;
    m_pending = true;
    m_room.Send(m_room.presenterId, CRemoteControlRequestMessage(sender.userId, false));
    m_room.SendToAll(CRemoteControlPendingMessage(sender.userId, true));
}

void CRemoteControl::OnResponse(const Participant& sender, const CRemoteControlResponseMessage& response)
{
    if (sender.userId != m_room.presenterId)
        return;
    m_room.Send(std::exchange(m_requesterId, kNobody), response);
    ClosePendingRequest();
}

// The participant in control can only give it back, whomever the message names.
void CRemoteControl::OnPermissionChange(const Participant& sender, const CRemoteControlPermissionChangeMessage& change)
{
    if (sender.userId == m_controllerId)
        return TakeControlBack();
    if (sender.userId != m_room.presenterId || !m_running)
        return;
    if (change.controllerId != kNobody && !m_room.Find(change.controllerId))
        return TakeControlBack();
    m_controllerId = change.controllerId;
    m_room.SendToOthers(sender.userId, change);
    ClosePendingRequest();
}

// A key does not say whose it is, so the presenter relies on this check.
void CRemoteControl::OnKey(const Participant& sender, const CRemoteControlKeyMessage& key)
{
    PassInput(sender.userId, key);
}

void CRemoteControl::OnMouse(const Participant& sender, CRemoteControlMouseMessage& mouse)
{
    mouse.senderId = sender.userId;
    PassInput(sender.userId, mouse);
}

void CRemoteControl::WithdrawRequest(ClientId requester)
{
    if (!m_pending || requester != m_requesterId)
        return;
    m_room.Send(m_room.presenterId, CRemoteControlRequestMessage(kNobody, true));
    ClosePendingRequest();
}

void CRemoteControl::ClosePendingRequest()
{
    if (std::exchange(m_pending, false))
        m_room.SendToAll(CRemoteControlPendingMessage(kNobody, false));
}

void CRemoteControl::TakeControlBack()
{
    m_controllerId = kNobody;
    m_room.SendToAll(CRemoteControlPermissionChangeMessage(kNobody));
    ClosePendingRequest();
}

void CRemoteControl::PassInput(ClientId sender, const CConferenceMessage& input)
{
    if (sender == m_controllerId)
        m_room.Send(m_room.presenterId, input, true);
}

} // namespace CorvaneServer
