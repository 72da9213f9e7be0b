/*
 * Holds who controls the presenter's machine and whether input may pass, and tells observers
 * through hints. Control moves by GrantControl for a local decision or by ApplyPermissionChange
 * for one from the server; both lead to SetState, which also lifts pauses. Key and mouse events
 * pass only while the state is InControl and m_paused is false. On the presenter,
 * ReleaseHeldButton has to run before the state, the remote id or the pause changes, since its
 * release takes the same path as the viewer's input.
 */
#include "models/remotecontrol/RemoteControl.h"

#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "models/remotecontrol/MacKeyCodes.h"

namespace CorvaneClient
{

void CRemoteControl::SetRemoteControlEnabledOnServer(bool enabled)
{
    SetAndNotify(m_enabledOnServer, enabled, Hint::EnabledOnServer);
}

void CRemoteControl::StartRemoteControl()
{
    m_trace.Log(LogLevel::Trace, L"StartRemoteControl");
    m_remoteId = 0;
    SetState(RemoteControlState::On);
}

void CRemoteControl::StopRemoteControl()
{
    m_trace.Log(LogLevel::Trace, L"StopRemoteControl");
    ReleaseHeldButton();
    m_remoteId = 0;
    m_pendingId = 0;
    m_pending = false;
    SetState(RemoteControlState::Off);
}

void CRemoteControl::SetState(RemoteControlState state)
{
    m_trace.Log(LogLevel::Trace, L"Remote control state change from %d to %d", m_state, state);
    m_previousState = std::exchange(m_state, state);
    NotifyObservers(Hint::State);

    // A presenter's pause ends at any call of SetState, a viewer's only when the state becomes
    // Off, so a paused viewer that goes from On to InControl stays paused. Observers of the State
    // hint above still see the pause.
    if (IsPresenter() ? !m_paused : state != RemoteControlState::Off)
        return;
    m_trace.Log(LogLevel::Trace, L"Remote control state change, host pause unset");
    if (IsPresenter())
        EndHostPause();
    else
        SetViewerPause(false);
}

void CRemoteControl::GrantControl(std::uint32_t participantId)
{
    const bool presenter = IsPresenter();
    ReleaseHeldButton();
    m_trace.Log(LogLevel::Trace, L" remote ID change initiated new remote ID = %d", participantId);
    m_remoteId = participantId;
    m_lastPermission.controllerId = participantId;
    m_pendingId = 0;
    NotifyObservers(Hint::RemoteId);
    NotifyObservers(Hint::PermissionChange);

    if (participantId == 0)
        ReturnControlToPresenter();
    else if (presenter)
        SetState(RemoteControlState::InControl);
    else
        LogError(L"Create permission change message with RemoteID other than 0. Only Presenter can send a message with "
                 L"a non-zero remote controller id");
}

bool CRemoteControl::ApplyPermissionChange(std::uint32_t participantId, std::uint32_t localUserId)
{
    ReleaseHeldButton();
    m_trace.Log(LogLevel::Trace, L"permission change triggered new permission ID = %d, notify user", participantId);
    m_remoteId = participantId;
    m_pendingId = 0;
    m_pending = false;
    // No PermissionChange hint here, since that one asks for a message to be sent and this change
    // came from the server.
    NotifyObservers(Hint::RemoteId);

    if (participantId == 0)
    {
        ReturnControlToPresenter();
    }
    else if (IsPresenter())
    {
        return false;
    }
    else
    {
        // With participantId 7, the client whose own id is 7 may send input from now on, and every
        // other viewer only watches.
        m_role = participantId == localUserId ? RemoteControlRole::ControllingViewer : RemoteControlRole::Viewer;
        SetState(RemoteControlState::InControl);
    }
    return true;
}

void CRemoteControl::ReturnControlToPresenter()
{
    if (!IsPresenter())
        m_role = RemoteControlRole::Viewer;
    SetState(RemoteControlState::On);
}

void CRemoteControl::ApplyResponse(bool accepted)
{
    if (!accepted)
        SetAndNotify(m_pendingId, 0, Hint::RequestDeclined);
}

void CRemoteControl::SetPending(bool pending, std::uint32_t participantId)
{
    m_trace.Log(LogLevel::Trace, L"Pending state change id pending = %d", participantId);
    // Stored without a Request hint, and before the Pending hint, so that its observers can read
    // whose request it is.
    m_pendingId = participantId;
    SetAndNotify(m_pending, pending, Hint::Pending);
}

void CRemoteControl::SendKeyEvent(std::uint32_t flags, std::uint32_t virtualKey)
{
    if (IsInputFlowing() && m_role == RemoteControlRole::ControllingViewer)
        SetAndNotify(m_lastKey, {flags, virtualKey, false}, Hint::Key);
}

void CRemoteControl::SendMouseEvent(const CRemoteControlMouseMessage& message)
{
    if (!IsInputFlowing() || m_role != RemoteControlRole::ControllingViewer)
        return;
    m_lastMouse = message;
    // The cast keeps the low 16 bits and reads them as signed, so 0xFF88 gives -120.
    m_lastMouse.wheelDelta = static_cast<std::int16_t>(message.wheelDelta);
    NotifyObservers(Hint::Mouse);
}

void CRemoteControl::ApplyKeyMessage(const CRemoteControlKeyMessage& message)
{
    if (!IsInputFlowing())
        return;
    m_lastKey = message;
    // Clears the flag as it tests it, so observers get a code no longer marked as a Macintosh one.
    // A code without an entry becomes kUntranslatableKey and is still announced.
    if (std::exchange(m_lastKey.macKeyCode, 0))
        m_lastKey.virtualKey = TranslateMacKeyToWindows(LOBYTE(message.virtualKey));
    NotifyObservers(Hint::Key);
}

void CRemoteControl::ApplyMouseMessage(const CRemoteControlMouseMessage& message)
{
    // A late event from a viewer who has lost control is dropped by its sender id.
    if (!IsInputFlowing() || message.senderId != m_remoteId)
        return;
    // A wheel turn also comes as a left-button press; counting it as held would later replay the
    // release of a button that was never pressed.
    if (message.eventType == MOUSEEVENTF_LEFTUP)
        m_buttonHeld = false;
    else if (message.eventType == MOUSEEVENTF_LEFTDOWN && !message.IsWheelTurn())
        m_buttonHeld = true;
    SetAndNotify(m_lastMouse, message, Hint::Mouse);
}

// A button that the viewer holds when control ends or pauses would otherwise stay down on the presenter's machine.
void CRemoteControl::ReleaseHeldButton()
{
    if (!IsPresenter() || !std::exchange(m_buttonHeld, false))
        return;
    // The copy keeps the last position and the sender's id, which ApplyMouseMessage checks; the
    // delta is zeroed because the last event may have been a wheel turn.
    CRemoteControlMouseMessage release = m_lastMouse;
    release.eventType = MOUSEEVENTF_LEFTUP;
    release.wheelDelta = 0;
    ApplyMouseMessage(release);
}

void CRemoteControl::HandleHostInput(bool isEscape)
{
    if (m_state != RemoteControlState::On)
        return;
    if (isEscape)
        GetStatCollector()->Record(StatCategory::RemoteControl, "s", "EscapeChar");
    else if (m_remoteId != 0)
        StartHostPause();
}

void CRemoteControl::StartHostPause()
{
    if (!IsPresenter() || !IsRunning())
    {
        LogError(L"Client tries to start pause unexpectedly, ignored. [Role:%d], [State:%d], [Paused:%d]", m_role,
                 m_state, m_paused);
    }
    else if (!m_paused)
    {
        // Comes before m_paused is set, which would make ApplyMouseMessage drop the release.
        ReleaseHeldButton();
        LogNotice(L"Pausing remote control because a host control command was detected");
        SetAndNotify(m_paused, true, Hint::Paused);
    }
}

void CRemoteControl::EndHostPause()
{
    if (!IsPresenter())
    {
        LogError(L"Client ended pause unexpectedly, ignored. [Role:%d], [State:%d], [Paused:%d]", m_role, m_state,
                 m_paused);
    }
    else if (m_paused)
    {
        LogNotice(L"Unpausing remote control pausing timer expires.");
        SetAndNotify(m_paused, false, Hint::Paused);
    }
}

void CRemoteControl::SetViewerPause(bool paused)
{
    // A viewer keeps its pause in the same m_paused as the presenter; while it is set,
    // SendKeyEvent and SendMouseEvent drop input.
    if (IsPresenter())
    {
        LogError(L"Viewer pause change = %d, but client is presenting, Ignored.", paused);
    }
    else if (paused != m_paused)
    {
        m_trace.Log(LogLevel::Trace, L"Viewer pause change = %d. Succeeded.", paused);
        SetAndNotify(m_paused, paused, Hint::Paused);
    }
}

void CRemoteControl::ResetKeyHooks()
{
    if (IsRunning())
        NotifyObservers(Hint::ResetKeyHooks);
    else
        LogError(L" Remote Control Disabled when reseting Keyhooks monitor window");
}

} // namespace CorvaneClient
