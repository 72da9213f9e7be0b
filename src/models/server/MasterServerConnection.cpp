/*
 * Stores what is known of the master server and what is asked of its view, and notifies observers
 * only where a value changed and the caller did not ask for silence.
 */
#include "models/server/MasterServerConnection.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CMasterServerConnectionState::SetConnectionState(MasterServerState state)
{
    LogTrace(L"Setting master server connection state to %d", state);
    SetIfChanged(m_state, state);
}

void CMasterServerConnectionData::SetConnectedServer(const std::wstring& name, int port, bool silent)
{
    LogTrace(L"Setting master server connected to: %s:%d", name, port);
    if (name == m_connectedName && port == m_connectedPort)
        return;
    m_connectedName = name;
    m_connectedPort = port;
    if (!silent)
        NotifyObservers();
}

void CMasterServerConnectionData::SetPrimaryPort(int port, bool silent)
{
    // The exchange runs first, so the port is stored even when silent is true.
    if (std::exchange(m_primaryPort, port) != port && !silent)
        NotifyObservers();
}

void CMasterServerConnectionData::SetConnectedToGCN(bool connected)
{
    LogTrace(L"Setting connected to GCN status %d ", connected);
    // Read on demand; no observer is told.
    m_connectedToGCN = connected;
}

void CMasterServerConnectionCommand::SetCommand(MasterServerCommand command)
{
    LogTrace(L"Setting master server connection command to %d", command);
    SetIfChanged(m_command, command);
}

void CMasterServerConnectionCommand::SetMasterServer(const std::wstring& name, int port, bool keepEntered)
{
    if (name == m_serverName && port == m_serverPort)
        return;
    m_serverName = name;
    m_serverPort = port;
    // After the user enters A and a move to B with keepEntered, GetServerName gives B while
    // GetEnteredServerName and GetStartingServerName still give A.
    if (keepEntered)
        return;
    m_enteredName = name;
    NotifyObservers();
}

} // namespace CorvaneClient
