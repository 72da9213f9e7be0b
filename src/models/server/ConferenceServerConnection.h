// The connection to the server that hosts the meeting, as three models with observers of their own: its state, its
// data, and what the conference-server view has been asked to do.
#pragma once

#include "foundation/Clock.h"
#include "foundation/ServerAddress.h"
#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

enum class ConferenceServerState
{
    NotConnected = 0,
    Connected = 2, // also after a recovery in a meeting
    Recovering = 3,
    InMeeting = 4
};

class CConferenceServerConnectionState : public CObservable<>
{
public:
    explicit CConferenceServerConnectionState(const ISystemFunctions& system) : m_system(system) {}

    ConferenceServerState GetConnectionState() const { return m_state; }

    // Day zero until it has happened. A connection that drops again right after a recovery is in the same recovery.
    COleDateTime GetLastRestoredTime() const { return m_lastRestored; }
    COleDateTime GetRecoveryStartTime() const { return m_recoveryStart; }

    void SetConnectionState(ConferenceServerState state);

private:
    const ISystemFunctions& m_system;
    ConferenceServerState m_state = ConferenceServerState::NotConnected;
    COleDateTime m_lastRestored;
    COleDateTime m_recoveryStart;
};

enum class ConferenceServerDataHint
{
    Changed = 0,
    ShowMeBehindProxyWarning = 1,
    ShowOtherBehindProxyWarning = 2
};

class CConferenceServerConnectionData : public CObservable<ConferenceServerDataHint>
{
public:
    const std::wstring& GetServerName() const { return m_serverName; }
    int GetServerPort() const { return m_serverPort; }
    int GetUDPPort() const { return m_udpPort; }
    bool IsUsingProxy() const { return m_usingProxy; }

    // Whether the user wants a warning when their own, or another participant's, connection goes through a proxy.
    bool GetShowMeBehindProxyWarning() const { return m_showMeWarning; }
    bool GetShowOtherBehindProxyWarning() const { return m_showOtherWarning; }
    bool IsProxyWarningPending() const { return m_warningPending; }

    // These two notify every time.
    void SetServer(const std::wstring& name, int port);
    void SetUDPPort(int port) { SetAndNotify(m_udpPort, port); }

    void SetUseProxy(bool use) { SetIfChanged(m_usingProxy, use); }
    void SetShowMeBehindProxyWarning(bool show) { SetIfChanged(m_showMeWarning, show, Hint::ShowMeBehindProxyWarning); }
    void SetShowOtherBehindProxyWarning(bool show)
    {
        SetIfChanged(m_showOtherWarning, show, Hint::ShowOtherBehindProxyWarning);
    }
    void SetProxyWarningPending(bool pending) { SetIfChanged(m_warningPending, pending); }

private:
    std::wstring m_serverName;
    int m_serverPort = kDefaultServerPort;
    int m_udpPort = 0;
    bool m_usingProxy = false;
    bool m_showMeWarning = true;
    bool m_showOtherWarning = true;
    bool m_warningPending = false;
};

enum class ConferenceServerCommand
{
    None = 0,
    Connect = 1,
    Disconnect = 2,
    CreateConference = 3,
    JoinConference = 4
};

class CConferenceServerConnectionCommand : public CObservable<>
{
public:
    ConferenceServerCommand GetCommand() const { return m_command; }

    // Notifies every time, the reset to None included.
    void SetCommand(ConferenceServerCommand command);

private:
    ConferenceServerCommand m_command = ConferenceServerCommand::None;
};

class CConferenceServerConnection : public CConferenceServerConnectionState,
                                    public CConferenceServerConnectionData,
                                    public CConferenceServerConnectionCommand
{
public:
    using CConferenceServerConnectionState::CConferenceServerConnectionState;
};

using IConferenceServerConnectionStateModel = const CConferenceServerConnectionState;
using IConferenceServerConnectionStateObserver = CObserver<CConferenceServerConnectionState>;
using IConferenceServerConnectionDataModel = const CConferenceServerConnectionData;
using IConferenceServerConnectionDataObserver = CObserver<CConferenceServerConnectionData>;
using IConferenceServerConnectionCommandModel = const CConferenceServerConnectionCommand;
using IConferenceServerConnectionCommandObserver = CObserver<CConferenceServerConnectionCommand>;

} // namespace CorvaneClient
