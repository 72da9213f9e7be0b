// The client's side of the conversation with a master server, for as long as it is not in a meeting. The view has no
// window: it carries out the commands of the master-server connection model, keeps the connection alive, hands what the
// server pushes to the controllers, and sends what they ask it to.
//
// User-interface thread only. A command runs inside the call that gives it, and dispatches window messages meanwhile.
#pragma once

#include "SharedViewCode/MasterServerPrompts.h"
#include "SharedViewCode/PriorityMessageQueue.h"
#include "foundation/Clock.h"
#include "foundation/LogThrottle.h"
#include "foundation/Timerable.h"
#include "models/meeting/KnockToJoinData.h"
#include "models/server/LogToServer.h"
#include "models/server/MasterServerConnection.h"
#include "models/server/PostMessageToServer.h"
#include "models/server/SendMessageToServer.h"
#include "models/server/ServerRecords.h"
#include "protocol/MessageType.h"

#include <memory>
#include <span>
#include <vector>

namespace CorvaneClient
{

class CClientConnection;
class CClientConnectionManager;
class CControllerManager;
class CListOfGCNServersMessage;
class CMasterServerConnectionController;
struct GCNServerStatusRecord;

enum class ServerVersionCheck
{
    Stop = 0, // refused, or the client is being replaced; the user has been told
    Continue = 1,
    UseStartingServer = 2 // the client must change version, which only the server that the user chose may bring about
};

void SleepDispatchingMessages(DWORD milliseconds);

// What the view needs of the application. A function that is left unset is not asked.
struct MasterServerViewServices
{
    MasterServerPrompts prompts{};
    std::function<ServerVersionCheck(CClientConnection&, bool onStartingServer)> checkServerVersion{};
    // The meeting-room product is closing the client, so a failed connection is not worth a message.
    std::function<bool()> areMessagesSuppressed{};
    std::wstring operatingSystem{};
    // Pauses the connect sequence, which runs on the user-interface thread, so the windows go on answering.
    std::function<void(DWORD milliseconds)> sleep = SleepDispatchingMessages;
};

class CMasterServerView : public CTimerable
{
public:
    static constexpr int kTickTimer = 0;
    // Runs while pushes wait beyond what one turn handles.
    static constexpr int kPushesTimer = 1;
    static constexpr std::size_t kMostPushesATurn = 1000;
    static constexpr std::size_t kMostTracedListsPerSecond = 5;
    static constexpr unsigned kPushesTurnMs = 50;

    // Carries out the command that is already pending, if there is one.
    explicit CMasterServerView(MasterServerViewServices services = {});
    ~CMasterServerView() override;

    // To be rid of the view, call StopAndClose and delete it once AreConnectionTestsDone. That is never the case inside
    // one of the view's own commands or message boxes.
    void StopAndClose();
    bool AreConnectionTestsDone() const;

    void OnTimer(int timerId) override;

    // The types of what a master server pushes that the view hands on; others are dropped as they are read.
    static std::vector<MessageType> GetTakenTypes();
    // What the server pushed that waits for the next tick.
    std::size_t GetQueuedCount() const;

private:
    struct Route;
    static std::span<const Route> GetRoutes();

    // One run of the connect sequence.
    struct ConnectAttempt;

    enum class PassResult
    {
        Failed,
        LoggedIn,
        Repeat
    };

    enum class AutoJoinInfo
    {
        Running = 0,
        Scheduled = 1,
        NotRunning = 2,
        Unknown = 3
    };

    // MasterServerView.cpp: the commands, the tick and the outgoing messages.
    void UpdateMasterServerConnectionCommand();
    void RunCommand(MasterServerCommand command);
    void ConnectForAutoJoin();
    void ConnectForOneTouchShare();
    void ConnectForUser();
    void ConnectForVardelIntegration();
    CServerListEntry GetRequestedServer() const;
    bool WasCancelled() const;
    bool IsQuitting() const;
    std::wstring GetServerNotAvailableText(const CServerListEntry& server) const;
    static void ShowWarning(const std::wstring& text, UINT extraStyle = 0);
    void SendKeepAlive();
    void CheckConnection();
    void UpdateLogToServer(const CClientLogToServerMessage* message);
    void UpdatePostMessageToServer(const PostedMessage& posted);
    SendResult UpdateSendMessageToServer(const SendRequest& request);
    void Post(const CConferenceMessage& message);
    // The answer replaces the request. Exchange ends a failure in ExitWithSocketError; TryExchange only logs it.
    bool Exchange(CConferenceMessage& message);
    bool TryExchange(CConferenceMessage& message);
    bool SendAndWait(const CConferenceMessage& request, CConferenceMessage* answer, std::wstring& error);
    void ExitWithSocketError(const std::wstring& error);
    void CloseConnection();

    // MasterServerViewConnect.cpp
    bool ConnectToMasterServer(const CServerListEntry& server, bool autoJoin);
    void ForgetLastConnection();
    PassResult RunConnectPass(ConnectAttempt& attempt);
    bool OpenConnection(ConnectAttempt& attempt);
    ServerVersionCheck CheckServerVersion();
    void RecordConnection(const ConnectAttempt& attempt);
    bool LogIn(ConnectAttempt& attempt);
    PassResult OptimizeConnection(ConnectAttempt& attempt);
    bool CompleteConnection(ConnectAttempt& attempt);
    void RequestMeetingLists();
    void RecordClient();
    void PrepareAutoJoin();
    void RecordConnectedServer(ConnectAttempt& attempt);
    MasterServerAddress FindMessageOfTheDayRecord(const CServerListEntry& server) const;
    void StartTicking();
    void RememberServer(const ConnectAttempt& attempt, const MasterServerAddress& messageOfTheDay);

    // MasterServerViewQueries.cpp
    bool CheckOEMType(const std::wstring& server);
    bool CheckOperatingMode();
    bool GetMasterServerName(std::wstring& name);
    bool UpdateGCNServerList(const CServerListEntry& connected, const CServerListEntry& entered, bool& modified);
    static std::vector<CServerListEntry> ListCompatibleServers(const CServerListEntry& connected,
                                                               const std::vector<GCNServerStatusRecord>& others);
    bool QueryExtraFieldNames();
    bool ShowMessageOfTheDay(MasterServerAddress& record);
    void QueryAudioEnabled();
    void QueryKnockEnabled();
    bool ServerSupports(MessageType type) const;
    AutoJoinInfo GetAutoJoinInfo();
    void SelectConferenceServer();

    // MasterServerViewPushes.cpp
    void ListenForPushes();
    void ProcessReceivedMessages();
    void HandleReceivedMessage(std::span<const std::uint8_t> payload);
    void HandleGCNServerListPush(const CListOfGCNServersMessage& message);
    void UpdateKnockToJoin(KnockToJoinHint hint);
    void SendKnockRequest();
    void ShowKnockResult();

    CControllerManager& m_controllers;
    CMasterServerConnectionController& m_master;
    const MasterServerViewServices m_services;

    CPriorityMessageQueue m_pushes; // Filled on a thread of the connection, so it outlives the manager.
    const std::unique_ptr<CClientConnectionManager> m_connectionManager;
    CClientConnection* m_connection = nullptr; // The manager's, until it is asked for another.

    CStopwatch m_sinceKeepAlive;
    CLogThrottle m_listTrace;   // a server may push its list of meetings thousands of times
    CLogThrottles m_pushTrace;  // and anything else that it pushes
    CLogThrottle m_serverTrace; // a line for each server of a network, of a few networks a second
    bool m_wasConnected = false;
    bool m_connecting = false;
    int m_callDepth = 0; // The commands and ticks that are under way.

    IMasterServerConnectionCommandObserver m_command{this, &CMasterServerView::UpdateMasterServerConnectionCommand};
    ISendMessageToServerObserver m_send{this, &CMasterServerView::UpdateSendMessageToServer};
    ILogToServerObserver m_log{this, &CMasterServerView::UpdateLogToServer};
    IKnockToJoinObserver m_knock{this, &CMasterServerView::UpdateKnockToJoin};
    IPostMessageToServerObserver m_post{this, &CMasterServerView::UpdatePostMessageToServer};
};

} // namespace CorvaneClient
