/*
 * Setters that store a value and then notify; only the one for the state ignores a repeated value,
 * and it also keeps the times of recovery.
 */
#include "models/server/ConferenceServerConnection.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

namespace
{

constexpr double kSameRecoverySeconds = 5;

} // namespace

void CConferenceServerConnectionState::SetConnectionState(ConferenceServerState state)
{
    if (state == m_state)
        return;
    LogTrace(L"Changing conference server connection state from %d to %d", m_state, state);

    const COleDateTime now = m_system.Now();
    // After a recovery at 10:00:00, a drop at 10:00:03 keeps the old start, and one at 10:00:06
    // sets a new one.
    if (state == ConferenceServerState::Recovering && now.SecondsSince(m_lastRestored) > kSameRecoverySeconds)
        m_recoveryStart = now;
    // Needs the old m_state, so it comes before SetAndNotify.
    if (m_state == ConferenceServerState::Recovering && state == ConferenceServerState::Connected)
        m_lastRestored = now;
    SetAndNotify(m_state, state);
}

void CConferenceServerConnectionData::SetServer(const std::wstring& name, int port)
{
    LogTrace(L"Setting conference server name to %s port %d", name, port);
    // Stored first, so an observer told of the name already finds the port.
    m_serverPort = port;
    SetAndNotify(m_serverName, name);
}

void CConferenceServerConnectionCommand::SetCommand(ConferenceServerCommand command)
{
    LogTrace(L"Setting conference server connection command to %d", command);
    SetAndNotify(m_command, command);
}

} // namespace CorvaneClient
