// The connect sequence. It takes more than one pass when the first server reached tells of others that may be faster.
#include "SharedViewCode/ClientConnectionManager.h"
#include "SharedViewCode/MasterServerLogin.h"
#include "SharedViewCode/MasterServerView.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "foundation/Log.h"
#include "framework/Handles.h"
#include "localisation/LocalizedString.h"
#include "protocol/ConferenceListMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{
// Opens a connection to a master server, logs in and brings the client's models in line with the
// server. ConnectToMasterServer keeps one ConnectAttempt for the whole run and gives it to
// RunConnectPass until a pass fails or logs in; CompleteConnection then does what is needed once
// per login. The steps share state through the attempt, m_connection and the model behind
// m_master, so their order matters: a step often reads what the one before it stored. A step that
// fails only returns its result, and ConnectToMasterServer closes the connection.
constexpr UINT kTickMs = 1000;

// Servers that agree about their network need no more than four.
constexpr int kMaxConnectPasses = 6;
} // namespace

// Lives on the stack of ConnectToMasterServer and is carried from pass to pass, so the same login
// object serves each of them.
struct CMasterServerView::ConnectAttempt
{
    // Not fixed for the run: OptimizeConnection may replace the host with that of the server
    // reached. The port stays.
    CServerListEntry requested;
    bool autoJoin;
    CMasterServerLogin login;

    // Set once a query has left the stored server list unmodified; later passes then skip that
    // query.
    bool networkKnown = false;
    // Overwritten by each OpenConnection with what the connection manager reports.
    bool retry = false;
    CServerListEntry reached{}; // by the name that the server gives itself, once it has been asked
    CServerListEntry entry{};   // for the list of recent servers
};

bool CMasterServerView::ConnectToMasterServer(const CServerListEntry& server, bool autoJoin)
{
    LogTrace(L"--> Starting Server='%s'port=%d AutoJoin=%d <-- ", server.host, server.port, autoJoin);
    m_connecting = true;
    const CScopeExit done([this] { m_connecting = false; });
    ForgetLastConnection();

    const auto exchange = std::bind_front(&CMasterServerView::Exchange, this);
    ConnectAttempt attempt{server, autoJoin, {m_controllers, m_services.prompts, exchange, m_services.sleep, autoJoin}};
    PassResult result = PassResult::Repeat;
    // Example: the first pass finds a changed server list and asks for a repeat; the second finds
    // it unchanged, has no retry pending and ends as LoggedIn. A run that still wants to repeat
    // after the sixth pass is treated as a failure.
    for (int pass = 0; pass < kMaxConnectPasses && result == PassResult::Repeat; ++pass)
        result = RunConnectPass(attempt);

    if (result == PassResult::LoggedIn && CompleteConnection(attempt))
        return true;
    CloseConnection();
    return false;
}

void CMasterServerView::ForgetLastConnection()
{
    // The timers stop first, because window messages are dispatched during the sequence and a tick
    // could otherwise arrive in the middle of it.
    StopTimer(kTickTimer);
    StopTimer(kPushesTimer);
    // Reads the flag and clears it in one step. It is set in RecordConnection, so an attempt that
    // ended before that leaves no meetings to clear.
    if (std::exchange(m_wasConnected, false))
    {
        m_connection = nullptr;
        m_master.HandleSetConnectionState(MasterServerState::NotConnected);
        if (CConferenceListController* meetings = m_controllers.GetConferenceListController())
            meetings->ClearConferences();
    }
    m_master.SetConnectedServer({}, 0, true);
    m_master.SetConnectedToGCN(false);
}

// The checks that can refuse a server come before RecordConnection, so a server refused by version
// or OEM type is not stored as the master server and does not set m_wasConnected.
CMasterServerView::PassResult CMasterServerView::RunConnectPass(ConnectAttempt& attempt)
{
    if (!OpenConnection(attempt))
        return PassResult::Failed;
    // UseStartingServer becomes a repeat: CheckServerVersion has by then dropped the connection
    // and the stored list, and the next pass connects afresh.
    if (const ServerVersionCheck check = CheckServerVersion(); check != ServerVersionCheck::Continue)
        return check == ServerVersionCheck::UseStartingServer ? PassResult::Repeat : PassResult::Failed;

    // Must be compared before GetMasterServerName, which is handed reached.host to fill in and
    // could make the names differ for another reason.
    m_master.SetOptimizedConnection(attempt.reached.host != attempt.requested.host);
    m_master.SetPrimaryPort(m_connectionManager->GetSelectedServer().primaryPort, true);
    if (!CheckOEMType(attempt.requested.host))
        return PassResult::Failed;

    RecordConnection(attempt);
    if (!CheckOperatingMode() || !LogIn(attempt))
        return PassResult::Failed;
    // An automatic join skips this question, so reached.host remains the name under which the
    // connection manager selected the server.
    if (!attempt.autoJoin && !GetMasterServerName(attempt.reached.host))
        return PassResult::Failed;
    return OptimizeConnection(attempt);
}

bool CMasterServerView::OpenConnection(ConnectAttempt& attempt)
{
    // The pointer belongs to the manager and is good only until another connection is asked for,
    // so it is dropped before the request.
    m_connection = nullptr;
    m_master.HandleSetConnectionState(MasterServerState::Connecting);
    const auto outcome = m_connectionManager->GetClientConnection(attempt.requested.host, attempt.requested.port);
    m_connection = outcome.connection;
    if (!outcome.found || !m_connection)
    {
        LogError(L"Failed to connect to any servers. ");
        return false;
    }
    // The user can cancel while the connection is being made. This has to be tested before
    // Connected is set below, which would overwrite the Cancelled state.
    if (m_master.GetStateModel().GetConnectionState() == MasterServerState::Cancelled)
    {
        LogTrace(L"User clicked on cancel button after establishing a connection.");
        m_connection->SetClosedByUser(true);
        return false;
    }

    m_master.HandleSetConnectionState(MasterServerState::Connected);
    const auto& selected = m_connectionManager->GetSelectedServer();
    LogTrace(L" We have successfully connected to server %s primary port %d negotiated port %d ", selected.host,
             selected.primaryPort, selected.negotiatedPort);
    // The entry takes the negotiated port. The primary port goes to the model separately, and
    // RecordConnectedServer later compares the two.
    attempt.reached = {selected.host, selected.negotiatedPort};
    attempt.retry = outcome.retry;
    return true;
}

ServerVersionCheck CMasterServerView::CheckServerVersion()
{
    if (!m_services.checkServerVersion)
        return ServerVersionCheck::Continue;

    const auto& selected = m_connectionManager->GetSelectedServer();
    const ServerVersionCheck check = m_services.checkServerVersion(*m_connection, selected.isRequestedServer);
    if (check == ServerVersionCheck::Stop)
    {
        // The connection is left open here; the failed pass leads ConnectToMasterServer to close
        // it.
        m_controllers.TriggerPossibleMajorStateChangeSafe();
    }
    else if (check == ServerVersionCheck::UseStartingServer)
    {
        m_controllers.GetMasterServerUserDataController()->RemoveGCNServerList(selected.host);
        LogTrace(L"We have to do an auto upgrade by connecting to the starting server, therefore dropping the "
                 L"connection to the fastest server %s",
                 selected.host);
        // The sequence goes on after this result, so the close at the end of ConnectToMasterServer
        // would come too late for this connection.
        CloseConnection();
    }
    return check;
}

void CMasterServerView::RecordConnection(const ConnectAttempt& attempt)
{
    const bool tunnelled = m_connection->IsHTTPTunneling();
    LogTrace(L"Master server socket successfully set up!");
    LogTrace(tunnelled ? L"This is a proxy client." : L"This is a direct client.");
    m_master.SetUseMasterProxy(tunnelled);
    // From here on the next ForgetLastConnection has something to undo: the connection state and
    // the list of meetings.
    m_wasConnected = true;
    m_master.SetMasterServer(attempt.requested.host, attempt.requested.port, true);

    std::wstring cipher;
    int bits = 0;
    m_connection->GetCipherInfo(cipher, bits);
    m_master.SetCipherStrength(bits);
}

bool CMasterServerView::LogIn(ConnectAttempt& attempt)
{
    const LoginResult result = attempt.login.LogIn(attempt.entry);
    // Written for each result, so a refused login clears the mark and only a cancelled one sets
    // it.
    m_connection->SetClosedByUser(result == LoginResult::Cancelled);
    if (result != LoginResult::Accepted)
        return false;
    LogTrace(L"Done server access handshake");
    return true;
}

// Decides whether the server just logged in to will do. Example: the list is unmodified, retry is
// set and three servers are known, so the pass repeats; with only one server known it ends as
// LoggedIn.
CMasterServerView::PassResult CMasterServerView::OptimizeConnection(ConnectAttempt& attempt)
{
    IMasterServerUserDataModel& stored = m_controllers.GetMasterServerUserDataController()->GetModel();
    bool modified = false;
    if (!attempt.networkKnown)
    {
        // Worked out before the query, which may modify the stored list. With fewer than two
        // servers stored, or without the choice of the fastest, the server reached stands in for
        // the one entered.
        const bool hadChoice =
            stored.GetPickFastestServer() && stored.GetGCNServerListOfHost(attempt.requested.host).size() > 1;
        if (!UpdateGCNServerList(attempt.reached, hadChoice ? attempt.requested : attempt.reached, modified))
            return PassResult::Failed;
        attempt.networkKnown = !modified;
    }

    const bool hasNewChoice =
        attempt.retry && stored.GetGCNServerCount(attempt.reached.host, attempt.requested.port) > 1;
    if (!modified && !hasNewChoice)
        return PassResult::LoggedIn;

    LogTrace(L"*** We have to optimize this connection, so start a ping analysis. GCNModified=%d RetryConnection=%d ",
             modified, attempt.retry);
    // Without retry the next pass asks for the same host again, this time with the modified list
    // in place.
    if (attempt.retry)
        attempt.requested.host = attempt.reached.host;
    return PassResult::Repeat;
}

bool CMasterServerView::CompleteConnection(ConnectAttempt& attempt)
{
    LogTrace(L"^^^ WE HAVE SUCCESSFULLY ESTABLISHED A CONNECTION TO MASTER SERVER %s PORT %d. ^^^ ",
             m_connection->GetServerName(), m_connection->GetServerPort());
    m_send.Unsubscribe();
    m_send.Subscribe(m_controllers.GetSendMessageToServerController());
    // The callback has to be in place, and the old queue purged, before the lists are requested,
    // or their answers could be missed or thrown away.
    ListenForPushes();
    RequestMeetingLists();
    RecordClient();
    if (attempt.autoJoin)
        PrepareAutoJoin();
    // Sets the host of attempt.entry, which is the key for the message-of-the-day lookup below.
    RecordConnectedServer(attempt);
    if (!QueryExtraFieldNames())
        return false;

    MasterServerAddress messageOfTheDay = FindMessageOfTheDayRecord(attempt.entry);
    const bool unattended =
        attempt.autoJoin || m_controllers.GetOneTouchShareController()->GetModel().IsOneTouchShare();
    // Nobody is expected to answer a message box in an automatic join or a one-touch share, so the
    // record is passed on as it was found.
    if (!unattended && !ShowMessageOfTheDay(messageOfTheDay))
        return false;

    QueryAudioEnabled();
    QueryKnockEnabled();
    m_controllers.GetVideoSelectionCommandController()->RefreshDevices();
    // Observers of this state may act inside the call, which is why StartTicking looks at the
    // state again before it starts the timer.
    m_master.HandleSetConnectionState(MasterServerState::LoggedIn);
    StartTicking();
    RememberServer(attempt, messageOfTheDay);
    return true;
}

// The answers are not awaited here. They arrive as pushes and reach the controller through the
// routes for the list types.
void CMasterServerView::RequestMeetingLists()
{
    if (ServerSupports(MessageType::XMLListOfConferences))
    {
        Post(CXMLListOfConferencesMessage());
        Post(CXMLListOfGCNConferencesMessage());
    }
    else
    {
        Post(CListOfConferencesMessage());
        Post(CListOfGCNConferencesMessage());
    }
}

void CMasterServerView::RecordClient()
{
    CUserInfoController& user = *m_controllers.GetUserInfoController();
    // SendKnockRequest reads this id back to tell the server who is knocking.
    user.SetMasterServerClientId(m_connection->GetClientID());
    user.SetOperatingSystemText(m_services.operatingSystem);
    LogTrace(L"Client is running on %s", m_services.operatingSystem);
}

void CMasterServerView::PrepareAutoJoin()
{
    const AutoJoinInfo info = GetAutoJoinInfo();
    if (info == AutoJoinInfo::Running)
        return;

    // NotRunning and Unknown share the second text; only Scheduled has its own.
    const std::wstring text =
        info == AutoJoinInfo::Scheduled
            ? LoadLocalizedString(L"The scheduled meeting you're trying to join isn't currently running. Scheduled "
                                  L"meetings begin 15 minutes before their scheduled start time. Check your calendar "
                                  L"for the next scheduled meeting.")
            : FormatLocalized(L"The meeting is no longer active. You can use %s to join another meeting.",
                              kProductName);
    m_controllers.GetSimpleMessageController()->ShowInformationAlert(text, kProductSoftwareName);
    m_controllers.GetAutoJoinController()->PerformAutoJoin();
}

void CMasterServerView::RecordConnectedServer(ConnectAttempt& attempt)
{
    attempt.entry.host = attempt.reached.host;
    // Port 0 means that none is known, and the entry then keeps the port it already had.
    if (attempt.reached.port != 0)
    {
        attempt.entry.port = attempt.reached.port;
        // Example: with primary port 443 and a connection on port 80 the entry is marked as
        // secondary.
        attempt.entry.portIsSecondary = m_connection->GetServerPort() != m_master.GetDataModel().GetPrimaryPort();
    }
    m_master.SetConnectedServer(attempt.reached.host, attempt.reached.port);
    m_controllers.GetConferenceInfoController()->UpdateJoinLink();
}

MasterServerAddress CMasterServerView::FindMessageOfTheDayRecord(const CServerListEntry& server) const
{
    const MasterServerAddress record =
        m_controllers.GetMasterServerUserDataController()->GetModel().FindServerAddress(server.host);
    // A lookup that finds nothing gives an empty host; a new record is then made from the server's
    // own host and port.
    return record.host.empty() ? MasterServerAddress{server.host, server.port} : record;
}

// Those who heard of the login may already have joined a meeting, or disconnected.
void CMasterServerView::StartTicking()
{
    const auto& conference = m_controllers.GetConferenceServerConnectionController()->GetStateModel();
    if (conference.GetConnectionState() == ConferenceServerState::InMeeting || !m_send.IsSubscribed())
        return;
    StartTimer(kTickTimer, kTickMs, true);
    // The first tick runs at once instead of a second later. The timer is started before it, so a
    // tick that stops the timer is not undone afterwards.
    OnTimer(kTickTimer);
}

// The server is listed under the name that the user knows it by.
void CMasterServerView::RememberServer(const ConnectAttempt& attempt, const MasterServerAddress& messageOfTheDay)
{
    CMasterServerUserDataController& userData = *m_controllers.GetMasterServerUserDataController();
    const bool meetingRoom = m_controllers.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;

    CServerListEntry entry = attempt.entry;
    if (meetingRoom)
    {
        // Looked up before the host is replaced. If "b" was reached for the requested "a", the
        // password is found under "b" and saved under "a".
        entry.creationPassword = userData.GetModel().FindRecentServer(entry.host, entry.port).creationPassword;
        entry.host = attempt.requested.host;
    }
    else if (entry.host != attempt.requested.host)
    {
        // The new entry discards what the login had filled in, so the login object is asked to
        // supply the passwords again.
        entry = {attempt.requested.host, attempt.requested.port};
        attempt.login.RememberPasswords(entry);
        LogTrace(L"Adding default sever %s port %d to MRU and MOTD list", entry.host, entry.port);
    }

    // An automatic join has not tried the passwords, so it leaves them as they are.
    if (attempt.autoJoin)
    {
        // Comes after the host and port are settled, because the stored passwords are looked up by
        // both. It also overrides the creation password taken in the meeting-room branch.
        const CServerListEntry stored = userData.GetModel().FindRecentServer(entry.host, entry.port);
        entry.accessPassword = stored.accessPassword;
        entry.creationPassword = stored.creationPassword;
    }
    userData.SetCurrentServerEntry(entry, messageOfTheDay);
}

} // namespace CorvaneClient
