/*
 * Carries remote control between the server and the remote-control controller. Incoming messages
 * end at the controller, whose changes come back through UpdateRemoteControl with a hint that
 * decides what is posted. The presenter announces pauses and changes of state, while the viewer
 * sends keys and mouse input. These checks of the role matter because the same controller takes in
 * what the other side sent, which could otherwise go back to the server.
 */
#include "SharedViewCode/conference/RemoteControlTopic.h"

#include "controllers/remotecontrol/RemoteControlController.h"

namespace CorvaneClient
{

CRemoteControlTopic::CRemoteControlTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    // The five forwarded types reach the controller directly. The five routed after them go
    // through a handler of this class, which adds a trace line.
    const auto& controller = m_manager.GetRemoteControlController;
    link.Forward(When::InMeeting, controller, &CRemoteControlController::ProcessRemoteControlKeyMessage);
    link.Forward(When::InMeeting, controller, &CRemoteControlController::ProcessRemoteControlMouseMessage);
    link.Forward(When::InMeeting, controller, &CRemoteControlController::ProcessRemoteControlEnabledOnServerMessage);
    link.Forward(When::InMeeting, controller, &CRemoteControlController::ProcessRemoteControlRequestMessage);
    link.Forward(When::InMeeting, controller, &CRemoteControlController::ProcessRemoteControlResponseMessage);
    link.Route(When::InMeeting, this, &CRemoteControlTopic::HandleRemoteControlStart);
    link.Route(When::InMeeting, this, &CRemoteControlTopic::HandleRemoteControlStop);
    link.Route(When::InMeeting, this, &CRemoteControlTopic::HandleRemoteControlPause);
    link.Route(When::InMeeting, this, &CRemoteControlTopic::HandleRemoteControlPermissionChange);
    link.Route(When::InMeeting, this, &CRemoteControlTopic::HandleRemoteControlPending);
}

// Viewer and presenter are subscribed alike; the role is checked later, when there is something to
// send.
void CRemoteControlTopic::EnterRole(AppState)
{
    m_remoteControl.Subscribe(m_manager.GetRemoteControlController());
}

// Nothing in the message is used: its arrival is the whole order. The same holds for the stop
// message.
void CRemoteControlTopic::HandleRemoteControlStart(const CRemoteControlStartMessage&)
{
    m_trace.Log(LogLevel::Trace, L"Got RemoteControl start  message");
    m_manager.GetRemoteControlController()->ProcessRemoteControlStartMessage();
}

void CRemoteControlTopic::HandleRemoteControlStop(const CRemoteControlStopMessage&)
{
    m_trace.Log(LogLevel::Trace, L"Got RemoteControlStop message");
    m_manager.GetRemoteControlController()->ProcessRemoteControlStopMessage();
}

void CRemoteControlTopic::HandleRemoteControlPause(const CRemoteControlPauseMessage& message)
{
    m_trace.Log(LogLevel::Trace, L"Got RemoteControlPause message %s", message.paused ? L"TRUE" : L"FALSE");
    m_manager.GetRemoteControlController()->ProcessRemoteControlPauseMessage(message);
}

void CRemoteControlTopic::HandleRemoteControlPermissionChange(const CRemoteControlPermissionChangeMessage& message)
{
    m_manager.GetRemoteControlController()->ProcessRemoteControlPermissionChangeMessage(message);
    m_trace.Log(LogLevel::Trace, L"Finished processing RC permission change message.");
}

void CRemoteControlTopic::HandleRemoteControlPending(const CRemoteControlPendingMessage& message)
{
    m_manager.GetRemoteControlController()->ProcessRemoteControlPendingMessage(message);
    m_trace.Log(LogLevel::Trace, L"Got RemoteControl pending  message");
}

// The hint says what changed, and the value is then read from the model. Pauses and states go out
// only from a presenter, input only from a viewer. A hint without a case is ignored.
void CRemoteControlTopic::UpdateRemoteControl(RemoteControlHint hint)
{
    switch (hint)
    {
    case RemoteControlHint::Paused:
        // A viewer's controller also handles the pause messages that come in, so without this
        // check a viewer could send the presenter's own pause back.
        if (IsPresenting())
            m_link.PostToServer(CRemoteControlPauseMessage(m_remoteControl->IsPaused()));
        break;
    case RemoteControlHint::State:
        m_trace.Log(LogLevel::Trace, L"Got RemoteControl update: app state %d rc state %d",
                    m_manager.GetApplicationState(), m_remoteControl->GetState());
        // Peers hear of a state that moved; control given back while it already stood with the presenter moves
        // nothing, and a server may announce that at every message.
        if (IsPresenting() && m_remoteControl->GetState() != m_remoteControl->GetPreviousState())
            SendRemoteControlState();
        break;
    case RemoteControlHint::Key:
        SendInput(m_remoteControl->GetLastKeyMessage());
        break;
    case RemoteControlHint::Mouse:
        SendInput(m_remoteControl->GetLastMouseMessage());
        break;
    case RemoteControlHint::PermissionChange:
        m_link.PostToServer(m_remoteControl->GetLastPermissionChangeMessage());
        break;
    case RemoteControlHint::Request:
    // Both hints share one method, and the comparison turns the hint into its withdraw flag.
    case RemoteControlHint::RequestWithdrawn:
        SendRequest(hint == RemoteControlHint::RequestWithdrawn);
        break;
    case RemoteControlHint::RequestDeclined:
        // The flag is true when the model holds a remote id other than 0.
        m_link.PostToServer(CRemoteControlResponseMessage(m_remoteControl->GetRemoteId() != 0));
        break;
    default:
        break;
    }
}

// A move from Off to On posts a start message, and one from On to Off a stop message. A state that
// is neither posts nothing.
void CRemoteControlTopic::SendRemoteControlState()
{
    if (m_remoteControl->GetState() == RemoteControlState::Off)
        m_link.PostToServer(CRemoteControlStopMessage());
    else if (m_remoteControl->GetState() == RemoteControlState::On)
        m_link.PostToServer(CRemoteControlStartMessage());
}

void CRemoteControlTopic::SendInput(const CConferenceMessage& input)
{
    // Input is posted as urgent, unlike the other messages of this topic. A presenter's controller
    // takes in the viewer's keys and mouse messages, and this check keeps them from being posted
    // again.
    if (IsViewing())
        m_link.PostToServer(input, /*urgent*/ true);
}

void CRemoteControlTopic::SendRequest(bool withdraw)
{
    // The presenter already has the desktop, so there is nothing to ask for or withdraw.
    if (m_manager.IsLocalUserPresenter())
        return;
    if (!withdraw)
        LogTrace(L"posting remote control request message! my id = %d", m_manager.GetMyUserId());
    // A user with id 7 asks with (7, false) and withdraws with (0, true), so the id is given only
    // when asking.
    m_link.PostToServer(CRemoteControlRequestMessage(withdraw ? 0 : m_manager.GetMyUserId(), withdraw));
}

} // namespace CorvaneClient
