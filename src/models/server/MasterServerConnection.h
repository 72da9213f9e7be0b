// The connection to the master server, as three models with observers of their own: how far the connection is, what
// the server said at login, and what the master-server view has been asked to do.
#pragma once

#include "models/Observer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaneClient
{

enum class MasterServerState
{
    NotConnected = 0,
    Connecting = 1,
    Connected = 2, // the secure socket is up
    Cancelled = 3,
    LoggedIn = 4 // meetings can be listed, created and joined
};

class CMasterServerConnectionState : public CObservable<>
{
public:
    MasterServerState GetConnectionState() const { return m_state; }

    void SetConnectionState(MasterServerState state);

private:
    MasterServerState m_state = MasterServerState::NotConnected;
};

// The bits of the permission word that a server in portal mode gives its user.
enum MasterServerRight : std::uint32_t
{
    kRightCreateMeeting = 2,
    kRightShareDesktop = 8,
    kRightShareWebcam = 16,
    kRightSendAudio = 32,
    kRightChat = 64,
    kRightAnnotate = 128,
    kRightAllowRemoteControl = 256, // of the user's own desktop
    kRightRemoteControl = 512,
    kAllRights = 0xFFFFFFFF
};

class CMasterServerConnectionData : public CObservable<>
{
public:
    // Users log in with an account in place of the server's passwords.
    bool IsAccountMode() const { return m_accountMode; }

    // The server actually reached, whose primary port may differ from the one in use.
    const std::wstring& GetConnectedServerName() const { return m_connectedName; }
    int GetConnectedServerPort() const { return m_connectedPort; }
    int GetPrimaryPort() const { return m_primaryPort; }

    bool IsCreationPasswordRequired() const { return m_creationPasswordRequired; }
    bool IsUsingProxy() const { return m_usingProxy; }

    // The command line pretends that a proxy is needed.
    bool IsProxyForced() const { return m_proxyForced; }

    // The password that the server chose for a support meeting.
    const std::wstring& GetSupportPassword() const { return m_supportPassword; }

    // In bits.
    int GetCipherStrength() const { return m_cipherStrength; }

    // The captions of the extra fields of the meeting list's entries.
    const std::vector<std::wstring>& GetExtraFieldNames() const { return m_extraFieldNames; }
    const std::vector<std::wstring>& GetExtraOwnerFieldNames() const { return m_extraOwnerFieldNames; }

    // A portal names the user and grants the MasterServerRight bits.
    bool IsPortalMode() const { return m_portalMode; }
    const std::wstring& GetPortalUserName() const { return m_portalUserName; }
    const std::vector<std::wstring>& GetPortalUserNames() const { return m_portalUserNames; }
    std::uint32_t GetPermissions() const { return m_permissions; }

    bool IsShowingMessageOfTheDay() const { return m_showingMessageOfTheDay; }

    // The connected server is another of the network than the one entered.
    bool IsOptimizedConnection() const { return m_optimized; }
    bool IsConnectedToGCN() const { return m_connectedToGCN; }

    void SetConnectedServer(const std::wstring& name, int port, bool silent = false);
    void SetPrimaryPort(int port, bool silent = false);
    void SetAccountMode(bool accountMode) { SetIfChanged(m_accountMode, accountMode); }
    void SetCreationPasswordRequired(bool required) { SetIfChanged(m_creationPasswordRequired, required); }
    void SetUseProxy(bool use) { SetIfChanged(m_usingProxy, use); }
    void SetSupportPassword(const std::wstring& password) { SetIfChanged(m_supportPassword, password); }

    void SetCipherStrength(int bits) { SetAndNotify(m_cipherStrength, bits); }
    void SetExtraFieldNames(const std::vector<std::wstring>& names) { SetAndNotify(m_extraFieldNames, names); }
    void SetExtraOwnerFieldNames(const std::vector<std::wstring>& names)
    {
        SetAndNotify(m_extraOwnerFieldNames, names);
    }
    void SetPortalMode(bool portalMode) { SetAndNotify(m_portalMode, portalMode); }
    void SetPortalUserName(const std::wstring& name) { SetAndNotify(m_portalUserName, name); }
    void SetPortalUserNames(const std::vector<std::wstring>& names) { SetAndNotify(m_portalUserNames, names); }
    void SetPermissions(std::uint32_t permissions) { SetAndNotify(m_permissions, permissions); }

    void SetProxyForced(bool forced) { m_proxyForced = forced; }
    void SetShowingMessageOfTheDay(bool showing) { m_showingMessageOfTheDay = showing; }
    void SetOptimizedConnection(bool optimized) { m_optimized = optimized; }
    void SetConnectedToGCN(bool connected);

private:
    std::wstring m_connectedName;
    int m_connectedPort = 0;
    int m_primaryPort = 0;
    int m_cipherStrength = 0;
    std::wstring m_supportPassword;
    std::vector<std::wstring> m_extraFieldNames;
    std::vector<std::wstring> m_extraOwnerFieldNames;
    std::wstring m_portalUserName;
    std::vector<std::wstring> m_portalUserNames;
    std::uint32_t m_permissions = 0;
    bool m_accountMode = false;
    bool m_creationPasswordRequired = false;
    bool m_usingProxy = false;
    bool m_proxyForced = false;
    bool m_portalMode = false;
    bool m_showingMessageOfTheDay = false;
    bool m_optimized = false;
    bool m_connectedToGCN = false;
};

enum class MasterServerCommand
{
    None = 0,
    AutoJoin = 1,
    OneTouchShare = 2,
    Connect = 3,
    Disconnect = 4,
    CancelConnect = 5,
    SelectConferenceServer = 6,
    ConnectForVardelIntegration = 7
};

class CMasterServerConnectionCommand : public CObservable<>
{
public:
    MasterServerCommand GetCommand() const { return m_command; }

    // The server that the next attempt connects to.
    const std::wstring& GetServerName() const { return m_serverName; }
    int GetServerPort() const { return m_serverPort; }

    // The server that the user chose.
    const std::wstring& GetEnteredServerName() const { return m_enteredName; }

    // The user's choice; where a link or the meeting-room product chose, theirs.
    const std::wstring& GetStartingServerName() const { return m_enteredName.empty() ? m_serverName : m_enteredName; }

    // Notifies on a change only, so a command is carried out again only after it has been reset.
    void SetCommand(MasterServerCommand command);

    // keepEntered moves the connection to another server of the same service, and notifies nobody.
    void SetMasterServer(const std::wstring& name, int port, bool keepEntered = false);

private:
    MasterServerCommand m_command = MasterServerCommand::None;
    std::wstring m_serverName;
    int m_serverPort = 0;
    std::wstring m_enteredName;
};

class CMasterServerConnection : public CMasterServerConnectionState,
                                public CMasterServerConnectionData,
                                public CMasterServerConnectionCommand
{
};

using IMasterServerConnectionStateModel = const CMasterServerConnectionState;
using IMasterServerConnectionStateObserver = CObserver<CMasterServerConnectionState>;
using IMasterServerConnectionDataModel = const CMasterServerConnectionData;
using IMasterServerConnectionDataObserver = CObserver<CMasterServerConnectionData>;
using IMasterServerConnectionCommandModel = const CMasterServerConnectionCommand;
using IMasterServerConnectionCommandObserver = CObserver<CMasterServerConnectionCommand>;

} // namespace CorvaneClient
