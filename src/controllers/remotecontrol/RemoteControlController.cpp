#include "controllers/remotecontrol/RemoteControlController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/CommonFunctions.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kPauseMs = 3000;
constexpr std::size_t kMostTracedSwitchesPerSecond = 5;
constexpr std::int64_t kAbsoluteInputRange = 65535;

bool IsButtonRelease(std::uint32_t type)
{
    return type == MOUSEEVENTF_LEFTUP || type == MOUSEEVENTF_RIGHTUP || type == MOUSEEVENTF_MIDDLEUP;
}

// From a point of the picture, which the viewer chose, to the screen. An offset that would take the sum beyond the
// range of a coordinate stays at its end, where the clamp into the shared area finds it as it would the true sum.
CPoint ToScreenPoint(int x, int y, const CRect& sharedRect)
{
    const auto add = [](LONG corner, int offset) {
        return static_cast<LONG>(std::clamp<std::int64_t>(
            std::int64_t{corner} + offset, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    };
    return {add(sharedRect.left, x), add(sharedRect.top, y)};
}

} // namespace

CRemoteControlController::CRemoteControlController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond),
      m_enabledTrace(manager.GetClock(), kMostTracedSwitchesPerSecond),
      m_permissionTrace(manager.GetClock(), kMostTracedSwitchesPerSecond)
{
}

CRemoteControlController::~CRemoteControlController()
{
    if (IsTimerRunning(kPauseTimer))
        HandleDeactivatePause();
}

bool CRemoteControlController::IsPresenting() const
{
    return m_manager.GetApplicationState() == AppState::Presenter;
}

bool CRemoteControlController::IsViewing() const
{
    return m_manager.GetApplicationState() == AppState::Viewer;
}

void CRemoteControlController::SubscribeToHostInfoPresenter()
{
    SetRole(RemoteControlRole::Presenter);
    m_hostInfo.Subscribe(m_manager.GetHostInfoPresenterController());
    m_currentTool.Subscribe(m_manager.GetCurrentToolController());
}

void CRemoteControlController::UnsubscribeFromHostInfoPresenter()
{
    SetRole(RemoteControlRole::Viewer);
    m_hostInfo.Unsubscribe();
    m_currentTool.Unsubscribe();
}

void CRemoteControlController::OnHostInfoUpdate()
{
    if (m_hostInfo->GetPresenterId() == 0)
        TurnOff();
}

// A presenter who picks up a pen at the board is using the machine.
void CRemoteControlController::OnCurrentToolUpdate(const SToolUpdateData& update)
{
    if (update.fromBoard)
        HandleActivatePause();
}

void CRemoteControlController::TurnOn()
{
    StopTimer(kPauseTimer);
    StartRemoteControl();
}

void CRemoteControlController::TurnOff()
{
    StopTimer(kPauseTimer);
    StopRemoteControl();
}

void CRemoteControlController::HandleToggleRemoteControl()
{
    if (!IsPresenting())
    {
        LogError(L"Try to HandleToggleRemoteControl while not in Presenter mode.");
        return;
    }
    if (!IsEnabledOnServer())
        return;

    const bool wasRunning = IsRunning();
    if (wasRunning)
        TurnOff();
    else
        TurnOn();
    GetStatCollector()->Record(StatCategory::RemoteControl, "s", wasRunning ? "Stop" : "Start");
}

// Starting again would take control from the viewer who has it, and tell nobody.
bool CRemoteControlController::StartRemoteControlIfEnabled()
{
    if (!IsPresenting() || !IsEnabledOnServer() || IsRunning())
        return false;
    TurnOn();
    return true;
}

void CRemoteControlController::HandleActivatePause()
{
    if (!IsPresenting())
    {
        LogSevere(L"Try to HandleActivatePause while not in Presenter mode.");
        return;
    }
    if (IsControlActive())
        HandleRevokeRemoteControl();
    RestartTimer(kPauseTimer, kPauseMs, false);
    if (!IsPaused())
        StartHostPause();
}

void CRemoteControlController::HandleDeactivatePause()
{
    if (!IsPresenting())
    {
        LogSevere(L"Try to HandleDeactivatePause while not in Presenter mode.");
        return;
    }
    StopTimer(kPauseTimer);
    if (IsRunning())
        EndHostPause();
}

void CRemoteControlController::OnTimer(int timerId)
{
    if (m_manager.IsExiting() || timerId != kPauseTimer)
        return;
    if (IsPaused())
        HandleDeactivatePause();
    StopTimer(kPauseTimer);
}

void CRemoteControlController::HandleRevokeRemoteControl()
{
    StopTimer(kPauseTimer);
    GrantControl(GetPendingId());
}

void CRemoteControlController::SetRemoteControlAllowed(bool withdraw)
{
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    if (!IsViewing() || (hostInfo && hostInfo->GetPresenterId() != 0))
        RequestControl(withdraw);
}

bool CRemoteControlController::CanSendRemoteInput(int windowIndex) const
{
    return IsControlActive() && (m_manager.GetMasterServerRights() & kRightRemoteControl) &&
           GetRemoteId() == m_manager.GetMyUserId() &&
           m_manager.GetCurrentToolController()->GetModel().GetToolClass(windowIndex) == ToolClass::Cursor;
}

void CRemoteControlController::HandleRemoteKeyEvent(std::uint32_t flags, std::uint32_t virtualKey, int windowIndex)
{
    if (CanSendRemoteInput(windowIndex))
        SendKeyEvent(flags, virtualKey);
}

void CRemoteControlController::HandleRemoteMouseEvent(std::uint32_t type, CPoint point, int displayId, int windowIndex,
                                                      int wheelDelta)
{
    if (!CanSendRemoteInput(windowIndex))
        return;

    // A drag that ends over a hatched window must still let go of the button.
    if (IsPointHatched(point, displayId))
    {
        if (!IsButtonRelease(type) || IsPointHatched(m_lastSentPoint, displayId))
            return;
        point = m_lastSentPoint;
    }

    const auto send = [&](std::uint32_t eventType, int wheel) {
        m_lastSentPoint = point;
        SendMouseEvent({m_manager.GetMyUserId(), eventType, point.x, point.y, displayId, wheel});
    };
    if (std::exchange(m_firstEventAfterGrant, false))
    {
        send(MOUSEEVENTF_MOVE, 0);
        // This is the end of the click that asked for control.
        if (type == MOUSEEVENTF_LEFTUP)
            return;
    }
    if (type != MOUSEEVENTF_MOVE || point != m_lastSentPoint)
        send(type, wheelDelta);
}

bool CRemoteControlController::IsPointHatched(CPoint point, int displayId) const
{
    return m_manager.GetHatchingController()->GetModel().IsPointHatched(point, displayId);
}

void CRemoteControlController::ProcessRemoteControlEnabledOnServerMessage(
    const CRemoteControlEnabledOnServerMessage& message)
{
    m_enabledTrace.Log(LogLevel::Trace, L"SetRemoteControlEnabledOnServer %d", message.enabled);
    SetRemoteControlEnabledOnServer(message.enabled);
}

void CRemoteControlController::ProcessRemoteControlStartMessage()
{
    if (IsPresenting())
        m_throttledTrace.Log(LogLevel::Error, L"Try to ProcessRemoteControlStartMessage while in Presenter mode.");
    else
        StartRemoteControl();
}

void CRemoteControlController::ProcessRemoteControlStopMessage()
{
    if (IsViewing())
        TurnOff();
}

void CRemoteControlController::ProcessRemoteControlPauseMessage(const CRemoteControlPauseMessage& message)
{
    if (!IsViewing())
    {
        m_throttledTrace.Log(LogLevel::Error, L"Try to ProcessRemoteControlPauseMessage while not in Viewer mode.");
        return;
    }
    if (!message.paused)
        StopTimer(kPauseTimer);
    SetViewerPause(message.paused);
}

void CRemoteControlController::ProcessRemoteControlRequestMessage(const CRemoteControlRequestMessage& message)
{
    if (IsRunning())
        SetPendingRequest(message.userId);
}

void CRemoteControlController::ProcessRemoteControlResponseMessage(const CRemoteControlResponseMessage& message)
{
    ApplyResponse(message.accepted);
}

void CRemoteControlController::ProcessRemoteControlPendingMessage(const CRemoteControlPendingMessage& message)
{
    SetPending(message.pending, message.userId);
}

void CRemoteControlController::ProcessRemoteControlPermissionChangeMessage(
    const CRemoteControlPermissionChangeMessage& message)
{
    const std::uint32_t localUserId = m_manager.GetMyUserId();
    if (message.controllerId == localUserId)
        m_firstEventAfterGrant = true;
    StopTimer(kPauseTimer);
    if (!ApplyPermissionChange(message.controllerId, localUserId))
        m_permissionTrace.Log(
            LogLevel::Error, L"Presenter receives permission change message with RemoteID other than 0. Only Presenter "
                             L"can send a message with a non-zero remote controller id");
}

void CRemoteControlController::ProcessRemoteControlKeyMessage(const CRemoteControlKeyMessage& message)
{
    if (IsPresenting())
        ApplyKeyMessage(message);
    else
        m_throttledTrace.Log(
            LogLevel::Error,
            L"Received ProcessRemoteControlKeyMessage from user while current user [%d] is not Presenter.",
            m_manager.GetMyUserId());
}

void CRemoteControlController::ProcessRemoteControlMouseMessage(CRemoteControlMouseMessage message)
{
    if (message.senderId != GetRemoteId())
        return;
    if (!IsPresenting())
    {
        m_throttledTrace.Log(
            LogLevel::Error,
            L"Received ProcessRemoteControlMouseMessage from user[%d] while current user [%d] is not Presenter.",
            message.senderId, m_manager.GetMyUserId());
        return;
    }
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    const CRect sharedRect = hostInfo ? hostInfo->GetSharedRect(message.displayId) : CRect();
    if (sharedRect.IsRectEmpty())
        return;

    if (message.IsButtonPress() && DismissInk(message.displayId))
        return;

    // The pointer may cross the presenter's own windows, but nothing may be done to them.
    const CPoint screenPoint = ClampPointIntoRect(ToScreenPoint(message.x, message.y, sharedRect), sharedRect);
    if (message.eventType != MOUSEEVENTF_MOVE && IsPointHatched(screenPoint, message.displayId))
        return;

    const CPoint absolute = ToAbsoluteInputCoordinates(screenPoint);
    message.x = absolute.x;
    message.y = absolute.y;
    ApplyMouseMessage(message);
}

// Puts the presenter's tool down, so that a remote press does not draw. True when the press is used up by hiding the
// acetate.
bool CRemoteControlController::DismissInk(int displayId)
{
    CAnnotationsController& annotations = *m_manager.GetAnnotationsController();
    const AcetateType acetate = annotations.GetModel().GetAcetateType(displayId);
    if (acetate != AcetateType::None)
        m_manager.GetCurrentToolController()->HandleChangePen({}, displayId);
    if (acetate != AcetateType::Corvane)
        return false;
    LogTrace(L"hiding acetate because of remote mousedown event");
    annotations.HandleHideAcetate(displayId);
    return true;
}

// Absolute coordinates span the primary monitor, and go on beyond it for the others.
CPoint CRemoteControlController::ToAbsoluteInputCoordinates(CPoint screenPoint) const
{
    IMonitorModel& monitors = m_manager.GetMonitorController()->GetModel();
    const CRect primary = monitors.GetMonitorRect(monitors.GetPrimaryMonitor());
    const auto scale = [](int value, int length) {
        return static_cast<int>(value * kAbsoluteInputRange / std::max(length, 1));
    };
    return {scale(screenPoint.x, primary.Width()), scale(screenPoint.y, primary.Height())};
}

} // namespace CorvaneClient
