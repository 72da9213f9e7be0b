// The conference window's life and its window messages.
#include "client/conference/ConferenceWindow.h"
#include "client/audio/AudioWindow.h"
#include "client/conference/ConferenceWindowMetrics.h"
#include "client/conference/MenuButton.h"

#include "client/shell/ClientApp.h"
#include "client/video/WebCamButton.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/HelpMenuTexts.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/ScreenSaver.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/common/CommonIds.h"
#include "resources/conference/ConferenceWindowIds.h"
#include "resources/participants/ParticipantsIds.h"
#include "sharing/dialogs/ShareButtons.h"
#include "sharing/dialogs/SharingStart.h"

namespace CorvaneClient
{
namespace
{
constexpr UINT kKeepDisplayAwakeMs = 20000;
constexpr DWORD kNormalStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kMeetingRoomStyle = WS_POPUP | WS_CLIPCHILDREN;
// Windows sends WM_SETTINGCHANGE with this action when the work area changes, as when the taskbar
// is moved or resized.
constexpr UINT kWorkAreaChanged = SPI_SETWORKAREA;
constexpr COLORREF kMeetingRoomBackground = RGB(153, 153, 153);
constexpr COLORREF kDesktopBackground = RGB(0, 0, 0);
constexpr UINT kFlashCount = 3;

// The meeting room's pop-ups, which a window that leaves the top-most band must not hide.
constexpr WindowKind kMeetingRoomPopups[] = {WindowKind::ParticipantPopup, WindowKind::AudioPopup,
                                             WindowKind::VideoPopup, WindowKind::Preferences};
} // namespace

CConferenceWindow::CConferenceWindow(int displayId) : m_collapseButton(displayId)
{
    m_viewerDisplayInfo.SetDisplayId(displayId);
    m_viewerDisplayInfo.SetWindowKey(displayId);
    // Comes before any window exists, because CreateChildren takes the collapse button's width
    // from m_thumbnailSize.
    SetThumbnailSize(false);

    On<WM_CREATE>(&CConferenceWindow::OnCreate);
    On<WM_DESTROY>(&CConferenceWindow::OnDestroy);
    On<WM_CLOSE>(&CConferenceWindow::OnClose);
    On<WM_PAINT>(&CConferenceWindow::OnPaint);
    // Reports the background as erased, so that Windows does not fill it before each WM_PAINT,
    // which would flicker.
    On<WM_ERASEBKGND>([] { return true; });
    On<WM_SIZE>(&CConferenceWindow::OnSize);
    On<WM_MOVE>(&CConferenceWindow::OnMove);
    On<WM_GETMINMAXINFO>(&CConferenceWindow::OnGetMinMaxInfo);
    On<WM_SHOWWINDOW>(&CConferenceWindow::OnShowWindow);
    On<WM_SETCURSOR>(&CConferenceWindow::OnSetCursor);
    On<WM_MOUSEMOVE>([] { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); });
    On<WM_DISPLAYCHANGE>(&CConferenceWindow::OnDisplayChange);
    On<WM_SETTINGCHANGE>(&CConferenceWindow::OnSettingChange);
    On<WM_ACTIVATE>(&CConferenceWindow::OnActivate);
    OnCommand(IDC_CONFERENCE_KNOCKING, BN_CLICKED, &CConferenceWindow::OnKnockButton);
    AddCommands();
    AddDesktopHandlers();
}

bool CConferenceWindow::Create(const CRect& rect, ClientMode mode)
{
    const wchar_t* className = RegisterWindowClass(kClassName, CS_DBLCLKS);
    const bool meetingRoom = mode == ClientMode::MeetingRoom;
    // In the meeting room the window is a bare pop-up without caption or sizing border, and
    // WS_EX_TOOLWINDOW keeps it off the taskbar and out of the Alt+Tab list. In the other modes it
    // is an ordinary overlapped window. Neither style holds WS_VISIBLE, so it starts hidden.
    return CreateEx(meetingRoom ? WS_EX_TOOLWINDOW : 0, className, L"Conference Window",
                    meetingRoom ? kMeetingRoomStyle : kNormalStyle, rect, nullptr);
}

// The steps depend on their order. The children exist before the tips and texts that refer to
// them, and the models are observed only after that, so that a notice finds the window whole. The
// toolbar and the tab holder, created disabled, are enabled last.
int CConferenceWindow::OnCreate()
{
    SetUpTab();
    SetAccelerators(LoadAcceleratorsW(GetProgramModule(), MAKEINTRESOURCEW(IDR_CONFERENCE_ACCELERATORS)));
    ApplyProgramIcons(*this);
    LoadLogo();
    CreateFonts();

    CreateChildren();
    CreateToolTips();
    ApplyLanguage();
    StayAboveAnOlderMeetingRoom();

    // Takes up an ink setting that was already on before this window existed. OnDestroy undoes the
    // registration if m_registeredAsInkTarget is set.
    if (g_pControllerManager->GetControlSettingsController()->GetModel().IsInkEnabled())
        UpdateInkRegistration(true);
    // A window that starts minimised has the flag set from the beginning, so that OnSize treats
    // its first restoring as a return from the taskbar.
    m_minimized = IsIconic();
    // The timer runs whether or not anybody presents; OnTimer decides at each tick if the display
    // needs to be kept awake.
    StartTimer(KeepDisplayAwakeTimer, kKeepDisplayAwakeMs, true);
    SubscribeObservers();
    // Reads the model through the m_notifications observer, so it has to follow
    // SubscribeObservers.
    m_notificationBubble->Show(m_notifications->AreNotificationsShown());
    m_tabHolder->Enable();
    m_toolbar->Enable();
    return 0;
}

void CConferenceWindow::SetUpTab() const
{
    // Only a refusal by the tab controller hides the toolbar's audio controls. When it returns
    // true, their state is left as it is.
    if (!g_pControllerManager->GetCorvaneTabController()->SetUpForMeetingWindow())
        g_pControllerManager->GetCorvaneToolbarController()->SetAudioControlsShown(false);
}

// Hidden and disabled until the window is whole; the toolbar model shows it while no shared picture is shown.
void CConferenceWindow::CreateToolbar()
{
    m_toolbar = std::make_unique<CCorvaneToolbar>(*this, m_viewerDisplayInfo);
    m_toolbar->Show(false);
    m_toolbar->Enable(false);
    m_toolbar->SetButton(ToolbarElement::MenuButton, std::make_unique<CMenuButton>(m_viewerDisplayInfo));
    m_toolbar->SetButton(ToolbarElement::ShareButton, std::make_unique<CShareDesktopButton>(m_viewerDisplayInfo));
    m_toolbar->SetButton(ToolbarElement::VideoButton, std::make_unique<CWebCamButton>(m_viewerDisplayInfo));
    auto audioWindow = std::make_unique<CAudioWindow>(&m_viewerDisplayInfo);
    // The toolbar takes ownership only of an audio window that was really created. On failure the
    // local pointer destroys the object at the end of this method and the toolbar goes without
    // one.
    if (audioWindow->CreateIn(*m_toolbar))
        m_toolbar->SetAudioWindow(std::move(audioWindow));
}

// The knock button has to exist before CreateMeetingPanelWindows, which hands it to the
// participant list. The toolbar, the tab holder and the panel's children are all made here, while
// positions stay empty until the layout sets them.
void CConferenceWindow::CreateChildren()
{
    const bool meetingRoom = GetClientMode() == ClientMode::MeetingRoom;
    CreateToolbar();
    m_tabHolder = std::make_unique<CDesktopAndTabWindow>();
    m_tabHolder->SetBackgroundColor(meetingRoom ? kMeetingRoomBackground : kDesktopBackground);
    m_tabHolder->CreateEx(0, RegisterWindowClass(L"CorvaneTabHolder", CS_DBLCLKS), L"TabHolder",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, {}, this,
                          IDC_CONFERENCE_TAB_HOLDER);
    // OnCreate enables the holder again as one of its last steps, but does not show it.
    m_tabHolder->Enable(false);
    m_tabHolder->Show(false);

    CreateShareButton();
    m_inviteButton.Create({}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, {}, this, IDC_POPUP_INVITE);
    m_knockButton.Create(FormatKnockingText(0), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {}, this,
                         IDC_CONFERENCE_KNOCKING);
    m_knockButton.SetFont(GetDefaultGuiFont(), true);
    m_knockButton.Enable(false);
    CreateMeetingPanelWindows();
    CreateNotificationBalloon();

    m_collapseButton.Create(this, {0, 0, m_thumbnailSize.cx, ScaledMetric(24)});
    m_collapseButton.SetBackgroundColor(meetingRoom ? kMeetingRoomBackground : kDesktopBackground);

    m_helpLink.Create(GetHelpLinkText(), WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, {}, this, IDC_CONFERENCE_HELP_LINK);
    m_helpLink.SetBackgroundColor(RGB(255, 255, 255));
    // CreateMeetingPanelWindows has arranged the order once already, but before the help link was
    // created, so it is done again now that the link has a window.
    ArrangeTabOrder();
}

// Tab goes through the window as it reads: the toolbar along the top, then the meeting panel, with the help link under
// the logo, Share My Desktop, the telephone bridge, the participants with the buttons below them, and the chat.
void CConferenceWindow::ArrangeTabOrder() const
{
    // Several children are optional, so a null pointer becomes an empty CWindow instead of being
    // dereferenced. With computer audio, for example, there is no m_phoneWindow and an empty
    // window stands in its place in the list.
    const auto window = [](const auto& pointer) { return pointer ? CWindow(*pointer) : CWindow(); };
    SetTabOrder({window(m_toolbar), m_helpLink, window(m_shareButton), window(m_phoneWindow), window(m_participantList),
                 m_knockButton, m_inviteButton, window(m_chat)});
}

// A meeting-room product older than its 2.0 level keeps its own window on top, which would hide this one.
void CConferenceWindow::StayAboveAnOlderMeetingRoom()
{
    constexpr CVersion kLevel2(2, 0, 0, 0);
    const CVardelIntegrationController* const integration = g_pControllerManager->GetVardelIntegrationController(false);
    if (!integration || integration->GetModel().GetIntegrationMode() == IntegrationMode::None)
        return;
    const CVersion& version = integration->GetModel().GetMeetingRoomVersion();
    if (version > CVersion() && version < kLevel2)
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Hidden until the meeting panel places it; grey for a viewer whom the owner does not let share.
void CConferenceWindow::CreateShareButton()
{
    constexpr ScaledMetric kIconSize{16};
    m_shareButton = std::make_unique<CShareDesktopButton>(m_viewerDisplayInfo);
    m_shareButton->SetIconSize(kIconSize, kIconSize);
    if (!m_shareButton->Create(LoadLocalizedString(L"Share My Desktop"), WS_CHILD | WS_TABSTOP | BS_OWNERDRAW | BS_ICON,
                               {}, this, IDC_CONFERENCE_SHARE_BUTTON))
    {
        // A null m_shareButton is how the rest of the class sees that there is no button:
        // ArrangeTabOrder, CreateToolTips and GetShareButton all test for it.
        m_shareButton.reset();
        return;
    }
    m_shareButton->SetIconBeforeText();
    m_shareButton->SetShowTextAndIcon(true, true);
    m_shareButton->SetDrawFocusRect(false);
    // The button stays enabled unless the settings are there, sharing is not allowed by them and
    // this user is a viewer. Only when all three hold does CanShareDesktop decide; a presenter's
    // button is not touched here.
    const CControlSettingsController* const settings = g_pControllerManager->GetControlSettingsController(false);
    if (settings && !settings->GetModel().IsShareAllowed() &&
        g_pControllerManager->GetApplicationState() == AppState::Viewer)
        m_shareButton->Enable(g_pControllerManager->CanShareDesktop());
}

void CConferenceWindow::CreateToolTips()
{
    // TTS_ALWAYSTIP shows the tips while the window is inactive too. The control learns of the
    // mouse from the messages that PreTranslateMessage relays to it.
    m_toolTips.Create(this, TTS_ALWAYSTIP);
    m_toolTips.Activate(true);
    m_toolTips.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);
    if (m_shareButton)
        m_toolTips.AddTool(*m_shareButton, {});
    m_toolTips.AddTool(m_helpLink, GetLearnAboutMenuText());
}

// The control settings and the window positions ask for a notice at once, to apply what those
// models already hold; the others wait for the next change. Each observer subscribed here is
// unsubscribed in OnDestroy, so a new one needs a line in both.
void CConferenceWindow::SubscribeObservers()
{
    CControllerManager& manager = *g_pControllerManager;
    m_userInfo.Subscribe(manager.GetUserInfoController());
    m_conferenceWindows.Subscribe(manager.GetConferenceWindowUIController());
    m_hostInfo.Subscribe(manager.GetHostInfoClientController());
    m_controlSettings.Subscribe(manager.GetControlSettingsController(), NotifyNow::Yes);
    m_participants.Subscribe(manager.GetParticipantListController());
    m_tab.Subscribe(manager.GetCorvaneTabController());
    m_language.Subscribe(manager.GetLanguageController());
    m_conversations.Subscribe(manager.GetConversationDataController());
    // A second observer on the same controller as m_conversations: its filter lets through only
    // the notices that chat was enabled or disabled on the server.
    m_chatEnabled.Subscribe(manager.GetConversationDataController());
    m_remoteControl.Subscribe(manager.GetRemoteControlController());
    m_positions.Subscribe(manager.GetWindowPositionController(), NotifyNow::Yes);
    m_conferenceInfo.Subscribe(manager.GetConferenceInfoController());
    m_audioInfo.Subscribe(manager.GetAudioInfoController());
    m_notifications.Subscribe(manager.GetNotificationController());
    m_enableUI.Subscribe(manager.GetEnableUIController());
}

// The meeting's controllers may be gone by now, so nothing here may need them.
void CConferenceWindow::OnDestroy()
{
    // Timers and observers end before the child windows do, so that no tick or notice reaches a
    // child that has already been destroyed.
    for (const Timer timer : {ChatNoticeTimer, RemoteControlNoticeTimer, MicrophoneNoticeTimer, ChatNotificationTimer,
                              OtherNoticeTimer, KeepDisplayAwakeTimer})
        StopTimer(timer);
    m_enableUI.Unsubscribe();
    m_hostInfo.Unsubscribe();
    m_userInfo.Unsubscribe();
    m_conferenceWindows.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_participants.Unsubscribe();
    m_tab.Unsubscribe();
    m_language.Unsubscribe();
    m_conversations.Unsubscribe();
    m_chatEnabled.Unsubscribe();
    m_positions.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_conferenceInfo.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_notifications.Unsubscribe();
    // Registration is undone only if it took place, as ink may have been off throughout the
    // meeting.
    if (m_registeredAsInkTarget)
        UpdateInkRegistration(false);
    DestroyDesktopViews();
    m_tabHolder.reset();
    m_toolbar.reset();
    DestroyMeetingPanelWindows();
    m_chatBubble.reset();
    m_remoteControlBubble.reset();
    m_notificationBubble.reset();
    CConferenceWindowBase::OnDestroy();
}

// The question comes up on this window's monitor. The window stays: the change of state takes it away, if any.
void CConferenceWindow::OnClose()
{
    // Both places are set before the base class handles the close, so that they are in force when
    // it asks its question.
    CWindowPositionController& positions = *g_pControllerManager->GetWindowPositionController();
    const CPoint corner = GetWindowRect().TopLeft();
    positions.MoveWindowToMonitorAtPoint(WindowKind::ConfirmExit, corner, IsZoomed());
    positions.MoveWindowToMonitorAtPoint(WindowKind::SaveDesktopShortcut, corner, IsZoomed());
    CConferenceWindowBase::OnClose();
}

// May be called again while some of the windows exist: each is created only if its pointer is
// null. A call after chat has become enabled therefore adds just the chat and keeps the
// participant list as it stands.
void CConferenceWindow::CreateMeetingPanelWindows()
{
    constexpr DWORD kPanelChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    m_meetingPanelShown = true;
    if (!m_participantList)
    {
        m_participantList = std::make_unique<CParticipantListWnd>(&m_viewerDisplayInfo);
        m_participantList->SetWhiteBackground(true);
        m_participantList->CreateEx(0, nullptr, {}, kPanelChild | WS_VSCROLL, {}, this);
        // The list borrows the button, which stays a member of this window, and asks through the
        // callback whether it should show. The callback captures this window, which owns the list
        // and so outlives it.
        m_participantList->SetKnockButton(m_knockButton, [this] { return ShowsKnockButton(); });
    }
    if (!m_chat && IsChatEnabled())
    {
        m_chat = std::make_unique<CChatWnd>();
        // The embedded look has to be chosen before CreateEx, as the chat panel expects it before
        // its creation.
        m_chat->SetEmbedded(true);
        m_chat->CreateEx(0, nullptr, {}, kPanelChild, {}, this);
    }
    CreatePhoneWindowIfNeeded();
    ArrangeTabOrder();
    if (!m_hostConnectionLost)
    {
        // Owned by this window rather than the main window, which may be the meeting list that is about to go.
        m_hostConnectionLost = std::make_unique<CHostConnectionLostDlg>(this);
        m_hostConnectionLost->Create(this);
        m_hostConnectionLost->Show(false);
    }
}

// Only a telephone bridge has one. It shows while the bridge's details are there to be seen.
void CConferenceWindow::CreatePhoneWindowIfNeeded()
{
    const CAudioInfoController* audio = g_pControllerManager->GetAudioInfoController(false);
    // This method only creates. A window that is already there is kept, whatever the audio mode is
    // by now, and a missing audio controller counts as having no bridge.
    if (m_phoneWindow || !audio || audio->GetModel().GetAudioMode() == AudioMode::Computer)
        return;
    m_phoneWindow = std::make_unique<CPhoneConferenceAudioWindow>();
    // Tab reaches its dial button from this window.
    m_phoneWindow->CreateEx(WS_EX_CONTROLPARENT, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {}, this, 0);
    m_phoneWindow->Show(IsAudioAvailable());
}

void CConferenceWindow::DestroyMeetingPanelWindows()
{
    // Resetting the pointers, and not merely hiding the windows, is what lets
    // CreateMeetingPanelWindows build them afresh. The knock and invite buttons are not among them
    // and live on with this window.
    m_participantList.reset();
    m_chat.reset();
    m_phoneWindow.reset();
    m_hostConnectionLost.reset();
    m_meetingPanelShown = false;
}

// Returning true ends the message's journey. The dialog keys have the first say, then the base
// class, which gets keyboard messages only. Everything not consumed, mouse moves among them, is
// relayed to the tool tips before the framework's default handling.
bool CConferenceWindow::PreTranslateMessage(MSG& message)
{
    if (TakesDialogKey(message))
        return true;
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST &&
        CConferenceWindowBase::PreTranslateMessage(message))
        return true;
    if (m_toolTips.IsWindow())
        m_toolTips.RelayEvent(message);
    return CWnd::PreTranslateMessage(message);
}

// Tab goes round the window's controls and Enter presses a button, as in a dialog. While a presenter's desktop is
// shown, the keys pressed in its view or on the window itself are the remote desktop's, Tab and Enter among them.
bool CConferenceWindow::TakesDialogKey(const MSG& message) const
{
    // The toolbar is outside the desktop view, so with the focus on one of its buttons Tab and
    // Enter still work as in a dialog while a desktop is shown. Without a desktop view the focus
    // does not matter.
    const HWND focus = ::GetFocus();
    if (m_desktopView && (focus == Handle() || m_desktopView->IsSelfOrChild(focus)))
        return false;
    return TranslateDialogKeys(*this, message);
}

void CConferenceWindow::OnSize(UINT type, CSize)
{
    // m_minimized remembers a minimising until the next WM_SIZE of another type. The exchange
    // below reads and clears it in one go, so the video window is brought back once per restoring
    // and ordinary resizing never toggles it.
    if (type == SIZE_MINIMIZED)
    {
        m_minimized = true;
    }
    else if (std::exchange(m_minimized, false))
    {
        const IWindowPositionModel& positions = g_pControllerManager->GetWindowPositionController()->GetModel();
        // The video window went down with this one. The webcam button toggles it: twice takes it down and brings it
        // back, placed on the screen again and above this window.
        if (positions.IsStoredWindowVisible(WindowKind::VideoPopup))
            for (int toggle = 0; toggle < 2; ++toggle)
                g_pControllerManager->GetCorvaneTabController()->ActivateVideoButton(GetDisplayId());
    }
    RecomputeLayout(false);
    Invalidate(false);
    StoreWindowRect();
}

void CConferenceWindow::OnMove()
{
    StoreWindowRect();
    PlaceBubblesAtTab();
    // The knock bubble is placed by the participant list, so it needs both the list and a meeting
    // panel that is on show.
    if (m_participantList && m_meetingPanelShown)
        m_participantList->PositionKnockBubble();
}

// The normal rectangle, so that a maximised or minimised window comes back where it was.
void CConferenceWindow::StoreWindowRect() const
{
    CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController(false);
    if (!windows)
        return;
    WINDOWPLACEMENT placement{sizeof placement};
    // A window of 800 by 600 that is maximised on a screen of 1920 by 1080 still stores a
    // rectangle of 800 by 600, taken from its placement. The current rectangle is used when the
    // window is in its normal state, and also if the placement cannot be read.
    const bool normal = !IsIconic() && !IsZoomed();
    const CRect rect =
        normal || !GetWindowPlacement(Handle(), &placement) ? GetWindowRect() : CRect(placement.rcNormalPosition);
    windows->SetConferenceWindowRect(GetDisplayId(), rect, false);
}

void CConferenceWindow::SavePosition() const
{
    WINDOWPLACEMENT placement{sizeof placement};
    if (!GetWindowPlacement(Handle(), &placement))
        return;
    // showCmd tells a maximised window from the others; a minimised one is saved as not maximised.
    // If the placement could not be read, the position saved earlier stays.
    g_pControllerManager->GetWindowPositionController()->SetWindowRect(
        WindowKind::Conference, placement.rcNormalPosition, placement.showCmd == SW_SHOWMAXIMIZED);
}

void CConferenceWindow::HideChildWindows()
{
    for (CWindow child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        child.Show(false);
    // This dialog is owned by the window and is not its child, so the walk over the children does
    // not meet it.
    if (m_hostConnectionLost)
        m_hostConnectionLost->Show(false);
}

void CConferenceWindow::OnShowWindow(bool shown, UINT)
{
    Default();
    if (!shown)
        return;
    // The layout is worked out afresh at every showing, with the panel refreshed, and the knock
    // state and the notifications are brought up to date along with it. Hiding needs none of this
    // and returns above.
    RecomputeLayout(true);
    Invalidate(false);
    if (m_participantList)
        m_participantList->RefreshKnockState();
    // Without a subscription there is no model to ask, so the balloon is then left as it is.
    if (m_notificationBubble && m_notifications.IsSubscribed())
        m_notificationBubble->Show(m_notifications->AreNotificationsShown());
}

bool CConferenceWindow::OnSetCursor(HWND, UINT hitTest, UINT)
{
    // Returning true keeps Windows from choosing another cursor. Outside the client area the
    // default handling goes on, which gives the borders their sizing cursors; while somebody
    // presents, it decides over the client area too.
    if (hitTest == HTCLIENT && !HasPresenter())
    {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return true;
    }
    return Default() != 0;
}

void CConferenceWindow::OnDisplayChange()
{
    Default();
    // Once the user is leaving the meeting, the list of monitors is no longer refreshed.
    if (!g_pControllerManager->GetExitController()->GetModel().IsLeaving())
        g_pControllerManager->GetMonitorController()->RefreshMonitors();
}

void CConferenceWindow::OnSettingChange(UINT action, const wchar_t*)
{
    Default();
    if (action == kWorkAreaChanged)
        OnDisplayChange();
}

void CConferenceWindow::OnTimer(int timerId)
{
    if (g_pControllerManager->IsExiting())
        return;
    // A case that ends in break is a one-shot notice: its timer is stopped after the switch. The
    // keep-awake timer returns instead, and so goes on ticking.
    switch (timerId)
    {
    case KeepDisplayAwakeTimer:
        // A minimised or hidden window shows no desktop, so it does not hold the display awake
        // even while somebody presents.
        if (HasPresenter() && !IsIconic() && IsVisible())
            KeepDisplayAwake();
        return;
    case ChatNoticeTimer:
        if (m_chatBubble)
            m_chatBubble->Show(false);
        // The bubble is hidden in any case; only the note to the chat model depends on its
        // controller still being there.
        if (CConversationDataController* conversations = g_pControllerManager->GetConversationDataController(false))
            conversations->SetChatWindowShown(true);
        break;
    case RemoteControlNoticeTimer:
        if (m_remoteControlBubble)
            m_remoteControlBubble->Show(false);
        break;
    case MicrophoneNoticeTimer:
        RemoveNotificationBubble(NotificationBubbleKind::MicrophoneRequest, 0, 0);
        break;
    case ChatNotificationTimer:
        RemoveNotificationBubble(NotificationBubbleKind::ChatMessage, 0, 0);
        break;
    case OtherNoticeTimer:
        RemoveNotificationBubble(NotificationBubbleKind::HideOnClick, 0, 0);
        break;
    default:
        return;
    }
    StopTimer(timerId);
}

void CConferenceWindow::SetTopmostState(bool topmost)
{
    LogTrace(L"CConferenceWindow::SetTopmostState %d", topmost);
    ::SetWindowPos(Handle(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // HWND_NOTOPMOST places the window above all others that are not top-most, the pop-ups
    // included, so these have to be raised again afterwards.
    if (!topmost && GetClientMode() == ClientMode::MeetingRoom)
        BringPopupsToFront();
}

void CConferenceWindow::BringPopupsToFront() const
{
    CWindowPositionController& positions = *g_pControllerManager->GetWindowPositionController();
    // Each pop-up is raised in turn, so the order of kMeetingRoomPopups runs from back to front
    // and Preferences comes last.
    for (const WindowKind kind : kMeetingRoomPopups)
        positions.BringWindowToFront(kind);
}

bool CConferenceWindow::AutoShareDesktop()
{
    CHostInfoClientController& hostInfo = *g_pControllerManager->GetHostInfoClientController();
    // Tested before the pending host, so that a request of our own that is already under way
    // counts as success and is not sent a second time.
    if (hostInfo.GetModel().IsSharingRequestPending())
    {
        LogTrace(L"CConferenceWindow::AutoShareDesktop: We are already trying to share");
        return true;
    }
    // An id of 0 means that no host is pending; any other belongs to somebody who is about to
    // present, and this user gives way.
    if (hostInfo.GetModel().GetPendingHostId() != 0)
    {
        LogTrace(L"CConferenceWindow::AutoShareDesktop: Someone else is trying to share already");
        return false;
    }
    // The request goes out only after the start was accepted, so a failure here leaves the server
    // unasked.
    if (!HandleTryToStartSharing())
    {
        LogTrace(L"CConferenceWindow: AutoShareDesktop didn't work because HandleTryToStartSharing failed");
        return false;
    }
    hostInfo.RequestToShare();
    return true;
}

bool CConferenceWindow::IsActiveWindow() const
{
    // GetActiveWindow knows only the windows of the calling thread. It gives null while another
    // program is in front, and another window if one of this thread's dialogs is active; in both
    // cases the answer is false.
    return GetActiveWindow() == Handle();
}

void CConferenceWindow::FlashUnlessActive() const
{
    if (IsActiveWindow())
        return;
    // FLASHW_ALL flashes the caption and the taskbar button together, kFlashCount times, and the
    // final 0 asks for the default blink rate.
    FLASHWINFO flash{sizeof flash, Handle(), FLASHW_ALL, kFlashCount, 0};
    FlashWindowEx(&flash);
}

ClientMode CConferenceWindow::GetClientMode() const
{
    return CClientApp::GetClientMode();
}

} // namespace CorvaneClient
