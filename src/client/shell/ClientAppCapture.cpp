// The capture views of the shared displays, and what they ask of the application.
#include "client/shell/ClientApp.h"

#include "SharedViewCode/SharingHelpers.h"
#include "client/shell/ClientAppViews.h"
#include "controllers/display/MonitorController.h"
#include "foundation/PublisherSignature.h"
#include "sharing/capture/MirrorDriverController.h"
#include "sharing/capture/MirrorDriverWrapper.h"
#include "sharing/capture/MonitorServiceInstaller.h"
#include "sharing/capture/SharingDownloadController.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kHideFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
constexpr UINT kShowFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;

} // namespace

void CClientApp::CreateScreenCaptureViews()
{
    m_views->screenCaptures.clear();
    for (const int displayId : m_manager->GetMonitorController()->GetModel().GetSharedMonitors())
        CreateScreenCaptureView(displayId);
}

// Once for a display, however often the monitors say that it is shared.
void CClientApp::CreateScreenCaptureView(int displayId)
{
    auto& views = m_views->screenCaptures;
    if (std::ranges::any_of(views, [&](const auto& view) { return view->GetDisplayId() == displayId; }))
        return;
    views.push_back(std::make_unique<CScreenCaptureView>(displayId, *m_manager, static_cast<ICaptureHost&>(*this),
                                                         m_captureMachine));
}

void CClientApp::DestroyScreenCaptureViews()
{
    auto& views = m_views->screenCaptures;
    while (!views.empty())
        views.erase(views.begin());
}

void CClientApp::DestroyScreenCaptureView(int displayId)
{
    auto& views = m_views->screenCaptures;
    const auto found = std::ranges::find_if(views, [&](const auto& view) { return view->GetDisplayId() == displayId; });
    if (found != views.end())
        views.erase(found);
}

// The client's own dialogs stay out of a capture of the whole display.
void CClientApp::HideVisiblePopups()
{
    const CWindow popups[] = {m_views->preferences ? CWindow(*m_views->preferences) : CWindow(),
                              m_views->participantPopup ? CWindow(*m_views->participantPopup) : CWindow(),
                              m_views->about ? CWindow(*m_views->about) : CWindow(),
                              m_views->invite ? CWindow(*m_views->invite) : CWindow(),
                              m_views->troubleShoot ? CWindow(*m_views->troubleShoot) : CWindow(),
                              m_views->videoWindow ? CWindow(*m_views->videoWindow) : CWindow()};
    for (const CWindow popup : popups)
    {
        if (popup && IsWindowVisible(popup))
            m_hiddenPopups.push_back(popup);
    }
    for (const HWND popup : m_hiddenPopups)
    {
        SetWindowPos(popup, nullptr, 0, 0, 0, 0, kHideFlags);
        UpdateWindow(popup);
    }
}

void CClientApp::ShowHiddenPopups()
{
    for (const HWND popup : std::exchange(m_hiddenPopups, {}))
    {
        SetWindowPos(popup, nullptr, 0, 0, 0, 0, kShowFlags);
        UpdateWindow(popup);
    }
}

bool CClientApp::CanUseRedrawHooks() const
{
    return ShouldUseRedrawHooks();
}

// The frame and the tab stay out of a capture of the whole display.
void CClientApp::ShowPresenterWindowBorder(bool show, int displayId)
{
    if (CPresenterWindow* window = FindPresenterWindow(displayId))
        window->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

CMirrorDriverController* CClientApp::GetMirrorDriverController()
{
    return m_mirrorDriver.get();
}

void CClientApp::CreateCaptureControllers()
{
    if (m_mirrorDriver)
        return;
    m_mirrorDriver = std::make_unique<CMirrorDriverController>(*m_manager, [this] {
        return std::make_unique<CMirrorDriverWrapper>(m_mirrorDriverSystem,
                                                      [] { return std::make_shared<CMirrorDriverSetup>(); });
    });
    const auto installMonitorService = [] { return InstallMonitorService(true); };
    m_sharingDownload = std::make_unique<CSharingDownloadController>(
        *m_manager, *m_mirrorDriver,
        CSharingDownloadController::Services{m_captureMachine, installMonitorService, VerifyPublisherSignature});
}

void CClientApp::DestroyCaptureControllers()
{
    m_sharingDownload.reset();
    m_mirrorDriver.reset();
}

} // namespace CorvaneClient
