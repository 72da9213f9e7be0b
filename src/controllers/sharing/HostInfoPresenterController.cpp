/*
 * Takes the local user's displays from start to stop by writing state and commands into the host
 * model and driving the bitmap and compressor controllers. A start sets the host, makes the bitmap
 * and asks for capture; compression waits for two later reports, the window state and the capture
 * method, which may arrive in either order. A stop removes the display from the model, and the
 * last removal clears the host and requests the viewer state. Granting a request to take over and
 * changing a setting reuse these steps.
 */
#include "controllers/sharing/HostInfoPresenterController.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/ImageCompressorController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/Log.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{
namespace
{

constexpr int kReducedBitsPerPixel = 8;

} // namespace

// The throttle is initialised before the body subscribes, so UpdateExit can already log through it
// if the subscription itself calls it.
CHostInfoPresenterController::CHostInfoPresenterController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond)
{
    m_exit.Subscribe(manager.GetExitController(), NotifyNow::Yes);
    m_settings.Subscribe(manager.GetSharingSettingsController());
}

const CMonitorData& CHostInfoPresenterController::GetMonitors() const
{
    return m_manager.GetMonitorController()->GetModel();
}

void CHostInfoPresenterController::StartSharingDisplay(const DisplayShare& share)
{
    SetHostInfo(m_manager.GetMyUserId(), share, false);
    CreateBitmap(share);
    // The command comes last, so that whatever reacts to it finds the host and the bitmap in
    // place.
    SetDisplayCaptureCommand(CaptureCommand::StartOptimum, share.displayId);
}

void CHostInfoPresenterController::CreateBitmap(const DisplayShare& share)
{
    m_manager.GetDesktopBitmapController()->CreateBitmap(share.rect.Size(), share.bitsPerPixel, share.displayId);
}

void CHostInfoPresenterController::SetCaptureMethod(CaptureMethod method, int displayId)
{
    // The qualified name is needed: without it this method would call itself without end.
    CHostInfo::SetCaptureMethod(method, displayId);
    SetDisplayCaptureCommand(CaptureCommand::None, displayId);
    StartCompressingIfReady(displayId);
}

void CHostInfoPresenterController::SetDisplayCaptureState(DisplayWindowState state, int displayId)
{
    SetDisplayWindowState(state, displayId);
    StartCompressingIfReady(displayId);
}

// Both reports end here, and the one that completes the pair starts the compressor. If the window
// is Ready while the method is still None, this returns; the later SetCaptureMethod then passes
// both tests.
void CHostInfoPresenterController::StartCompressingIfReady(int displayId)
{
    if (GetDisplayWindowState(displayId) != DisplayWindowState::Ready ||
        GetCaptureMethod(displayId) == CaptureMethod::None)
        return;
    // The compressor subscribes to bitmap changes at its first start, so it must run before the
    // whole screen is asked for, or the first picture could go unnoticed.
    StartCompressor(displayId);
    SetPendingHost(0, displayId);
    SetDisplayCaptureScreen(CaptureScreen::Whole, displayId);
}

void CHostInfoPresenterController::StartCompressor(int displayId)
{
    m_manager.GetImageCompressorController()->StartCompressingDisplay(
        m_manager.GetDesktopBitmapController()->GetModel().GetBitmap(displayId), displayId);
}

void CHostInfoPresenterController::HandleTryToStopSharing(int displayId, bool grantPendingRequest)
{
    LogTrace(L"CHIPC::HandleTryToStopSharing for display: %d", displayId);
    SetDisplayCaptureCommand(CaptureCommand::EndCapture, displayId);
    m_manager.GetImageCompressorController()->StopCompressing(displayId);
    // The count is tested before the removal, so a repeated stop that finds no display does not
    // clear the host or grant a request again. With displays 1 and 2 shared, stopping 1 ends here;
    // stopping 2 goes on into the block.
    if (GetDisplayCount() > 0 && RemoveDisplay(displayId) == 0)
    {
        SetHostInfo(0, {{}, 0, displayId}, true);
        m_manager.GetApplicationStateModel().RequestState(AppState::Viewer);
        if (grantPendingRequest && GetRequesterId() != 0)
        {
            LogTrace(L"CHIPC::HandleTryToStopSharing -- Automatically granting pending sharing request");
            // This calls back into HandleTryToStopSharing for all displays. The nested call finds
            // no display left and has the grant flag false, so it cannot come round again.
            RespondToSharingRequest(true);
        }
    }
    LogTrace(L"CHIPC::HandleTryToStopSharing done");
}

// Only the paused mark changes; the rectangle is read for the trace. Bitmap and compressor stay as
// they are until HandleUnPauseSharing replaces them.
void CHostInfoPresenterController::HandlePauseSharing(int displayId)
{
    const CRect rect = GetMonitors().GetMonitorRect(displayId);
    LogTrace(L"CHIPC::HandlePauseSharing on displayID %d, Rect L%d, T%d, R%d, B%d", displayId, rect.left, rect.top,
             rect.right, rect.bottom);
    SetDisplayPaused(true, displayId);
}

void CHostInfoPresenterController::HandleUnPauseSharing(const DisplayShare& share)
{
    const int displayId = share.displayId;
    LogTrace(L"CHIPC::HandleUnPauseSharing %d, Rect L%d, T%d, R%d, B%d", displayId, share.rect.left, share.rect.top,
             share.rect.right, share.rect.bottom);
    SetHostInfo(m_manager.GetMyUserId(), share, true);
    // The compressor was given the old bitmap, so it stops before a new one is made and starts
    // again on the new one. The pause is lifted only then, when the new size and depth are in
    // place.
    m_manager.GetImageCompressorController()->StopCompressing(displayId);
    CreateBitmap(share);
    StartCompressor(displayId);
    SetDisplayPaused(false, displayId);
    SetDisplayCaptureScreen(CaptureScreen::Whole, displayId);
}

void CHostInfoPresenterController::HandleCaptureScreen(bool hideTopMostWindows, int displayId)
{
    LogTrace(L"CHIPC::HandleCaptureScreen %d for display: %d", hideTopMostWindows, displayId);
    SetDisplayCaptureScreen(hideTopMostWindows ? CaptureScreen::WholeWithoutTopMostWindows : CaptureScreen::Whole,
                            displayId);
}

// Keeps the bitmap, unlike a pause and resume. The compressor is not started here: that happens in
// StartCompressingIfReady, once a capture method is reported again.
void CHostInfoPresenterController::RestartDisplayCapture(int displayId)
{
    m_manager.GetImageCompressorController()->StopCompressing(displayId);
    SetDisplayCaptureCommand(CaptureCommand::EndCapture, displayId);
    SetDisplayCaptureCommand(CaptureCommand::StartOptimum, displayId);
}

void CHostInfoPresenterController::RestartDisplayAtColourDepth(bool fullColor, int displayId)
{
    // A monitor that is chosen but not yet started will read the setting when it starts.
    if (!IsDisplayShared(displayId))
        return;
    // On a monitor of depth 32, full colour gives 32 and reduced colour 8. The pause and resume
    // that follow serve to rebuild the bitmap and the compressor at that depth.
    const int bitsPerPixel = fullColor ? GetMonitors().GetMonitor(displayId).depth : kReducedBitsPerPixel;
    HandlePauseSharing(displayId);
    HandleUnPauseSharing({GetSharedRect(displayId), bitsPerPixel, displayId});
    SetBitsPerPixel(bitsPerPixel, displayId);
}

void CHostInfoPresenterController::SetSlowCapture(bool slow)
{
    if (!m_manager.IsLocalUserPresenter() || slow == GetScreenCaptureCommandModel().GetSlowCapture())
        return;
    CHostInfo::SetSlowCapture(slow);
    SetDisplayCaptureCommand(CaptureCommand::UpdateRate, kAllDisplays);
}

void CHostInfoPresenterController::ReportSlowViewer(std::uint32_t participantId)
{
    // The participant is stored before the flag is raised, so that a reader who sees the flag
    // finds the matching id.
    SetSlowViewerId(participantId);
    SetSlowViewerReported(true);
}

// While participant 7 waits, a request from 9 is declined by its explicit id, and 7 goes on
// waiting.
void CHostInfoPresenterController::HandleSharingRequest(std::uint32_t requesterId, bool cancelled, bool dialogOpen)
{
    if (cancelled)
        SetRequester(0);
    else if (GetRequesterId() != 0 || dialogOpen)
        RespondToSharingRequest(false, requesterId);
    else
        SetRequester(requesterId);
}

void CHostInfoPresenterController::RespondToSharingRequest(bool accept, std::uint32_t requesterId)
{
    // Settled before anything stops, so the answer goes to the same participant whatever the stop
    // changes in the model.
    const std::uint32_t addressee = requesterId != 0 ? requesterId : GetRequesterId();
    if (!accept)
    {
        PostSharingResponse(addressee, false);
        if (requesterId == 0)
            SetRequester(0);
        return;
    }

    // Sharing ends before the acceptance is posted, so the requester is not told yes while
    // displays are still being stopped. The false keeps the stop from granting the waiting request
    // itself.
    HandleTryToStopSharing(kAllDisplays, false);
    // Stopping has asked for it, unless no display had been started yet.
    if (CApplicationState& state = m_manager.GetApplicationStateModel();
        state.GetRequestedState() == AppState::Presenter)
        state.RequestState(AppState::Viewer);
    PostSharingResponse(addressee, true);
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

void CHostInfoPresenterController::PostSharingResponse(std::uint32_t requesterId, bool accepted)
{
    m_manager.GetPostMessageToServerController()->PostMessageToServer(CSharingResponseMessage(requesterId, accepted));
}

void CHostInfoPresenterController::HandleSharingPendingHost(const CSharingPendingHostMessage& message)
{
    SetPendingHost(message.userId, kNoDisplay);
    // Covers a user who has been about to present but has started no display: the stop below then
    // finds a count of 0 and would not request the viewer state.
    if (GetPresenterId() == 0 && GetRequesterId() == 0 && message.userId != m_manager.GetMyUserId())
        m_manager.GetApplicationStateModel().RequestState(AppState::Viewer);
    HandleTryToStopSharing(kAllDisplays, true);
}

void CHostInfoPresenterController::HandleHostInfo(std::uint32_t presenterId, const DisplayShare& share)
{
    if (presenterId == 0 || presenterId == m_manager.GetMyUserId())
        return;
    // Left as it is, the pending host does not announce this client's displays again.
    SetHostInfo(presenterId, share, false);
}

void CHostInfoPresenterController::UpdateExit()
{
    m_throttledTrace.Log(LogLevel::Notice, L"CHostInfoPresenterController::UpdateExit (state=%d) enter",
                         m_exit->GetExitCode());
    if (m_exit->IsExitDecided())
    {
        SetDisplayCaptureCommand(CaptureCommand::EndCapture, kAllDisplays);
        // The host's change to nobody tells the server that this presenter's sharing stopped: once, not again for an
        // end that is decided again and again, as a server that repeats the end of the meeting makes it.
        if (GetPresenterId() != 0)
            SetHostInfo(0, {{}, 0, kNoDisplay}, true);
    }
    m_throttledTrace.Log(LogLevel::Notice, L"CHostInfoPresenterController::UpdateExit exit");
}

// Hints without a case of their own change nothing in a running capture.
void CHostInfoPresenterController::OnSharingSettingsUpdate(SharingSettingsHint hint)
{
    switch (hint)
    {
    case SharingSettingsHint::FullColor:
        for (const int monitor : GetMonitors().GetSharedMonitors())
            RestartDisplayAtColourDepth(m_settings->IsFullColorEnabled(), monitor);
        break;
    case SharingSettingsHint::MirrorDriver:
        // The driver mirrors the primary monitor only.
        if (const int primary = GetMonitors().GetPrimaryMonitor(); IsDisplayShared(primary))
            RestartDisplayCapture(primary);
        break;
    case SharingSettingsHint::RedrawHooks:
        RestartDisplayCapture(kAllDisplays);
        break;
    default:
        break;
    }
}

} // namespace CorvaneClient
