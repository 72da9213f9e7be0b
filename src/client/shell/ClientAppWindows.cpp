// The top-level windows of each state, and the dialogs and pop-ups that hang below the first of them.
#include "client/shell/ClientApp.h"

#include "client/shell/ClientAppViews.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"

namespace CorvaneClient
{
namespace
{
constexpr int kFirstConferenceWindowKey = 0;
} // namespace

void CClientApp::CreateChildWindows(AppState newState, AppState oldState)
{
    LogTrace(L"CreateChildWindows %d -> %d", oldState, newState);
    if (IsMeetingState(newState))
        CreatePreferencesDialog(GetMainWnd());
    CreateAboutDialog(GetMainWnd());
    CreateTroubleShootDialog(GetMainWnd());
    CreateDownloadingFileDialog(GetMainWnd());
}

void CClientApp::DestroyChildWindows(AppState newState, AppState oldState)
{
    LogTrace(L"DestroyChildWindows %d -> %d", oldState, newState);
    if (oldState == AppState::None)
        return;

    if (IsMeetingState(oldState))
        DestroyView(m_views->preferences, L"PreferencesWindow");
    DestroyView(m_views->about, L"About Dialog");
    DestroyView(m_views->troubleShoot, L"TroubleShootDialog");
    DestroyView(m_views->downloadingFile, L"DownloadingFileDlg");
}

void CClientApp::CreatePreferencesDialog(CWindow parent)
{
    m_views->preferences = std::make_unique<CPreferencesDialog>();
    m_views->preferences->Create(parent);
}

void CClientApp::CreateAboutDialog(CWindow parent)
{
    m_views->about = std::make_unique<CAboutDlg>();
    m_views->about->Create(parent);
}

void CClientApp::CreateDownloadingFileDialog(CWindow parent)
{
    m_views->downloadingFile = std::make_unique<CDownloadingFileDlg>();
    m_views->downloadingFile->Create(parent);
}

void CClientApp::CreateTroubleShootDialog(CWindow parent)
{
    m_views->troubleShoot = std::make_unique<CTroubleShootDlg>();
    m_views->troubleShoot->Create(parent);
}

void CClientApp::PlaceMeetingList()
{
    if (GetIntegrationMode() == IntegrationMode::Join)
    {
        LogTrace(L"Moving Vardel Join window to current monitor");
        CWindowPositionController& positions = *m_manager->GetWindowPositionController();
        const bool maximized = positions.GetModel().IsStoredWindowMaximized(WindowKind::ConferenceList);
        positions.MoveWindowToMonitor(WindowKind::ConferenceList, m_commandLine.monitorIndex, maximized);
        positions.HandleSetWindowVisible(WindowKind::ConferenceList, true);
        LogTrace(L"Finished Moving Vardel Join window to current monitor");
    }
    m_manager->GetMonitorController()->SetCurrentMonitor(m_commandLine.monitorIndex);
}

void CClientApp::CreateViewerWindows()
{
    m_manager->GetCorvaneTabController()->SetTabShown(false);
    m_manager->GetConferenceWindowUIController()->HandleCreateConferenceWindowAtRect(GetFirstConferenceWindowRect());
}

CRect CClientApp::GetFirstConferenceWindowRect() const
{
    if (GetClientMode() != ClientMode::MeetingRoom)
        return m_manager->GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::Conference);

    IMonitorModel& monitors = m_manager->GetMonitorController()->GetModel();
    if (monitors.IsCurrentMonitorValid())
        return monitors.GetCurrentMonitorRect();
    LogError(L"Got Null rect from MonitorData; using the primary monitor");
    return monitors.GetMonitorRect(monitors.GetPrimaryMonitor());
}

void CClientApp::CreatePresenterWindows()
{
    m_manager->GetCorvaneTabController()->SetTabShown(false);
    m_manager->GetMonitorController()->StartOverlayCapture();
}

void CClientApp::DestroyPresenterWindows()
{
    DestroyScreenCaptureViews();
    m_manager->GetMonitorController()->StopOverlayCapture();
}

int CClientApp::GetMainWindowKey() const
{
    const bool presenting = m_manager->GetApplicationState() == AppState::Presenter;
    return presenting ? m_manager->GetMonitorController()->GetModel().GetSharedMonitor() : kFirstConferenceWindowKey;
}

bool CClientApp::ReopenPopupLater(WindowKind kind, Timer timer)
{
    CWindowPositionController& positions = *m_manager->GetWindowPositionController();
    if (!positions.GetModel().IsStoredWindowVisible(kind))
        return false;
    positions.HandleSetWindowVisible(kind, false);
    StartTimer(timer, 0, false);
    return true;
}

void CClientApp::ShowDebugWindow()
{
    m_views->debugWindow = std::make_unique<DebugDlg>();
    m_views->debugWindow->Create();
}

} // namespace CorvaneClient
