#include "client/presenter/PresenterWindow.h"

#include "client/shell/ClientApp.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/Desktop.h"
#include "foundation/Log.h"
#include "foundation/WindowsVersion.h"
#include "framework/WinApp.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/capture/SharingDownloadController.h"
#include "sharing/capture/TopMostWindows.h"
#include "sharing/capture/WindowIntersectionWatch.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kTabHolderId = 4469;
constexpr DWORD kWindowStyle = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU;
constexpr DWORD kWindowExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

constexpr UINT kKeepAwakeMs = 20000;
constexpr UINT kCornerRepaintMs = 500;
constexpr UINT kForegroundCheckMs = 250;
constexpr CRect kCornerRepaintRect{0, 0, 20, 20};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// Taskbar edges as the shell reports them.
enum TaskbarEdge : UINT
{
    TaskbarLeft = 0,
    TaskbarTop = 1,
    TaskbarRight = 2,
    TaskbarBottom = 3
};

} // namespace

CPresenterWindow::CPresenterWindow(int displayId, Services services) : m_services(std::move(services))
{
    m_displayInfo.SetWindowKey(displayId);
    On<WM_CREATE>(&CPresenterWindow::OnCreate);
    On<WM_DESTROY>(&CPresenterWindow::OnDestroy);
    On<WM_PAINT>(&CPresenterWindow::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; }); // the frame is painted whole
    On<WM_LBUTTONDOWN>(&CPresenterWindow::OnLButtonDown);
    On<WM_LBUTTONDBLCLK>(&CPresenterWindow::OnLButtonDblClk);
    On<WM_MOUSEMOVE>(&CPresenterWindow::OnMouseMove);
    On<WM_LBUTTONUP>(&CPresenterWindow::OnLButtonUp);
    On<WM_MOUSELEAVE>(&CPresenterWindow::OnMouseLeave);
    On<WM_CAPTURECHANGED>(&CPresenterWindow::OnCaptureChanged);
    On<WM_CANCELMODE>(&CPresenterWindow::OnCancelMode);
    On<WM_CLOSE>(&CPresenterWindow::OnClose);
    On<WM_DISPLAYCHANGE>(&CPresenterWindow::OnDisplayChanged);
    On<WM_SETTINGCHANGE>(&CPresenterWindow::OnSettingChange);
    On<WM_SHOWWINDOW>(&CPresenterWindow::OnShowWindow);
    OnCommand(kHelpCommand, &CPresenterWindow::OnHelp);
    OnMessage(uiKeyHooksMonitorMsg_G,
              [this](WPARAM wParam, LPARAM lParam) { return OnKeyHooksMonitorMsg(wParam, lParam); });
    OnMessage(uiHideAcetateMsg_G, [this](WPARAM wParam, LPARAM lParam) { return OnHideAcetateMsg(wParam, lParam); });
    OnMessage(uiSetTopMostMsg_G, [this](WPARAM wParam, LPARAM lParam) { return OnSetTopMostMsg(wParam, lParam); });
    OnMessage(uiDoWindowIntersection_G,
              [this](WPARAM wParam, LPARAM lParam) { return OnDoWindowIntersection(wParam, lParam); });
}

CPresenterWindow::~CPresenterWindow()
{
    RemoveAcetate();
}

bool CPresenterWindow::Create()
{
    const wchar_t* className = RegisterWindowClass(kHostWindowClass, CS_DBLCLKS, nullptr, nullptr);
    return CreateEx(kWindowExStyle, className, kTitle, kWindowStyle, {}, nullptr);
}

int CPresenterWindow::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CPresenterWindow::OnCreate Failed");
        return -1;
    }
    SetUpTab();
    if (m_services.presenterWindows)
        InstallWindowIntersectionWatch(*m_services.presenterWindows);

    TakeFrameFromModels();
    PlaceOverMaxBounding();
    LogTrace(L"CPresenterWindow OnCreate did: %d SetTopMost: %d %d %d %d", GetDisplayId(), m_maxBounding.left,
             m_maxBounding.top, m_maxBounding.Width(), m_maxBounding.Height());

    CreateTabHolder();
    RecreateBackingBitmap();
    PositionStuff(true);

    if (m_services.sharingDownload)
        m_services.sharingDownload->StartComponentDownload();
    CreateNotificationList();
    SubscribeObservers();

    const CControlSettingsController* settings = Manager().GetControlSettingsController(false);
    const CQuelmBoardController* board = Manager().GetQuelmBoardController(false);
    if (settings && settings->GetModel().IsInkEnabled() && board && !board->GetModel().IsMeetingRoomMode())
        UpdateInkRegistration(true);
    StartTimers();
    return 0;
}

void CPresenterWindow::SetUpTab() const
{
    Manager().GetCorvaneTabController()->SetUpForMeetingWindow();
}

void CPresenterWindow::CreateTabHolder()
{
    if (m_tabHolder)
        return;
    m_tabHolder = std::make_unique<CWnd>();
    m_tabHolder->CreateEx(0, RegisterWindowClass(L"CorvanePresenterTabHolder", CS_DBLCLKS, nullptr, nullptr),
                          L"TabHolder", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, GetFakeClientRect(), *this,
                          kTabHolderId);
    m_tabHolder->Enable(false);
    m_tabHolder->Show(false);
}

void CPresenterWindow::SubscribeObservers()
{
    CHostInfoPresenterController* hostInfo = Manager().GetHostInfoPresenterController(false);
    if (hostInfo)
        m_hostInfo.Subscribe(hostInfo->GetModel());
    m_tab.Subscribe(Manager().GetCorvaneTabController(false));
    m_monitors.Subscribe(Manager().GetMonitorController(false));
    m_remoteControl.Subscribe(Manager().GetRemoteControlController(false), NotifyNow::Yes);
    if (m_services.sharingDownload)
        m_sharingDownload.Subscribe(m_services.sharingDownload->GetSharingDownloadModel(), NotifyNow::Yes);
    else
        StartSharing();
    m_annotations.Subscribe(Manager().GetAnnotationsController(false));
    m_controlSettings.Subscribe(Manager().GetControlSettingsController(false));
    m_conversations.Subscribe(Manager().GetConversationDataController(false));
    m_positions.Subscribe(Manager().GetWindowPositionController(false), NotifyNow::Yes);
    m_participants.Subscribe(Manager().GetParticipantListController(false));
    m_notifications.Subscribe(Manager().GetNotificationController(false));
    m_enableUI.Subscribe(Manager().GetEnableUIController(false));
}

void CPresenterWindow::StartTimers()
{
    StartTimer(KeepAwakeTimer, kKeepAwakeMs, true);
    if (IsWindows7OrLater())
        StartTimer(CornerRepaintTimer, kCornerRepaintMs, true);
    m_lastForeground = nullptr;
    StartTimer(ForegroundTimer, kForegroundCheckMs, true);
}

void CPresenterWindow::OnDestroy()
{
    m_enableUI.Unsubscribe();
    m_hostInfo.Unsubscribe();
    m_tab.Unsubscribe();
    m_monitors.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_sharingDownload.Unsubscribe();
    m_annotations.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_conversations.Unsubscribe();
    m_positions.Unsubscribe();
    m_participants.Unsubscribe();
    m_notifications.Unsubscribe();
    for (const int timer : {PreparingTimer, TransitionTimer, ForegroundTimer, ToolsNoticeTimer, ChatNoticeTimer,
                            RemoteControlNoticeTimer, ChatBalloonTimer, MicrophoneBalloonTimer, ChatNoticeTopMostTimer,
                            KeepAwakeTimer, TelePointerTimer, CornerRepaintTimer, DragWatchTimer})
        StopTimer(timer);
    UpdateInkRegistration(false);
    m_toolsNotice.reset();
    m_chatNotice.reset();
    m_remoteControlNotice.reset();
    m_notificationList.reset();
    m_telePointer.reset();
    RemoveAcetate();
    m_tabHolder.reset();
    CConferenceWindowBase::OnDestroy();
}

// The leave-meeting question and the shortcut offer open on this display.
void CPresenterWindow::OnClose()
{
    if (CWindowPositionController* positions = Manager().GetWindowPositionController(false))
    {
        for (const WindowKind kind : {WindowKind::ConfirmExit, WindowKind::SaveDesktopShortcut})
            positions->MoveWindowToMonitorAtPoint(kind, m_frame.TopLeft(), IsZoomed());
    }
    CConferenceWindowBase::OnClose();
}

void CPresenterWindow::OnHelp()
{
    OpenHelp();
}

void CPresenterWindow::OnDisplayChanged()
{
    LogTrace(L"OnDisplayChanged");
    RefreshDisplays();
}

void CPresenterWindow::RefreshDisplays()
{
    if (Manager().GetApplicationState() != AppState::Presenter)
        return;
    if (g_clientApp)
        g_clientApp->CheckColorDepth();
    if (!IsExiting())
        Manager().GetMonitorController()->RefreshMonitors();
}

void CPresenterWindow::OnSettingChange(UINT action, const wchar_t*)
{
    if (action == SPI_SETWORKAREA && !IsExiting())
        Manager().GetMonitorController()->RefreshMonitors();
}

// A leave that the user has yet to confirm is not an exit: the presenter may still answer No, and until then the
// frame, its drags and its displays go on as before.
bool CPresenterWindow::IsExiting() const
{
    const CExitController* exit = Manager().GetExitController(false);
    return Manager().IsExiting() || (exit && exit->GetModel().IsLeaving());
}

// The monitor of the display, or the region that the user chose on it. A hidden taskbar keeps a strip of one pixel,
// where the pointer can still bring it up.
CRect CPresenterWindow::CalculateMaxShareableRect()
{
    CMonitorController& monitors = *Manager().GetMonitorController();
    const CMonitorData& model = monitors.GetModel();
    const CRect selected = model.GetSharedRect();
    if (model.IsSharedRectEmpty() || model.MonitorFromRect(selected) != GetDisplayId())
    {
        m_maxBounding = model.GetMonitorRect(GetDisplayId());
    }
    else
    {
        m_maxBounding = selected;
        monitors.SetSharedRect({});
    }
    if (IsTaskbarAutoHide())
    {
        switch (GetTaskbarEdge())
        {
        case TaskbarLeft:
            ++m_maxBounding.left;
            break;
        case TaskbarTop:
            ++m_maxBounding.top;
            break;
        case TaskbarRight:
            --m_maxBounding.right;
            break;
        default:
            --m_maxBounding.bottom;
            break;
        }
    }
    LogTrace(L"CPresenterWindow::CalculateMaxShareableRect displayid: %d m_rMaxBounding: %d %d %d %d", GetDisplayId(),
             m_maxBounding.left, m_maxBounding.top, m_maxBounding.right, m_maxBounding.bottom);
    return m_maxBounding;
}

// The model records the area inside the frame; the frame goes round it, within the bounds.
CRect CPresenterWindow::FrameFromRecordedSharedRect() const
{
    const CHostInfoPresenterController* hostInfo = Manager().GetHostInfoPresenterController(false);
    if (!hostInfo || !hostInfo->GetModel().IsDisplayShared(GetDisplayId()))
        return {};
    CRect frame = hostInfo->GetModel().GetSharedRect(GetDisplayId());
    if (frame.IsRectEmpty())
        return {};
    frame.InflateRect(m_border.GetBorderWidth(), m_border.GetBorderWidth());
    frame &= m_maxBounding;
    return frame;
}

void CPresenterWindow::TakeFrameFromModels()
{
    CalculateMaxShareableRect();
    const CRect recorded = FrameFromRecordedSharedRect();
    m_frame = recorded.IsRectEmpty() ? m_maxBounding : recorded;
}

void CPresenterWindow::PlaceOverMaxBounding()
{
    SetTopMost(*this, m_maxBounding);
}

CRect CPresenterWindow::GetFakeClientRect() const
{
    CRect fake = m_frame;
    fake.OffsetRect(-m_maxBounding.left, -m_maxBounding.top);
    return fake;
}

CRect CPresenterWindow::GetSharedRect() const
{
    CRect shared = m_frame;
    shared.DeflateRect(m_border.GetBorderWidth(), m_border.GetBorderWidth());
    return shared;
}

bool CPresenterWindow::MayShowTab() const
{
    const CCorvaneTabController* tabs = Manager().GetCorvaneTabController(false);
    return tabs && tabs->GetModel().IsTabShown();
}

bool CPresenterWindow::IsMainWindow() const
{
    return Manager().GetMainWindowHandle() == Handle();
}

bool CPresenterWindow::IsAcetateShown() const
{
    const CAnnotationsController* annotations = Manager().GetAnnotationsController(false);
    return annotations && annotations->GetModel().GetAcetateType(GetDisplayId()) == AcetateType::Corvane;
}

bool CPresenterWindow::StillShared() const
{
    const CMonitorController* monitors = Manager().GetMonitorController(false);
    if (!monitors)
        return false;
    const std::vector<int> shared = monitors->GetModel().GetSharedMonitors();
    return std::ranges::find(shared, GetDisplayId()) != shared.end();
}

int CPresenterWindow::GetColorDepth() const
{
    constexpr int kReducedDepth = 8;
    const CSharingSettingsController* settings = Manager().GetSharingSettingsController(false);
    if (!settings || !settings->GetModel().IsFullColorEnabled())
        return kReducedDepth;
    return Manager().GetMonitorController()->GetModel().GetMonitor(GetDisplayId()).depth;
}

DisplayShare CPresenterWindow::DescribeShare() const
{
    return {GetSharedRect(), GetColorDepth(), GetDisplayId()};
}

void CPresenterWindow::PositionStuff(bool initial)
{
    const CRect fake = GetFakeClientRect();
    LogTrace(L"CPresenterWindow::PositionStuff displayid:%d : rFakeClient: %d %d %d %d", GetDisplayId(), fake.left,
             fake.top, fake.right, fake.bottom);
    if (m_tabHolder)
        m_tabHolder->MoveWindow(fake, true);
    if (MayShowTab())
        m_border.SetTab(true, GetDisplayId());
    else
        m_border.SetTab(false, kNoWindowKey);
    if (m_tabHolder)
        Manager().GetCorvaneTabController()->SetParentRect(m_tabHolder->GetClientRect(), initial, GetDisplayId());
    PositionBorder();
    Invalidate(false);
}

// Over a shown acetate the whole area takes the input, for the drawing; otherwise only the frame and the tab do.
void CPresenterWindow::PositionBorder()
{
    const CRect fake = GetFakeClientRect();
    LogTrace(L"CPresenterWindow::PositionBorder() displayid: %d rFakeClient: %d %d %d %d", GetDisplayId(), fake.left,
             fake.top, fake.right, fake.bottom);
    if (IsAcetateShown() && m_acetate)
    {
        SetRegion(CRegion(fake));
        UpdateAcetateRegion();
        return;
    }
    LogTrace(L"Setting the presenter window region to just the border");
    SetRegion(m_border.GetRegion(fake));
}

void CPresenterWindow::SetRegion(const CRegion& region)
{
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, region.GetHandle(), nullptr, RGN_COPY);
    ::SetWindowRgn(Handle(), copy, TRUE); // the window owns it from here
}

void CPresenterWindow::ShowTab(bool show)
{
    if (!MayShowTab())
        return LogError(L"Corvane's data layer does not allow the Corvane tab to be shown.");
    if (show)
    {
        m_border.SetTab(true, GetDisplayId());
        if (m_tabHolder)
            m_tabHolder->Show();
        SetRegion(m_border.GetRegion(GetFakeClientRect()));
        UpdateAcetateRegion();
    }
    else
    {
        m_border.SetTab(false, kNoWindowKey);
        if (m_tabHolder)
            m_tabHolder->Show(false);
        SetRegion(m_border.GetRegion(GetFakeClientRect()));
    }
    Invalidate(true);
    UpdateWindow();
}

void CPresenterWindow::RecreateBackingBitmap()
{
    CAutoDC dc(*this);
    m_backingBitmap.Reset(::CreateCompatibleBitmap(dc, m_maxBounding.Width(), m_maxBounding.Height()));
}

void CPresenterWindow::OnPaint()
{
    CPaintDC paint(*this);
    if (!StillShared())
    {
        LogTrace(L"!StillShared() so not drawing");
        Show(false);
        return;
    }
    const CRect fake = GetFakeClientRect();
    CAutoCompatibleDC memory(paint);
    CAutoSelectObject bitmap(memory, m_backingBitmap.Get());
    m_border.SetAlternateColors(m_hover);
    m_border.Draw(memory, fake, BorderScheme::Blue);
    ::BitBlt(paint, fake.left, fake.top, fake.Width(), fake.Height(), memory, fake.left, fake.top, SRCCOPY);
}

} // namespace CorvaneClient
