/*
 * Opens, watches and closes the main and audio connections to the conference server, driven by
 * commands that it observes in the connection controller. Connect opens the main connection and
 * stores the client id as the user id; ConnectAudio then asks the server whether an audio channel
 * is needed and opens it with the main connection's details. CheckConnections turns the health of
 * both into one connection state. A failure while connecting ends in AbandonWithSocketError, which
 * goes back to the unconnected state, while a connection lost later ends in ExitWithSocketError,
 * which exits the program.
 */
#include "SharedViewCode/conference/ConferenceConnector.h"

#include "controllers/application/ExitController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/sharing/DelayController.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "framework/Gdi.h"
#include "libSecureSockets/SocketHelper.h"
#include "localisation/LocalizedString.h"
#include "protocol/AudioMessages.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductConstants.h"
#include "registrations/ProductSettingsKey.h"

namespace CorvaneClient
{

using namespace libSecureSockets;

namespace
{

constexpr wchar_t kServerProcessName[] = L"ConferenceServer";

std::wstring ServerNotAvailableText(const std::wstring& server)
{
    return FormatLocalized(L"The '%s' server is not available.\nTry again later or select another server.", server);
}

// A tunnel has no socket of its own to ask.
void GiveTunnelALocalAddress(CClientConnection& connection)
{
    std::wstring ipv4, ipv6, error;
    // Finding no address is not treated as an error; the connection simply keeps the values that
    // it has.
    if (FAILED(GetLocalAddresses(ipv4, ipv6, error)) || (ipv4.empty() && ipv6.empty()))
        return;
    // IPv4 is preferred when both are found. Address and version must be chosen alike, because
    // OpenAudioChannel passes both on for the audio channel.
    connection.SetLocalAddress(ipv4.empty() ? ipv6 : ipv4);
    connection.SetIPVersion(ipv4.empty() ? kIPv6 : kIPv4);
}

} // namespace

CConferenceConnector::CConferenceConnector(CConferenceLink& link, CAudioTopic& audio, std::function<void()> stopTicking)
    : m_link(link), m_manager(link.GetManager()), m_connection(link.GetMainConnection()), m_audio(audio),
      m_stopTicking(std::move(stopTicking))
{
}

void CConferenceConnector::ObserveCommands()
{
    // NotifyNow makes a command that was set before this subscription take effect at once instead
    // of being missed.
    m_command.Subscribe(m_manager.GetConferenceServerConnectionController()->GetCommandModel(), NotifyNow::Yes);
}

void CConferenceConnector::UpdateConferenceServerConnectionCommand()
{
    const ConferenceServerCommand command = m_command->GetCommand();
    LogDetail(L"ConferenceServerConnectionCommand %d recieved by CSV", command);
    switch (command)
    {
    case ConferenceServerCommand::None:
        return;
    case ConferenceServerCommand::Connect:
        // A sound connection is left alone, so a repeated command does no harm. A recovering one
        // is replaced with a new one and not waited for.
        if (!m_link.IsConnected() || m_link.IsRecovering())
            Connect();
        break;
    case ConferenceServerCommand::Disconnect:
        // Recovering counts here too, so that a link that is still trying to come back is closed
        // as well.
        if (m_link.IsConnected() || m_link.IsRecovering())
            Unregister();
        break;
    case ConferenceServerCommand::CreateConference:
        LogDetail(L"Create command processed by switch, calling create conference");
        CreateConference();
        break;
    case ConferenceServerCommand::JoinConference:
        JoinConference();
        break;
    }
    // Clears the command so that it is not carried out twice. Should the reset bring another
    // notice, the None case returns at once and the two do not go round in a loop. When an exit is
    // under way the command is left as it stands.
    if (m_manager.GetExitController()->GetModel().GetExitCode() == ExitCode::None)
        m_manager.GetConferenceServerConnectionController()->ResetCommand();
}

SendResult CConferenceConnector::UpdateSendMessageToServer(const SendRequest& request)
{
    // An empty name leaves the choice of server open, so this connection takes the request. A
    // request that names another server is answered with NotMine and is not sent. Otherwise the
    // call waits for the reply before it returns.
    if (!request.serverName.empty() && request.serverName != m_connection.GetServerName())
        return SendResult::NotMine;
    return m_link.SendToServerAndWait(*request.message, *request.reply, *request.errorText) ? SendResult::Sent
                                                                                            : SendResult::Failed;
}

ConnectOptions CConferenceConnector::MakeConnectOptions(const std::wstring& host, int port, bool proxy) const
{
    // Exactly one route is tried, direct or proxy. There is no falling back from one to the other.
    return {.window = m_manager.GetMainWindowHandle(),
            .tryDirect = !proxy,
            .tryProxy = proxy,
            .serverName = host,
            .serverPort = port,
            .serverProcessName = kServerProcessName,
            .settingsKeyPath = ProductSettingsKey()};
}

// Always to the server that the master-server view reached, and by its route. It relays a meeting hosted elsewhere.
void CConferenceConnector::Connect()
{
    const CMasterServerConnectionData& master = m_manager.GetMasterServerConnectionController()->GetDataModel();
    ConnectOptions options =
        MakeConnectOptions(master.GetConnectedServerName(), master.GetConnectedServerPort(), master.IsUsingProxy());
    options.receiveCallback = m_link.GetMessageReceivedCallback();
    LogTrace(L"Creating a conference server connection to %s:%d ", options.serverName, options.serverPort);

    // Both belong to the client id of an earlier connection.
    m_link.CloseConnections();
    // After the close, so that the old connection cannot add messages behind the purge.
    m_link.GetIncomingQueue().Purge();

    if (std::wstring error; !m_connection.Connect(options, error))
    {
        LogError(L"Unable to connect to conference server %s:%d. %s", options.serverName, options.serverPort, error);
        AbandonWithSocketError(ServerNotAvailableText(options.serverName));
        return;
    }

    // Connect may run again on a recovering link, and then the subscription of the earlier
    // connection can still be in place.
    if (!m_requests.IsSubscribed())
        m_requests.Subscribe(m_manager.GetSendMessageToServerController());
    m_manager.GetConferenceServerConnectionController()->SetUseConferenceProxy(m_connection.IsHTTPTunneling());
    StoreUserDetails();
    // Comes after StoreUserDetails, so that whoever reacts to the new state finds the user id of
    // this connection already in the model.
    SetConnectionState(ConferenceServerState::Connected);
    m_manager.GetDelayController()->ResetSentDataCount();

    const bool meetingRoom = m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    LogTrace(L"The %s client successfully connected to the Conference Server %s. ",
             meetingRoom ? L"Zorbel" : L"Corvane", options.serverName);
}

void CConferenceConnector::StoreUserDetails()
{
    std::wstring localAddress, publicAddress, publicDomainName, error;
    if (m_connection.IsHTTPTunneling())
        GiveTunnelALocalAddress(m_connection);
    else
        localAddress = m_connection.GetLocalAddress();
    m_connection.GetExternalIP(publicAddress, publicDomainName, error); // The server can do without them.

    LogTrace(L" Setting conference server client id (i.e. user id) to %d ", m_connection.GetClientID());
    CUserInfoController& user = *m_manager.GetUserInfoController();
    // The names are read from the model and written back unchanged. What is new is the client id,
    // which serves as the user id from here on, and the addresses.
    user.SetUserDetails(user.GetModel().GetUserName(), user.GetModel().GetUserNames(), m_connection.GetClientID(),
                        localAddress, publicAddress, publicDomainName);
}

// True also where the meeting needs no audio channel.
bool CConferenceConnector::ConnectAudio()
{
    CClientConnection& channel = m_link.GetAudioConnection();
    // A channel that exists and passes its check is kept, so calling this again costs nothing. In
    // any other case it is closed and the set-up starts from the beginning.
    if (bool recovering = false; channel.HasAudioChannel() && channel.CheckAudioChannel(recovering))
        return true;
    channel.Close();

    std::wstring error;
    CAudioEnabledOnServerMessage audio;
    // The same object is the request and the place for the reply, so its fields mean something
    // only after the call has succeeded.
    if (!m_connection.SendAndWait(audio, &audio, error))
        return AbandonWithSocketError(error);
    if (!audio.enabled)
        return true;
    // Stored before the mode is looked at, since the controller needs to know of telephone audio
    // too, for which no channel is opened here.
    m_manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, audio.phoneAudioMode);
    if (audio.phoneAudioMode != AudioMode::Computer)
        return true;

    const CWaitCursor waitCursor;
    if (!OpenAudioChannel())
        return false;

    // Asked only when computer audio is in use and its channel is open. A failure here closes that
    // new channel again, along with the main connection.
    CPSTNEnabledOnServerMessage bridge;
    if (!m_connection.SendAndWait(bridge, &bridge, error))
        return AbandonWithSocketError(error);
    m_manager.GetAudioInfoController()->SetPSTNEnabledOnServer(bridge.enabled);
    return true;
}

bool CConferenceConnector::OpenAudioChannel()
{
    // The numeric address leads to the very machine that the main connection reached.
    const bool tunnel = m_connection.IsHTTPTunneling();
    const std::wstring host = tunnel ? m_connection.GetServerName() : m_connection.GetServerAddress();
    AudioChannelOptions options{.connect = MakeConnectOptions(host, m_connection.GetServerPort(), tunnel),
                                .udpReceiveCallback = m_link.GetAudioMessageReceivedCallback(),
                                .clientId = m_connection.GetClientID(),
                                .ipVersion = m_connection.GetIPVersion(),
                                .localAddress = m_connection.GetLocalAddress()};
    // The host may be a numeric address, which need not be in the server's certificate, so the
    // name to check against is given separately.
    options.connect.certificateName = m_connection.GetServerName();
    // One callback for both ways in, so voice ends up in the same place whether it comes over UDP
    // or over the channel's own connection.
    options.connect.receiveCallback = options.udpReceiveCallback;

    std::wstring error;
    // The port must be asked for over the main connection first, because ConnectAudioChannel needs
    // it in the options.
    if (!m_connection.GetUDPPort(options.ipVersion, options.udpPort, error))
    {
        LogError(L"Unable to get UDP port from the server=%s. %s", m_connection.GetServerName(), error);
        return AbandonWithSocketError(error);
    }

    LogTrace(L" Creating audio connection to the conference server=%s server port=%d UDP port = %d ", host,
             options.connect.serverPort, options.udpPort);
    CClientConnection& channel = m_link.GetAudioConnection();
    if (!channel.ConnectAudioChannel(options, error))
    {
        LogError(L"Failed to create a audio connection. %s", error);
        return AbandonWithSocketError(error);
    }
    // Records the port in use, which AnnounceAudioPort later compares with the channel's current
    // one.
    m_manager.GetConferenceServerConnectionController()->SetUDPPort(channel.GetAudioUDPPort());
    return true;
}

void CConferenceConnector::CheckConnections()
{
    const auto& state = m_manager.GetConferenceServerConnectionController()->GetStateModel();
    bool recovering = false;
    bool audioRecovering = false;
    // The audio channel is asked only when the main connection is up; otherwise audioRecovering
    // stays false and the main connection alone decides. Both must be in order to count as
    // connected, so a sound main connection with a recovering audio channel gives Recovering.
    if (m_connection.IsConnected(recovering) && m_link.GetAudioConnection().CheckAudioChannel(audioRecovering))
    {
        // InMeeting says more than Connected and must not be overwritten by a routine check.
        if (state.GetConnectionState() != ConferenceServerState::InMeeting)
            SetConnectionState(ConferenceServerState::Connected);
    }
    else if (recovering || audioRecovering)
    {
        SetConnectionState(ConferenceServerState::Recovering);
        // A recovered channel may have another UDP port, but only once it has settled is the port
        // worth telling the server.
        if (audioRecovering && m_link.GetAudioConnection().IsAudioChannelSettled())
            AnnounceAudioPort();
    }
    else if (state.GetConnectionState() != ConferenceServerState::NotConnected)
    {
        // Reached only when nothing is recovering and the state still claims a connection, so a
        // loss that was already dealt with is not reported again.
        m_stopTicking();
        ExitWithSocketError(ServerNotAvailableText(GetRequestedServerText()));
    }
}

void CConferenceConnector::AnnounceAudioPort()
{
    CConferenceServerConnectionController& server = *m_manager.GetConferenceServerConnectionController();
    const int port = m_link.GetAudioConnection().GetAudioUDPPort();
    // With 5004 recorded and the channel now on 5010, the new port is stored and posted. The next
    // check finds both at 5010 and posts nothing.
    if (port == server.GetDataModel().GetUDPPort())
        return;
    server.SetUDPPort(port);
    m_link.PostToServer(CSetUDPPortMessage(port));
}

std::wstring CConferenceConnector::GetRequestedServerText() const
{
    const CMasterServerConnectionController& master = *m_manager.GetMasterServerConnectionController();
    const std::wstring& host = master.GetCommandModel().GetServerName();
    const int port = master.GetCommandModel().GetServerPort();
    return port == master.GetDataModel().GetPrimaryPort() ? FormatServerAddress(host, port) : host;
}

void CConferenceConnector::Unregister()
{
    m_stopTicking();
    // The release is tried only over a link that is up and not recovering, and it has to come
    // before the connections are closed.
    if (m_link.IsOptimizedConnection() && m_link.IsConnected() && !m_link.IsRecovering())
        ReleaseOptimizedConnection();

    for (CClientConnection* connection : {&m_connection, &m_link.GetAudioConnection()})
    {
        connection->FlushQueue();
        connection->Close();
    }
    // What is left from the old connection must not be handled once the client counts as
    // disconnected.
    m_link.GetIncomingQueue().Purge();
    m_requests.Unsubscribe();
    SetConnectionState(ConferenceServerState::NotConnected);
}

void CConferenceConnector::ExitWithSocketError(const std::wstring& error)
{
    // The detailed text goes only to the log. The user gets the general message below, through the
    // exit state.
    LogError(L"%s", error);
    m_link.CloseConnections();
    LogTrace(L"Exiting with a socket error");
    m_manager.GetExitController()->SetExitState(
        ExitCode::Unexpected,
        FormatLocalized(L"%s is shutting down because of a server connection problem. Try reconnecting to the "
                        L"meeting.\n\nIf the issue persists, contact the %s Server administrator.",
                        kProductName, kProductName));
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

// Returns false in every case, so that a caller can report, clean up and fail in one statement.
// Unlike ExitWithSocketError it sets no exit state, so the user can try again.
bool CConferenceConnector::AbandonWithSocketError(const std::wstring& error)
{
    LogError(L"%s", error);
    m_link.GetServices().messageBox(m_manager.GetMainWindowHandle(), error.c_str(), kProductName, MB_ICONWARNING);
    m_link.CloseConnections();
    // Otherwise UpdateSendMessageToServer would go on accepting requests for a connection that is
    // closed.
    m_requests.Unsubscribe();
    SetConnectionState(ConferenceServerState::NotConnected);
    m_manager.TriggerPossibleMajorStateChangeSafe();
    return false;
}

void CConferenceConnector::SetConnectionState(ConferenceServerState state)
{
    m_manager.GetConferenceServerConnectionController()->SetConnectionState(state);
}

} // namespace CorvaneClient
