// Runs the local user's sharing. A display is started, and compressed once its window is ready and its capture view has
// chosen a method; it may then pause and resume, until it is stopped. Stopping the last one requests the viewer state.
#pragma once

#include "controllers/Controller.h"
#include "models/application/ExitState.h"
#include "models/sharing/HostInfo.h"
#include "models/sharing/SharingSettings.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

class CMonitorData;
class CSharingPendingHostMessage;

class CHostInfoPresenterController : public CController<CHostInfo>
{
public:
    explicit CHostInfoPresenterController(CControllerManager& manager);

    using CHostInfo::GetScreenCaptureCommandModel;

    // From the presenter window.
    void StartSharingDisplay(const DisplayShare& share);
    void SetDisplayCaptureState(DisplayWindowState state, int displayId);
    void HandlePauseSharing(int displayId);
    void HandleUnPauseSharing(const DisplayShare& share);
    void HandleCaptureScreen(bool hideTopMostWindows, int displayId);

    // Both take kAllDisplays. Stopping does nothing while no display has been started.
    void RestartDisplayCapture(int displayId);
    void HandleTryToStopSharing(int displayId, bool grantPendingRequest);

    // From the capture views.
    void SetCaptureMethod(CaptureMethod method, int displayId);
    void ClearCaptureScreen(int displayId) { SetDisplayCaptureScreen(CaptureScreen::None, displayId); }
    void ClearSlowViewerReported() { SetSlowViewerReported(false); }
    using CHostInfo::SetHidingDisplayId;

    void SetSlowCapture(bool slow);
    void ReportSlowViewer(std::uint32_t participantId);
    using CHostInfo::MarkDisplayAnnounced;
    using CHostInfo::SetSharedWindow;

    // Taking over. A request is declined at once while another waits or a dialog is open. Requester 0 is the one that
    // waits.
    void HandleSharingRequest(std::uint32_t requesterId, bool cancelled, bool dialogOpen);
    void RespondToSharingRequest(bool accept, std::uint32_t requesterId = 0);
    void HandleSharingPendingHost(const CSharingPendingHostMessage& message);

    // A sharing start that reaches this client while it is still the presenter: another participant presents now.
    // Our own announcement, sent back to us, changes nothing, since the model holds the display's area on the screen.
    // No desktop bitmap is made: until the presenter state ends, those are this client's capture's.
    void HandleHostInfo(std::uint32_t presenterId, const DisplayShare& share);

    // The shared area, in screen coordinates. SetDisplayOption(true) starts choosing a region, or gives up if it has
    // started. ZB is the meeting-room product.
    void SetDisplayOption(bool selectRegion, int displayId) { ToggleRegionSelection(selectRegion, displayId); }
    void HandleSetChangeSharedRectTo(const CRect& rect, int displayId);
    void HandleSetLastSharedRectReceivedFromZB(const CRect& rect);
    void SetZBSharedArea(const CRect& rect, int displayId);
    void SetZBSharedRect(const CRect& rect);

private:
    const CMonitorData& GetMonitors() const;
    bool IsMeetingRoomClient() const;
    bool IsMonitorShared(int monitor) const;
    void AddSharedMonitor(int monitor);
    void MoveSharedRectOnMonitor(const CRect& rect, int monitor);
    void AddSharedRectOnNewMonitor(const CRect& rect, int monitor);

    void CreateBitmap(const DisplayShare& share);
    void StartCompressor(int displayId);
    void StartCompressingIfReady(int displayId);
    void RestartDisplayAtColourDepth(bool fullColor, int displayId);
    void PostSharingResponse(std::uint32_t requesterId, bool accepted);

    void UpdateExit();
    void OnSharingSettingsUpdate(SharingSettingsHint hint);

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a server may end the meeting at every message
    IExitObserver m_exit{this, &CHostInfoPresenterController::UpdateExit};
    ISharingSettingsObserver m_settings{this, &CHostInfoPresenterController::OnSharingSettingsUpdate};
};

} // namespace CorvaneClient
