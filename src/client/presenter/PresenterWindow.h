// The presenter's window over one shared display. It covers the area that may be shared, but its window region is only
// the coloured frame around the shared rectangle, so that the presenter works through the middle while the frame shows
// what the viewers see. It holds the tab, and the acetate while annotation is on, and its frame can be dragged to
// change the shared rectangle. The application creates one for each shared display while the local user presents.
// User-interface thread only.
//
// The topics are split over files: PresenterWindow.cpp (life, geometry, painting and window messages),
// PresenterWindowSharing.cpp (the start of sharing, the acetate, the timers and staying on top),
// PresenterWindowReactions.cpp (the models and the notices) and PresenterWindowDrag.cpp (the frame under the pointer).
#pragma once

#include "client/conference/ConferenceWindowBase.h"
#include "client/presenter/PreparingToShareWindow.h"
#include "controls/BubbleWindow.h"
#include "controls/FollowingObserver.h"
#include "controls/TabbedColorBorderStyle.h"
#include "foundation/Timerable.h"
#include "framework/Gdi.h"
#include "models/annotation/Annotations.h"
#include "models/application/EnableUIData.h"
#include "models/chat/ConversationData.h"
#include "models/display/DisplayInfo.h"
#include "models/display/MonitorData.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/NotificationData.h"
#include "models/participants/ParticipantList.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/HostInfo.h"
#include "models/sharing/SharingDownloadData.h"
#include "models/windows/CorvaneTabData.h"
#include "models/windows/WindowPosition.h"
#include "sharing/viewer/LayeredDisplayWindow.h"
#include "sharing/viewer/TelePointer.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace CorvaneClient
{

class CSharingDownloadController;
class IPresenterWindows;

class CPresenterWindow : public CConferenceWindowBase, private CTimerable
{
public:
    static constexpr const wchar_t* kTitle = L"Corvane Host Window";

    // What the window needs of the application; each may be missing in a test.
    struct Services
    {
        // Fetches the sharing package; without it there is nothing to fetch and sharing starts at once.
        CSharingDownloadController* sharingDownload = nullptr;
        // Every presenter window, for the watch over other programs' windows.
        IPresenterWindows* presenterWindows = nullptr;
    };

    CPresenterWindow(int displayId, Services services);
    ~CPresenterWindow() override;

    // A top-most tool window of the class "CorvaneHostClass", hidden until sharing starts on its display.
    bool Create();

    CWindow GetTabHolder() const override { return m_tabHolder.get(); }
    const CDisplayInfo& GetDisplayInfo() const override { return m_displayInfo; }
    int GetDisplayId() const { return m_displayInfo.GetDisplayId(); }

    // Called by the application when the tab is shown or hidden.
    void ShowTab(bool show);

    // In screen coordinates: the outer edge of the frame, the area inside it that is shared, and the most the frame
    // may enclose.
    const CRect& GetFrameRect() const { return m_frame; }
    CRect GetSharedRect() const;
    const CRect& GetMaxBoundingRect() const { return m_maxBounding; }

    // Back on top, unless the acetate is up.
    void ReassertTopMost();

    // The tag that follows the mouse of the participant who controls this desktop; only the main window has one.
    HWND GetTelePointer() const;
    void HideTelePointerIfMain();
    // Its window rectangle while it is shown, else empty.
    CRect GetTelePointerRect() const;

    // The balloon at the tab that lists the raised hands and knocks that wait.
    CBubbleWindow* GetNotificationList() const override { return m_notificationList.get(); }

private:
    enum Timer
    {
        PreparingTimer = 0,
        TransitionTimer = 1,
        ForegroundTimer = 2,
        ToolsNoticeTimer = 3,
        ChatNoticeTimer = 4,
        RemoteControlNoticeTimer = 5,
        ChatBalloonTimer = 7,
        MicrophoneBalloonTimer = 8,
        ChatNoticeTopMostTimer = 9,
        KeepAwakeTimer = 10,
        TelePointerTimer = 11,
        CornerRepaintTimer = 12,
        DragWatchTimer = 13
    };

    // The frame's edges under a drag: bits of m_dragEdges.
    enum Edge : unsigned
    {
        TopEdge = 1,
        LeftEdge = 2,
        RightEdge = 4,
        BottomEdge = 8
    };

    // PresenterWindow.cpp
    int OnCreate();
    void SetUpTab() const;
    void CreateTabHolder();
    void SubscribeObservers();
    void StartTimers();
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnDisplayChanged();
    void OnSettingChange(UINT action, const wchar_t* section);
    void OnHelp();
    void RefreshDisplays();
    CRect CalculateMaxShareableRect();
    CRect FrameFromRecordedSharedRect() const;
    void TakeFrameFromModels();
    void PlaceOverMaxBounding();
    void PositionStuff(bool initial);
    void PositionBorder();
    void SetRegion(const CRegion& region);
    void RecreateBackingBitmap();
    CRect GetFakeClientRect() const;
    bool StillShared() const;
    bool MayShowTab() const;
    bool IsMainWindow() const;
    bool IsAcetateShown() const;
    bool IsExiting() const;
    int GetColorDepth() const;
    DisplayShare DescribeShare() const;

    // PresenterWindowSharing.cpp
    void UpdateSharingDownload();
    void StartSharing();
    void ShowPreparingToShare();
    void EndPreparation();
    void EndPreparingToShare();
    bool PreparingWindowHoldsTheForeground() const;
    void SendActivationClick() const;
    void OnSharingStarted();
    void UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note);
    void ShowAcetate();
    void CreateAcetate();
    void RemoveAcetate();
    void MakeOwnedWindowsTopMost() const;
    void RequestHideAcetate();
    LRESULT OnHideAcetateMsg(WPARAM, LPARAM);
    void UpdateAcetateRegion();
    void HideOverlayWindows();
    void RestoreOverlayWindows();
    void ForgetOverlayWindows() { m_hiddenOverlays.clear(); }
    void BringToForeground();
    LRESULT OnSetTopMostMsg(WPARAM, LPARAM);
    LRESULT OnDoWindowIntersection(WPARAM window, LPARAM event);
    void CheckForegroundWindow();
    void OnTimer(int timerId) override;
    void OnToolsNoticeTimer();
    void EndTransition();
    void OnTelePointerTimer();

    // PresenterWindowReactions.cpp
    void UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note);
    void ApplySharedRectFromOutside(int displayId);
    void UpdateTab(TabHint hint);
    void ApplyTabChange();
    void UpdateMonitor(MonitorHint hint);
    void UpdateRemoteControl(RemoteControlHint hint);
    void UpdateRemoteControlState();
    void ShowController();
    void UpdateControllingParticipant(const std::wstring& name);
    void ShowRemoteControlNotice(const std::wstring& name);
    void CreateTelePointer();
    CPoint GetTelePointerPosition() const;
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateInkRegistration(bool inkEnabled);
    void UpdateConversation(ConversationHint hint, const SConversationUpdate& update);
    void UpdateWindowPosition(WindowKind kind);
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    void RaiseMeetingRoomBalloon(NotificationBubbleKind kind, const std::wstring& text, Timer timer);
    void FollowNotificationsShown(bool shownSet) override;
    void UpdateEnableUI(EnableUIHint hint, const bool& enable);
    void OnShowWindow(bool shown, UINT reason);
    LRESULT OnKeyHooksMonitorMsg(WPARAM, LPARAM input);
    void ShowToolsNotice();
    void CreateNotificationList();
    CBubbleWindow& EnsureBalloon(std::unique_ptr<CBubbleWindow>& balloon, BubbleType type,
                                 CBubbleWindowBase::TailPosition anchor, bool owned);
    void PlaceNoticesAtTab(const CBubbleWindow* showing = nullptr) const;
    void PlaceBubbleAtTab(CBubbleWindow& balloon, std::span<const CRect> shown) const;

    // PresenterWindowDrag.cpp
    void OnLButtonDown(UINT keys, CPoint point);
    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnCaptureChanged(HWND gainer);
    void OnCancelMode();
    void WatchDragButton();
    void EndDrag();
    void OnMouseLeave();
    bool IsOnFrameAwayFromTab(CPoint point) const;
    void SetResizeCursor(CPoint point) const;
    void SetHover(bool hover);
    void DragFrameTo(CPoint screen);
    void RepaintDesktop() const;

    CPresenterDisplayInfo m_displayInfo;
    Services m_services;
    CTabbedColorBorderStyle m_border;
    CRect m_frame;       // F, screen coordinates
    CRect m_maxBounding; // M, screen coordinates
    CBitmap m_backingBitmap;
    std::unique_ptr<CWnd> m_tabHolder;
    std::unique_ptr<CPreparingToShareWindow> m_preparingWindow; // over the shared area while sharing starts
    std::unique_ptr<CLayeredDisplayWindow> m_acetate;           // on which the presenter draws, while annotation is on

    std::unique_ptr<CBubbleWindow> m_toolsNotice;
    std::unique_ptr<CBubbleWindow> m_chatNotice;
    std::unique_ptr<CBubbleWindow> m_remoteControlNotice;
    std::unique_ptr<CBubbleWindow> m_notificationList;
    std::unique_ptr<CTelePointer> m_telePointer;

    HWND m_lastForeground = nullptr;
    CRect m_lastForegroundRect;

    CPoint m_pressPoint;
    CPoint m_lastPoint;
    // Where the pointer was when the drag last moved it onto an edge.
    std::optional<CPoint> m_warpedFrom;
    unsigned m_dragEdges = 0;
    bool m_dragStarted = false;
    bool m_hover = false;

    std::vector<HWND> m_hiddenOverlays;
    bool m_registeredWithBoard = false;
    bool m_preparing = false;

    // Declared last, so that they end first.
    IHostInfoObserver m_hostInfo{this, &CPresenterWindow::UpdateHostInfo};
    // The tab holder and the notices follow the tab a few times a turn: a server that switches what the tab shows on
    // and off at every message moves the tab at each.
    CFollowingObserver<CCorvaneTabData> m_tab{this, &CPresenterWindow::UpdateTab, [this](TabHint hint, int windowId) {
                                                  return hint == TabHint::ToolTipPoint ||
                                                         (hint == TabHint::Changed && windowId == GetDisplayId());
                                              }};
    IMonitorObserver m_monitors{this, &CPresenterWindow::UpdateMonitor};
    IRemoteControlObserver m_remoteControl{this, &CPresenterWindow::UpdateRemoteControl};
    // Who has control shows on the tag and the notice a few times a turn: a server may pass control around at every
    // message. The turn of the state, and its mark on the frame, are taken at once, from the state it came from.
    CUpdateTurns m_controllerTurns{[this] { ShowController(); }};
    ISharingDownloadObserver m_sharingDownload{this, &CPresenterWindow::UpdateSharingDownload};
    IAnnotationsObserver m_annotations{this, &CPresenterWindow::UpdateAnnotations};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CPresenterWindow::UpdateControlSettings};
    IConversationDataObserver m_conversations{this, &CPresenterWindow::UpdateConversation};
    IWindowPositionObserver m_positions{this, &CPresenterWindow::UpdateWindowPosition};
    IParticipantListObserver m_participants{this, &CPresenterWindow::UpdateParticipantList};
    IEnableUIObserver m_enableUI{this, &CPresenterWindow::UpdateEnableUI};
};

} // namespace CorvaneClient
