// How the conference window follows the models.
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConferenceWindowMetrics.h"

#include "client/shell/ClientApp.h"
#include "controllers/display/MonitorController.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/HelpMenuTexts.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/ProductConstants.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
// The full-screen and keep-on-top flags of the first window count for all of them.
constexpr int kViewFlagsWindowKey = 0;
constexpr DWORD kFrameStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
} // namespace

bool CConferenceWindow::HasPresenter() const
{
    return m_hostInfo.IsSubscribed() && m_hostInfo->GetPresenterId() != 0;
}

bool CConferenceWindow::IsPresenterPending() const
{
    return m_hostInfo.IsSubscribed() && m_hostInfo->GetPendingHostId() != 0;
}

bool CConferenceWindow::IsPresenterReconnecting() const
{
    return m_hostInfo.IsSubscribed() && m_hostInfo->IsHostRecovering();
}

bool CConferenceWindow::IsChatEnabled() const
{
    const CConversationDataController* conversations = g_pControllerManager->GetConversationDataController(false);
    return conversations && conversations->GetModel().IsChatEnabledOnServer();
}

bool CConferenceWindow::IsAudioAvailable() const
{
    return g_pControllerManager->IsAudioAvailable();
}

bool CConferenceWindow::IsFullScreen() const
{
    return m_conferenceWindows.IsSubscribed() && m_conferenceWindows->IsFullScreen(kViewFlagsWindowKey);
}

void CConferenceWindow::UpdateHostInfo(HostInfoHint hint)
{
    if (hint == HostInfoHint::StoppedSharingDisplay)
    {
        g_pControllerManager->GetCorvaneTabController()->NotifyTabChanged(GetDisplayId());
        RecomputeLayout(false);
    }
    if (!HasPresenter())
        MoveWindow(GetWindowRect());

    const bool panel = !HasPresenter() || IsPresenterReconnecting();
    ShowMeetingPanel(panel);
    if (panel)
        HideRemoteControlNotices();

    RecomputeLayout(!HasPresenter());
    Invalidate(false);
    if (hint == HostInfoHint::Changed || hint == HostInfoHint::HostId)
        UpdatePresenterLostAlert(hint);
}

// Remote control ended, or nobody presents, or the presenter's link is lost: what was said about control of that
// desktop is past. The meeting room's notices stand in one stack, and all of them go.
void CConferenceWindow::HideRemoteControlNotices()
{
    if (GetClientMode() == ClientMode::MeetingRoom)
    {
        for (const auto& notice : GetNotificationBubbles())
            if (notice->IsVisible())
                notice->Show(false);
        return;
    }
    if (m_remoteControlBubble && m_remoteControlBubble->IsWindow() && m_remoteControlBubble->IsVisible())
        m_remoteControlBubble->Show(false);
}

// One alert for each loss, taken away when the presenter is back.
void CConferenceWindow::UpdatePresenterLostAlert(HostInfoHint)
{
    CSimpleMessageController& messages = *g_pControllerManager->GetSimpleMessageController();
    if (IsPresenterReconnecting() && GetClientMode() != ClientMode::MeetingRoom)
    {
        if (std::exchange(m_presenterLostAlertShown, true))
            return;
        const std::wstring text =
            LoadLocalizedString(L"The presenter's connection has been lost.") + L"\n\n" +
            LoadLocalizedString(L"This could be a temporary problem. Please wait for the presenter to join the meeting "
                                L"again. \n\nIf the presenter doesn't join, you can start sharing your desktop.",
                                L"context: presenter lost his network connection; if he doesn't return, you can "
                                L"share your desktop");
        messages.ShowInformationAlert(text, LoadLocalizedString(L"Presenter Connection Lost"));
    }
    else if (!IsPresenterReconnecting() && std::exchange(m_presenterLostAlertShown, false))
    {
        messages.ClearMessage();
    }
}

void CConferenceWindow::UpdateConferenceWindowUI(ConferenceWindowHint hint, int windowKey)
{
    const bool mine = windowKey == GetDisplayId();
    switch (hint)
    {
    case ConferenceWindowHint::FullScreen:
        ApplyFullScreen();
        break;
    case ConferenceWindowHint::KeepOnTop:
        SetTopmostState(m_conferenceWindows->IsKeepOnTop(kViewFlagsWindowKey));
        break;
    case ConferenceWindowHint::Placement:
        if (mine)
            ApplyPlacement();
        return;
    case ConferenceWindowHint::DisplayId:
        if (!mine)
            return;
        g_pControllerManager->GetCorvaneTabController()->NotifyTabChanged(GetDisplayId());
        break;
    case ConferenceWindowHint::DisplayFlag:
        if (!mine)
            return;
        SetThumbnailSize(m_conferenceWindows->GetDisplayFlag(GetDisplayId()));
        break;
    default:
        break;
    }
    RecomputeLayout(false);
    Invalidate(false);
}

// Full screen covers the whole monitor, frame and task bar included; leaving it restores the saved placement.
void CConferenceWindow::ApplyFullScreen()
{
    const bool fullScreen = IsFullScreen();
    const bool framed = (GetStyle() & WS_CAPTION) == WS_CAPTION;
    if (fullScreen && framed)
    {
        WINDOWPLACEMENT placement{sizeof placement};
        const bool known = GetWindowPlacement(Handle(), &placement);
        g_pControllerManager->GetWindowPositionController()->SetWindowRect(
            WindowKind::Conference, known ? CRect(placement.rcNormalPosition) : GetWindowRect(), IsZoomed());
        ModifyStyle(kFrameStyles, 0);
        MONITORINFO monitor{sizeof monitor};
        GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
        ::SetWindowPos(Handle(), nullptr, monitor.rcMonitor.left, monitor.rcMonitor.top,
                       monitor.rcMonitor.right - monitor.rcMonitor.left,
                       monitor.rcMonitor.bottom - monitor.rcMonitor.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    else if (!fullScreen && !framed && GetClientMode() != ClientMode::MeetingRoom)
    {
        ModifyStyle(0, kFrameStyles);
        const IWindowPositionModel& positions = g_pControllerManager->GetWindowPositionController()->GetModel();
        WINDOWPLACEMENT placement{sizeof placement};
        GetWindowPlacement(Handle(), &placement);
        placement.rcNormalPosition = positions.GetSavedModel().GetStoredWindowRect(WindowKind::Conference);
        placement.showCmd =
            IsVisible() ? (positions.GetSavedModel().IsStoredWindowMaximized(WindowKind::Conference) ? SW_SHOWMAXIMIZED
                                                                                                     : SW_SHOWNORMAL)
                        : SW_HIDE;
        SetWindowPlacement(Handle(), &placement);
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void CConferenceWindow::ApplyPlacement()
{
    if (!m_conferenceWindows->IsWindowVisible(GetDisplayId()))
        return Show(false);

    LogTrace(L"Showing conference window in response to ConferenceWindowUI update");
    const CRect rect = m_conferenceWindows->GetWindowRect(GetDisplayId());
    if (GetClientMode() == ClientMode::MeetingRoom)
    {
        ::SetWindowPos(Handle(), HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
        ::SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        BringPopupsToFront();
        return;
    }
    if (!IsZoomed())
    {
        MoveWindow(GetPlacedRect(rect));
        KeepOnMonitor();
    }
    Show();
}

// A move to a monitor of a window about which nothing is stored leaves an empty rectangle at the monitor's centre: the
// window then keeps its own size and opens whole in the middle of that monitor, instead of growing from the centre
// towards the monitor's corner.
CRect CConferenceWindow::GetPlacedRect(const CRect& rect) const
{
    if (!rect.IsRectEmpty())
        return rect;
    const IMonitorModel& monitors = g_pControllerManager->GetMonitorController()->GetModel();
    const int found = monitors.MonitorFromPoint(rect.TopLeft());
    const int monitor = monitors.IsValidMonitorIndex(found) ? found : monitors.GetPrimaryMonitor();
    // The window took its least size when it was made, before its panel was filled: that size is asked for again.
    MINMAXINFO limits{};
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const CSize present = GetWindowRect().Size();
    const CSize size(std::max<int>(present.cx, limits.ptMinTrackSize.x),
                     std::max<int>(present.cy, limits.ptMinTrackSize.y));
    return FitRectIntoRect(monitors.GetMonitorRect(monitor), CRect(CPoint(), size));
}

// A rectangle that was stored or centred for a smaller window grows to the window's least size from its top left
// corner, and may then reach past the monitor's edge: the window is moved back onto the monitor it mostly covers.
void CConferenceWindow::KeepOnMonitor()
{
    const IMonitorModel& monitors = g_pControllerManager->GetMonitorController()->GetModel();
    const CRect window = GetWindowRect();
    CRect work = monitors.GetWorkRectOfLargestOverlap(window);
    if (work.IsRectEmpty())
        work = monitors.GetMonitorWorkRect(monitors.GetPrimaryMonitor());
    if (work.IsRectEmpty())
        return;
    const CRect kept = KeepRectInside(work, window);
    if (kept != window)
        MoveWindow(kept);
}

void CConferenceWindow::UpdateWindowPosition(WindowKind kind)
{
    const IWindowPositionModel& positions = *m_positions.GetModel();
    if (kind == WindowKind::ParticipantPopup)
    {
        CConversationDataController* conversations = g_pControllerManager->GetConversationDataController(false);
        if (!conversations)
            return;
        if (positions.IsStoredWindowVisible(kind))
        {
            if (!conversations->GetModel().IsMinimized())
                conversations->SetChatWindowShown(true);
            StopTimer(ChatNoticeTimer);
            if (m_chatBubble)
                m_chatBubble->Show(false);
        }
        else
        {
            conversations->SetChatWindowShown(false);
        }
        // A notice about remote control keeps clear of the participant window as it comes, moves and goes.
        if (m_remoteControlBubble && m_remoteControlBubble->IsVisible())
            PlaceBubblesAtTab();
    }
    else if (kind == WindowKind::Conference && GetClientMode() == ClientMode::MeetingRoom)
    {
        const CRect rect = positions.GetStoredWindowRect(kind);
        if (rect.Height() == 0)
            return Show(false);
        LogTrace(L"Showing window for Tessary");
        Show();
        MoveWindow(rect);
        BringPopupsToFront();
    }
}

void CConferenceWindow::UpdateUserInfo()
{
    if (m_userInfo->IsInitialConnectComplete())
        Invalidate(false);
}

void CConferenceWindow::UpdateControlSettings(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::Ink)
        UpdateInkRegistration(m_controlSettings->IsInkEnabled());
}

// The board's pens write into this window while it is registered.
void CConferenceWindow::UpdateInkRegistration(bool inkEnabled)
{
    CQuelmBoardController* board = g_pControllerManager->GetQuelmBoardController(false);
    if (!board || inkEnabled == m_registeredAsInkTarget)
        return;
    if (inkEnabled)
        board->AddPresenterWindow(Handle());
    else
        board->RemovePresenterWindow(Handle());
    m_registeredAsInkTarget = inkEnabled;
}

void CConferenceWindow::UpdateEnableUI(EnableUIHint hint, const bool& enable)
{
    if (hint == EnableUIHint::PrimaryControls && m_tabHolder)
        m_tabHolder->Enable(enable);
    else if (hint == EnableUIHint::SecondaryControls && m_toolbar)
        m_toolbar->Enable(enable);
}

void CConferenceWindow::UpdateLanguage(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        ApplyLanguage();
}

void CConferenceWindow::UpdateAudioInfo(AudioHint hint)
{
    if (hint != AudioHint::VoiceBridge && hint != AudioHint::ConferencePhoneDetails)
        return;
    LoadLogo();
    if (m_meetingPanelShown)
        CreatePhoneWindowIfNeeded();
    if (m_phoneWindow && m_meetingPanelShown)
        m_phoneWindow->Show(IsAudioAvailable());
    RecomputeLayout(false);
    Invalidate(false);
}

void CConferenceWindow::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    m_participantRepaint.Request(*this);
    if (hint != ParticipantListHint::TalkState || change.change != TalkChange::StartedRequesting ||
        GetClientMode() != ClientMode::MeetingRoom || !g_pControllerManager->IsLocalUserOwnerOrPresenter() ||
        change.participantId == g_pControllerManager->GetMyUserId() || !IsMainWindow())
        return;
    const std::wstring name = m_participants->FindParticipant(change.participantId).shownName;
    RaiseMeetingRoomNotice(
        NotificationBubbleKind::MicrophoneRequest,
        FormatLocalized({L"%s requested a microphone.",
                         L"context: a participant (%s) has requested to activate(open) his microphone"},
                        name),
        false, MicrophoneNoticeTimer);
}

// The tab of this window's display changed, or moved its tool-tip point.
void CConferenceWindow::UpdateTab(TabHint hint)
{
    if (hint == TabHint::ToolTipPoint)
    {
        PlaceBubblesAtTab();
        CPoint point;
        RestackNotificationBubbles(NotificationBubbleKind::None, point);
        return;
    }
    if (hint != TabHint::Changed)
        return;
    // Its children follow the tab; the rectangle is the same.
    MoveWindow(GetWindowRect());
    PlaceBubblesAtTab();
    Invalidate(false);
}

void CConferenceWindow::UpdateConversation(ConversationHint hint, const SConversationUpdate& update)
{
    if (hint != ConversationHint::Message || update.userId == g_pControllerManager->GetMyUserId())
        return;
    if (m_conversations->IsChatWindowShown())
        return;
    ShowChatNotice();
}

// The meeting panel's chat is hidden while the server switches chat off, and shown again as it was, with what the
// user had typed in it and the keyboard focus where it was: a server that switches chat off and on must not take a
// half-written post with it. While somebody presents, the panel is hidden and shows the chat as the server has it when
// the panel returns.
void CConferenceWindow::FollowChatEnabled()
{
    if (!m_meetingPanelShown)
        return;
    const bool enabled = IsChatEnabled();
    if (enabled && !m_chat)
        CreateMeetingPanelWindows();
    else if (m_chat && enabled != ((m_chat->GetStyle() & WS_VISIBLE) != 0))
        ShowPanelChat(enabled);
    RecomputeLayout(!HasPresenter());
    Invalidate(false);
}

void CConferenceWindow::ShowPanelChat(bool show)
{
    if (!show)
    {
        KeepPanelFocus(*m_chat);
        m_chat->Show(false);
        return;
    }
    m_chat->ShowWindow(SW_SHOWNA);
    RestorePanelFocus();
}

// The meeting panel is hidden while somebody presents or is about to, and shown again as it was: its windows stay, so
// that what the user had typed in the chat and the keyboard focus survive a presenter who comes and goes.
void CConferenceWindow::ShowMeetingPanel(bool show)
{
    if (!show)
    {
        if (!std::exchange(m_meetingPanelShown, false))
            return;
        for (CWnd* window : {static_cast<CWnd*>(m_participantList.get()), static_cast<CWnd*>(m_chat.get()),
                             static_cast<CWnd*>(m_phoneWindow.get())})
        {
            if (window)
            {
                KeepPanelFocus(*window);
                window->Show(false);
            }
        }
        if (m_participantList)
            m_participantList->ShowKnockBubble(false);
        if (m_hostConnectionLost)
            m_hostConnectionLost->Show(false);
        return;
    }
    if (m_meetingPanelShown)
    {
        CreateMeetingPanelWindows();
        return;
    }
    CreateMeetingPanelWindows();
    if (m_participantList)
        m_participantList->ShowWindow(SW_SHOWNA);
    if (m_chat && IsChatEnabled())
        m_chat->ShowWindow(SW_SHOWNA);
    if (m_phoneWindow && IsAudioAvailable())
        m_phoneWindow->ShowWindow(SW_SHOWNA);
    RestorePanelFocus();
}

// Where the focus is in a panel window that is about to be hidden, it waits on this window.
void CConferenceWindow::KeepPanelFocus(const CWnd& window)
{
    const HWND focus = ::GetFocus();
    if (!focus || (focus != window.Handle() && !::IsChild(window, focus)))
        return;
    m_panelFocus = focus;
    SetFocus();
}

// The focus goes back into the panel only where the user has not put it elsewhere meanwhile, and only to a window
// that shows.
void CConferenceWindow::RestorePanelFocus()
{
    const HWND focus = ::GetFocus();
    if (m_panelFocus && ::IsWindow(m_panelFocus) && ::IsWindowVisible(m_panelFocus) && (!focus || focus == Handle()))
        ::SetFocus(m_panelFocus);
    if (!m_panelFocus || !::IsWindow(m_panelFocus) || ::IsWindowVisible(m_panelFocus))
        m_panelFocus = nullptr;
}

void CConferenceWindow::FollowNotificationsShown(bool shownSet)
{
    if (shownSet)
    {
        if (!m_notifications->AreNotificationsShown())
            return m_notificationBubble->Show(false);
        FlashUnlessActive();
        m_notificationBubble->ShowWindow(SW_SHOWNOACTIVATE);
        m_notificationBubble->Invalidate(false);
    }
    PlaceBubblesAtTab();
}

void CConferenceWindow::UpdateRemoteControl(RemoteControlHint hint)
{
    const bool meetingRoom = GetClientMode() == ClientMode::MeetingRoom;
    if (hint == RemoteControlHint::Paused || hint == RemoteControlHint::State || hint == RemoteControlHint::RemoteId)
    {
        const CWindow focus = ::GetFocus();
        CBubbleWindow& balloon =
            GetOrCreateBubble(m_remoteControlBubble, BubbleType::RemoteControlNotice, !meetingRoom);
        if (!balloon.IsVisible())
            balloon.MoveWindow({}, false);
        if (focus)
            focus.SetFocus();
    }
    const std::uint32_t controller = m_remoteControl->GetRemoteId();
    const bool mine = controller != 0 && controller == g_pControllerManager->GetMyUserId();
    const std::wstring regained =
        LoadLocalizedString(L"The presenter regained control of his or her desktop.",
                            L"context: the presenter took control back of his desktop, you have lost control of it");
    switch (hint)
    {
    case RemoteControlHint::Paused:
        if (meetingRoom || !mine)
            return;
        if (m_remoteControl->IsPaused())
        {
            ShowRemoteControlNotice(regained);
            return FollowRemoteControlChange(false);
        }
        ShowRemoteControlNotice(LoadLocalizedString(L" Remote Control Resumed."));
        SetFocus();
        SendPointerPositionForRemoteControl();
        return FollowRemoteControlChange(false);
    case RemoteControlHint::State:
        if (m_remoteControl->GetState() == RemoteControlState::Off)
            HideRemoteControlNotices();
        return;
    case RemoteControlHint::StatusIndication:
        return LogError(L"Received RC_UPDATE_TRANSITION in ConferenceWindow.");
    case RemoteControlHint::RemoteId:
        if (meetingRoom)
            return;
        if (mine || controller == 0)
        {
            ShowRemoteControlNotice(mine ? LoadLocalizedString(L"You have remote control of the presenter's desktop.")
                                         : regained);
            return FollowRemoteControlChange(mine);
        }
        return ShowRemoteControlNotice(FormatLocalized(L"%s has remote control of the presenter's desktop.",
                                                       m_participants->FindParticipant(controller).shownName));
    default:
        break;
    }
    if (hint != RemoteControlHint::RequestDeclined || controller != 0)
        return;
    LogTrace(L"got response permission is 0  ");
    g_pControllerManager->GetSimpleMessageController()->ShowErrorAlert(
        LoadLocalizedString(L"The presenter declined your remote control request."), kProductSoftwareName);
}

// What the window shows of the desktop depends on who controls it (the secure-desktop notice says so): a user who
// gains control sees that at once.
void CConferenceWindow::FollowRemoteControlChange(bool paintNow)
{
    RecomputeLayout(false);
    if (m_desktopView && m_desktopView->IsWindow())
        m_desktopView->Invalidate(false);
    if (paintNow)
        UpdateWindow();
}

// The presenter's pointer goes to where the viewer's mouse is now, so that the next move does not jump. Only a move:
// a button event here would press the presenter's button with nobody to let go of it.
void CConferenceWindow::SendPointerPositionForRemoteControl() const
{
    CLayeredDisplayWindow* const display = m_desktopView ? m_desktopView->GetDisplayWindow() : nullptr;
    if (!display || !display->IsWindow())
        return;
    CPoint cursor;
    if (::GetCursorPos(&cursor))
        display->SendPointerPosition(cursor);
}

// Sized to its caption; the tip says whether the user may share at all.
void CConferenceWindow::UpdateShareButtonText()
{
    if (!m_shareButton)
        return;
    const std::wstring caption = LoadLocalizedString(L"Share My Desktop");
    m_shareButton->SetText(caption);
    int width = 0;
    {
        const CAutoDC dc(*this);
        const CAutoSelectObject font(dc, GetDefaultGuiFont());
        width = dc.GetTextExtent(caption).cx + ConferenceMetrics::kInvitationButtonPadding;
    }
    const CRect place = m_shareButton->GetRectInParent();
    m_shareButton->MoveWindow(
        {place.left, place.top, place.left + width, place.top + ConferenceMetrics::kButtonHeight});
    m_toolTips.UpdateTipText((g_pControllerManager->GetMasterServerRights() & kRightShareDesktop)
                                 ? LoadLocalizedString(L"Start/Stop Sharing My Desktop")
                                 : LoadLocalizedString(L"You do not have permission to share your desktop."),
                             *m_shareButton);
}

void CConferenceWindow::ApplyLanguage()
{
    RetitleOpenOptionsSheet();

    const std::wstring collapse =
        LoadLocalizedString(L"Collapse", L"context: button title to shrink the size of display thumbnails");
    m_collapseButton.SetText(collapse);
    UpdateShareButtonText();
    m_helpLink.SetText(GetHelpLinkText());
    m_toolTips.UpdateTipText(GetLearnAboutMenuText(), m_helpLink);

    const std::wstring meeting =
        g_pControllerManager->GetConferenceInfoController()->GetModel().GetShownConferenceName();
    SetText(std::wstring(kProductSoftwareName) + L" - " + meeting);
    RecomputeLayout(false);
    Invalidate(false);
}

} // namespace CorvaneClient
