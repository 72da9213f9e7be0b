#include "sharing/remotecontrol/RemoteControlView.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/Log.h"
#include "sharing/capture/TopMostWindows.h"

#include <cstdlib>

namespace CorvaneClient
{
namespace
{

constexpr std::int64_t kAbsoluteRange = 65535;
constexpr int kMouseButtonCount = 3;
constexpr int kVirtualKeyCount = 256;
constexpr SHORT kKeyDownBit = static_cast<SHORT>(0x8000);
// The system rounds absolute coordinates its own way, so a replayed move may land one pixel off.
constexpr int kFollowTolerance = 1;
// The key flags that a record may carry; the others would change what the system makes of the record.
constexpr DWORD kKeyFlagsAllowed = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;

constexpr std::uint32_t kDoubleClick = CRemoteControlMouseMessage::kLeftDoubleClick;

struct HeldButton
{
    int virtualKey;
    DWORD release;
};
constexpr HeldButton kButtons[kMouseButtonCount] = {
    {VK_LBUTTON, MOUSEEVENTF_LEFTUP}, {VK_MBUTTON, MOUSEEVENTF_MIDDLEUP}, {VK_RBUTTON, MOUSEEVENTF_RIGHTUP}};

} // namespace

bool IsOwnThreadWindow(HWND window)
{
    if (!window)
        return false;
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    return threadId == GetCurrentThreadId() && processId == GetCurrentProcessId();
}

CRemoteControlView::CRemoteControlView(CControllerManager& manager, ISystemInput& input,
                                       const IPresenterPointers& pointers, WindowsVersion windows)
    : m_manager(manager), m_input(input), m_pointers(pointers), m_windows(std::move(windows))
{
    LogTrace(L"CRemoteControlView ctor");
    Subscribe(false);
}

CRemoteControlView::~CRemoteControlView()
{
    Unsubscribe();
    KillKeyHooksThread();
}

void CRemoteControlView::Subscribe(bool notifyNow)
{
    m_remoteControl.Subscribe(m_manager.GetRemoteControlController(false), notifyNow ? NotifyNow::Yes : NotifyNow::No);
}

void CRemoteControlView::Update(RemoteControlHint hint)
{
    CRemoteControlController* const controller = m_manager.GetRemoteControlController(false);
    if (!controller)
        return;
    IRemoteControlModel& model = controller->GetModel();
    switch (hint)
    {
    case RemoteControlHint::Paused:
        if (model.IsControlActive())
            controller->HandleRevokeRemoteControl();
        break;
    case RemoteControlHint::State:
        // Only a participant who had control can have left something pressed. What is held when remote control comes
        // on, or goes off with nobody in control, is the presenter's own, such as the stroke that she is drawing.
        if (model.GetPreviousState() == RemoteControlState::InControl)
            ReleaseHeldInput();
        if (model.IsRunning() && !m_keyHooks)
        {
            LogTrace(L"rc view starting the keyhooks.");
            StartKeyHooksThread();
        }
        else if (!model.IsRunning() && m_keyHooks)
        {
            LogTrace(L"rc view killing the keyhooks.");
            KillKeyHooksThread();
        }
        break;
    case RemoteControlHint::Key:
        InjectKeyEvent(model.GetLastKeyMessage());
        break;
    case RemoteControlHint::Mouse:
        InjectMouseEvent(model.GetLastMouseMessage());
        break;
    case RemoteControlHint::RemoteId:
        ReleaseHeldInput();
        m_leftButtonHeld = false;
        break;
    case RemoteControlHint::Request:
        controller->HandleRevokeRemoteControl();
        break;
    case RemoteControlHint::ResetKeyHooks:
        LogTrace(L"rc view reset the keyhooks monitor window.");
        ResetKeyHooksMonitorWnd();
        break;
    case RemoteControlHint::HooksChanging:
        m_hooksSuspended = m_keyHooks != nullptr;
        if (m_hooksSuspended)
            KillKeyHooksThread();
        break;
    case RemoteControlHint::HooksChanged:
        if (std::exchange(m_hooksSuspended, false))
            StartKeyHooksThread();
        break;
    default:
        break;
    }
}

bool CRemoteControlView::StartKeyHooksThread()
{
    if (m_keyHooks)
    {
        LogError(L"The key hooks thread runs already: a second one is refused.");
        return false;
    }
    LogTrace(L"StartKeyHooksThread");
    m_keyHooks = std::make_unique<CKeyHooksThread>(m_manager.GetMainWindowHandle());
    if (!m_keyHooks->Start())
    {
        LogTrace(L"AfxBeginThread(CKeyHooksThread) failed");
        m_keyHooks.reset();
        return false;
    }
    if (WaitForSingleObject(m_keyHooks->GetReadyEvent(), kHooksReadyTimeoutMs) == WAIT_OBJECT_0 &&
        m_keyHooks->GetInstallResult() == 1)
    {
        SetThreadName(m_keyHooks->GetId(), "CKeyHooksThread");
        LogTrace(L"Created thread: tid %d", m_keyHooks->GetId());
        return true;
    }
    LogTrace(L"KeyHooks initialization failed- killing keyhooks");
    KillKeyHooksThread();
    return false;
}

void CRemoteControlView::KillKeyHooksThread()
{
    if (!m_keyHooks)
        return;
    LogTrace(L"CRemoteControlView::KillKeyHooksThread()");
    if (m_keyHooks->End(kHooksEndTimeoutMs))
        m_keyHooks.reset();
    else
    {
        // Forgotten, not deleted: the thread still runs on the object.
        LogTrace(L"KeyHooksThread failed to quit");
        static_cast<void>(m_keyHooks.release());
    }
    LogTrace(L"CRemoteControlView::KillKeyHooksThread() done");
}

void CRemoteControlView::ResetKeyHooksMonitorWnd()
{
    if (m_keyHooks)
        m_keyHooks->ResetMonitorWnd(m_manager.GetMainWindowHandle());
    else
        LogError(L"Keyhooks thread NOT started when calling ResetKeyHooksMonitorWnd");
}

void CRemoteControlView::ReleaseHeldInput()
{
    for (const HeldButton& button : kButtons)
    {
        if (m_input.GetAsyncKeyState(button.virtualKey) & kKeyDownBit)
            m_input.InjectMouse(MOUSEEVENTF_ABSOLUTE | button.release, 0, 0, 0, kClientInjectedInput);
    }
    for (int virtualKey = 0; virtualKey < kVirtualKeyCount; ++virtualKey)
    {
        if (m_input.GetAsyncKeyState(virtualKey) != 0)
            m_input.InjectKey(static_cast<WORD>(virtualKey),
                              static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
    }
}

void CRemoteControlView::InjectKeyEvent(const CRemoteControlKeyMessage& record)
{
    if (IsOwnThreadWindow(GetForegroundWindow()))
        return;
    m_input.InjectKey(LOBYTE(record.virtualKey), static_cast<WORD>(MapVirtualKeyW(record.virtualKey, MAPVK_VK_TO_VSC)),
                      record.keyFlags & kKeyFlagsAllowed, kClientInjectedInput);
}

// The viewer sends these; anything else would be passed to the system as flags of its own choosing.
bool CRemoteControlView::IsKnownMouseKind(std::uint32_t kind) const
{
    switch (kind)
    {
    case kDoubleClick:
    case MOUSEEVENTF_MOVE:
    case MOUSEEVENTF_LEFTDOWN:
    case MOUSEEVENTF_LEFTUP:
    case MOUSEEVENTF_RIGHTDOWN:
    case MOUSEEVENTF_RIGHTUP:
        return true;
    default:
        return false;
    }
}

CPoint CRemoteControlView::ToPixels(CPoint absolute) const
{
    const CSize screen = m_input.GetPrimaryScreenSize();
    return {static_cast<int>(absolute.x * std::int64_t{screen.cx} / kAbsoluteRange),
            static_cast<int>(absolute.y * std::int64_t{screen.cy} / kAbsoluteRange)};
}

void CRemoteControlView::InjectMouseEvent(const CRemoteControlMouseMessage& record)
{
    if (!IsKnownMouseKind(record.eventType))
        return LogError(L"Dropping a remote mouse event of unknown kind %u", record.eventType);

    const CPoint pixel = ToPixels({record.x, record.y});
    CPoint target;
    if (!ChooseTarget(record, pixel, target))
        return;

    if (record.eventType == MOUSEEVENTF_LEFTDOWN && !record.IsWheelTurn())
        m_leftButtonHeld = true;
    else if (record.eventType == MOUSEEVENTF_LEFTUP)
        m_leftButtonHeld = false;
    else if (record.eventType == kDoubleClick)
    {
        for (const DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
            Inject(flags, target, 0);
        return;
    }

    DWORD flags = record.eventType;
    if (record.IsWheelTurn() && IsWindowsNT4OrLater(m_windows))
        flags = MOUSEEVENTF_WHEEL;
    if (m_leftButtonHeld && record.eventType == MOUSEEVENTF_MOVE)
        HideMainTelePointerWhileDragging();
    Inject(flags, target, record.wheelDelta);

    if (record.eventType == MOUSEEVENTF_MOVE && IsWindowsVistaOrLater(m_windows))
        FollowCursor(ToPixels(target));
}

// Nothing may be done to the client's own windows: a record that would land on one is replayed at the last accepted
// position, or dropped when that is on one too. The pointer may still move over the acetate and the tele-pointer, and
// the wheel turn over the acetate, which scrolls what lies beneath the ink.
bool CRemoteControlView::ChooseTarget(const CRemoteControlMouseMessage& record, CPoint pixel, CPoint& target)
{
    const bool move = record.eventType == MOUSEEVENTF_MOVE;
    CAnnotationsController* const annotations = m_manager.GetAnnotationsController(false);
    const bool overAcetate = (move || record.IsWheelTurn()) && annotations &&
                             annotations->GetModel().GetAcetateType(record.displayId) == AcetateType::Corvane;
    if (overAcetate || !IsOwnThreadWindow(WindowFromPoint(pixel)) || (move && IsPointOnTelePointer(pixel)))
    {
        target = m_lastAccepted = {record.x, record.y};
        return true;
    }
    if (IsOwnThreadWindow(WindowFromPoint(ToPixels(m_lastAccepted))))
        return false;
    target = m_lastAccepted;
    return true;
}

void CRemoteControlView::Inject(DWORD flags, CPoint target, int wheel)
{
    m_input.InjectMouse(flags | MOUSEEVENTF_ABSOLUTE, target.x, target.y, wheel, kClientInjectedInput);
}

// A drag does not carry the tele-pointer along.
void CRemoteControlView::HideMainTelePointerWhileDragging()
{
    if (const HWND pointer = m_pointers.GetMainWindowTelePointer())
        ShowWindow(pointer, SW_HIDE);
}

bool CRemoteControlView::IsPointOnTelePointer(CPoint screenPoint) const
{
    if (m_manager.GetApplicationState() != AppState::Presenter)
        return false;
    const HWND pointer = m_pointers.GetFirstTelePointer();
    RECT rect{};
    return pointer && IsWindowVisible(pointer) && GetWindowRect(pointer, &rect) && PtInRect(&rect, screenPoint);
}

// A move that the system refuses, because another program holds the foreground, is retried with the foreground taken.
void CRemoteControlView::FollowCursor(CPoint expectedPixel)
{
    const CPoint cursor = m_input.GetCursorPos();
    if (std::abs(cursor.x - expectedPixel.x) <= kFollowTolerance &&
        std::abs(cursor.y - expectedPixel.y) <= kFollowTolerance)
    {
        m_followFailures = 0;
        return;
    }
    if (++m_followFailures < kFollowFailuresBeforeForeground)
        return;
    if (const HWND under = WindowFromPoint(expectedPixel))
        SetForegroundWindow(under);
    if (const HWND main = m_manager.GetMainWindowHandle())
    {
        SetTopMost(main);
        SetForegroundWindow(main);
    }
    m_followFailures = 0;
}

} // namespace CorvaneClient
