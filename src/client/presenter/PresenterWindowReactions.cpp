// How the presenter window follows the models, and the notices that it shows at the tab.
#include "client/presenter/PresenterWindow.h"

#include "client/participants/NotificationCellFactory.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "framework/Format.h"
#include "localisation/LocalizedString.h"
#include "models/InputStreamId.h"
#include "registrations/LayoutMetrics.h"
#include "sharing/capture/TopMostWindows.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kToolsNoticeMs = 5000;
constexpr UINT kChatNoticeMs = 30000;
constexpr UINT kChatNoticeTopMostMs = 300;
constexpr UINT kRemoteControlNoticeMs = 5000;
constexpr UINT kTransitionMs = 2000;
constexpr UINT kTelePointerMs = 75;
constexpr UINT kMeetingRoomBalloonMs = 5000;
constexpr int kTelePointerOffset = 15;

// While one presenter window restarts its capture, the monitor notices that the restart causes are not for any.
bool g_restartingCapture = false;

constexpr std::int64_t kInputRange = 65535; // remote mouse records span the screen from 0 to this

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// The inverse of the remote-control controller's conversion: across the primary monitor.
CPoint InputToScreenPixels(CPoint record)
{
    CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (const CMonitorController* monitors = Manager().GetMonitorController(false))
        screen = monitors->GetModel().GetMonitorRect(monitors->GetModel().GetPrimaryMonitor()).Size();
    return {static_cast<int>(record.x * std::int64_t{screen.cx} / kInputRange),
            static_cast<int>(record.y * std::int64_t{screen.cy} / kInputRange)};
}

} // namespace

void CPresenterWindow::UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    if (hint == HostInfoHint::CaptureState && note.displayId == GetDisplayId() &&
        m_hostInfo->GetDisplayWindowState(GetDisplayId()) == DisplayWindowState::Ready)
        return OnSharingStarted();
    if (hint == HostInfoHint::SharedRectForPresenterWindow)
        ApplySharedRectFromOutside(note.displayId);
}

// The meeting room or the region selection moved the frame.
void CPresenterWindow::ApplySharedRectFromOutside(int displayId)
{
    LogTrace(L"Presenter window got hostinfo update UPDATE_SHARED_RECT_FOR_PRESENTER_WINDOW, display ID %d our ID %d",
             displayId, GetDisplayId());
    if (displayId != GetDisplayId())
        return;
    CHostInfoPresenterController& hostInfo = *Manager().GetHostInfoPresenterController();
    hostInfo.HandlePauseSharing(GetDisplayId());
    m_frame = m_hostInfo->GetRequestedSharedRect(GetDisplayId());
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
        m_maxBounding = m_frame;
    PlaceOverMaxBounding();
    PositionStuff(false);
    RecreateBackingBitmap();
    hostInfo.HandleUnPauseSharing(DescribeShare());
    RepaintDesktop();
}

void CPresenterWindow::UpdateTab(TabHint hint)
{
    if (hint == TabHint::ToolTipPoint)
    {
        PlaceNoticesAtTab();
        RemoveNotificationBubble(NotificationBubbleKind::None, 0, 0);
        return Invalidate(true);
    }
    if (hint == TabHint::Changed && IsValidWindowIndex(GetDisplayId()))
        ApplyTabChange();
}

// The tab holder shows only the tab, and the notices follow it.
void CPresenterWindow::ApplyTabChange()
{
    if (!m_tabHolder)
        return;
    const bool shown = MayShowTab();
    const CRect tab =
        shown ? Manager().GetCorvaneTabController()->GetModel().GetTabRect(TabFrame::Parent, GetDisplayId()) : CRect();
    m_tabHolder->Show(shown);
    HRGN holderRegion = ::CreateRectRgnIndirect(&tab);
    ::SetWindowRgn(*m_tabHolder, holderRegion, TRUE);
    m_tabHolder->Invalidate(true);
    PositionBorder();
    PlaceNoticesAtTab();
    Invalidate(true);
}

void CPresenterWindow::UpdateMonitor(MonitorHint hint)
{
    // A meeting-room product places the presenter's windows itself.
    const CVardelIntegrationController* integration = Manager().GetVardelIntegrationController(false);
    if (g_restartingCapture || hint != MonitorHint::Changed || !StillShared() ||
        CClientApp::GetClientMode() == ClientMode::MeetingRoom ||
        (integration && integration->GetModel().GetIntegrationMode() != IntegrationMode::None))
        return;
    CHostInfoPresenterController* hostInfo = Manager().GetHostInfoPresenterController(false);
    if (!hostInfo || hostInfo->GetModel().GetRegionSelection())
        return;
    TakeFrameFromModels();
    PlaceOverMaxBounding();
    RecreateBackingBitmap();
    PositionStuff(true);
    Manager().GetCurrentToolController()->SelectCursor(GetDisplayId());
    if (hostInfo->GetModel().GetCaptureMethod(GetDisplayId()) == CaptureMethod::None)
        return;
    hostInfo->HandlePauseSharing(GetDisplayId());
    hostInfo->HandleUnPauseSharing(DescribeShare());
    g_restartingCapture = true;
    hostInfo->RestartDisplayCapture(GetDisplayId());
    g_restartingCapture = false;
}

void CPresenterWindow::UpdateRemoteControl(RemoteControlHint hint)
{
    if (IsMainWindow() && (!m_telePointer || !m_telePointer->IsWindow()))
        CreateTelePointer();
    EnsureBalloon(m_remoteControlNotice, BubbleType::RemoteControlNotice, CBubbleWindowBase::NONE,
                  CClientApp::GetClientMode() != ClientMode::MeetingRoom);

    switch (hint)
    {
    case RemoteControlHint::State:
        // Control is announced before the state follows it, so the tag learns here that nobody has control.
        if (!m_remoteControl->IsControlActive() && GetTelePointer())
            m_telePointer->ShowWindow(SW_HIDE);
        UpdateRemoteControlState();
        break;
    case RemoteControlHint::Mouse:
        if (IsMainWindow() && m_telePointer && m_telePointer->IsWindow())
            m_telePointer->SetPosition(GetTelePointerPosition());
        return;
    case RemoteControlHint::StatusIndication:
        // Remote control ended: its tag and notice go, and nothing brings them back.
        if (!m_remoteControl->IsRunning())
        {
            HideOverlayWindows();
            ForgetOverlayWindows();
        }
        return;
    case RemoteControlHint::RemoteId:
        if (m_remoteControl->IsRunning())
            return m_controllerTurns.Note();
        break;
    default:
        break;
    }
    Invalidate(false);
}

// The controller as the model now names it; remote control that ended meanwhile has taken its tag and notice away.
void CPresenterWindow::ShowController()
{
    if (!IsWindow() || !m_remoteControl.IsSubscribed() || !m_remoteControl->IsRunning())
        return;
    std::wstring name;
    if (const CParticipantListController* participants = Manager().GetParticipantListController(false))
        name = participants->GetModel().FindParticipant(m_remoteControl->GetRemoteId()).shownName;
    UpdateControllingParticipant(name);
}

// The frame tells for a moment that remote control was just turned on, or off.
void CPresenterWindow::UpdateRemoteControlState()
{
    RemoteControlIndication transition = RemoteControlIndication::None;
    const RemoteControlState state = m_remoteControl->GetState();
    if (state == RemoteControlState::On && m_remoteControl->GetPreviousState() == RemoteControlState::Off)
        transition = RemoteControlIndication::TurnedOn;
    else if (state == RemoteControlState::Off && m_hostInfo.IsSubscribed() && m_hostInfo->GetPresenterId() != 0)
        transition = RemoteControlIndication::TurnedOff;
    if (transition == RemoteControlIndication::None)
        return;
    if (CRemoteControlController* remoteControl = Manager().GetRemoteControlController(false))
        remoteControl->SetStatusIndication(transition);
    RestartTimer(TransitionTimer, kTransitionMs, false);
    PositionBorder();
}

void CPresenterWindow::EndTransition()
{
    StopTimer(TransitionTimer);
    if (CRemoteControlController* remoteControl = Manager().GetRemoteControlController(false))
        remoteControl->SetStatusIndication(RemoteControlIndication::None);
    PositionBorder();
}

// Control changed hands: the tag follows the new controller, and the notice says who has the desktop.
void CPresenterWindow::UpdateControllingParticipant(const std::wstring& name)
{
    const std::uint32_t controller = m_remoteControl->GetRemoteId();
    if (Manager().IsLocalUserPresenter() && IsMainWindow())
    {
        // One last tick moves the tag when control comes back.
        RestartTimer(TelePointerTimer, kTelePointerMs, controller != 0);
        if (controller != 0 && m_telePointer && m_telePointer->IsWindow())
            m_telePointer->SetText(name);
    }
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
        return Invalidate(false);
    ShowRemoteControlNotice(name);
}

// Who has control of the desktop, for five seconds at the tab. The notice takes neither the activation nor the keys:
// the program on the desktop keeps them for whoever has control, and the press that takes control back may be opening
// the presenter's menu, which a change of the active window would close at once.
void CPresenterWindow::ShowRemoteControlNotice(const std::wstring& name)
{
    if (!m_remoteControlNotice || !m_remoteControlNotice->IsWindow())
        return;
    const std::uint32_t controller = m_remoteControl->GetRemoteId();
    const bool presenting = Manager().IsLocalUserPresenter();
    {
        // A shown notice that is given a new text takes its new size where it is placed, not where it stands.
        const CBubbleWindow::CPlacement placing(*m_remoteControlNotice);
        if (presenting && controller != 0)
            m_remoteControlNotice->SetText(FormatLocalized(L"%s has remote control of your desktop.", name));
        else if (presenting)
            m_remoteControlNotice->SetText(
                LoadLocalizedString(L"You regained control of your desktop.",
                                    L"context: you have taken back control of your desktop from another participant"));
        else if (controller != 0)
            m_remoteControlNotice->SetText(FormatLocalized(L"%s has remote control of the presenter's desktop.", name));
        PlaceNoticesAtTab(m_remoteControlNotice.get());
    }
    m_remoteControlNotice->ShowWindow(SW_SHOWNOACTIVATE);
    RestartTimer(RemoteControlNoticeTimer, kRemoteControlNoticeMs, false);
}

void CPresenterWindow::CreateTelePointer()
{
    m_telePointer = std::make_unique<CTelePointer>();
    // The press that flips the tag arrives in input coordinates, as every remote mouse record.
    m_telePointer->SetRecordMapping([](CPoint record) { return InputToScreenPixels(record); });
    if (!m_telePointer->CreateEx(WS_EX_TOOLWINDOW, nullptr, {}, WS_POPUP | WS_CLIPCHILDREN, {}, CWindow()))
    {
        m_telePointer.reset();
        return LogError(L"Error: CTelePointer::OnCreate Failed");
    }
    SetTopMostHidden(*m_telePointer);
}

// The tag sits a little below and right of the controller's pointer, which the records give from 0 to 65535 across the
// screen.
CPoint CPresenterWindow::GetTelePointerPosition() const
{
    const CRemoteControlMouseMessage& mouse = m_remoteControl->GetLastMouseMessage();
    return InputToScreenPixels({static_cast<int>(mouse.x), static_cast<int>(mouse.y)}) +
           CSize(kTelePointerOffset, kTelePointerOffset);
}

HWND CPresenterWindow::GetTelePointer() const
{
    return m_telePointer && m_telePointer->IsWindow() ? m_telePointer->Handle() : nullptr;
}

void CPresenterWindow::HideTelePointerIfMain()
{
    if (IsMainWindow() && GetTelePointer())
        m_telePointer->ShowWindow(SW_HIDE);
}

CRect CPresenterWindow::GetTelePointerRect() const
{
    if (!GetTelePointer() || !m_telePointer->IsVisible())
        return {};
    return m_telePointer->GetWindowRect();
}

void CPresenterWindow::OnTelePointerTimer()
{
    // Control may be gone by the last tick; the tag stays hidden then.
    if (GetTelePointer() && m_remoteControl.IsSubscribed() && m_remoteControl->IsControlActive())
        m_telePointer->Reposition(false);
}

void CPresenterWindow::UpdateControlSettings(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::Ink)
        UpdateInkRegistration(m_controlSettings->IsInkEnabled());
}

// The interactive boards draw on the windows that are registered with them.
void CPresenterWindow::UpdateInkRegistration(bool inkEnabled)
{
    CQuelmBoardController* board = Manager().GetQuelmBoardController(false);
    if (!board || inkEnabled == m_registeredWithBoard)
        return;
    if (inkEnabled)
        board->AddPresenterWindow(Handle());
    else
        board->RemovePresenterWindow(Handle());
    m_registeredWithBoard = inkEnabled;
}

void CPresenterWindow::UpdateConversation(ConversationHint hint, const SConversationUpdate& update)
{
    if (hint != ConversationHint::Message || m_conversations->IsChatWindowShown() ||
        update.userId == Manager().GetMyUserId())
        return;
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        if (IsMainWindow())
            RaiseMeetingRoomBalloon(NotificationBubbleKind::ChatMessage,
                                    LoadLocalizedString(L"You've received a chat message"), ChatBalloonTimer);
        return;
    }
    if (CClientApp::GetClientMode() != ClientMode::Normal || !MayShowTab())
        return;
    CBubbleWindow& notice = EnsureBalloon(m_chatNotice, BubbleType::TabNotice, CBubbleWindowBase::NONE, true);
    if (!notice.IsWindow())
        return;
    {
        const CBubbleWindow::CPlacement placing(notice);
        notice.SetText(LoadLocalizedString(L"You've received a chat message"));
        PlaceNoticesAtTab(&notice);
    }
    notice.Show();
    Invalidate(false);
    Manager().GetConversationDataController()->SetChatWindowShown(true);
    RestartTimer(ChatNoticeTimer, kChatNoticeMs, false);
    RestartTimer(ChatNoticeTopMostTimer, kChatNoticeTopMostMs, false);
}

// Once the participant pop-up has shown the chat, no notice is needed for it.
void CPresenterWindow::UpdateWindowPosition(WindowKind kind)
{
    if (kind != WindowKind::ParticipantPopup)
        return;
    CConversationDataController* conversations = Manager().GetConversationDataController(false);
    if (!conversations)
        return;
    if (m_positions->IsStoredWindowVisible(kind))
    {
        if (m_chatNotice && m_chatNotice->IsWindow())
            m_chatNotice->Show(false);
        if (!conversations->GetModel().IsMinimized())
            conversations->SetChatWindowShown(true);
        StopTimer(ChatNoticeTimer);
    }
    else
    {
        conversations->SetChatWindowShown(false);
    }
}

void CPresenterWindow::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint != ParticipantListHint::TalkState || change.change != TalkChange::StartedRequesting ||
        CClientApp::GetClientMode() != ClientMode::MeetingRoom || change.participantId == Manager().GetMyUserId() ||
        !IsMainWindow())
        return;
    const std::wstring name = m_participants->FindParticipant(change.participantId).shownName;
    RaiseMeetingRoomBalloon(NotificationBubbleKind::MicrophoneRequest,
                            FormatLocalized({L"%s requested a microphone.",
                                             L"context: a participant (%s) has requested to activate(open) his "
                                             L"microphone"},
                                            name),
                            MicrophoneBalloonTimer);
}

// In the meeting room the balloons stack at the tab's tool-tip point, and each goes five seconds after it came.
void CPresenterWindow::RaiseMeetingRoomBalloon(NotificationBubbleKind kind, const std::wstring& text, Timer timer)
{
    auto balloon = std::make_unique<CNotificationBubble>(&m_displayInfo);
    if (!balloon->Create(false))
        return LogError(L"Error: CNotificationBubble::OnCreate Failed");
    balloon->SetKind(kind);
    balloon->SetText(text);
    AddNotificationBubble(std::move(balloon), 0, 0);
    RestartTimer(timer, kMeetingRoomBalloonMs, false);
}

void CPresenterWindow::FollowNotificationsShown(bool shownSet)
{
    if (shownSet)
    {
        if (!m_notifications->AreNotificationsShown())
        {
            m_notificationList->Show(false);
            return PlaceNoticesAtTab(); // the short notices below it move up to the tab
        }
        PlaceNoticesAtTab(m_notificationList.get());
        // A knock or a hand shows the list; the keyboard stays where the user is typing.
        m_notificationList->ShowWindow(SW_SHOWNOACTIVATE);
        Invalidate(false);
        return;
    }
    PlaceNoticesAtTab();
}

void CPresenterWindow::UpdateEnableUI(EnableUIHint hint, const bool& enable)
{
    if (hint == EnableUIHint::PrimaryControls && m_tabHolder && m_tabHolder->IsWindow())
        m_tabHolder->Enable(enable);
}

void CPresenterWindow::OnShowWindow(bool shown, UINT)
{
    Default();
    if (!m_notificationList || !m_notificationList->IsWindow())
        return;
    if (shown && m_notifications.IsSubscribed() && m_notifications->AreNotificationsShown())
    {
        PlaceNoticesAtTab(m_notificationList.get());
        m_notificationList->ShowWindow(SW_SHOWNOACTIVATE);
        m_notificationList->Invalidate(true);
    }
    else if (!shown)
    {
        m_notificationList->Show(false);
    }
}

// The presenter's own keys and mouse take the desktop back from a remote participant.
LRESULT CPresenterWindow::OnKeyHooksMonitorMsg(WPARAM, LPARAM input)
{
    constexpr LPARAM kLoneEscape = 1;
    if (CRemoteControlController* remoteControl = Manager().GetRemoteControlController(false))
    {
        remoteControl->HandleActivatePause();
        remoteControl->HandleHostInput(input == kLoneEscape);
    }
    return 1;
}

void CPresenterWindow::ShowToolsNotice()
{
    CBubbleWindow& notice =
        EnsureBalloon(m_toolsNotice, BubbleType::PresenterToolsHint, CBubbleWindowBase::TOP_LEFT, true);
    if (!notice.IsWindow())
        return;
    {
        const CBubbleWindow::CPlacement placing(notice);
        notice.SetText(LoadLocalizedString(L"Your tools are here"));
        PlaceNoticesAtTab(&notice);
    }
    notice.Show();
    RestartTimer(ToolsNoticeTimer, kToolsNoticeMs, false);
}

// The raised hands and knocks that wait, a row each with its buttons, on white with a square outline; the close button
// hides the notifications for every window that lists them, not only this balloon.
void CPresenterWindow::CreateNotificationList()
{
    if (m_notificationList && m_notificationList->IsWindow())
        return;
    const bool meetingRoom = CClientApp::GetClientMode() == ClientMode::MeetingRoom;
    m_notificationList = std::make_unique<CBubbleWindow>(&m_displayInfo);
    m_notificationList->SetBubbleType(BubbleType::NotificationList);
    m_notificationList->SetShape(CBubbleWindowBase::Shape::Square);
    m_notificationList->SetAnchor(meetingRoom ? CBubbleWindowBase::NONE : CBubbleWindowBase::TOP_RIGHT);
    m_notificationList->SetCloseHidesNotifications(true);
    m_notificationList->SetCellFactory(&CNotificationCellFactory::Get(), &m_displayInfo);
    if (!m_notificationList->Create(meetingRoom ? CWindow() : CWindow(*this)))
        return LogError(L"Error: the presenter window's notification list could not be created");
    if (const CNotificationController* notifications = Manager().GetNotificationController(false))
        m_notificationList->LoadNotifications(notifications->GetModel());
}

// A balloon is made on first use, owned by this window unless the meeting room places it.
CBubbleWindow& CPresenterWindow::EnsureBalloon(std::unique_ptr<CBubbleWindow>& balloon, BubbleType type,
                                               CBubbleWindowBase::TailPosition anchor, bool owned)
{
    if (balloon && balloon->IsWindow())
        return *balloon;
    balloon = std::make_unique<CBubbleWindow>(&m_displayInfo);
    balloon->SetBubbleType(type);
    balloon->SetAnchor(anchor);
    if (balloon->Create(owned ? CWindow(*this) : CWindow()) && type == BubbleType::RemoteControlNotice)
        SetTopMostHidden(*balloon);
    return *balloon;
}

// The notice that says where the tools are points at the tab, so it stands at the tab, however many raised hands and
// knocks wait. The list of them stands there for as long as they wait, below that notice while it shows; the other
// short notices stand below it and below each other, the first shown on top, so that none hides another's text or
// close button. `showing` is about to be shown, and the others keep clear of it already.
void CPresenterWindow::PlaceNoticesAtTab(const CBubbleWindow* showing) const
{
    std::vector<CRect> shown;
    const bool tabShown = MayShowTab();
    for (CBubbleWindow* balloon : {tabShown ? m_toolsNotice.get() : nullptr, m_notificationList.get(),
                                   m_chatNotice.get(), m_remoteControlNotice.get()})
    {
        if (!balloon || !balloon->IsWindow())
            continue;
        PlaceBubbleAtTab(*balloon, shown);
        if (balloon == showing || balloon->IsVisible())
            shown.push_back(balloon->GetDesiredRect());
    }
    if (m_preparingWindow && m_preparingWindow->IsWindow())
        m_preparingWindow->KeepTextClearOf(std::move(shown));
}

void CPresenterWindow::PlaceBubbleAtTab(CBubbleWindow& balloon, std::span<const CRect> shown) const
{
    const CBubbleWindow::CPlacement placing(balloon);
    const ICorvaneTabModel& tabs = Manager().GetCorvaneTabController()->GetModel();
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        const CPoint point = tabs.GetToolTipPoint(GetDisplayId());
        return balloon.MoveTo(point.x, point.y);
    }
    CRect tab = tabs.GetTabRect(TabFrame::Parent, GetDisplayId());
    tab.OffsetRect(m_frame.left, m_frame.top);
    CBubbleWindow::PlaceAtTab(balloon, LayoutMetrics::kTabBalloonOffsetX, LayoutMetrics::kTabBalloonOffsetY, tab,
                              tabs.GetTabDistance(GetDisplayId()), tabs.GetTabEdge(GetDisplayId()),
                              tabs.GetTabDistanceEdge(GetDisplayId()), true);
    CBubbleWindow::StandClear(balloon, shown, LayoutMetrics::kTabBalloonOffsetY);
}

} // namespace CorvaneClient
