#include "controllers/annotation/AnnotationsController.h"

#include "annotation/AttributeValues.h"
#include "annotation/PageGeometry.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/LayeredDisplayController.h"
#include "controllers/application/ExitController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kRemovalIntervalMs = 300;
constexpr int kAutoCaptureTimeoutSeconds = 5;
constexpr UINT kAutoCaptureTimeoutMs = kAutoCaptureTimeoutSeconds * 1000;

// How long a viewer shows ink over an aware area. Some applications need longer, as they replay it point by point.
constexpr std::int64_t kRemovalDelayMs = 5000;
constexpr std::int64_t kReplayStartMs = 1000;
constexpr std::int64_t kReplayMsPerPoint = 16;
constexpr std::int64_t kMaxReplayDelayMs = 20000;

std::string FormatEraseElement(std::span<const PointF> points, bool circleAndTap, int strokeWidth)
{
    return "<erase points=\"" + FormatPointList(points) +
           FormatNarrow(" \" circleandtap=\"%d\" stroke-width=\"%d\" />", circleAndTap ? 1 : 0, strokeWidth);
}

} // namespace

CAnnotationsController::CAnnotationsController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond), m_replay(manager)
{
}

bool CAnnotationsController::IsPresenting() const
{
    return m_manager.GetApplicationState() == AppState::Presenter;
}

std::vector<CLayeredDisplay*> CAnnotationsController::GetLayeredDisplays(int windowKey) const
{
    const CLayeredDisplayController* displays = m_manager.GetLayeredDisplayController(false);
    return displays ? displays->CollectLayeredDisplays(windowKey) : std::vector<CLayeredDisplay*>();
}

std::vector<int> CAnnotationsController::GetSharedDisplayIds() const
{
    std::vector<int> ids;
    if (IHostInfoModel* hostInfo = m_manager.GetHostInfo())
        std::ranges::transform(hostInfo->GetDisplays(), std::back_inserter(ids), &SharedDisplay::displayId);
    return ids;
}

void CAnnotationsController::SubscribeToHostInfoClient()
{
    m_meetingRoomPresenter = false;
    m_hostInfo.Subscribe(m_manager.GetHostInfoClientController());
    EnterRole();
    m_userInfo.Subscribe(m_manager.GetUserInfoController());
    StartTimer(kRemovalTimer, kRemovalIntervalMs, true);
}

void CAnnotationsController::UnsubscribeFromHostInfoClient()
{
    LeaveRole();
    m_userInfo.Unsubscribe();
    StopTimer(kRemovalTimer);
}

void CAnnotationsController::SubscribeToHostInfoPresenter(bool meetingRoom)
{
    m_meetingRoomPresenter = meetingRoom;
    m_hostInfo.Subscribe(m_manager.GetHostInfoPresenterController());
    EnterRole();
    m_board.Subscribe(m_manager.GetQuelmBoardController());
}

void CAnnotationsController::UnsubscribeFromHostInfoPresenter()
{
    LeaveRole();
    m_board.Unsubscribe();
}

void CAnnotationsController::EnterRole()
{
    // The displays go first, as they refer to the acetates' pages.
    m_manager.GetLayeredDisplayController()->RemoveAllLayeredDisplays();
    RemoveAllAcetates();
    m_replay.ForgetStrokes(kAllWindows);
    m_pendingRemovals.clear();

    m_annotations.Subscribe(GetModel());
    m_currentTool.Subscribe(m_manager.GetCurrentToolController());
    m_exit.Subscribe(m_manager.GetExitController(), NotifyNow::Yes);
}

void CAnnotationsController::LeaveRole()
{
    m_hostInfo.Unsubscribe();
    m_annotations.Unsubscribe();
    m_currentTool.Unsubscribe();
    m_exit.Unsubscribe();
}

void CAnnotationsController::ProcessAnnotationMessage(const CAnnotationMessage& message)
{
    if (!MayAnnotate(message.senderId))
    {
        LogError(L"Ignoring an annotation of participant %u, whom the owner does not let annotate", message.senderId);
        return;
    }
    if (IsPresenting() && GetAcetateType(message.displayId) == AcetateType::None)
        ShowAcetateForReceivedInk(message.displayId);
    m_replay.Process(message);
}

// The server relays what participants draw, and the client knows whom the owner lets draw: while participants may not
// annotate, only the owner and the presenter do.
bool CAnnotationsController::MayAnnotate(std::uint32_t senderId) const
{
    const CControlSettingsController* settings = m_manager.GetControlSettingsController(false);
    if (!settings || settings->GetModel().IsAnnotateAllowed())
        return true;
    const CConferenceInfoController* conference = m_manager.GetConferenceInfoController(false);
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    return (conference && conference->GetModel().GetOwnerID() == senderId) ||
           (hostInfo && hostInfo->GetPresenterId() == senderId);
}

void CAnnotationsController::ShowAcetateForReceivedInk(int windowKey)
{
    LogTrace(L"processannotationmessage: got annotation in AT_NONE state, switching to AT_CORVANE state");
    m_acetatesForReceivedInk.insert(windowKey);
    if (IsSwitching(windowKey))
    {
        LogTrace(L"BLOCKED - HandleSetAcetateState on display %d since another acetate switching ongoing", windowKey);
        SetBlockedAcetateAction(AcetateSwitch::Show, windowKey);
        return;
    }
    SetAcetateState(AcetateType::Corvane, windowKey);
}

void CAnnotationsController::HandleEraseMessage(const CEraseMessage& message)
{
    std::vector<PointF> points;
    std::ranges::transform(message.points, std::back_inserter(points), ToPointF);
    // Every client rounds it down like this, so all receivers erase the same.
    const int evenWidth = static_cast<int>(std::min<std::uint32_t>(message.strokeWidth, kMaxStrokeWidth)) / 2 * 2;
    if (CLayeredDisplay* display = m_manager.GetLayeredDisplay(message.displayId, true))
        display->ProcessXml(FormatEraseElement(points, message.circleAndTap, evenWidth), true);
}

std::wstring CAnnotationsController::BuildEraseXml(const SEraseData& erase, int windowKey) const
{
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    const PointF origin = ToPointF(hostInfo ? hostInfo->GetSharedRect(windowKey).TopLeft() : CPoint());
    std::vector<PointF> points;
    for (const PointF& point : erase.points)
        points.push_back(point + origin);
    return Utf8ToWide(FormatEraseElement(points, erase.circleAndTap, 2 * erase.width));
}

void CAnnotationsController::SetAcetateState(AcetateType type, int windowKey)
{
    SetAcetateType(m_meetingRoomPresenter && type == AcetateType::None ? AcetateType::Aware : type, windowKey);
}

void CAnnotationsController::DoShowAcetate(int windowKey)
{
    if (GetAcetateType(windowKey) != AcetateType::None)
        return;
    if (IsSwitching(windowKey))
    {
        LogTrace(L"BLOCKED - doshowacetate on display %d since another acetate switching ongoing", windowKey);
        SetBlockedAcetateAction(AcetateSwitch::Show, windowKey);
        return;
    }
    LogTrace(L"doshowacetate: got annotation in AT_NONE state, switching to AT_CORVANE state for display: %d",
             windowKey);
    SetAcetateState(AcetateType::Corvane, windowKey);
}

void CAnnotationsController::HandleHideAcetate(int windowKey)
{
    LogTrace(L"Calling DoHideAcetate in HandleHideAcetate on display %d", windowKey);
    DoHideAceatete(windowKey);
}

void CAnnotationsController::DoHideAceatete(int windowKey)
{
    LogTrace(L"CAnnotationsController::DoHideAceatete %d", windowKey);
    if (IsSwitching(windowKey))
    {
        LogTrace(L"BLOCKED - DoHideAcetate on display %d since another acetate switching ongoing", windowKey);
        SetBlockedAcetateAction(AcetateSwitch::Hide, windowKey);
        ClearAcetate(windowKey);
        return;
    }

    HandleSendOutDoAutoCapture(false, windowKey);
    ClearAcetate(windowKey);
    if (!IsPresenting() || GetAcetateType(windowKey) != AcetateType::Aware)
    {
        LogTrace(L"DoHideAcetate: switching to AT_NONE in DISPLAY %i", windowKey);
        SetAcetateState(AcetateType::None, windowKey);
    }
    if (IsPresenting())
        m_manager.GetCurrentToolController()->SelectCursor(windowKey);
}

void CAnnotationsController::ClearAcetate(int windowKey)
{
    for (CLayeredDisplay* display : GetLayeredDisplays(windowKey))
    {
        display->CancelStroke(kAllInputStreams);
        display->DiscardRemoteStrokes();
    }
    m_replay.ForgetStrokes(windowKey);
    // The cleared page gives out the same ids again.
    std::erase_if(m_pendingRemovals,
                  [windowKey](const PendingRemoval& removal) { return SelectsWindow(windowKey, removal.windowKey); });
    ClearAnnotations(windowKey);
}

void CAnnotationsController::ResumeBlockedAcetateAction(AcetateSwitch switching, int windowKey)
{
    SetAcetateSwitching(switching, windowKey);
    if (IsSwitching(windowKey))
        return;

    const AcetateSwitch action = GetBlockedAcetateAction(windowKey);
    SetBlockedAcetateAction(AcetateSwitch::None, windowKey);
    if (action == AcetateSwitch::Show && GetAcetateType(windowKey) == AcetateType::None)
    {
        LogTrace(L"Resume the blocked acetate showing action");
        DoShowAcetate(windowKey);
    }
    else if (action == AcetateSwitch::Hide && GetAcetateType(windowKey) == AcetateType::Corvane)
    {
        LogTrace(L"Resume the blocked acetate hiding action");
        DoHideAceatete(windowKey);
    }
}

bool CAnnotationsController::HandleSendOutDoAutoCapture(bool includeAware, int windowKey)
{
    const std::uint32_t ownerId = m_manager.GetConferenceInfoController()->GetModel().GetOwnerID();
    const CParticipantEntry owner = m_manager.GetParticipantListController()->GetModel().FindParticipant(ownerId);
    if (owner.clientMode != ClientMode::MeetingRoom)
    {
        LogTrace(L"CAnnotationsController: Not sending out auto capture, the owner is not a Vardel participant");
        return false;
    }

    const auto isAware = [this](int displayId) { return GetAcetateType(displayId) == AcetateType::Aware; };
    const bool own = HasAnnotations(kAllWindows);
    const bool aware = includeAware && std::ranges::any_of(GetSharedDisplayIds(), isAware);
    if (!(own || aware) || !MayRequestAutoCapture())
    {
        LogTrace(L"CAnnotationsController: Not sending out auto capture, requirements aren't met");
        return false;
    }

    LogTrace(
        L"CAnnotationsController::HandleSendOutDoAutoCapture: Using Corvane's acetate:%d, using aware's acetate:%d",
        own, aware);
    m_manager.GetPostMessageToServerController()->PostMessageToServer(
        CDoAutoCaptureMessage(0, owner.id, m_manager.GetMyUserId(), windowKey));
    LogTrace(L"CAnnotationsController: Sending do auto capture to %d Tessary clients", 1);
    return true;
}

bool CAnnotationsController::MayRequestAutoCapture() const
{
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    return m_manager.GetConferenceInfoController()->GetModel().IsMeetingRoomMeeting() && IsPresenting() &&
           !m_manager.IsLocalUserConferenceOwner() && hostInfo && hostInfo->GetPresenterId() != 0;
}

void CAnnotationsController::HandleDoAutoCapture(int windowKey)
{
    m_throttledTrace.Log(LogLevel::Trace, L"CAnnotationsController: Received do auto capture");
    NotifyDoAutoCapture(windowKey);
}

void CAnnotationsController::SetBlockingSharingUpdates(bool blocking)
{
    CAnnotations::SetBlockingSharingUpdates(blocking);
    StopTimer(kUnblockTimer);
    if (blocking)
        StartTimer(kUnblockTimer, kAutoCaptureTimeoutMs, false);
}

void CAnnotationsController::StopBlockingSharingUpdates()
{
    LogTrace(L"Stop blocking sharing updates, autocapture is finished");
    SetBlockingSharingUpdates(false);
}

bool CAnnotationsController::IsDrawingInProgress(int windowKey) const
{
    return std::ranges::any_of(GetLayeredDisplays(windowKey), &CLayeredDisplay::IsDrawing);
}

bool CAnnotationsController::IsEditInProgress(int windowKey) const
{
    return std::ranges::any_of(GetLayeredDisplays(windowKey), &CLayeredDisplay::IsErasing);
}

void CAnnotationsController::ScheduleAnnotationRemoval(const SNewAnnotationData& added, int windowKey)
{
    IParticipantListModel& participants = m_manager.GetParticipantListController()->GetModel();
    std::int64_t delayMs = kRemovalDelayMs + std::max(participants.FindParticipant(m_manager.GetMyUserId()).delayMs, 0);
    if (!m_streamWindowFlags[added.inputStreamId])
    {
        const std::int64_t pointCount = std::ssize(added.annotation->GetPoints(PointSpace::Stored));
        delayMs = std::min(delayMs + kReplayStartMs + kReplayMsPerPoint * pointCount, kMaxReplayDelayMs);
    }
    m_pendingRemovals.push_back(
        {CDeadline(static_cast<DWORD>(delayMs), m_manager.GetClock()), added.annotationId, windowKey});
}

void CAnnotationsController::RemoveExpiredAnnotations()
{
    if (IsDrawingInProgress(kAllWindows))
        return;
    for (const PendingRemoval& removal : std::exchange(m_pendingRemovals, {}))
    {
        if (!removal.deadline.HasExpired())
            m_pendingRemovals.push_back(removal);
        else if (CLayeredDisplay* display = m_manager.GetLayeredDisplay(removal.windowKey, false))
            display->RemoveAnnotation(removal.annotationId);
    }
}

void CAnnotationsController::OnTimer(int timerId)
{
    if (m_manager.IsExiting())
        return;
    if (timerId == kRemovalTimer)
    {
        RemoveExpiredAnnotations();
        return;
    }
    LogTrace(L"Incoming messages have been blocked due to failed autocapture for %d seconds. Unblocking.",
             kAutoCaptureTimeoutSeconds);
    SetBlockingSharingUpdates(false);
}

void CAnnotationsController::UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    const int window = note.displayId;
    if (!IsValidWindowIndex(window))
        return;
    if (m_hostInfo->GetPresenterId() == 0)
    {
        LogTrace(L"Calling DoHideAcetate, hostID=0, Apply to DISPLAY:%d", window);
        DoHideAceatete(window);
    }
    if (hint == HostInfoHint::PendingHost)
        LogTrace(L"Calling DoHideAcetate in UpdateHostInfo pausing/pending change, Apply to DISPLAY:%d", window);
    if (hint == HostInfoHint::Paused || hint == HostInfoHint::PendingHost)
        DoHideAceatete(window);
}

void CAnnotationsController::UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint == AnnotationsHint::AcetateType && GetAcetateType(note.windowKey) != AcetateType::Corvane)
    {
        ClearAcetate(note.windowKey);
        if (note.windowKey == kAllWindows)
            m_acetatesForReceivedInk.clear();
        else
            m_acetatesForReceivedInk.erase(note.windowKey);
    }
    if (hint != AnnotationsHint::NewAnnotation)
        return;

    if (IsPresenting())
    {
        LogTrace(L"Got NEW_ANN update in presenter state; calling DoShowAcetate");
        DoShowAcetate(note.windowKey);
    }
    else if (m_manager.GetQuelmBoardController()->GetModel().CountAwareAreas(note.windowKey) > 0)
    {
        ScheduleAnnotationRemoval(*note.added, note.windowKey);
    }
}

void CAnnotationsController::UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update)
{
    const ToolClass toolClass = m_currentTool->GetToolClass(update.windowIndex);
    if (toolClass == ToolClass::Cursor || hint == CurrentToolHint::Color || !IsPresenting())
        return;
    LogTrace(L"Got tool update (%d) in presenter state; showing acetate", toolClass);
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    if (!hostInfo || !hostInfo->IsDisplayShared(update.windowIndex))
        return;
    m_acetatesForReceivedInk.erase(update.windowIndex);
    DoShowAcetate(update.windowIndex);
}

void CAnnotationsController::UpdateExit()
{
    if (!m_exit->IsExitDecided())
        return;
    LogTrace(L"Calling DoHideAcetate in UpdateExit (state=%d)", m_exit->GetExitCode());
    DoHideAceatete(kAllWindows);
    LogTrace(L"Calling DoHideAcetate in UpdateExit complete");
}

void CAnnotationsController::UpdateQuelmBoard(QuelmBoardHint hint)
{
    if (hint != QuelmBoardHint::AwareAreas)
        return;
    LogTrace(L"CAnnotationsController::UpdateQuelmBoard -- %d aware rects", m_board->GetAwareAreaCount());
    for (const int displayId : GetSharedDisplayIds())
        FitAcetateToAwareAreas(displayId);
}

void CAnnotationsController::FitAcetateToAwareAreas(int displayId)
{
    if (m_board->CountAwareAreas(displayId) > 0)
    {
        SetAcetateState(AcetateType::Aware, displayId);
        return;
    }
    if (GetAcetateType(displayId) == AcetateType::Corvane)
        return;

    const ToolClass toolClass = m_currentTool->GetToolClass(displayId);
    if (toolClass == ToolClass::Cursor)
    {
        LogTrace(L"updatequelmboard: no aware rects, tool is TT_NONE, switching to AT_NONE on display %d", displayId);
        SetAcetateState(AcetateType::None, displayId);
        return;
    }
    ClearAcetate(displayId);
    LogTrace(L"updatequelmboard: no aware rects, tool is not TT_NONE (%d), switching to AT_CORVANE state on display %d",
             toolClass, displayId);
    SetAcetateState(AcetateType::Corvane, displayId);
}

void CAnnotationsController::UpdateUserInfo()
{
    if (m_userInfo->IsInitialConnectComplete())
        m_replay.ProcessDeferred();
}

} // namespace CorvaneClient
