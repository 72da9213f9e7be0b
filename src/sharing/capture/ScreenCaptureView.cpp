#include "sharing/capture/ScreenCaptureView.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/Gdi.h"
#include "protocol/SharingMessages.h"
#include "sharing/capture/CaptureServices.h"
#include "sharing/capture/MirrorDriverController.h"
#include "sharing/capture/RedrawHooksWrapper.h"

#include <optional>

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kDesktopClass[] = L"Progman";

// Repaints that no hook reports are found by looking at the screen on this grid.
constexpr int kSampleSpacing = 100;
constexpr int kSampleOffsetStep = 10;

constexpr const wchar_t* kConsoleClasses[] = {L"tty", L"ConsoleWindowClass"};

BOOL CALLBACK FindLayeredWindow(HWND window, LPARAM seen)
{
    if (!IsWindowVisible(window) || IsIconic(window) || GetWindowClassName(window) == kDesktopClass)
        return TRUE;
    if (GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT))
    {
        *reinterpret_cast<bool*>(seen) = true;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindShowingConsole(HWND window, LPARAM found)
{
    const std::wstring name = GetWindowClassName(window);
    if ((name == kConsoleClasses[0] || name == kConsoleClasses[1]) && IsWindowVisible(window) && !IsIconic(window))
    {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::unique_ptr<CRedrawHooksWrapper> CScreenCaptureView::s_redrawHooks;
int CScreenCaptureView::s_redrawHooksUsers = 0;

CScreenCaptureView::CScreenCaptureView(int displayId, CControllerManager& manager, ICaptureHost& host,
                                       const ICaptureMachine& machine)
    : m_displayId(displayId), m_manager(manager), m_host(host), m_machine(machine),
      m_lastPixelCheck(manager.GetClock().GetTickCount()), m_pendingRects(manager.GetClock())
{
    LogTrace(L"ScreenCaptureView ctor this %p displayId: %d", this, displayId);
    m_powerWatcher.Create();
    if (CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController())
        m_commands.Subscribe(presenter->GetScreenCaptureCommandModel(), NotifyNow::Yes);
    m_participants.Subscribe(m_manager.GetParticipantListController(), NotifyNow::Yes);
}

CScreenCaptureView::~CScreenCaptureView()
{
    LogTrace(L"ScreenCaptureView dtor this %p", this);
    for (const Timer timer : {UnhideTimer, GrabTimer, RedrawHooksTimer, MirrorDriverTimer})
        StopTimer(timer);
    // Other programs' windows must not stay hidden because sharing ended within the unhide delay.
    if (m_hidingWindows)
        UnhideWindows();
    // The hooks are system-wide: they must not outlive the last view that wanted them.
    if (m_usesRedrawHooks)
        StopRedrawHooksCapture();
    m_powerWatcher.DestroyWindow();
}

// ---- Model notifications

void CScreenCaptureView::OnScreenCaptureCommand(ScreenCaptureHint hint, const ScreenCaptureNote& note)
{
    IScreenCaptureCommandModel& commands = *m_commands.GetModel();
    switch (hint)
    {
    case ScreenCaptureHint::Command:
        if (note.displayId == m_displayId)
            DispatchCaptureCommand(commands.GetCaptureCommand(m_displayId));
        break;
    case ScreenCaptureHint::CaptureScreen: {
        if (note.displayId != m_displayId)
            break;
        const auto request = commands.GetCaptureScreen(m_displayId);
        if (request != CorvaneClient::CaptureScreen::Whole &&
            request != CorvaneClient::CaptureScreen::WholeWithoutTopMostWindows)
            break;
        CaptureScreen(request == CorvaneClient::CaptureScreen::WholeWithoutTopMostWindows);
        if (CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController())
            presenter->ClearCaptureScreen(m_displayId);
        break;
    }
    case ScreenCaptureHint::SlowViewer:
        if (commands.IsSlowViewerReported())
            SlowDownForLaggingViewer(note.slowViewerId);
        break;
    default:
        break;
    }
}

void CScreenCaptureView::DispatchCaptureCommand(CaptureCommand command)
{
    switch (command)
    {
    case CaptureCommand::EndCapture:
        return EndCapture();
    case CaptureCommand::StartScreenGrab:
        return StartGrabCapture();
    case CaptureCommand::StartRedrawHooks:
        return StartRedrawHooksCapture();
    case CaptureCommand::StartMirrorDriver:
        return StartMirrorDriverCapture();
    case CaptureCommand::StartOptimum:
        return StartOptimumCapture();
    case CaptureCommand::UpdateRate:
        return SwitchRate();
    default:
        return;
    }
}

void CScreenCaptureView::SlowDownForLaggingViewer(std::uint32_t participantId)
{
    CParticipantListController* participants = m_manager.GetParticipantListController();
    CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController();
    if (!participants || !presenter || participants->GetModel().FindParticipant(participantId).id == 0)
        return;
    presenter->ClearSlowViewerReported();
    presenter->SetSlowCapture(true);
    LogTrace(L"Automatically slowing down the screen capture speed.");
}

// The hooks and the driver report changes; screen grab copies everything anyway, so only they change their rate.
void CScreenCaptureView::SwitchRate()
{
    std::optional<Timer> running;
    for (const Timer timer : {RedrawHooksTimer, MirrorDriverTimer})
    {
        if (!running && IsTimerRunning(timer))
        {
            StopTimer(timer);
            running = timer;
        }
    }
    CaptureScreen(false);
    m_slow = m_commands->GetSlowCapture();
    if (running)
        StartTimer(*running, m_slow ? kSlowIntervalMs : kFastIntervalMs, true);
}

// A newcomer needs the whole picture.
void CScreenCaptureView::OnParticipantListUpdate(ParticipantListHint hint)
{
    if (hint != ParticipantListHint::Added || IsAcetateUp() || !IsCaptureAllowed())
        return;
    LogTrace(L"new person joined, no acetate up, so capturing entire screen");
    CopyRects(CRegion(GetDisplayRect()));
}

// ---- The tick

void CScreenCaptureView::OnTimer(int timerId)
{
    TimerTicked(timerId);
}

void CScreenCaptureView::TimerTicked(int timerId)
{
    if (m_manager.IsExiting())
        return;
    if (timerId == UnhideTimer)
        return UnhideWindows();
    if (!IsPresenting())
        return;

    switch (GetCaptureMethod())
    {
    case CaptureMethod::None:
        LogSevere(L"Got timer tick on screencaptureview but display %d is set to CAPTURE_NONE", m_displayId);
        return;
    case CaptureMethod::ScreenGrab:
    case CaptureMethod::RedrawHooks:
    case CaptureMethod::MirrorDriver:
        break;
    }
    if (IsPaused())
    {
        LogSevere(L"Got timer tick on screencaptureview but display %d is paused", m_displayId);
        return;
    }
    ReportSecureDesktop();
    if (m_machine.IsSecureDesktopActive() || IsAcetateUp())
        return;

    std::vector<CRect> due;
    m_pendingRects.Expire(due);
    CRegion dueRegion;
    for (const CRect& rect : due)
        dueRegion.AddRect(rect);
    CopyRects(dueRegion);

    if (IsPrimaryMonitor())
        CheckMirrorDriverHealth();

    switch (GetCaptureMethod())
    {
    case CaptureMethod::ScreenGrab:
        CopyRects(CRegion(GetDisplayRect()));
        break;
    case CaptureMethod::RedrawHooks:
        CaptureRedrawHooksChanges();
        break;
    case CaptureMethod::MirrorDriver:
        CaptureMirrorDriverChanges();
        break;
    case CaptureMethod::None:
        break;
    }
}

bool CScreenCaptureView::IsPresenting() const
{
    if (m_manager.GetApplicationStateModel().GetRequestedState() == AppState::Exiting)
        return false;
    if (m_manager.GetApplicationState() != AppState::Presenter)
    {
        LogSevere(L"Got timer tick on screencaptureview when not in presenter state");
        return false;
    }
    return true;
}

// Nothing of a paused display, and nothing while the screen shows the secure desktop, may reach the viewers: this holds
// for every capture, not only for the ticks.
bool CScreenCaptureView::IsCaptureAllowed() const
{
    return !IsPaused() && !m_machine.IsSecureDesktopActive();
}

bool CScreenCaptureView::IsPaused() const
{
    const CHostInfo* hostInfo = m_manager.GetHostInfo();
    return !hostInfo || hostInfo->IsDisplayPaused(m_displayId);
}

void CScreenCaptureView::ReportSecureDesktop()
{
    const bool secure = m_machine.IsSecureDesktopActive();
    if (secure == m_lastSecureDesktop || !IsWindowsVistaOrLater(m_machine.GetWindowsVersion()))
        return;
    if (CPostMessageToServerController* post = m_manager.GetPostMessageToServerController())
        post->PostMessageToServer(CPresenterShowingSecureDesktopMessage(secure));
    m_lastSecureDesktop = secure;
}

void CScreenCaptureView::UnhideWindows()
{
    if (CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController(false))
        presenter->SetHidingDisplayId(kNoDisplay);
    m_host.ShowClientWindows();
    SetTopMostWindowsHidden(false);
    m_hidingWindows = false;
}

// ---- Starting and stopping

void CScreenCaptureView::ClearTimers()
{
    for (const Timer timer : {GrabTimer, RedrawHooksTimer, MirrorDriverTimer})
    {
        if (!IsTimerRunning(timer))
            continue;
        LogSevere(L"Trying to clean up a timer in ScreenCaptureView which is still running with ID %d", timer);
        StopTimer(timer);
    }
}

UINT CScreenCaptureView::GetCaptureInterval() const
{
    return m_commands->GetSlowCapture() ? kSlowIntervalMs : kFastIntervalMs;
}

void CScreenCaptureView::EndCapture()
{
    LogTrace(L"EndCapture");
    const CaptureMethod method = GetCaptureMethod();
    LogTrace(L"capture type %d", method);
    switch (method)
    {
    case CaptureMethod::ScreenGrab:
        StopTimer(GrabTimer);
        break;
    case CaptureMethod::RedrawHooks:
        StopRedrawHooksCapture();
        break;
    case CaptureMethod::MirrorDriver:
        StopMirrorDriverCapture();
        break;
    case CaptureMethod::None:
        break;
    }
}

void CScreenCaptureView::StartGrabCapture()
{
    ClearTimers();
    StartTimer(GrabTimer, kGrabIntervalMs, true);
    m_source = Source::ScreenGrab;
    if (CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController())
        presenter->SetCaptureMethod(CaptureMethod::ScreenGrab, m_displayId);
}

void CScreenCaptureView::StartRedrawHooksCapture()
{
    LogTrace(L"StartRedrawHooksCapture");
    m_source = Source::RedrawHooks;
    m_lastFullRefresh = m_manager.GetClock().GetTickCount();
    if (!m_host.CanUseRedrawHooks())
    {
        LogError(L"RedrawHooks Connection failed, reverting to Grab Screen Once Per Second");
        return StartGrabCapture();
    }
    StartRedrawHooksCapture1();
}

void CScreenCaptureView::StartRedrawHooksCapture1()
{
    LogTrace(L"StartRedrawHooksCapture1");
    if (!s_redrawHooks)
        s_redrawHooks = std::make_unique<CRedrawHooksWrapper>();

    IFileVersionModel& files = m_manager.GetFileVersionController()->GetModel();
    const std::wstring path =
        files.GetFileFolder(ComponentFile::RedrawHooks) + files.GetFileName(ComponentFile::RedrawHooks);
    if (!s_redrawHooks->LoadRedrawHooksDLL(path))
    {
        if (s_redrawHooksUsers == 0)
            s_redrawHooks.reset();
        // The settings' change makes the host information end this capture and start the best one that is left.
        m_manager.GetSharingSettingsController()->SetRedrawHooksEnabled(false);
        return;
    }

    // A view registers once, however often it is started.
    if (!m_usesRedrawHooks)
    {
        ++s_redrawHooksUsers;
        m_usesRedrawHooks = true;
        m_hookedDisplayRect = GetDisplayRect();
        // Without hooks, the periodic whole refresh still keeps the picture up to date.
        s_redrawHooks->AddDisplay(m_hookedDisplayRect);
        if (NeedsPixelSampling())
            LogNotice(L"Display %d also samples the screen's pixels for changes that the redraw hooks miss",
                      m_displayId);
    }
    LogTrace(L"CScreenCaptureView::startredrawhookscapture1");
    ClearTimers();
    StartTimer(RedrawHooksTimer, GetCaptureInterval(), true);
    m_manager.GetHostInfoPresenterController()->SetCaptureMethod(CaptureMethod::RedrawHooks, m_displayId);
}

void CScreenCaptureView::StopRedrawHooksCapture()
{
    LogNotice(L"StopRedrawHooksCapture for display %d", m_displayId);
    StopTimer(RedrawHooksTimer);
    // A second stop must not take another view's share of the hooks.
    if (std::exchange(m_usesRedrawHooks, false) && s_redrawHooks)
    {
        s_redrawHooks->RemoveDisplay(m_hookedDisplayRect);
        if (--s_redrawHooksUsers <= 0)
        {
            s_redrawHooks.reset();
            s_redrawHooksUsers = 0;
        }
    }
    LogTrace(L"StopRedrawHooksCapture done");
}

void CScreenCaptureView::StartMirrorDriverCapture()
{
    m_source = Source::MirrorDriver;
    LogTrace(L"StartMirrorDriverCapture");
    CMirrorDriverController* driver = GetMirrorDriver();
    CSharingSettingsController& settings = *m_manager.GetSharingSettingsController();
    if (driver && driver->GetModel().IsDriverPresent())
    {
        LogTrace(L"Calling MirrorDriverController::Connect");
        driver->Connect();
        const bool connected = driver->GetModel().IsConnected();
        LogTrace(L"MirrorDriverController::Connect done -- connected: %d", connected);
        if (!connected)
        {
            LogError(L"Mirror Driver Connection Failed. Resorting to RedrawHooks");
            return StartRedrawHooksCapture();
        }
        LogTrace(L"CScreenCaptureView::startmirrordrivercapture");
        ClearTimers();
        StartTimer(MirrorDriverTimer, GetCaptureInterval(), true);
        driver->GetModel().CaptureRectangleChanges();
        m_manager.GetHostInfoPresenterController()->SetCaptureMethod(CaptureMethod::MirrorDriver, m_displayId);
        return;
    }
    // The settings' change makes the host information restart the display with the best method that is left.
    if (IsWindows2000OrLater(m_machine.GetWindowsVersion()) && m_machine.IsRemoteDesktopSession())
    {
        LogError(L"In RemoteDesktopSession. Temporarily Disabling Mirror Driver");
        settings.SetMirrorDriverState(MirrorDriverUse::RemoteDesktop);
    }
    else
    {
        LogError(L"Mirror Driver is not installed. Disabling Mirror Driver");
        settings.SetMirrorDriverState(MirrorDriverUse::Disabled);
    }
}

void CScreenCaptureView::StopMirrorDriverCapture()
{
    LogNotice(L"StopMirrorDriverCapture");
    // After a failed health check the driver stays connected, so that it can be checked again.
    const CSharingSettingsController* settings = m_manager.GetSharingSettingsController();
    if (settings && settings->GetModel().GetMirrorDriverState() != MirrorDriverUse::MissedPixels)
    {
        if (CMirrorDriverController* driver = GetMirrorDriver())
            driver->Disconnect();
    }
    StopTimer(MirrorDriverTimer);
}

void CScreenCaptureView::StartOptimumCapture()
{
    LogTrace(L"StartOptimumCapture");
    const ISharingSettingsModel& settings = m_manager.GetSharingSettingsController()->GetModel();
    const bool meetingRoom = m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    if (settings.GetMirrorDriverState() == MirrorDriverUse::Enabled && IsPrimaryMonitor() && !meetingRoom)
        StartMirrorDriverCapture();
    else if (settings.IsRedrawHooksEnabled())
        StartRedrawHooksCapture();
    else
        StartGrabCapture();
}

// ---- The capture methods' steps

void CScreenCaptureView::CaptureRedrawHooksChanges()
{
    CRegion region;
    const DWORD now = m_manager.GetClock().GetTickCount();
    if (now - m_lastFullRefresh > kFullRefreshMs)
    {
        m_lastFullRefresh = now;
        region.AddRect(GetDisplayRect());
    }
    ++m_frameCounter;
    if (s_redrawHooks)
        s_redrawHooks->GetUpdates(region, m_hookedDisplayRect);
    if (NeedsPixelSampling())
        AddMissedChangesBySampling(region);
    CopyRects(region);
}

// Older systems draw much outside WM_PAINT.
bool CScreenCaptureView::NeedsPixelSampling() const
{
    return m_machine.GetWindowsVersion().major <= 5;
}

void CScreenCaptureView::AddMissedChangesBySampling(CRegion& region)
{
    const CAutoScreenDC screen;
    std::vector<HWND> changedWindows;
    for (const PixelSample& sample : m_samples)
    {
        if (GetPixel(screen, sample.x, sample.y) == sample.colour)
            continue;
        const HWND window = GetAncestor(WindowFromPoint({sample.x, sample.y}), GA_ROOT);
        if (window && std::ranges::find(changedWindows, window) == changedWindows.end())
            changedWindows.push_back(window);
    }
    for (const HWND window : changedWindows)
    {
        CRect rect;
        if (GetWindowRect(window, &rect))
            region.AddRect(rect);
    }

    m_samples.clear();
    const CRect display = GetDisplayRect();
    for (int row = 0; row < display.Height() / kSampleSpacing; ++row)
    {
        for (int column = 0; column < display.Width() / kSampleSpacing; ++column)
        {
            const int x = display.left + m_sampleOffset + kSampleSpacing * column;
            const int y = display.top + kSampleSpacing * row;
            m_samples.push_back({x, y, GetPixel(screen, x, y)});
        }
    }
    m_sampleOffset += kSampleOffsetStep;
    if (m_sampleOffset > kSampleSpacing)
        m_sampleOffset = 0;
}

void CScreenCaptureView::CaptureMirrorDriverChanges()
{
    CMirrorDriverController* driver = GetMirrorDriver();
    if (!driver)
        return;
    if (const std::optional change = driver->GetModel().CaptureRectangleChanges())
        CopyRects(CRegion(change->rect));
    const DWORD now = m_manager.GetClock().GetTickCount();
    if (now - m_lastFullRefresh > kFullRefreshMs)
    {
        m_lastFullRefresh = now;
        driver->Refresh();
        CopyRects(CRegion(GetDisplayRect()));
    }
}

// ---- Copying

void CScreenCaptureView::CaptureScreen(bool hideTopMostWindows)
{
    if (!IsCaptureAllowed())
        return;
    const CRect display = GetDisplayRect();
    CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController(false);
    bool hiding = false;
    if (hideTopMostWindows && presenter)
    {
        m_host.ShowPresenterWindowBorder(false, m_displayId);
        const int hidingDisplay = presenter->GetModel().GetHidingDisplayId();
        if (hidingDisplay == m_displayId || hidingDisplay == kNoDisplay)
        {
            LogTrace(L"Display %d is doing the hiding of the topmost windows", m_displayId);
            presenter->SetHidingDisplayId(m_displayId);
            SetTopMostWindowsHidden(true);
            m_host.HideClientWindows();
            m_hidingWindows = true;
            hiding = true;
            // The windows below repaint before the copy.
            Sleep(kUnhideDelayMs);
        }
    }

    const std::shared_ptr<COSBitmap> bitmap = m_manager.GetDesktopBitmapController()->GetModel().GetBitmap(m_displayId);
    if (bitmap->GetHBitmap())
    {
        const CAutoScreenDC screen;
        const CAutoCompatibleDC memory(screen);
        const CAutoSelectObject selected(memory, bitmap->GetHBitmap());
        BitBlt(memory, 0, 0, bitmap->GetWidth(), bitmap->GetHeight(), screen, display.left, display.top, SRCCOPY);
        if (!hideTopMostWindows)
            GreyOutExcludedWindows(memory, display.TopLeft());
    }
    m_manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(0, 0, display.Width(), display.Height()),
                                                                m_displayId);

    if (hideTopMostWindows && presenter)
    {
        m_host.ShowPresenterWindowBorder(true, m_displayId);
        if (hiding)
        {
            LogTrace(L"Display %d is starting a timer to unhide the topmost windows", m_displayId);
            StartTimer(UnhideTimer, kUnhideDelayMs, false);
        }
    }
}

void CScreenCaptureView::CopyRects(CRegion region)
{
    if (region.IsEmpty())
        return;
    if (GetCaptureMethod() == CaptureMethod::ScreenGrab)
        ScanForLayeredWindows();

    if (m_slow)
    {
        std::vector<CRect> toCopy;
        for (const CRect& rect : region.GetRects())
            m_pendingRects.Add(toCopy, rect);
        region.SetEmpty();
        for (const CRect& rect : toCopy)
        {
            region.AddRect(rect);
            CopyRect(rect);
        }
    }
    else
    {
        for (const CRect& rect : region.GetRects())
            CopyRect(rect);
    }
    if (region.IsEmpty())
        return;

    const CRect display = GetDisplayRect();
    region.Offset(-display.left, -display.top);
    m_manager.GetDesktopBitmapController()->HandleBitmapChanged(region, m_displayId);
}

void CScreenCaptureView::CopyRect(const CRect& rect)
{
    if (IsExcludedWindowRect(rect))
        return;
    const std::shared_ptr<COSBitmap> bitmap = m_manager.GetDesktopBitmapController()->GetModel().GetBitmap(m_displayId);
    if (!bitmap->GetHBitmap() || m_powerWatcher.IsMonitorOff())
        return;

    const CRect display = GetDisplayRect();
    const CAutoScreenDC screen;
    const CAutoCompatibleDC memory(screen);
    const CAutoSelectObject selected(memory, bitmap->GetHBitmap());
    CMirrorDriverController* driver = m_source == Source::MirrorDriver ? GetMirrorDriver() : nullptr;
    const HBITMAP surface = driver ? driver->GetModel().GetCaptureBitmap() : nullptr;
    const CAutoCompatibleDC surfaceDC(screen);
    const CAutoSelectObject surfaceSelected(surfaceDC, surface);
    const HDC source = surface ? surfaceDC.Handle() : screen.Handle();
    BitBlt(memory, rect.left - display.left, rect.top - display.top, rect.Width(), rect.Height(), source, rect.left,
           rect.top, GetRasterOperation());
    GreyOutExcludedWindows(memory, display.TopLeft());
}

// The client's chat and video windows are not shared.
void CScreenCaptureView::GreyOutExcludedWindows(HDC bitmapDC, CPoint origin) const
{
    for (const SharedWindow& excluded : m_commands->GetSharedWindows())
    {
        CRegion visible =
            GetVisibleWindowRegion(excluded.parent ? excluded.parent : excluded.window, CRegion(excluded.rect));
        visible.Offset(-origin.x, -origin.y);
        FillRgn(bitmapDC, visible.GetHandle(), static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
}

DWORD CScreenCaptureView::GetRasterOperation() const
{
    if (GetCaptureMethod() == CaptureMethod::ScreenGrab && !m_layeredWindowsSeen)
        return SRCCOPY;
    return IsWindows2000OrLater(m_machine.GetWindowsVersion()) ? SRCCOPY | CAPTUREBLT : SRCCOPY;
}

// Layered windows reach a copy only with CAPTUREBLT, which makes the cursor flicker; so it is used only when needed.
void CScreenCaptureView::ScanForLayeredWindows()
{
    m_layeredWindowsSeen = false;
    EnumWindows(FindLayeredWindow, reinterpret_cast<LPARAM>(&m_layeredWindowsSeen));
}

// ---- The mirror driver's health

void CScreenCaptureView::CheckMirrorDriverHealth()
{
    if (!IsWindows2000OrLater(m_machine.GetWindowsVersion()))
        return;
    CMirrorDriverController* driver = GetMirrorDriver();
    CSharingSettingsController* settings = m_manager.GetSharingSettingsController();
    if (!driver || !settings)
        return;

    const bool consoleShowing = IsConsoleWindowShowing();
    const DWORD now = m_manager.GetClock().GetTickCount();
    const DWORD elapsed = now - m_lastPixelCheck;
    constexpr DWORD kHealthyCheckMs = 2000;
    constexpr DWORD kConfirmingCheckMs = 250;
    constexpr int kFailuresAllowed = 8;

    if (m_source == Source::MirrorDriver)
    {
        bool failed = false;
        if (m_pixelCheckFailures == 0 && elapsed > kHealthyCheckMs)
        {
            m_lastPixelCheck = now;
            if (HasMiscapturedPixels())
                m_pixelCheckFailures = 1;
        }
        // A first failure is confirmed at once, and a fallback needs a run of them.
        if (m_pixelCheckFailures > 0 && elapsed > kConfirmingCheckMs)
        {
            m_lastPixelCheck = now;
            m_pixelCheckFailures = HasMiscapturedPixels() ? m_pixelCheckFailures + 1 : 0;
            if (m_pixelCheckFailures > kFailuresAllowed)
            {
                m_pixelCheckFailures = 0;
                failed = true;
            }
        }
        if (consoleShowing || failed)
        {
            LogDetail(L"Too many non-captured pixels or command windows showing. Falling back from mirror driver to "
                      L"redrawhooks.");
            settings->SetMirrorDriverState(MirrorDriverUse::MissedPixels);
        }
    }
    else if (settings->GetModel().GetMirrorDriverState() == MirrorDriverUse::MissedPixels && elapsed > kHealthyCheckMs)
    {
        driver->GetModel().CaptureRectangleChanges();
        m_lastPixelCheck = now;
        if (!HasMiscapturedPixels() && !consoleShowing)
        {
            LogTrace(L"No miscaptured pixels and no command windows -- falling forwards");
            settings->SetMirrorDriverState(MirrorDriverUse::Enabled);
        }
    }
}

// The mirror driver misses what a console window draws.
bool CScreenCaptureView::IsConsoleWindowShowing() const
{
    if (!FindWindowW(kConsoleClasses[0], nullptr) && !FindWindowW(kConsoleClasses[1], nullptr))
        return false;
    bool showing = false;
    EnumWindows(FindShowingConsole, reinterpret_cast<LPARAM>(&showing));
    return showing;
}

bool CScreenCaptureView::HasMiscapturedPixels() const
{
    constexpr int kGrid = 10;
    constexpr int kTolerance = 16;
    CMirrorDriverController* driver = GetMirrorDriver();
    const HBITMAP surface = driver ? driver->GetModel().GetCaptureBitmap() : nullptr;
    if (!surface)
        return false;

    const CRect monitor = m_manager.GetMonitorController()->GetModel().GetMonitorRect(
        m_manager.GetMonitorController()->GetModel().GetPrimaryMonitor());
    const int stepX = std::max(1, monitor.Width() / kGrid);
    const int stepY = std::max(1, monitor.Height() / kGrid);
    const int startX = monitor.left + std::rand() % stepX;
    const int startY = monitor.top + std::rand() % stepY;

    const CRect display = GetDisplayRect();
    const CAutoScreenDC screen;
    const CAutoCompatibleDC surfaceDC(screen);
    const CAutoSelectObject surfaceSelected(surfaceDC, surface);
    const CAutoCompatibleDC pixelDC(screen);
    const CBitmap pixel(CreateCompatibleBitmap(screen, 1, 1));
    const CAutoSelectObject pixelSelected(pixelDC, pixel.Get());
    const auto isClose = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance &&
               std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance &&
               std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
    };
    for (int row = 0; row < kGrid; ++row)
    {
        for (int column = 0; column < kGrid; ++column)
        {
            const CPoint point(startX + column * stepX, startY + row * stepY);
            if (!display.PtInRect(point) || IsInExcludedWindow(point))
                continue;
            const COLORREF captured = GetPixel(surfaceDC, point.x - monitor.left, point.y - monitor.top);
            BitBlt(pixelDC, 0, 0, 1, 1, screen, point.x, point.y, GetRasterOperation());
            if (!isClose(captured, GetPixel(pixelDC, 0, 0)))
                return true;
        }
    }
    return false;
}

// ---- What the models say

CRect CScreenCaptureView::GetDisplayRect() const
{
    const CHostInfo* hostInfo = m_manager.GetHostInfo();
    return hostInfo ? hostInfo->GetSharedRect(m_displayId) : CRect();
}

CaptureMethod CScreenCaptureView::GetCaptureMethod() const
{
    const CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController(false);
    return presenter ? presenter->GetModel().GetCaptureMethod(m_displayId) : CaptureMethod::None;
}

bool CScreenCaptureView::IsPrimaryMonitor() const
{
    const CMonitorController* monitors = m_manager.GetMonitorController();
    return monitors && monitors->GetModel().GetPrimaryMonitor() == m_displayId;
}

bool CScreenCaptureView::IsAcetateUp() const
{
    const CAnnotationsController* annotations = m_manager.GetAnnotationsController(false);
    return annotations && annotations->GetModel().GetAcetateType(m_displayId) == AcetateType::Corvane;
}

bool CScreenCaptureView::IsExcludedWindowRect(const CRect& rect) const
{
    if (!m_commands.IsSubscribed())
        return false;
    const std::vector<SharedWindow>& windows = m_commands->GetSharedWindows();
    return std::ranges::any_of(windows, [&](const SharedWindow& window) { return window.rect == rect; });
}

bool CScreenCaptureView::IsInExcludedWindow(CPoint point) const
{
    if (!m_commands.IsSubscribed())
        return false;
    const std::vector<SharedWindow>& windows = m_commands->GetSharedWindows();
    return std::ranges::any_of(windows, [&](const SharedWindow& window) { return window.rect.PtInRect(point); });
}

CMirrorDriverController* CScreenCaptureView::GetMirrorDriver() const
{
    return m_host.GetMirrorDriverController();
}

} // namespace CorvaneClient
