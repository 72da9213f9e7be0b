// Windows give the master-server view its commands through this controller, and the view reports back through it.
#pragma once

#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{

// The model is a private base, so callers reach only what this class forwards or names in a
// using-declaration. A new setter in the model stays out of reach until it is added here.
class CMasterServerConnectionController : private CMasterServerConnection
{
public:
    // Outside code cannot convert the controller to its private base, so these getters are its way
    // to the model's interfaces.
    IMasterServerConnectionStateModel& GetStateModel() const { return *this; }
    IMasterServerConnectionDataModel& GetDataModel() const { return *this; }
    IMasterServerConnectionCommandModel& GetCommandModel() const { return *this; }

    // The view carries a command out during the call, and then resets it.
    void StartAutoJoin() { SetCommand(MasterServerCommand::AutoJoin); }
    void StartOneTouchShareConnect() { SetCommand(MasterServerCommand::OneTouchShare); }
    // Because the view acts before the call returns, the connection state may already differ on
    // the next line of the caller. Read it again rather than keep an earlier value.
    void Connect() { SetCommand(MasterServerCommand::Connect); }
    void Disconnect() { SetCommand(MasterServerCommand::Disconnect); }
    void CancelConnect() { SetCommand(MasterServerCommand::CancelConnect); }
    void SelectConferenceServer() { SetCommand(MasterServerCommand::SelectConferenceServer); }
    void ConnectForVardelIntegration() { SetCommand(MasterServerCommand::ConnectForVardelIntegration); }
    // None passes through the same SetCommand as a real command, so code that watches the command
    // has to treat it as nothing to do.
    void ResetCommand() { SetCommand(MasterServerCommand::None); }

    void HandleSetConnectionState(MasterServerState state) { SetConnectionState(state); }

    // Whether the server offers scheduled meetings.
    void SetEnabledOnServer(bool enabled);
    // SetUseProxy is not published below, so a change made through the controller is also recorded
    // as a statistic.
    void SetUseMasterProxy(bool use);

    using CMasterServerConnection::IsConnectedToGCN;
    using CMasterServerConnection::SetAccountMode;
    using CMasterServerConnection::SetCipherStrength;
    using CMasterServerConnection::SetConnectedServer;
    using CMasterServerConnection::SetConnectedToGCN;
    using CMasterServerConnection::SetCreationPasswordRequired;
    using CMasterServerConnection::SetExtraFieldNames;
    using CMasterServerConnection::SetExtraOwnerFieldNames;
    using CMasterServerConnection::SetMasterServer;
    using CMasterServerConnection::SetOptimizedConnection;
    using CMasterServerConnection::SetPermissions;
    using CMasterServerConnection::SetPortalMode;
    using CMasterServerConnection::SetPortalUserName;
    using CMasterServerConnection::SetPortalUserNames;
    using CMasterServerConnection::SetPrimaryPort;
    using CMasterServerConnection::SetProxyForced;
    using CMasterServerConnection::SetShowingMessageOfTheDay;
    using CMasterServerConnection::SetSupportPassword;
};

} // namespace CorvaneClient
