#include "SharedViewCode/MasterServerView.h"

#include "SharedViewCode/ClientConnectionManager.h"
#include "SharedViewCode/PingAnalyzer.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "framework/Handles.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{
constexpr DWORD kKeepAliveIntervalMs = 10000;

CServerListEntry SplitAddress(const std::wstring& address)
{
    CServerListEntry server;
    bool numeric = false;
    std::wstring error;
    ParseServerAddress(address, server.host, server.port, numeric, error);
    return server;
}

PingAnalyzerFactory MakeAnalyzerFactory(const CControllerManager& controllers)
{
    return [&controllers](const PingRequest& request) { return std::make_unique<CPingAnalyzer>(controllers, request); };
}
} // namespace

void SleepDispatchingMessages(DWORD milliseconds)
{
    const CStopwatch slept;
    for (DWORD elapsed = 0; elapsed < milliseconds; elapsed = slept.ElapsedMs())
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        // The quit message stays for the message loop, and would wake every further wait at once.
        if (!DispatchPendingMessages())
            return ::Sleep(milliseconds - std::min(milliseconds, slept.ElapsedMs()));
    }
}

CMasterServerView::CMasterServerView(MasterServerViewServices services)
    : m_controllers(*g_pControllerManager), m_master(*m_controllers.GetMasterServerConnectionController()),
      m_services(std::move(services)), m_connectionManager(std::make_unique<CClientConnectionManager>(
                                           m_controllers, MakeAnalyzerFactory(m_controllers))),
      m_sinceKeepAlive(m_controllers.GetClock()), m_listTrace(m_controllers.GetClock(), kMostTracedPushesPerSecond),
      m_serverListTrace(m_controllers.GetClock(), kMostTracedPushesPerSecond),
      m_knockTrace(m_controllers.GetClock(), kMostTracedPushesPerSecond)
{
    m_log.Subscribe(m_controllers.GetLogToServerController());
    m_knock.Subscribe(m_controllers.GetKnockToJoinController());
    m_post.Subscribe(m_controllers.GetPostMessageToServerController());
    m_command.Subscribe(m_master.GetCommandModel(), NotifyNow::Yes);
}

// The connection manager's destructor dispatches messages, when most of the view is already gone.
CMasterServerView::~CMasterServerView()
{
    StopTimer(kTickTimer);
    StopTimer(kPushesTimer);
}

void CMasterServerView::StopAndClose()
{
    StopTimer(kTickTimer);
    StopTimer(kPushesTimer);
    m_send.Unsubscribe();
    if (m_connection)
        m_connection->Close();
}

bool CMasterServerView::AreConnectionTestsDone() const
{
    return m_callDepth == 0 && m_connectionManager->AreAllAnalysersDone();
}

void CMasterServerView::UpdateMasterServerConnectionCommand()
{
    const MasterServerCommand command = m_command->GetCommand();
    if (command == MasterServerCommand::None)
        return;

    ++m_callDepth;
    const CScopeExit done([this] { --m_callDepth; });
    RunCommand(command);
    if (m_controllers.GetExitController()->GetModel().GetExitCode() == ExitCode::None)
        m_master.ResetCommand();
}

void CMasterServerView::RunCommand(MasterServerCommand command)
{
    switch (command)
    {
    case MasterServerCommand::Disconnect:
        return CloseConnection();
    case MasterServerCommand::CancelConnect:
        m_connectionManager->CancelConnection();
        return m_master.HandleSetConnectionState(MasterServerState::Cancelled);
    case MasterServerCommand::SelectConferenceServer:
        return SelectConferenceServer();
    default:
        break;
    }

    // A second connect sequence would destroy the connection that the first is using.
    if (m_connecting)
        return LogWarning(L"Ignored master server command %d during a connection attempt.", command);
    if (command == MasterServerCommand::AutoJoin)
        ConnectForAutoJoin();
    else if (command == MasterServerCommand::OneTouchShare)
        ConnectForOneTouchShare();
    else if (command == MasterServerCommand::Connect)
        ConnectForUser();
    else if (command == MasterServerCommand::ConnectForVardelIntegration)
        ConnectForVardelIntegration();
}

void CMasterServerView::ConnectForAutoJoin()
{
    LogTrace(L"doing autojoin");
    CAutoJoinController& autoJoin = *m_controllers.GetAutoJoinController();
    const CServerListEntry server = SplitAddress(autoJoin.GetModel().GetAutoJoinServerName());
    if (ConnectToMasterServer(server, true))
        return;

    if (!IsQuitting())
        ShowWarning(GetServerNotAvailableText(server));
    autoJoin.PerformAutoJoin();
    m_controllers.GetExitController()->SetExitState(ExitCode::Quit);
}

void CMasterServerView::ConnectForOneTouchShare()
{
    LogTrace(L"doing onetouchshare");
    const CServerListEntry server = GetRequestedServer();
    if (ConnectToMasterServer(server, false) || IsQuitting())
        return;

    const OneTouchShareMode mode = m_controllers.GetOneTouchShareController()->GetModel().GetOneTouchShareMode();
    ShowWarning(mode == OneTouchShareMode::Support
                    ? LoadLocalizedString(L"Cannot connect to the server. Please try again later.")
                    : GetServerNotAvailableText(server),
                MB_TOPMOST);
    m_controllers.GetExitController()->SetExitState(ExitCode::Quit);
}

void CMasterServerView::ConnectForUser()
{
    const CServerListEntry server = GetRequestedServer();
    if (!ConnectToMasterServer(server, false) && !IsQuitting() && !WasCancelled())
        ShowWarning(GetServerNotAvailableText(server));
}

void CMasterServerView::ConnectForVardelIntegration()
{
    LogTrace(L"connecting for Vardel");
    const CServerListEntry server =
        SplitAddress(m_controllers.GetVardelIntegrationController()->GetModel().GetServer());
    if (server.host.empty())
    {
        LogNotice(L"Corvane running in zorbel mode, but no Corvane server in the Zorbel registry; exitting");
        ExitProcess(EXIT_SUCCESS);
    }

    m_master.SetMasterServer(server.host, server.port, true);
    if (ConnectToMasterServer(server, false) || IsQuitting())
        return;
    if (!m_services.areMessagesSuppressed || !m_services.areMessagesSuppressed())
        ShowWarning(GetServerNotAvailableText(server), MB_TOPMOST);
    m_controllers.GetExitController()->SetExitState(ExitCode::Quit);
}

CServerListEntry CMasterServerView::GetRequestedServer() const
{
    return {m_command->GetServerName(), m_command->GetServerPort()};
}

bool CMasterServerView::WasCancelled() const
{
    return m_connectionManager->IsCancelled() ||
           (m_connection && (CClientConnection::IsCanceled() || m_connection->IsClosedByUser()));
}

bool CMasterServerView::IsQuitting() const
{
    return m_controllers.GetExitController()->GetModel().GetExitCode() == ExitCode::Quit;
}

std::wstring CMasterServerView::GetServerNotAvailableText(const CServerListEntry& server) const
{
    const bool withPort = server.port == m_master.GetDataModel().GetPrimaryPort();
    return FormatLocalized(L"The '%s' server is not available.\nTry again later or select another server.",
                           withPort ? FormatServerAddress(server.host, server.port) : server.host);
}

void CMasterServerView::ShowWarning(const std::wstring& text, UINT extraStyle)
{
    MessageBoxW(GetMessageBoxParent(), text.c_str(), kProductName, MB_ICONWARNING | extraStyle);
}

void CMasterServerView::OnTimer(int timerId)
{
    if (m_controllers.IsExiting())
        return;

    ++m_callDepth;
    const CScopeExit done([this] { --m_callDepth; });
    if (timerId == kPushesTimer)
        return ProcessReceivedMessages();
    SendKeepAlive();
    ProcessReceivedMessages();
    CheckConnection();
}

void CMasterServerView::SendKeepAlive()
{
    if (m_sinceKeepAlive.ElapsedMs() <= kKeepAliveIntervalMs)
        return;
    m_sinceKeepAlive.Restart();
    Post(CClientKeepAliveMessage());
}

// A push may have led into a meeting, which closes the connection on purpose and stops the timer.
void CMasterServerView::CheckConnection()
{
    bool recovering = false;
    if (IsTimerRunning(kTickTimer) && m_connection && !m_connection->IsConnected(recovering) && !recovering)
        ExitWithSocketError(GetServerNotAvailableText(GetRequestedServer()));
}

void CMasterServerView::UpdateLogToServer(const CClientLogToServerMessage* message)
{
    Post(*message);
}

// All other posts are for the conference server.
void CMasterServerView::UpdatePostMessageToServer(const PostedMessage& posted)
{
    if (posted.message->typeId == MessageType::ClientKeepAlive)
        SendKeepAlive();
}

SendResult CMasterServerView::UpdateSendMessageToServer(const SendRequest& request)
{
    // A meeting's controllers put their first questions to the conference server before this view is stopped.
    if (IsMeetingState(m_controllers.GetApplicationState()))
        return SendResult::NotMine;
    if (!request.serverName.empty() && request.serverName != m_master.GetDataModel().GetConnectedServerName())
        return SendResult::NotMine;
    return SendAndWait(*request.message, request.reply, *request.errorText) ? SendResult::Sent : SendResult::Failed;
}

void CMasterServerView::Post(const CConferenceMessage& message)
{
    if (m_connection)
        m_connection->Post(message);
}

bool CMasterServerView::SendAndWait(const CConferenceMessage& request, CConferenceMessage* answer, std::wstring& error)
{
    if (m_connection)
        return m_connection->SendAndWait(request, answer, error);
    error = L"Not connected to a master server";
    return false;
}

bool CMasterServerView::Exchange(CConferenceMessage& message)
{
    std::wstring error;
    if (SendAndWait(message, &message, error))
        return true;
    ExitWithSocketError(error);
    return false;
}

bool CMasterServerView::TryExchange(CConferenceMessage& message)
{
    std::wstring error;
    if (SendAndWait(message, &message, error))
        return true;
    LogError(L"%s", error);
    return false;
}

void CMasterServerView::ExitWithSocketError(const std::wstring& error)
{
    StopTimer(kTickTimer);
    StopTimer(kPushesTimer);
    LogError(L"%s", error);
    ShowWarning(FormatLocalized(L"%s is shutting down because of a server connection problem. Try reconnecting to the "
                                L"meeting.\n\nIf the issue persists, contact the %s Server administrator.",
                                kProductName, kProductName));
    CloseConnection();
    m_controllers.TriggerPossibleMajorStateChangeSafe();
}

void CMasterServerView::CloseConnection()
{
    StopAndClose();
    m_master.HandleSetConnectionState(MasterServerState::NotConnected);
}

} // namespace CorvaneClient
