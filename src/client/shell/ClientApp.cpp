#include "client/shell/ClientApp.h"
#include "controllers/windows/WindowPositionController.h"

#include "SharedViewCode/ServerDownload.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/shell/ClientAppViews.h"
#include "client/shell/GdiplusLibrary.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controls/UpdateTurns.h"
#include "foundation/Clock.h"
#include "graphics/Pen.h"
#include "graphics/Startup.h"
#include "sharing/capture/MirrorDriverController.h"
#include "sharing/capture/OverlayCapture.h"
#include "sharing/capture/SharingDownloadController.h"
#include "sharing/viewer/AnnotationIconRenderer.h"

namespace CorvaneClient
{

CClientApp* g_clientApp = nullptr;

namespace
{
ULONG_PTR g_gdiplusToken = 0;
HMODULE g_gdiplusModule = nullptr; // stays loaded: the bound calls of the graphics layer point into it

bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}
} // namespace

CClientApp::CClientApp(std::vector<std::wstring> arguments, const IMonitorList& monitors)
    : m_monitorList(monitors), m_overlay(std::make_unique<COverlayCapture>()),
      m_manager(std::make_unique<CControllerManager>(
          ControllerServices{*this, *this, monitors, *m_overlay, SystemClock(), OpenServerDownload, FollowTurns})),
      m_views(std::make_unique<ClientAppViews>())
{
    m_commandLine.arguments = std::move(arguments);
    g_clientApp = this;
    g_pControllerManager = m_manager.get();
}

CClientApp::~CClientApp()
{
    LogTrace(L"CClientApp dtor");
    RemoveAnnotationIconRenderer();
    DestroyCaptureControllers();
    g_pControllerManager = nullptr;
    g_clientApp = nullptr;
}

ClientMode CClientApp::GetClientMode()
{
    return g_pControllerManager ? g_pControllerManager->GetApplicationStateModel().GetClientMode() : ClientMode::Normal;
}

void CClientApp::SetClientMode(ClientMode mode)
{
    g_pControllerManager->GetApplicationStateModel().SetClientMode(mode);
}

bool CClientApp::LoadGdiplus()
{
    if (QDStarted())
        return true;
    // Any call into the layer before the library is loaded would end the process.
    if (!g_gdiplusModule && !(g_gdiplusModule = LoadGdiplusLibrary(SystemGdiplusSources())))
        return false;
    const HRESULT result = QDStartup(g_gdiplusToken);
    LogTrace(L"called initquelmdraw; ulp %d", static_cast<int>(g_gdiplusToken));
    if (FAILED(result))
        return false;
    // A first object shows at once, and not in the middle of a paint, whether the layer can make them.
    const QDPen probe(kOpaqueBlack, 1.0f);
    return true;
}

void CClientApp::ShutDownGdiplus()
{
    if (g_gdiplusToken)
        QDShutdown(std::exchange(g_gdiplusToken, 0));
}

IntegrationMode CClientApp::GetIntegrationMode() const
{
    return m_manager->GetVardelIntegrationController()->GetModel().GetIntegrationMode();
}

void CClientApp::OnHelp()
{
    if (IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT))
        ShowDebugWindow();
    else
        OpenHelp();
}

void CClientApp::OnTimer(int timerId)
{
    if (m_manager->IsExiting())
        return;

    switch (timerId)
    {
    case StateChangeTimer:
        LogTrace(L"TimerTicked for safe state change");
        TriggerPossibleMajorStateChangeNow();
        break;
    case PointerRemovalTimer:
        RemoveWaitingPointerWindows();
        break;
    case VideoPopupTimer:
        ShowPopupAgain(WindowKind::VideoPopup);
        break;
    case DeleteMasterServerViewTimer:
        TryDeleteMasterServerView();
        break;
    case StalePresenterWindowsTimer:
        RemoveStalePresenterWindows();
        break;
    case DeleteLoaderTimer:
        DeleteCorvaneLoader(true, false);
        break;
    case ParticipantPopupTimer:
        ShowPopupAgain(WindowKind::ParticipantPopup);
        break;
    case AudioPopupTimer:
        if (m_communicationWindow)
            m_communicationWindow->ShowCorvaneWindow(WindowKind::AudioPopup, true, true);
        else
            m_manager->GetWindowPositionController()->HandleSetWindowVisible(WindowKind::AudioPopup, true);
        break;
    case OpenMicOfferTimer:
        OfferToOpenMicrophone();
        break;
    }
}

void CClientApp::ShowPopupAgain(WindowKind kind)
{
    if (GetClientMode() == ClientMode::MeetingRoom && m_communicationWindow)
        return m_communicationWindow->ShowCorvaneWindow(kind, true, true);
    CCorvaneTabController& tabs = *m_manager->GetCorvaneTabController();
    if (kind == WindowKind::VideoPopup)
        tabs.ActivateVideoButton(GetMainWindowKey());
    else
        tabs.ActivateParticipantsButton(GetMainWindowKey());
}

bool CClientApp::IsCommunicationWindowExiting() const
{
    return m_communicationWindow && m_communicationWindow->IsExiting();
}

} // namespace CorvaneClient
