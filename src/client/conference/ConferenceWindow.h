// The viewer's window of a meeting. While nobody presents it shows the meeting panel: the logo, the meeting's name,
// the participants and a few buttons; while somebody presents, the tab holder in which the application puts the tab,
// over the presenter's desktop. The application creates one for each of the conference-window UI model's windows,
// whose key it takes as its display id. User-interface thread only.
//
// The topics are split over files: ConferenceWindow.cpp (life and window messages), ConferenceWindowCommands.cpp,
// ConferenceWindowLayout.cpp, ConferenceWindowPainting.cpp and ConferenceWindowReactions.cpp (the models).
#pragma once

#include "client/audio/PhoneConferenceAudioWindow.h"
#include "client/chat/ChatWnd.h"
#include "client/conference/CollapseThumbnailsButton.h"
#include "client/conference/ConferenceWindowBase.h"
#include "client/conference/CorvaneToolbar.h"
#include "client/conference/DesktopAndTabWindow.h"
#include "client/connection/HostConnectionLostDlg.h"
#include "client/participants/ParticipantListWnd.h"
#include "client/participants/SendInviteButton.h"
#include "controllers/windows/ViewerDisplayInfo.h"
#include "controls/BubbleWindow.h"
#include "controls/FollowingObserver.h"
#include "controls/HyperLink.h"
#include "controls/PendingRepaint.h"
#include "controls/TabbedColorBorderStyle.h"
#include "foundation/Timerable.h"
#include "framework/ActivationFocus.h"
#include "framework/Gdi.h"
#include "framework/ToolTipCtrl.h"
#include "models/application/EnableUIData.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/chat/ConversationData.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/meeting/UserInfo.h"
#include "models/participants/NotificationData.h"
#include "models/participants/ParticipantList.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/HostInfo.h"
#include "models/windows/ConferenceWindowUI.h"
#include "models/windows/CorvaneTabData.h"
#include "models/windows/WindowPosition.h"
#include "protocol/ProtocolCodes.h"
#include "sharing/dialogs/ShareButtons.h"
#include "sharing/viewer/DesktopThumbnailWnd.h"
#include "sharing/viewer/DrawDesktopBorderWnd.h"

#include <memory>
#include <span>
#include <vector>

namespace CorvaneClient
{

class CConferenceWindow : public CConferenceWindowBase, private CTimerable
{
public:
    static constexpr const wchar_t* kClassName = L"CorvaneConferenceClass";

    // The display id is the window's key in the conference-window UI model.
    explicit CConferenceWindow(int displayId);

    // A top-level window of the mode's style, hidden; the model's placement notices show it.
    bool Create(const CRect& rect, ClientMode mode);

    CWindow GetTabHolder() const override { return m_tabHolder.get(); }
    const CDisplayInfo& GetDisplayInfo() const override { return m_viewerDisplayInfo; }
    int GetDisplayId() const { return m_viewerDisplayInfo.GetDisplayId(); }

    bool PreTranslateMessage(MSG& message) override;

    // How often the window was invalidated for the participants that came, went or changed.
    int GetParticipantRepaintCount() const { return m_participantRepaint.GetInvalidationCount(); }

    // In the top-most band or out of it; leaving it brings the meeting room's pop-ups forward.
    void SetTopmostState(bool topmost);

    // Starts sharing without the user's command. False when another participant is about to present, or the
    // sharing could not start.
    bool AutoShareDesktop();

    // Keeps the window's normal rectangle as the one to restore in the next meeting.
    void SavePosition() const;

    // At the end of the meeting, before the window goes: nothing but the window itself stays on screen.
    void HideChildWindows();

    // The balloons of remote control and of notifications; null until they are first needed.
    CBubbleWindow* GetRemoteControlBubble() const { return m_remoteControlBubble.get(); }
    CBubbleWindow* GetNotificationBubble() const { return m_notificationBubble.get(); }
    CBubbleWindow* GetNotificationList() const override { return GetNotificationBubble(); }
    CWindow GetKnockButton() const { return m_knockButton; }
    // The meeting panel's own, below the meeting's name; the toolbar has another.
    CWindow GetShareButton() const { return m_shareButton ? CWindow(m_shareButton.get()) : CWindow(); }
    CParticipantListWnd* GetParticipantList() const { return m_participantList.get(); }
    CChatWnd* GetChatWindow() const { return m_chat.get(); }
    // The view of the presenter's desktop, while somebody presents.
    CDrawDesktopBorderWnd* GetDesktopView() const { return m_desktopView.get(); }
    CPhoneConferenceAudioWindow* GetPhoneWindow() const { return m_phoneWindow.get(); }
    // Where the box that tells a viewer whose desktop is awaited stands, and its text within it: as wide as the text
    // on one line, at least of its own width, and at most as wide as the window allows, the text then wrapped and
    // the box as tall as it. `dc` has the box's font selected.
    struct WaitingBox
    {
        CRect box;
        CRect text;
    };
    WaitingBox PlaceWaitingBox(CDC dc, const std::wstring& text) const;
    std::wstring GetWaitingText() const;
    HFONT GetWaitingFont() const { return m_largeBoldFont.Get(); }

private:
    bool TakesDialogKey(const MSG& message) const;
    void ArrangeTabOrder() const;

    enum Timer
    {
        ChatNoticeTimer = 0,
        RemoteControlNoticeTimer = 1,
        MicrophoneNoticeTimer = 2,
        ChatNotificationTimer = 3,
        OtherNoticeTimer = 4,
        KeepDisplayAwakeTimer = 5
    };

    // The face that the window shows, chosen anew at every paint.
    enum class Face
    {
        MeetingPanel,
        PresenterLost,
        Waiting,
        LocalPresenter,
        SecureDesktop,
        Desktop
    };

    // The rectangles of the meeting panel, in client coordinates.
    struct PanelLayout
    {
        CRect panel;
        CRect logo;
        CRect meetingText;
        CRect participants;
        CRect chat;
        CRect audio;
    };

    // ConferenceWindow.cpp
    int OnCreate();
    void SetUpTab() const;
    void CreateChildren();
    void CreateToolbar();
    void CreateShareButton();
    void StayAboveAnOlderMeetingRoom();
    void CreateToolTips();
    void SubscribeObservers();
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, CSize client);
    void OnMove();
    void OnShowWindow(bool shown, UINT reason);
    bool OnSetCursor(HWND under, UINT hitTest, UINT mouseMessage);
    void OnDisplayChange();
    void OnSettingChange(UINT action, const wchar_t* section);
    void OnTimer(int timerId) override;
    void OnActivate(UINT state, HWND other, bool minimised);
    void OnKnockButton();
    void CreateNotificationBalloon();
    void PlaceBubbleAtTab(CBubbleWindow& balloon, std::span<const CRect> shown) const;
    // Places every notice; `showing` is about to be shown, and the others keep clear of it already.
    void PlaceBubblesAtTab(const CBubbleWindow* showing = nullptr);
    void PlaceBubbleBelowToolbar(CBubbleWindow& balloon) const;
    bool PlaceNotificationsClearOfThePanel(CBubbleWindow& balloon) const;
    void StandClearOfTheParticipantWindow(CBubbleWindow& balloon, const CRect& tab, TabEdge edge) const;
    CBubbleWindow& GetOrCreateBubble(std::unique_ptr<CBubbleWindow>& balloon, BubbleType type, bool parented);
    void ShowChatNotice();
    void RaiseMeetingRoomNotice(NotificationBubbleKind kind, const std::wstring& text, bool topMost, Timer timer);
    bool IsMainWindow() const;
    void StoreWindowRect() const;
    void CreateMeetingPanelWindows();
    void DestroyMeetingPanelWindows();
    void ShowMeetingPanel(bool show);
    void KeepPanelFocus(const CWnd& window);
    void RestorePanelFocus();
    void CreatePhoneWindowIfNeeded();
    void BringPopupsToFront() const;
    void FlashUnlessActive() const;
    bool IsActiveWindow() const;

    // ConferenceWindowCommands.cpp
    void AddCommands();
    void OnShareDesktop();
    void OnOptions();

    // ConferenceWindowLayout.cpp
    void RecomputeLayout(bool panelRefresh);
    void LayOutPanel();
    void PlacePanelWindows();
    void PlacePanelButtons(bool portalUser);
    bool ShowsKnockButton() const;
    struct PanelWidths
    {
        int panel;
        int participants;
    };
    PanelWidths GetPanelWidths(int room) const;
    int GetLeastPanelFaceWidth(int frameWidth) const;
    int GetPanelHeight() const;
    void LoadLogo();
    void CreateFonts();
    void SetThumbnailSize(bool collapsed);
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    void PlaceHelpLink();

    // ConferenceWindowDesktop.cpp
    void AddDesktopHandlers();
    void LayOutDesktop();
    void SyncThumbnails();
    void ShowDisplayInView(int displayId);
    void PlaceDesktopView();
    CRect FitViewToHolder(const CRect& shared) const;
    CRect PlaceViewOneToOne(const CRect& shared);
    void RemoveScrollBars();
    void PlaceThumbnailColumn(const CRect& column);
    void HideDesktop();
    void DestroyDesktopViews();
    void DoScroll(int bar, UINT code, int position);
    void OnKeyDown(UINT key);
    void OnKeyUp(UINT key);
    void OnKillFocus();
    void OnMouseWheel(UINT keys, int delta, CPoint screen);

    // ConferenceWindowPainting.cpp
    void OnPaint();
    Face ChooseFace() const;
    bool IsWaiting() const;
    void Paint(CDC dc, Face face);
    void PaintMeetingPanel(CDC dc, bool presenterLost);
    void PaintMeetingName(CDC dc);
    void PaintPendingPresenter(CDC dc);
    CRect GetMeetingNameLine() const;
    void PaintPresenterLostText(CDC dc);
    void PaintParticipants(CDC dc);
    void PaintOuterFrame(CDC dc) const;
    void PaintWaitingBox(CDC dc);
    int GetTopStripHeight() const;
    void PaintCentredNotice(CDC dc, const std::wstring& text, int top) const;
    void PaintDesktopFace(CDC dc, bool waiting);
    void ShowPanelButtons(bool shown) const;

    // ConferenceWindowReactions.cpp
    void UpdateHostInfo(HostInfoHint hint);
    void UpdatePresenterLostAlert(HostInfoHint hint);
    void HideRemoteControlNotices();
    void UpdateConferenceWindowUI(ConferenceWindowHint hint, int windowKey);
    void ApplyFullScreen();
    void ApplyPlacement();
    void KeepOnMonitor();
    CRect GetPlacedRect(const CRect& rect) const;
    void UpdateWindowPosition(WindowKind kind);
    void UpdateUserInfo();
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateEnableUI(EnableUIHint hint, const bool& enable);
    void UpdateLanguage(LanguageHint hint);
    void UpdateAudioInfo(AudioHint hint);
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    void ShowRemoteControlNotice(const std::wstring& text);
    void UpdateTab(TabHint hint);
    void UpdateConversation(ConversationHint hint, const SConversationUpdate& update);
    void FollowChatEnabled();
    void ShowPanelChat(bool show);
    void FollowNotificationsShown(bool shownSet) override;
    void UpdateRemoteControl(RemoteControlHint hint);
    void SendPointerPositionForRemoteControl() const;
    void FollowRemoteControlChange(bool paintNow);
    void ApplyLanguage();
    void UpdateInkRegistration(bool inkEnabled);
    void UpdateShareButtonText();
    void PlaceShareButton(int top);

    bool HasPresenter() const;
    bool IsPresenterPending() const;
    bool IsPresenterReconnecting() const;
    bool IsChatEnabled() const;
    bool IsAudioAvailable() const;
    bool IsFullScreen() const;
    ClientMode GetClientMode() const;

    CViewerDisplayInfo m_viewerDisplayInfo;

    CFont m_normalFont;
    CFont m_boldFont;
    CFont m_boldUnderlinedFont;
    CFont m_largeFont;
    CFont m_largeBoldFont;

    CBitmap m_logo;
    CSize m_logoSize;
    CBitmap m_backBuffer;
    CSize m_backBufferSize;

    CSize m_thumbnailSize;
    int m_thumbnailGap = 0; // between thumbnails, halved with them when collapsed
    CCollapseThumbnailsButton m_collapseButton;
    PanelLayout m_layout;
    CTabbedColorBorderStyle m_borderStyle;

    std::unique_ptr<CParticipantListWnd> m_participantList;
    std::unique_ptr<CChatWnd> m_chat;
    std::unique_ptr<CPhoneConferenceAudioWindow> m_phoneWindow; // with a telephone bridge
    std::unique_ptr<CShareDesktopButton> m_shareButton;
    CSendInviteButton m_inviteButton;
    CButton m_knockButton;
    std::unique_ptr<CBubbleWindow> m_chatBubble;
    CActivationFocus m_activationFocus;
    std::unique_ptr<CBubbleWindow> m_remoteControlBubble;
    std::unique_ptr<CBubbleWindow> m_notificationBubble;
    std::unique_ptr<CHostConnectionLostDlg> m_hostConnectionLost;
    CToolTipCtrl m_toolTips;
    std::unique_ptr<CCorvaneToolbar> m_toolbar;
    std::unique_ptr<CDesktopAndTabWindow> m_tabHolder;
    std::unique_ptr<CDrawDesktopBorderWnd> m_desktopView;            // while somebody presents
    std::vector<std::unique_ptr<CDesktopThumbnailWnd>> m_thumbnails; // while more than one display is shared
    CPoint m_scrollPosition;
    CSize m_scrollLimit; // 0 along a direction without a scroll bar
    UINT m_lastKey = 0;
    CHyperLink m_helpLink;

    bool m_registeredAsInkTarget = false;
    bool m_presenterLostAlertShown = false;
    bool m_minimized = false;
    bool m_meetingPanelShown = false;
    HWND m_panelFocus = nullptr;          // in the meeting panel, or its chat, as it was hidden
    CPendingRepaint m_participantRepaint; // the caption counts the participants

    // Declared last, so that they end first.
    CFollowingObserver<CHostInfo> m_hostInfo{this, &CConferenceWindow::UpdateHostInfo};
    IConferenceWindowUIObserver m_conferenceWindows{this, &CConferenceWindow::UpdateConferenceWindowUI};
    IUserInfoObserver m_userInfo{this, &CConferenceWindow::UpdateUserInfo};
    IParticipantListObserver m_participants{this, &CConferenceWindow::UpdateParticipantList};
    CFollowingObserver<CControlSettings> m_controlSettings{
        this, &CConferenceWindow::UpdateControlSettings,
        [](ControlSettingsHint hint, const ChatPermissionChange&) { return hint == ControlSettingsHint::Ink; }};
    ILanguageObserver m_language{this, &CConferenceWindow::UpdateLanguage};
    CFollowingObserver<CCorvaneTabData> m_tab{this, &CConferenceWindow::UpdateTab, [this](TabHint hint, int windowId) {
                                                  return hint == TabHint::ToolTipPoint ||
                                                         (hint == TabHint::Changed && windowId == GetDisplayId());
                                              }};
    IConversationDataObserver m_conversations{this, &CConferenceWindow::UpdateConversation};
    CFollowingObserver<CConversationData> m_chatEnabled{
        this, &CConferenceWindow::FollowChatEnabled,
        [](ConversationHint hint, const SConversationUpdate&) { return hint == ConversationHint::EnabledOnServer; }};
    IWindowPositionObserver m_positions{this, &CConferenceWindow::UpdateWindowPosition};
    // The notices and the layout follow who controls the presenter's desktop a few times a turn.
    CFollowingObserver<CRemoteControl> m_remoteControl{
        this, &CConferenceWindow::UpdateRemoteControl, [](RemoteControlHint hint, const NoHintData&) {
            return hint == RemoteControlHint::Paused || hint == RemoteControlHint::State ||
                   hint == RemoteControlHint::RemoteId || hint == RemoteControlHint::StatusIndication ||
                   hint == RemoteControlHint::RequestDeclined;
        }};
    // Only the meeting's name is shown here: its owner and administrators are the participant list's.
    CFollowingObserver<CConferenceInfo> m_conferenceInfo{
        this, &CConferenceWindow::ApplyLanguage,
        [](ConferenceInfoHint hint, const NoHintData&) { return hint == ConferenceInfoHint::Changed; }};
    CFollowingObserver<CAudioInfo> m_audioInfo{this, &CConferenceWindow::UpdateAudioInfo, [](AudioHint hint, auto&) {
                                                   return hint == AudioHint::VoiceBridge ||
                                                          hint == AudioHint::ConferencePhoneDetails;
                                               }};
    IEnableUIObserver m_enableUI{this, &CConferenceWindow::UpdateEnableUI};
};

} // namespace CorvaneClient
