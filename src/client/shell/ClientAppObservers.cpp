// How the application follows the models.
#include "client/shell/ClientApp.h"

#include <algorithm>

#include "client/shell/ClientAppViews.h"

#include "controllers/application/SimpleMessageController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "framework/Handles.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
// A smaller selection, a click without a drag above all, keeps the shared area as it was.
constexpr ScaledMetric kLeastSharedRegion{300};
} // namespace

namespace
{
constexpr UINT kPointerRemovalDelayMs = 10;
} // namespace

// Only requests the state: whoever set the exit code triggers the change.
void CClientApp::UpdateExit()
{
    const ExitCode code = m_exit->GetExitCode();
    LogTrace(L"CClientApp::UpdateExit (state=%d) enter.", code);
    switch (code)
    {
    case ExitCode::Unexpected:
        if (!m_exit->GetExitReason().empty() && GetClientMode() != ClientMode::MeetingRoom)
            m_manager->GetSimpleMessageController()->ShowErrorMessage(m_exit->GetExitReason(), kProductSoftwareName);
        [[fallthrough]];
    case ExitCode::Quit:
    case ExitCode::EndedByServer:
    case ExitCode::EndedByOwner:
        m_manager->GetApplicationStateModel().RequestState(AppState::Exiting);
        break;
    default:
        break;
    }
    LogTrace(L"CClientApp::UpdateExit exit.");
}

// A window for each that the model adds.
void CClientApp::UpdateConferenceWindowUI(ConferenceWindowHint hint, int windowKey)
{
    if (hint == ConferenceWindowHint::Added)
        CreateConferenceWindow(windowKey);
}

// Only the presenter shows pointers in windows of their own; a viewer's display windows draw them.
void CClientApp::UpdatePointerData(PointerHint hint, const PointerKey& key)
{
    if (m_manager->GetApplicationState() != AppState::Presenter)
        return;

    if (hint == PointerHint::Added)
    {
        auto window = std::make_unique<CPointerWnd>(key.ownerId, key.displayId);
        if (!window->Create())
            return LogError(L"Unable to create the pointer window of %u on display %d", key.ownerId, key.displayId);
        m_views->pointerWindows.push_back(std::move(window));
    }
    else if (hint == PointerHint::Removed)
    {
        // Not inside the notice: the window may be the one whose double click removed the pointer.
        RestartTimer(PointerRemovalTimer, kPointerRemovalDelayMs, false);
        m_views->pointersToRemove.push_back(key);
    }
}

// A notice that comes while the windows are being made is covered by the check that this one starts.
void CClientApp::UpdateMonitor()
{
    if (m_monitorUpdateBusy)
        return;
    const CScopeExit done([this] { m_monitorUpdateBusy = false; });
    m_monitorUpdateBusy = true;

    // A display that becomes shared while presenting is captured from then on.
    if (m_manager->GetApplicationState() == AppState::Presenter)
    {
        for (const int displayId : m_monitors->GetSharedMonitors())
            if (!HasPresenterWindowForDisplay(displayId))
                CreatePresenterWindowsForDisplay(displayId);
    }
    StartTimer(StalePresenterWindowsTimer, 0, false);
}

// Stopping a display takes its windows away, by way of OnStoppedSharingDisplay.
void CClientApp::RemoveStalePresenterWindows()
{
    if (!m_hostInfo.IsSubscribed())
        return;

    const std::vector<int> wanted = m_monitors->GetSharedMonitors();
    const std::vector<SharedDisplay> displays = m_hostInfo->GetDisplays();
    for (const SharedDisplay& display : displays)
    {
        if (m_manager->GetApplicationStateModel().GetRequestedState() != AppState::Presenter)
            break;
        if (std::ranges::find(wanted, display.displayId) == wanted.end())
            m_manager->GetHostInfoPresenterController()->HandleTryToStopSharing(display.displayId, true);
    }
    TriggerPossibleMajorStateChangeSafe();
}

void CClientApp::UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    if (m_manager->GetApplicationState() != AppState::Presenter)
        return;

    if (hint == HostInfoHint::StoppedSharingDisplay)
        OnStoppedSharingDisplay(note.displayId);
    else if (hint == HostInfoHint::PendingHost)
        ShowOwnerTakeOver();
    else if (hint == HostInfoHint::RegionSelection && note.regionSelection &&
             GetClientMode() != ClientMode::MeetingRoom)
        StartRegionSelection();
    else if (hint == HostInfoHint::RegionSelection && !note.regionSelection)
        EndRegionSelection(note.displayId);
}

// Every shared display gets a layer to drag on; the first release ends the selection on all of them.
void CClientApp::StartRegionSelection()
{
    DestroyRegionSelectionWindows();
    IMonitorModel& monitors = m_manager->GetMonitorController()->GetModel();
    for (const SharedDisplay& display : m_manager->GetHostInfoPresenterController()->GetModel().GetDisplays())
    {
        auto window = std::make_unique<CRegionSelectionWindow>(display.displayId, GetMainWindowHandle());
        if (!window->Create())
            continue;
        window->ShowOnMonitor(monitors.GetMonitorRect(display.displayId));
        m_views->regionSelections.push_back(std::move(window));
    }
}

void CClientApp::EndRegionSelection(int displayId)
{
    const auto& windows = m_views->regionSelections;
    const auto found = std::ranges::find(windows, displayId, &CRegionSelectionWindow::GetDisplayId);
    if (found != windows.end())
    {
        CRect selection = (*found)->GetSelection();
        const CRect display = m_manager->GetMonitorController()->GetModel().GetMonitorRect(displayId);
        selection.OffsetRect(display.left, display.top);
        if (selection.Width() > kLeastSharedRegion && selection.Height() > kLeastSharedRegion)
            m_manager->GetHostInfoPresenterController()->HandleSetLastSharedRectReceivedFromZB(selection);
        else
            LogTrace(L"The user selected a small area, so treat this as a cancel for region sharing.");
    }
    LogTrace(L"Destroying Region Selection window(s)");
    DestroyRegionSelectionWindows();
}

void CClientApp::DestroyRegionSelectionWindows()
{
    m_views->regionSelections.clear();
}

// The last display keeps its windows until the state changes.
void CClientApp::OnStoppedSharingDisplay(int displayId)
{
    LogTrace(L"UPDATE_STOPPED_SHARING_DISPLAY %d destroying presenter stuffs", displayId);
    if (m_hostInfo->GetDisplayCount() > 0)
    {
        DestroyScreenCaptureView(displayId);
        DestroyPresenterWindow(displayId);
        m_manager->GetDesktopBitmapController()->RemoveDisplayBitmap(displayId);
    }
    m_manager->GetMonitorController()->ClearSharedMonitor(displayId);
    DestroyPointerWindows(displayId);
}

} // namespace CorvaneClient
