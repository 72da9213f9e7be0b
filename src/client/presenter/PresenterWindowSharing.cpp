// The start of sharing on the display, the acetate, the timers, and staying above other programs' windows without
// keeping their input from them.
#include "client/presenter/PresenterWindow.h"

#include "annotation/layers/LayeredDisplay.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Desktop.h"
#include "foundation/Log.h"
#include "foundation/ScreenSaver.h"
#include "foundation/WindowHelpers.h"
#include "foundation/WindowsVersion.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/capture/SharingDownloadController.h"
#include "sharing/capture/TopMostWindows.h"
#include "sharing/capture/WindowIntersectionWatch.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kPreparingMs = 3000;
constexpr UINT kForegroundCheckMs = 250;
constexpr UINT kChatNoticeMs = 30000;
constexpr UINT kNoticeMs = 5000;
constexpr CRect kCornerRepaintRect{0, 0, 20, 20};
constexpr WORD kForegroundKey = VK_SPACE; // any key that the user presses lets a program take the foreground
constexpr DWORD kActivationPauseMs = 10;
constexpr ULONG_PTR kInjectedInputMark = 123445;
constexpr int kAbsoluteRange = 65535;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

void InjectMouse(DWORD flags, CPoint screen)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, kAbsoluteRange, std::max(width - 1, 1));
    input.mi.dy = MulDiv(screen.y, kAbsoluteRange, std::max(height - 1, 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    input.mi.dwExtraInfo = kInjectedInputMark;
    ::SendInput(1, &input, sizeof(input));
    ::Sleep(kActivationPauseMs);
}

// A key pressed for the foreground is released at once, or the other program would see it held.
void TapKey(WORD key)
{
    SendKeyDown(key);
    INPUT release{};
    release.type = INPUT_KEYBOARD;
    release.ki.wVk = key;
    release.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &release, sizeof(release));
}

// Raised, not activated: the keyboard stays where the user left it.
BOOL CALLBACK RaiseOwnedWindow(HWND window, LPARAM owner)
{
    if (::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && ::GetWindowTextLengthW(window) > 0 &&
        GetWindowClassName(window) != L"IME")
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

} // namespace

// Sharing starts once the sharing package is there, at once when there is nothing to fetch.
void CPresenterWindow::UpdateSharingDownload()
{
    if (m_sharingDownload->GetDownloadState() == SharingDownloadState::Finished)
        StartSharing();
}

void CPresenterWindow::StartSharing()
{
    CHostInfoPresenterController* hostInfo = Manager().GetHostInfoPresenterController(false);
    if (!hostInfo)
        return;
    RefreshDisplays();
    hostInfo->StartSharingDisplay(DescribeShare());
    hostInfo->HandleCaptureScreen(false, GetDisplayId());
    ShowPreparingToShare();
    const CQuelmBoardController* board = Manager().GetQuelmBoardController(false);
    if (board && board->GetModel().IsMeetingRoomMode())
        UpdateInkRegistration(true);
    Show();
    if (CClientApp::GetClientMode() == ClientMode::Normal && MayShowTab())
        ShowToolsNotice();
}

void CPresenterWindow::ShowPreparingToShare()
{
    if (CEnableUIController* enableUI = Manager().GetEnableUIController(false))
        enableUI->EnableUI(false);
    RestartTimer(PreparingTimer, kPreparingMs, false);
    m_preparing = true;
    Manager().GetHostInfoPresenterController()->SetDisplayCaptureState(DisplayWindowState::Preparing, GetDisplayId());

    const CRect shared = GetSharedRect();
    if (shared.IsRectEmpty())
        return;
    m_preparingWindow = std::make_unique<CPreparingToShareWindow>(m_displayInfo);
    if (!m_preparingWindow->Create(RegisterWindowClass(kHostWindowClass, CS_DBLCLKS, nullptr, nullptr), shared))
        return;
    PlaceNoticesAtTab(); // its text keeps clear of those that stand at the tab already
    m_preparingWindow->ShowWindow(SW_SHOW);
}

// Run by the timer, or at once by a click on the window meanwhile.
void CPresenterWindow::EndPreparation()
{
    StopTimer(PreparingTimer);
    if (IsWindowsVistaOrLater() && PreparingWindowHoldsTheForeground())
        SendActivationClick();
    EndPreparingToShare();

    CRemoteControlController* remoteControl = Manager().GetRemoteControlController(false);
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom && g_clientApp &&
        g_clientApp->GetEnableRemoteControlOnStart() && remoteControl && !remoteControl->GetModel().IsRunning() &&
        remoteControl->GetModel().IsEnabledOnServer())
        remoteControl->HandleToggleRemoteControl();
}

void CPresenterWindow::EndPreparingToShare()
{
    m_preparing = false;
    m_preparingWindow.reset();
    Manager().GetHostInfoPresenterController()->SetDisplayCaptureState(DisplayWindowState::Ready, GetDisplayId());
    OnSharingStarted();
    if (CEnableUIController* enableUI = Manager().GetEnableUIController(false))
        enableUI->EnableUI(true);
}

// The click hands the foreground on from the preparing window, which took it as it showed. Where the user has gone on
// meanwhile (typing in the chat, say, or in another program), a click into the frame would take his keys from there.
bool CPresenterWindow::PreparingWindowHoldsTheForeground() const
{
    if (!m_preparingWindow || !m_preparingWindow->IsWindow())
        return true;
    if (::GetForegroundWindow() == *m_preparingWindow)
        return true;
    LogTrace(L"The preparation of display %d ends without a click: the user is in another window", GetDisplayId());
    return false;
}

// Windows gives the foreground to the program that the user last clicked: a click inside the frame's corner gives it
// back to whatever is under the frame.
void CPresenterWindow::SendActivationClick() const
{
    CPoint saved;
    ::GetCursorPos(&saved);
    const CPoint corner = m_frame.TopLeft();
    InjectMouse(MOUSEEVENTF_MOVE, corner + CSize(1, 1));
    InjectMouse(MOUSEEVENTF_LEFTDOWN, corner + CSize(1, 1));
    InjectMouse(MOUSEEVENTF_MOVE, corner + CSize(2, 2));
    InjectMouse(MOUSEEVENTF_MOVE, corner + CSize(1, 1));
    InjectMouse(MOUSEEVENTF_LEFTUP, corner + CSize(1, 1));
    ::SetCursorPos(saved.x, saved.y);
}

void CPresenterWindow::OnSharingStarted()
{
    const IHostInfoModel& hostInfo = Manager().GetHostInfoPresenterController()->GetModel();
    if (hostInfo.GetDisplayWindowState(GetDisplayId()) == DisplayWindowState::Preparing ||
        hostInfo.GetCaptureMethod(GetDisplayId()) == CaptureMethod::None)
        return;
    const CQuelmBoardController* board = Manager().GetQuelmBoardController(false);
    if (board && board->GetModel().IsMeetingRoomMode())
        UpdateInkRegistration(false);
    PositionBorder();
    Invalidate(false);
}

void CPresenterWindow::UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint != AnnotationsHint::AcetateType || note.windowKey != GetDisplayId())
        return;
    if (IsAcetateShown())
    {
        if (m_acetate)
            return;
        HideOverlayWindows();
        Manager().GetHostInfoPresenterController()->HandleCaptureScreen(true, GetDisplayId());
        RestoreOverlayWindows();
        ShowAcetate();
    }
    else if (m_acetate)
    {
        LogTrace(L"Hiding the acetate on display %d", GetDisplayId());
        RequestHideAcetate();
        // The controller's tag was kept off the acetate's picture; it goes back to the controller's pointer.
        if (m_remoteControl.IsSubscribed() && m_remoteControl->IsControlActive() && IsMainWindow() && GetTelePointer())
        {
            m_telePointer->SetPosition(GetTelePointerPosition());
            m_telePointer->Reposition(true);
        }
    }
}

void CPresenterWindow::ShowAcetate()
{
    StopTimer(ForegroundTimer);
    const CRect window = GetWindowRect();
    LogTrace(L"Showing Acetate, Window rect for presenter window %d,%d,%d,%d for display %d", window.left, window.top,
             window.right, window.bottom, GetDisplayId());
    CAnnotationsController& annotations = *Manager().GetAnnotationsController();
    if (annotations.GetModel().GetAcetateSwitching(GetDisplayId()) == AcetateSwitch::None)
    {
        annotations.ResumeBlockedAcetateAction(AcetateSwitch::Show, GetDisplayId());
        if (!m_acetate || !m_acetate->IsWindow())
            CreateAcetate();
        if (!annotations.IsAcetateForReceivedInk(GetDisplayId()))
            BringToForeground();
        annotations.ResumeBlockedAcetateAction(AcetateSwitch::None, GetDisplayId());
    }
    m_lastForeground = nullptr;
    StartTimer(ForegroundTimer, kForegroundCheckMs, true);
}

void CPresenterWindow::CreateAcetate()
{
    RemoveAcetate();
    SetRegion(CRegion(GetFakeClientRect()));
    CRect inside = GetFakeClientRect();
    inside.DeflateRect(m_border.GetBorderWidth(), m_border.GetBorderWidth());
    // The acetate attaches itself to the display's layered display as it is created.
    m_acetate = std::make_unique<CLayeredDisplayWindow>(m_displayInfo, false);
    if (!m_acetate->CreateChild(*this, inside, CLayeredDisplayWindow::kControlId))
    {
        m_acetate.reset();
        PositionBorder();
        return LogError(L"The acetate of display %d could not be created", GetDisplayId());
    }
    m_acetate->SetText(L"Acetate");
    UpdateAcetateRegion();
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetNotTopMost(*this);
    MakeOwnedWindowsTopMost();
}

void CPresenterWindow::RemoveAcetate()
{
    if (!m_acetate)
        return;
    m_acetate->DetachFromLayeredDisplay();
    m_acetate.reset();
}

// The client's own dialogs and pop-ups stay above the acetate, which is no longer top-most.
void CPresenterWindow::MakeOwnedWindowsTopMost() const
{
    const HWND owner = Manager().GetMainWindowHandle();
    ::EnumWindows(&RaiseOwnedWindow, reinterpret_cast<LPARAM>(owner));
}

// The acetate goes by a posted message, never inside the notice that asked for it.
void CPresenterWindow::RequestHideAcetate()
{
    CAnnotationsController& annotations = *Manager().GetAnnotationsController();
    if (annotations.GetModel().GetAcetateSwitching(GetDisplayId()) != AcetateSwitch::None)
        return;
    annotations.ResumeBlockedAcetateAction(AcetateSwitch::Hide, GetDisplayId());
    Post(uiHideAcetateMsg_G, 0, 0);
}

LRESULT CPresenterWindow::OnHideAcetateMsg(WPARAM, LPARAM)
{
    StopTimer(ForegroundTimer);
    if (m_acetate)
    {
        RemoveAcetate();
        Manager().RemoveLayeredDisplay(GetDisplayId());
        PositionBorder();
        ReassertTopMost();
    }
    if (CAnnotationsController* annotations = Manager().GetAnnotationsController(false))
        annotations->ResumeBlockedAcetateAction(AcetateSwitch::None, GetDisplayId());
    m_lastForeground = nullptr;
    RestartTimer(ForegroundTimer, kForegroundCheckMs, true);
    return 0;
}

// Everything inside the frame but the tab takes the pen.
void CPresenterWindow::UpdateAcetateRegion()
{
    if (!m_acetate || !m_acetate->IsWindow())
        return;
    const CRect fake = GetFakeClientRect();
    const CRect area(0, 0, fake.Width(), fake.Height());
    CRegion region(area);
    region.Subtract(m_border.GetRegion(area));
    region.Offset(-m_border.GetBorderWidth(), -m_border.GetBorderWidth());
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, region.GetHandle(), nullptr, RGN_COPY);
    ::SetWindowRgn(*m_acetate, copy, TRUE);
}

// The client's windows that must not be in the picture of the screen.
void CPresenterWindow::HideOverlayWindows()
{
    if (GetTelePointer() && m_telePointer->IsVisible())
        m_hiddenOverlays.push_back(*m_telePointer);
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        for (const auto& balloon : GetNotificationBubbles())
            if (balloon->IsWindow() && balloon->IsVisible())
                m_hiddenOverlays.push_back(*balloon);
    }
    else if (m_remoteControlNotice && m_remoteControlNotice->IsVisible())
    {
        m_hiddenOverlays.push_back(*m_remoteControlNotice);
    }
    for (const HWND window : m_hiddenOverlays)
        ::ShowWindow(window, SW_HIDE);
}

void CPresenterWindow::RestoreOverlayWindows()
{
    for (const HWND window : std::exchange(m_hiddenOverlays, {}))
        ::ShowWindow(window, SW_SHOW);
}

// Windows lets a program take the foreground only in answer to the user's input, which a tapped key stands for.
void CPresenterWindow::BringToForeground()
{
    if (::SetForegroundWindow(Handle()))
        return;
    ::SwitchToThisWindow(Handle(), FALSE);
    if (::GetForegroundWindow() == Handle())
        return;
    TapKey(kForegroundKey);
    if (::SetForegroundWindow(Handle()))
        return;
    TapKey(kForegroundKey);
    ::SwitchToThisWindow(Handle(), FALSE);
    if (::GetForegroundWindow() != Handle())
        LogError(L"Could NOT bring Corvane to the foreground.");
}

void CPresenterWindow::ReassertTopMost()
{
    if (IsAcetateShown() || IsTopMostWindow(Handle()))
        return;
    BringToForeground();
    SetTopMost(Handle());
}

LRESULT CPresenterWindow::OnSetTopMostMsg(WPARAM, LPARAM)
{
    if (!IsTopMostWindow(Handle()))
    {
        BringToForeground();
        SetTopMost(Handle());
    }
    return 0;
}

LRESULT CPresenterWindow::OnDoWindowIntersection(WPARAM window, LPARAM event)
{
    if (m_services.presenterWindows)
        HandleTopMostWindowIntersection(reinterpret_cast<HWND>(window), static_cast<DWORD>(event), Manager(),
                                        *m_services.presenterWindows);
    return 0;
}

void CPresenterWindow::CheckForegroundWindow()
{
    const HWND foreground = ::GetForegroundWindow();
    if (!foreground)
        return;
    CRect rect;
    ::GetWindowRect(foreground, &rect);
    if (foreground == m_lastForeground && rect == m_lastForegroundRect)
        return;
    if (m_services.presenterWindows)
        HandleTopMostWindowIntersection(foreground, EVENT_SYSTEM_MOVESIZEEND, Manager(), *m_services.presenterWindows);
    m_lastForeground = foreground;
    m_lastForegroundRect = rect;
}

void CPresenterWindow::OnTimer(int timerId)
{
    if (Manager().IsExiting())
        return;
    switch (timerId)
    {
    case PreparingTimer:
        return EndPreparation();
    case TransitionTimer:
        return EndTransition();
    case ForegroundTimer:
        return CheckForegroundWindow();
    case ToolsNoticeTimer:
        return OnToolsNoticeTimer();
    case ChatNoticeTimer:
        StopTimer(ChatNoticeTimer);
        if (m_chatNotice && m_chatNotice->IsWindow())
        {
            m_chatNotice->Show(false);
            if (CConversationDataController* conversations = Manager().GetConversationDataController(false))
                conversations->SetChatWindowShown(true);
        }
        return;
    case RemoteControlNoticeTimer:
        StopTimer(RemoteControlNoticeTimer);
        if (m_remoteControlNotice && m_remoteControlNotice->IsWindow())
        {
            m_remoteControlNotice->Show(false);
            ApplyTabChange();
        }
        return;
    case ChatBalloonTimer:
        StopTimer(ChatBalloonTimer);
        return RemoveNotificationBubble(NotificationBubbleKind::ChatMessage, 0, 0);
    case MicrophoneBalloonTimer:
        StopTimer(MicrophoneBalloonTimer);
        return RemoveNotificationBubble(NotificationBubbleKind::MicrophoneRequest, 0, 0);
    case TelePointerTimer:
        return OnTelePointerTimer();
    case ChatNoticeTopMostTimer:
        StopTimer(ChatNoticeTopMostTimer);
        if (m_chatNotice && m_chatNotice->IsWindow())
            SetTopMost(*m_chatNotice);
        return;
    case KeepAwakeTimer:
        if (const CParticipantListController* participants = Manager().GetParticipantListController(false);
            participants && participants->GetModel().GetParticipantCount() > 1)
            KeepDisplayAwake();
        return;
    case DragWatchTimer:
        return WatchDragButton();
    case CornerRepaintTimer:
        return InvalidateRect(kCornerRepaintRect, true);
    default:
        LogError(L"!!! Unhandled case in the iTimer switch of PresenterWindow's TimerTicked !!!");
    }
}

void CPresenterWindow::OnToolsNoticeTimer()
{
    if (m_toolsNotice && m_toolsNotice->IsWindow())
        m_toolsNotice->Show(false);
    ApplyTabChange();
    CRemoteControlController* remoteControl = Manager().GetRemoteControlController(false);
    if (CClientApp::GetClientMode() == ClientMode::Normal && g_clientApp &&
        g_clientApp->GetEnableRemoteControlOnStart() && remoteControl)
        remoteControl->StartRemoteControlIfEnabled();
}

} // namespace CorvaneClient
