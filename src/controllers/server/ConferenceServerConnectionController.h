// Windows give the conference-server view its commands through this controller, and the view reports back through it.
#pragma once

#include "models/server/ConferenceServerConnection.h"

namespace CorvaneClient
{

class CControllerManager;

class CConferenceServerConnectionController : private CConferenceServerConnection
{
public:
    explicit CConferenceServerConnectionController(CControllerManager& manager);

    IConferenceServerConnectionStateModel& GetStateModel() const { return *this; }
    IConferenceServerConnectionDataModel& GetDataModel() const { return *this; }
    IConferenceServerConnectionCommandModel& GetCommandModel() const { return *this; }

    // The view carries a command out during the call, and then resets it.
    // Without a host, ConnectToServer has the master server choose one; its view then calls again.
    void ConnectToServer(const std::wstring& host, int port);
    void CreateConference();
    void JoinConference();
    void Disconnect() { SetCommand(ConferenceServerCommand::Disconnect); }
    void ResetCommand() { SetCommand(ConferenceServerCommand::None); }

    void SetServerAddress(const std::wstring& host, int port) { SetServer(host, port); }
    void SetUDPPort(int port);
    void SetUseConferenceProxy(bool use);

    using CConferenceServerConnection::SetConnectionState;
    using CConferenceServerConnection::SetProxyWarningPending;
    using CConferenceServerConnection::SetShowMeBehindProxyWarning;
    using CConferenceServerConnection::SetShowOtherBehindProxyWarning;

private:
    CControllerManager& m_manager;
};

} // namespace CorvaneClient
