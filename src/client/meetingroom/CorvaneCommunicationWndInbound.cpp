// What the meeting-room side, the board tools and other clients ask of the communication window. A handler's result
// goes back to a sender that used SendMessage.
#include "client/meetingroom/CorvaneCommunicationWnd.h"

#include "client/shell/CommandLine.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PackedGeometry.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"

namespace CorvaneClient
{
namespace
{
// Results for a sender that waits. Several handlers also return kHandled for a request they
// ignored, so it means that the message was understood, not that something happened.
constexpr LRESULT kHandled = 1;
constexpr LRESULT kRefused = 0;
// Used by the two handlers for the microphone and the raised hand. OnToggleRaiseHandMessage
// returns it even after toggling the hand, so it does not prove that nothing was done.
constexpr LRESULT kNotForUs = -1;

// The lParam of uiQuitApp_G. A number that is not listed, such as 1, sets no flag in
// OnTessaryQuitAppMessage but is still passed on as a quit message that does not end the meeting
// for everyone.
enum class QuitKind : LPARAM
{
    EndAndRelaunch = 0, // the room meeting goes on in a new client
    Request = 2,        // the exit follows through the conference-server view
    FromOtherInstance = 3
};

// The wParam of uiAutoCapture_G. Finished is used in both directions: the board tools report it,
// and the client posts it itself when no capture can be started.
enum class AutoCaptureNotice : WPARAM
{
    Finished = 2,
    AcetateDismissing = 3
};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

bool IsViewing()
{
    return Manager().GetApplicationState() == AppState::Viewer;
}

bool IsPresenting()
{
    return Manager().GetApplicationState() == AppState::Presenter;
}

// Looks at the low word alone and accepts exactly 1: 0x00010001 means visible, while 0 and 2 both
// mean hidden.
bool IsVisibleFlag(LPARAM lParam)
{
    return LOWORD(lParam) == 1;
}

bool ReceivesVideo()
{
    const CVideoDecompressorController* video = Manager().GetVideoDecompressorController(false);
    return video && video->GetModel().IsVideoEnabledOnServer();
}

bool IsComputerAudioEnabled()
{
    const CAudioInfoController* audio = Manager().GetAudioInfoController(false);
    return audio && audio->GetModel().IsComputerAudioAvailable();
}

// Has no null case, so the monitor controller must exist before any handler that asks for a
// monitor runs.
const CMonitorData& Monitors()
{
    return Manager().GetMonitorController()->GetModel();
}

void LogHandler(const wchar_t* name, WPARAM wParam, LPARAM lParam)
{
    // The casts match the %d format and keep only the low 32 bits, so on a 64-bit system a large
    // parameter is cut off in the trace.
    LogTrace(L"CCCW::%s %d, %d", name, static_cast<int>(wParam), static_cast<int>(lParam));
}
} // namespace

// Connects each incoming message with its handler. The plain share and stop messages belong to the
// first level's message set, and the ones with a 2 address single displays. The four window
// messages, uiShowOptions_G among them, are also sent outwards as reports.
void CCorvaneCommunicationWnd::MapInboundMessages()
{
    using Self = CCorvaneCommunicationWnd;
    OnMessage(uiShowAudioPopup_G, &Self::OnTessaryShowAudioPopupMessage);
    OnMessage(uiShowVideoPopup_G, &Self::OnTessaryShowVideoPopupMessage);
    OnMessage(uiShowParticipantList_G, &Self::OnTessaryShowParticipantListMessage);
    OnMessage(uiShowOptions_G, &Self::OnTessaryShowOptionsMessage);
    OnMessage(uiShareRectangle_G, &Self::OnTessaryShareRectMessage);
    OnMessage(uiQuitApp_G, &Self::OnTessaryQuitAppMessage);
    OnMessage(uiJoinConference_G, &Self::OnTessaryJoinConferenceMessage);
    OnMessage(uiCreateConference_G, &Self::OnTessaryCreateConferenceMessage);
    OnMessage(uiMoveConferenceWindow_G, &Self::OnTessaryMoveConferenceWindowMessage);
    OnMessage(uiStopSharing_G, &Self::OnTessaryStopSharingMessage);
    OnMessage(uiToolTipPoint_G, &Self::OnTessaryToolTipPointMessage);
    OnMessage(uiSendAllInfo_G, &Self::OnTessarySendAllInfoMessage);
    OnMessage(uiAutoCapture_G, &Self::OnAutoCaptureMsg);
    OnMessage(uiShareRectangle2_G, &Self::OnZBShareRectMessage);
    OnMessage(uiStopSharing2_G, &Self::OnZBStopSharingDisplayMessage);
    OnMessage(uiSupportsFeatureResponse_G, &Self::OnZBSupportsFeatureMessage);
    OnMessage(uiChangeGenericAudioSettings_G, &Self::OnZBShowSetGenericAudioDetailsMessage);
    OnMessage(uiShowConferenceWindow_G, &Self::OnZBShowConferenceWindowMessage);
    OnMessage(uiHideConferenceWindow_G, &Self::OnZBHideConferenceWindowMessage);
    OnMessage(uiOpenMic_G, &Self::OnOpenMicMessage);
    OnMessage(uiToggleRaiseHand_G, &Self::OnToggleRaiseHandMessage);
    OnMessage(WM_COPYDATA, &Self::OnCopyData);
}

LRESULT CCorvaneCommunicationWnd::OnTessaryShowAudioPopupMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryShowAudioPopupMessage", wParam, lParam);
    // Outside a meeting, or without computer audio, the request is dropped, yet the sender still
    // gets kHandled.
    if (IsInMeeting() && IsComputerAudioEnabled())
        ShowCorvaneWindow(WindowKind::AudioPopup, IsVisibleFlag(lParam), false);
    return kHandled;
}

// Shows or hides the video popup for the room, provided that the server sends video and the user
// is the owner or has the webcam permission. Otherwise it changes nothing and leaves the automatic
// opening in UpdateVideoDecompressor as it was.
LRESULT CCorvaneCommunicationWnd::OnTessaryShowVideoPopupMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryShowVideoPopupMessage", wParam, lParam);
    CControllerManager& manager = Manager();
    CVideoWindowLayoutHighResController* layout = manager.GetVideoWindowLayoutHighResController(false);
    const CControlSettingsController* settings = manager.GetControlSettingsController(false);
    const bool allowed = manager.IsLocalUserConferenceOwner() || (settings && settings->GetModel().IsWebcamAllowed());
    if (!IsInMeeting() || !manager.GetWindowPositionController(false) || !layout || !ReceivesVideo() || !allowed)
        return kHandled;

    const bool visible = IsVisibleFlag(lParam);
    // Hiding needs no position, so it takes this path even for a window that has not been placed
    // yet. Only the first showing has to give it a place.
    if (!visible || layout->GetModel().IsVideoWindowPlaced())
        ShowCorvaneWindow(WindowKind::VideoPopup, visible, IsVideoWindowKeptInPlace());
    else
        ShowVideoWindowFirstTime();
    // From now on the meeting-room side decides; arriving video no longer opens the window.
    layout->SetVideoPopupOpen(false);
    return kHandled;
}

// Answers whether the popup may reappear where it was. Without an earlier place it may not;
// without a valid current monitor there is nothing to compare with, so it may. Otherwise the
// stored rectangle must touch the current monitor: a window at 0 to 320 does not touch one that
// spans 1920 to 3840, and the result is false.
bool CCorvaneCommunicationWnd::IsVideoWindowKeptInPlace() const
{
    CControllerManager& manager = Manager();
    const CVideoWindowLayoutHighResController* layout = manager.GetVideoWindowLayoutHighResController(false);
    if (!layout || !layout->GetModel().IsVideoWindowPlaced())
        return false;
    if (!Monitors().IsCurrentMonitorValid())
        return true;
    const CRect video = manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::VideoPopup);
    return video.Intersects(Monitors().GetCurrentMonitorRect());
}

// Gives the popup its minimum size in the corner at 0,0 and shows it. The controllers are used
// unchecked here, because both callers have already made sure that they exist.
void CCorvaneCommunicationWnd::ShowVideoWindowFirstTime()
{
    CControllerManager& manager = Manager();
    const CRect rect(0, 0, LayoutMetrics::kVideoWindowMinWidth.Pixels(), LayoutMetrics::kVideoWindowMinHeight.Pixels());
    manager.GetWindowPositionController()->HandleSetWindowPos(WindowKind::VideoPopup, rect, false);
    ShowCorvaneWindow(WindowKind::VideoPopup, true, false);
    // From now on the callers take the other path and the stored position is used instead of this
    // initial one.
    manager.GetVideoWindowLayoutHighResController()->SetVideoWindowPlaced(true);
}

LRESULT CCorvaneCommunicationWnd::OnTessaryShowParticipantListMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryShowParticipantListMessage", wParam, lParam);
    if (IsInMeeting())
        ShowCorvaneWindow(WindowKind::ParticipantPopup, IsVisibleFlag(lParam), false);
    return kHandled;
}

LRESULT CCorvaneCommunicationWnd::OnTessaryShowOptionsMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryShowOptionsMessage", wParam, lParam);
    if (!IsInMeeting())
        return kHandled;
    // The origin of the request is in wParam and the visibility in lParam. It is recorded before
    // the window is shown, so that the options already know it when they appear.
    if (CWindowPositionController* positions = Manager().GetWindowPositionController(false))
        positions->SetOptionsFromMeetingRoom(wParam == 1);
    ShowCorvaneWindow(WindowKind::Preferences, IsVisibleFlag(lParam), false);
    return kHandled;
}

// Common precondition of both share messages. A missing exit controller counts as exiting, and any
// exit code but None forbids a new sharing. The handler's name is needed only for the log.
bool CCorvaneCommunicationWnd::CanStartSharingForMeetingRoom(const wchar_t* handlerName) const
{
    const CExitController* exit = Manager().GetExitController(false);
    if (!exit || exit->GetModel().GetExitCode() != ExitCode::None)
        return false;
    if (Manager().CanShareDesktop())
        return true;
    LogError(L"CCCW::%s Aborting share because participant is not allowed to share. ZB should not allow the user to "
             L"click Share Desktop button at this time.",
             handlerName);
    return false;
}

void CCorvaneCommunicationWnd::HideDialogsForSharing()
{
    if (CWindowPositionController* positions = Manager().GetWindowPositionController(false))
    {
        positions->HandleSetWindowVisible(WindowKind::Invite, false);
        positions->HandleSetWindowVisible(WindowKind::Preferences, false);
    }
    // Sent even when there is no window controller, so that the room does not go on showing the
    // options as open.
    PostOut(uiShowOptions_G, 0, 0);
}

// Share request of the first level, with one rectangle at a time. A viewer starts sharing. A
// presenter moves the shared area, or starts again if the rectangle lies on another monitor. In
// other states nothing happens, and the last rectangle is left as it was.
LRESULT CCorvaneCommunicationWnd::OnTessaryShareRectMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryShareRectMessage", wParam, lParam);
    if (!CanStartSharingForMeetingRoom(L"OnTessaryShareRectMessage"))
        return kRefused;

    const CRect rect = UnpackRect(wParam, lParam);
    const CRect& last = m_rLastSharedRectReceived;
    // For the new rectangle the trace prints left, top, width and height, but for the last one all
    // four edges, so the two groups cannot be compared number by number.
    LogTrace(L"CCCW::OnTessaryShareRectMessage: %d,%d-%d,%d. m_rLastSharedRectReceived: %d,%d-%d,%d", rect.left,
             rect.top, rect.Width(), rect.Height(), last.left, last.top, last.right, last.bottom);
    CMonitorController& monitors = *Manager().GetMonitorController();
    if (IsViewing())
    {
        LogTrace(L"Got OnTessaryShareRectMessage: We were a viewer, so start sharing");
        HideDialogsForSharing();
        // The rectangle is stored before the sharing is started, so that the start already finds
        // it in the monitor model.
        monitors.SetSharedRect(rect);
        if (m_services.doAutoShare)
            m_services.doAutoShare();
    }
    else if (IsPresenting())
    {
        LogTrace(L"Got OnTessaryShareRectMessage: We're the presenter");
        // A repeated request would otherwise restart or move a sharing that is already right. The
        // viewer's branch makes no such test, so the same rectangle can be shared again after a
        // stop.
        if (rect == m_rLastSharedRectReceived)
        {
            LogTrace(L"Zorbel telling us to share the same rect, so ignoring");
            return kHandled;
        }
        LogTrace(L"Got new rectangle to share, so moving shared rect");
        const int previous = monitors.GetModel().GetSharedMonitor();
        // A rectangle that touches no monitor gives kNoMonitor, which differs from a valid
        // previous monitor and so leads to a restart as well.
        const int next = monitors.GetModel().FindMonitorIntersecting(rect).value_or(kNoMonitor);
        // With the sharing on monitor 0 and a rectangle on monitor 1 it is stopped and started
        // again; with both on monitor 0 only the area moves. An unknown previous monitor is
        // treated like a change.
        if (previous == kNoMonitor || previous != next)
        {
            // Sharing starts again on the other monitor.
            PostMessageW(Handle(), uiStopSharing_G, 0, 0);
            // Both messages are posted, so they run after this handler has returned, and in this
            // order: the stop first, then the same request again with its original parameters.
            PostMessageW(Handle(), uiShareRectangle_G, wParam, lParam);
        }
        else
        {
            monitors.SetSharedRect(rect);
            Manager().GetHostInfoPresenterController()->HandleSetChangeSharedRectTo(rect, next);
        }
        LogTrace(L"Prev monitor: %d new monitor: %d", previous, next);
    }
    else
    {
        return kHandled;
    }
    LogTrace(L"Setting m_rLastSharedRectReceived to %d,%d-%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    // Reached only when the request was acted on; the comparison for a presenter above depends on
    // it.
    m_rLastSharedRectReceived = rect;
    return kHandled;
}

// Share request of the second level, where several displays can be shared. It compares nothing
// with the last rectangle: a presenter passes each one on to the host information, and a viewer
// starts sharing with it.
LRESULT CCorvaneCommunicationWnd::OnZBShareRectMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBShareRectMessage", wParam, lParam);
    if (!CanStartSharingForMeetingRoom(L"OnZBShareRectMessage"))
        return kRefused;

    const CRect rect = UnpackRect(wParam, lParam);
    LogTrace(L"CCCW::OnZBShareRectMessage: %d,%d-%d,%d.", rect.left, rect.top, rect.Width(), rect.Height());
    if (IsViewing())
    {
        const CHostInfoClientController* hostInfo = Manager().GetHostInfoClientController(false);
        // While an earlier request is still under way a second one is refused, not queued, so the
        // room has to ask again.
        if (hostInfo && hostInfo->GetModel().IsSharingRequestPending())
        {
            LogTrace(L"CCCW::OnZBShareRectMessage: We are already trying to share, not processing this request to "
                     L"share");
            return kRefused;
        }
        LogTrace(L"Got OnZBShareRectMessage: We were a viewer, so start sharing");
        HandleSetLastSharedRectReceivedFromZB(rect);
    }
    else if (IsPresenting())
    {
        LogTrace(L"Got OnZBShareRectMessage: We're the presenter");
        Manager().GetHostInfoPresenterController()->HandleSetLastSharedRectReceivedFromZB(rect);
    }
    LogTrace(L"CCCW: returning from OnZBShareRectMessage");
    return kHandled;
}

// The presenter's side takes the rectangle over when the viewer becomes the presenter.
void CCorvaneCommunicationWnd::HandleSetLastSharedRectReceivedFromZB(const CRect& rect)
{
    HideDialogsForSharing();
    Manager().GetMonitorController()->SetSharedRect(rect);
    // Without the callback no sharing starts, but the rectangle is still stored and noted below.
    if (m_services.doAutoShare)
        m_services.doAutoShare();
    const int monitor = Monitors().MonitorFromRect(rect);
    LogTrace(L"HandleSetLastSharedRectReceivedFromZB to %d,%d-%d,%d for display: %d", rect.left, rect.top, rect.right,
             rect.bottom, monitor);
    // Only a rectangle on a known monitor is noted as pending. GetSharedRectForMeetingRoom prefers
    // it to the host information as long as it is not empty, so a place off all monitors must not
    // get there.
    if (monitor != kNoMonitor)
    {
        m_pendingSharedRect = rect;
        m_pendingSharedDisplay = monitor;
    }
}

// First-level stop, which ends the sharing of all displays and ignores its parameters apart from
// the trace. A client that does not present refuses it.
LRESULT CCorvaneCommunicationWnd::OnTessaryStopSharingMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryStopSharingMessage", wParam, lParam);
    if (!IsPresenting())
        return kRefused;
    HideDialogsForSharing();
    StopSharingForMeetingRoom(kAllDisplays);
    return kHandled;
}

// Second-level stop. The rectangle names the display to stop, and an empty one stands for all
// displays.
LRESULT CCorvaneCommunicationWnd::OnZBStopSharingDisplayMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBStopSharingDisplayMessage", wParam, lParam);
    if (!IsPresenting())
        return kRefused;
    const CRect rect = UnpackRect(wParam, lParam);
    const IHostInfoModel& hostInfo = Manager().GetHostInfoPresenterController()->GetModel();
    const int displayId = rect.IsRectEmpty() ? kAllDisplays : hostInfo.FindDisplayAt(rect);
    // The dialogs are hidden only if the sharing ends altogether. With two displays shared and one
    // of them stopped, the client goes on presenting and they stay as they are.
    if (hostInfo.GetDisplayCount() == 1 || displayId == kAllDisplays)
        HideDialogsForSharing();
    StopSharingForMeetingRoom(displayId);
    return kHandled;
}

// Stopping the last display may hand the sharing to a participant who asked for it.
void CCorvaneCommunicationWnd::StopSharingForMeetingRoom(int displayId)
{
    // The stop comes first and the shared rectangle is cleared after it. The last call then has
    // the change of state considered at once, not at some later occasion.
    Manager().GetHostInfoPresenterController()->HandleTryToStopSharing(displayId, true);
    Manager().GetMonitorController()->SetSharedRect(CRect());
    Manager().TriggerPossibleMajorStateChangeNow();
}

// Starts a second client that lets the user pick the meeting to join; this client stays in its own
// meeting. The conference id goes along in the REMOVECONFID argument: the id 123 becomes
// "REMOVECONFID:123".
LRESULT CCorvaneCommunicationWnd::OnTessaryJoinConferenceMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryJoinConferenceMessage", wParam, lParam);
    if (!IsInMeeting())
        return kRefused;
    SendDisableCollaborateMenu();

    CPoint point;
    // The new client should open on the monitor in use. Its centre is taken if it is valid,
    // otherwise the last tool tip point, and without either the point as constructed.
    if (Monitors().IsCurrentMonitorValid())
        point = Monitors().GetCurrentMonitorRect().CenterPoint();
    else if (const CCorvaneTabController* tabs = Manager().GetCorvaneTabController(false))
        point = tabs->GetModel().GetGlobalToolTipPoint();

    const bool partnerBranded = Manager().GetVardelIntegrationController()->GetModel().IsPartnerBranded();
    const std::wstring& conferenceId = Manager().GetConferenceInfoController()->GetModel().GetConferenceId();
    const std::wstring keyword = partnerBranded ? Argument::kPartnerIntegration : Argument::kIntegration;
    // Three arguments: the integration keyword joined with "join", the id, and the monitor's
    // number appended to its keyword.
    LaunchNewCorvane({keyword + L"join", std::wstring(L"REMOVECONFID:") + conferenceId,
                      Argument::kMonitor + std::to_wstring(Monitors().MonitorFromPoint(point))});
    return kHandled;
}

LRESULT CCorvaneCommunicationWnd::OnTessaryCreateConferenceMessage(WPARAM wParam, LPARAM lParam)
{
    LogTrace(L"CCCW::OnTessaryCreateConferenceMessage (actually rename/change pw) %d, %d", static_cast<int>(wParam),
             static_cast<int>(lParam));
    // Only the owner may rename, which is tested by comparing the user's own id with the owner's
    // id in the conference information. A missing dialog callback refuses the request before the
    // room's menu is touched.
    const CConferenceInfoController* conference = Manager().GetConferenceInfoController(false);
    if (!IsInMeeting() || !conference || Manager().GetMyUserId() != conference->GetModel().GetOwnerID() ||
        !m_services.runRenameDialog)
        return kRefused;
    SendDisableCollaborateMenu();
    // The dialog handles messages while it is open, and the window may be destroyed by one of
    // them. The menu is enabled again only if the window still exists.
    const auto lifetime = Watch();
    m_services.runRenameDialog();
    if (!lifetime.expired())
        SendEnableCollaborateMenu();
    return kHandled;
}

// Handles three kinds of quit and then passes the message on to the integration controller. Once
// the exiting flag is set, further quit messages are dropped, so a relaunch cannot happen twice.
LRESULT CCorvaneCommunicationWnd::OnTessaryQuitAppMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryQuitAppMessage", wParam, lParam);
    if (m_bIsExiting)
    {
        LogTrace(L"CCorvaneCommunicationWnd: Already Exiting, don't exit again");
        return kHandled;
    }
    // Stored only after the test above, so a dropped message does not overwrite the parameters of
    // the one being carried out.
    m_lastQuitWParam = wParam;
    m_lastQuitLParam = lParam;

    CVardelIntegrationController& integration = *Manager().GetVardelIntegrationController();
    const auto kind = static_cast<QuitKind>(lParam);
    if (kind == QuitKind::EndAndRelaunch)
    {
        // Set before anything else in this branch, so that a second quit message arriving during
        // the relaunch is ignored.
        m_bIsExiting = true;
        integration.SetQuitRequested(true);
        // Set when this client handed a meeting over in SendMoveToConference and cleared when it
        // received one in OnCopyData. Without it the client quits and starts no successor.
        if (m_startedForRoomMeeting)
        {
            // Past the exiting flag, which would drop it: the menu must not start a meeting during the relaunch.
            LogTrace(L"CCCW::SendDisableCollaborateMenu");
            for (const HWND partner : FindPartnerWindows())
                PostMessageW(partner, uiEnableCollaborateMenu_G, 0, 0);
            LogTrace(L"CCorvaneCommunicationWnd: Launching New Corvane");
            const bool branded = integration.GetModel().IsPartnerBranded();
            LaunchNewCorvane(
                {(branded ? Argument::kPartnerIntegration : Argument::kIntegration) + std::wstring(L"roommeeting")});
        }
    }
    else if (kind == QuitKind::Request)
    {
        // The exiting flag stays clear here, so the room still gets its information and may send
        // another quit until the exit really follows.
        integration.SetQuitRequested(true);
    }
    else if (kind == QuitKind::FromOtherInstance)
    {
        // No quit request is recorded for this kind, and the test below does not count it, so
        // another client cannot end the meeting for everyone.
        m_bIsExiting = true;
    }

    if (Manager().GetExitController(false))
    {
        const CConferenceInfoController* conference = Manager().GetConferenceInfoController(false);
        // All conditions must hold: one of the room's own two quit kinds, a meeting of the meeting
        // room, and the local user as its owner. A participant who gets the same message leaves,
        // and the meeting goes on.
        const bool endForEveryone = (kind == QuitKind::EndAndRelaunch || kind == QuitKind::Request) && conference &&
                                    conference->GetModel().IsMeetingRoomMeeting() &&
                                    Manager().IsLocalUserConferenceOwner();
        integration.NotifyQuitMessage(endForEveryone);
    }
    return kHandled;
}

// Places the conference window for a viewer. Other states refuse it, since only a viewer has that
// window to move.
LRESULT CCorvaneCommunicationWnd::OnTessaryMoveConferenceWindowMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryMoveConferenceWindowMessage", wParam, lParam);
    CWindowPositionController* positions = Manager().GetWindowPositionController(false);
    if (!IsViewing() || !positions)
        return kRefused;
    const CRect rect = UnpackRect(wParam, lParam);
    LogTrace(L"CCCW::OnTessaryMoveConferenceWindowMessage to %d,%d - %d,%d", rect.left, rect.top, rect.right,
             rect.bottom);
    // Through an empty rectangle, so that the model reports a change even for the same place.
    positions->HandleSetWindowPos(WindowKind::Conference, CRect(), false);
    positions->HandleSetWindowPos(WindowKind::Conference, rect, false);
    // The timer runs with no delay, so the mode change is handled after this message and not
    // within it. An empty rectangle moves the window but changes no mode.
    if (!rect.IsRectEmpty())
        RestartTimer(ModeChangeTimer, 0, false);
    return kHandled;
}

// Shows the conference window at the room's rectangle, on the display that UpdateHostInfoAtLevel2
// stored when it reported the host.
LRESULT CCorvaneCommunicationWnd::OnZBShowConferenceWindowMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBShowConferenceWindowMessage", wParam, lParam);
    CConferenceWindowUIController* windows = Manager().GetConferenceWindowUIController(false);
    if (!IsViewing() || !windows)
    {
        LogError(L"CCCW::OnZBShowConferenceWindowMessage received message to show conference window while not in "
                 L"viewer mode");
        return kRefused;
    }
    CVardelIntegrationController& integration = *Manager().GetVardelIntegrationController();
    windows->HandleShowConferenceWindowAtRect(UnpackRect(wParam, lParam), integration.GetModel().GetReportedDisplay());
    // The display applies to one request. It is reset after its use, so that a later show request
    // is not tied to an old display.
    integration.ResetReportedDisplay();
    return kHandled;
}

LRESULT CCorvaneCommunicationWnd::OnZBHideConferenceWindowMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBHideConferenceWindowMessage", wParam, lParam);
    CConferenceWindowUIController* windows = Manager().GetConferenceWindowUIController(false);
    if (!IsViewing() || !windows)
    {
        LogError(L"CCCW::OnZBHideConferenceWindowMessage received message to hide conference window while not in "
                 L"viewer mode");
        return kRefused;
    }
    windows->HandleHideConferenceWindowAtRect(UnpackRect(wParam, lParam));
    // Hiding also discards the stored display, though it was not needed here; the next report sets
    // a new one.
    Manager().GetVardelIntegrationController()->ResetReportedDisplay();
    return kHandled;
}

// The point is packed in wParam; lParam is only traced. The monitor under the point becomes the
// current one, which later decides where a joining client opens and whether the video popup keeps
// its place.
LRESULT CCorvaneCommunicationWnd::OnTessaryToolTipPointMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessaryToolTipPointMessage", wParam, lParam);
    CCorvaneTabController* tabs = Manager().GetCorvaneTabController(false);
    if (!IsInMeeting() || !tabs)
        return kRefused;
    const CPoint point = UnpackPoint(wParam);
    const int display = Monitors().MonitorFromPoint(point);
    LogTrace(L"CCCW::OnTessaryToolTipPointMessage: %d,%d display %d", point.x, point.y, display);
    tabs->SetGlobalToolTipPoint(point, display);
    Manager().GetMonitorController()->SetCurrentMonitor(display);
    return kHandled;
}

// Gives the room the whole state again, read from the models at this moment. While exiting or
// outside a meeting nothing is sent, but the sender still gets kHandled, so the result does not
// show whether information follows.
LRESULT CCorvaneCommunicationWnd::OnTessarySendAllInfoMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnTessarySendAllInfoMessage", wParam, lParam);
    if (m_bIsExiting)
    {
        LogTrace(L"CCorvaneCommunicationWnd: Already Exiting, don't send info");
        return kHandled;
    }
    if (!IsInMeeting())
    {
        LogTrace(L"OnTessarySendAllInfoMessage, Can't send all info because we're not in conference state");
        return kHandled;
    }
    SendConferenceType();
    SendMasterServerInfo();
    SendMeetingInfo();
    SendHostInfo();
    SendNumberOfParticipants();
    SendFeatureSwitches();
    SendEmailText();
    // The visibilities are taken from the stored positions, so the room's buttons match even for
    // windows that it did not open itself.
    for (const WindowKind kind :
         {WindowKind::AudioPopup, WindowKind::ParticipantPopup, WindowKind::VideoPopup, WindowKind::Preferences})
        SendWindowVisibility(kind);
    PossiblySendReadyToShare();
    SendAmITheOwner();
    LogTrace(L"CCCW::OnTessarySendAllInfoMessage done");
    return kHandled;
}

LRESULT CCorvaneCommunicationWnd::OnZBSupportsFeatureMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBSupportsFeatureMessage", wParam, lParam);
    CVardelIntegrationController& integration = *Manager().GetVardelIntegrationController();
    // Anything but exactly 1 counts as not supported, so a feature can also be withdrawn by a
    // later answer.
    const bool supported = lParam == 1;
    switch (static_cast<Feature>(wParam))
    {
    case Feature::SendsInvitations:
        integration.SetSupportsFeature1(supported);
        return kHandled;
    case Feature::AdditionalDisplays:
        integration.SetSupportsFeature3(supported);
        return kHandled;
    case Feature::OwnMicButton:
        integration.SetSupportsFeature4(supported);
        // The state is sent right after the answer, since otherwise the room would learn it only
        // at the next change of the microphone.
        SendUpdateMicStatus();
        return kHandled;
    }
    // Reached for a feature number that is not listed; nothing has been stored then.
    return kRefused;
}

LRESULT CCorvaneCommunicationWnd::OnZBShowSetGenericAudioDetailsMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnZBShowSetGenericAudioDetailsMessage", wParam, lParam);
    const CAudioInfoController* audio = Manager().GetAudioInfoController(false);
    const bool genericPhone = audio && audio->GetModel().GetAudioMode() == AudioMode::GenericPhone;
    // Only the owner may change the phone details, and only while the meeting uses a generic
    // phone. All is tested before the menu is disabled, because these returns do not enable it
    // again.
    if (!IsInMeeting() || !Manager().IsLocalUserConferenceOwner() || !genericPhone || !m_services.runGenericAudioDialog)
        return kRefused;
    SendDisableCollaborateMenu();
    const auto lifetime = Watch();
    m_services.runGenericAudioDialog();
    // As with the rename dialog, the window may be gone when the dialog returns, and then the menu
    // is left alone.
    if (!lifetime.expired())
        SendEnableCollaborateMenu();
    return kHandled;
}

LRESULT CCorvaneCommunicationWnd::OnOpenMicMessage(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnOpenMicMessage", wParam, lParam);
    CAudioInfoController* audio = Manager().GetAudioInfoController(false);
    const bool supported = Manager().GetVardelIntegrationController()->GetModel().SupportsFeature4();
    // Needs a room with feature 4 and active computer audio. In any other case the answer is
    // kNotForUs, which is distinct from the 0 returned at the end.
    if (!supported || !audio || !audio->GetModel().IsAudioActive() ||
        audio->GetModel().GetAudioMode() != AudioMode::Computer)
        return kNotForUs;
    // The room gets the current state even if no input device is selected; the audio window is
    // considered only if there is one.
    SendUpdateMicStatus();
    if (audio->GetModel().GetInputDeviceId() != kNoAudioDevice)
        audio->ShowAudioWindowIfNeeded();
    return 0;
}

// The toggle is left to the controller, which knows the present state of the hand; the message
// itself carries none.
LRESULT CCorvaneCommunicationWnd::OnToggleRaiseHandMessage(WPARAM, LPARAM)
{
    LogTrace(L"CCCW::OnToggleRaiseHandMessage");
    if (CRaiseHandController* raiseHand = Manager().GetRaiseHandController(false))
        raiseHand->ToggleLocalHand();
    return kNotForUs;
}

// Receives the board tools' side of the capture that SendAutoCapture starts. Here 0 is the result
// for a known notice and 1 for an unknown one, the opposite of kHandled and kRefused.
LRESULT CCorvaneCommunicationWnd::OnAutoCaptureMsg(WPARAM wParam, LPARAM lParam)
{
    LogHandler(L"OnAutoCaptureMsg", wParam, lParam);
    CAnnotationsController* annotations = Manager().GetAnnotationsController(false);
    if (!annotations)
        return 0;
    switch (static_cast<AutoCaptureNotice>(wParam))
    {
    case AutoCaptureNotice::Finished:
        LogTrace(L"CCorvaneCommunicationWnd::OnAutoCaptureMsg Received finished AutoCapture from Quelm Board View");
        // Ends the blocking that SendAutoCapture set before it sent its request.
        annotations->StopBlockingSharingUpdates();
        return 0;
    case AutoCaptureNotice::AcetateDismissing:
        LogTrace(L"CCorvaneCommunicationWnd:::OnAutoCaptureMsg Quelm Board View Acetate Dismissing");
        // Asks for a capture of all windows. If the controller reports that none was sent out,
        // Finished is posted at once, so that the other side does not wait for a capture that is
        // not coming.
        if (!annotations->HandleSendOutDoAutoCapture(true, kAllWindows))
            PostOut(uiAutoCapture_G, static_cast<WPARAM>(AutoCaptureNotice::Finished), 0);
        return 0;
    }
    LogTrace(L"CCorvaneCommunicationWnd:::OnAutoCaptureMsg Received unknown message");
    return 1;
}

} // namespace CorvaneClient
