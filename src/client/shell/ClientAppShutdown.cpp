// The end of the client: by the exit state, by the quit message, or in favour of a newer client.
#include "client/shell/ClientApp.h"

#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/shell/ClientAppViews.h"
#include "client/shell/Relaunch.h"
#include "client/shell/UsageStatistics.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModulePaths.h"
#include "foundation/StatCollector.h"
#include "foundation/UserFolders.h"
#include "libSecureSockets/SocketHelper.h"
#include "localisation/LocalizedString.h"
#include "localisation/ResourceManager.h"
#include "registrations/ProductConstants.h"
#include "sharing/viewer/AnnotationIconRenderer.h"

namespace CorvaneClient
{

// The windows and views that triggered the exit are still on the stack, so this must not return to them.
void CClientApp::DoClose_Internal()
{
    LogTrace(L"DoClose_Internal starting");
    const std::wstring endOfMeeting = DescribeEndOfMeeting();
    LeaveCurrentState();
    SaveClientIfNecessary();
    if (!endOfMeeting.empty())
        ShowInformationMessageBox(GetMainWindowHandle(), kProductName, endOfMeeting, LoadLocalizedString(L"OK"));

    LogTrace(L"DoClose_Internal done -- about to PostQuitMessage");
    GetStatCollector()->Record(StatCategory::Application, "si", "ClientMode", GetClientMode());
    EndUsageStatistics();
    RemoveConnectionDataFromSelfIfNecessary(m_connectionDataFound);
    LogTrace(L"Calling exit(0) instead of PostQuitMessage");
    std::exit(EXIT_SUCCESS);
}

// Empty when the user needs no telling.
std::wstring CClientApp::DescribeEndOfMeeting() const
{
    const ExitCode code = m_exit.IsSubscribed() ? m_exit->GetExitCode() : ExitCode::None;
    if (code == ExitCode::EndedByServer)
    {
        return FormatLocalized(L"The %s Server administrator ended this meeting for the following reason: \n\n%s\n\n"
                               L"Contact the %s Server administrator if you need more information.",
                               kProductName, m_exit->GetExitReason(), kProductName);
    }
    if (code == ExitCode::EndedByOwner && !m_manager->IsLocalUserConferenceOwner())
        return LoadLocalizedString(L"The owner has ended this meeting.");
    return {};
}

// Takes down every window, view and controller.
void CClientApp::LeaveCurrentState()
{
    const AppState state = m_manager->GetApplicationState();
    m_manager->SetExiting();
    DestroyChildWindows(AppState::None, state);
    DestroyParentViews(AppState::None, state);

    if (IsTimerRunning(DeleteMasterServerViewTimer))
        TryDeleteMasterServerView();
    if (IsTimerRunning(DeleteLoaderTimer))
        DeleteCorvaneLoader(false, false);
    for (int timer = 0; timer < TimerCount; ++timer)
        StopTimer(timer);

    m_exit.Unsubscribe();
    m_telephone.Unsubscribe();
    // A client that joined another meeting for the meeting room gives the room its menu back.
    if (m_communicationWindow && GetClientMode() == ClientMode::MeetingRoom &&
        GetIntegrationMode() == IntegrationMode::Join)
        m_communicationWindow->SendEnableCollaborateMenu();
    DestroyData(AppState::None, state);
}

int CClientApp::ExitInstance()
{
    LogTrace(L"Message loop over");
    LogTrace(L"End of InitInstance");
    Cleanup();
    return EXIT_SUCCESS;
}

void CClientApp::Cleanup()
{
    LogTrace(L"Start of Cleanup");
    LeaveCurrentState();
    EndUsageStatistics();
    m_views.reset();
    m_manager.reset();
    g_pControllerManager = nullptr;
    RemoveAnnotationIconRenderer();
    ShutDownGdiplus();
    libSecureSockets::CleanupWinsock();
    RemoveConnectionDataFromSelfIfNecessary(m_connectionDataFound);
    m_findUsWindow.reset();
    m_communicationWindow.reset();
    ReleaseResourceManager();
    LogTrace(L"End of Cleanup");
}

void CClientApp::RemoveAnnotationIconRenderer()
{
    SetAnnotationIconRenderer(nullptr);
    m_annotationIcons.reset();
}

// A run for an integration request sends no record, but leaves none behind either.
void CClientApp::EndUsageStatistics() const
{
    if (m_commandLine.GetIntegrationRequest().mode == IntegrationMode::None)
        EndUsageLogging();
    else
        DiscardUsageLogging();
}

bool CClientApp::LaunchNewClient(const std::wstring& path, bool copy, bool wait)
{
    LogTrace(L"LaunchNewClient `%s' copy: %s wait: %s", path, copy ? L"TRUE" : L"FALSE", wait ? L"TRUE" : L"FALSE");
    const RelaunchRequest request{
        .copy = copy,
        .wait = wait,
        .self = {CWindow(m_findUsWindow.get()), GetCurrentProcessId(), GetModuleFilePath()},
        .autoJoinPending = m_manager->GetAutoJoinController()->GetModel().IsAutoJoinPending(),
        .currentMonitor = m_manager->GetMonitorController()->GetModel().GetCurrentMonitor(),
        .masterServer = m_manager->GetMasterServerConnectionController()->GetCommandModel().GetServerName()};
    const bool started = SpawnProcess(path, BuildNewClientArguments(m_commandLine, request));
    LogTrace(L"rv from spawn: %d GetLastError: %d", started, GetLastError());
    return started;
}

} // namespace CorvaneClient
