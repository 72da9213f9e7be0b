#include "sharing/remotecontrol/KeyHooks.h"

#include "foundation/Log.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/remotecontrol/SystemInput.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace CorvaneClient
{
namespace
{

// Written by the hooks thread (the hooks) and the user-interface thread (the monitor window); each is one word.
std::atomic<HWND> g_monitorWindow = nullptr;
std::atomic<HHOOK> g_keyboardHook = nullptr;
std::atomic<HHOOK> g_mouseHook = nullptr;
// Where the last mouse event left the pointer. Only the hooks thread touches it.
std::optional<POINT> g_lastPointer;

void Notify(KeyHooksNotice notice)
{
    if (const HWND window = g_monitorWindow)
        SendNotifyMessageW(window, uiKeyHooksMonitorMsg_G, 0, static_cast<LPARAM>(notice));
}

// Only the hooks thread touches it.
CPresenterKeys g_presenterKeys;

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code >= 0 && (event->flags & LLKHF_INJECTED) == 0)
    {
        const KeyHooksNotice notice = g_presenterKeys.Classify(*event);
        if (notice == KeyHooksNotice::Escape)
            LogTrace(L"Registered ESC key press from Host.");
        Notify(notice);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Where the client's last injected mouse event went; the hook procedures alone use it, on the hooks thread.
POINT g_lastInjectedPoint{-1, -1};

// Some systems report the move of an injected mouse event a second time, injected but without the client's mark: that
// echo is no action of the presenter's.
bool IsEchoOfOwnInput(WPARAM message, const MSLLHOOKSTRUCT& event)
{
    return message == WM_MOUSEMOVE && (event.flags & LLMHF_INJECTED) != 0 && event.pt.x == g_lastInjectedPoint.x &&
           event.pt.y == g_lastInjectedPoint.y;
}

// A move that leaves the pointer where it was is not the presenter's hand: the system reports one when a window
// appears or goes away under the pointer, as the client's own balloons and acetate do.
bool IsStandingStill(WPARAM message, POINT point)
{
    const std::optional<POINT> last = std::exchange(g_lastPointer, point);
    return message == WM_MOUSEMOVE && last && last->x == point.x && last->y == point.y;
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    if (code >= 0)
    {
        // Every event moves the last known point, the client's own too.
        const bool standingStill = IsStandingStill(wParam, event->pt);
        if (event->dwExtraInfo == kClientInjectedInput)
            g_lastInjectedPoint = event->pt;
        else
        {
            // The echo follows its event at once: any later event at that point is the presenter's.
            const bool echo = IsEchoOfOwnInput(wParam, *event);
            g_lastInjectedPoint = {-1, -1};
            if (!standingStill && !echo)
                Notify(KeyHooksNotice::Mouse);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Install(std::atomic<HHOOK>& hook, int kind, HOOKPROC procedure)
{
    if (hook)
        return false;
    hook = SetWindowsHookExW(kind, procedure, GetModuleHandleW(nullptr), 0);
    return hook != nullptr;
}

bool Remove(std::atomic<HHOOK>& hook)
{
    const HHOOK handle = hook;
    if (!handle || !UnhookWindowsHookEx(handle))
        return false;
    hook = nullptr;
    return true;
}

} // namespace

KeyHooksNotice CPresenterKeys::Classify(const KBDLLHOOKSTRUCT& event)
{
    constexpr DWORD kModifiers[] = {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL};
    if (std::ranges::count(kModifiers, event.vkCode))
        m_down[event.vkCode] = (event.flags & LLKHF_UP) == 0;
    return event.vkCode == VK_ESCAPE && m_down.none() ? KeyHooksNotice::Escape : KeyHooksNotice::Key;
}

void SetKeyHooksMonitorWnd(HWND window)
{
    g_monitorWindow = window;
}

HWND GetKeyHooksMonitorWnd()
{
    return g_monitorWindow;
}

int InstallStrongKeyHooks(HWND monitorWindow)
{
    LogTrace(L"InstallStrongKeyHooks");
    SetKeyHooksMonitorWnd(monitorWindow);

    const bool keys = Install(g_keyboardHook, WH_KEYBOARD_LL, KeyboardHookProc);
    if (keys)
        LogTrace(L"InstallStrongKeyHooks - Keys Success");
    else
        LogError(L"InstallStrongKeyHooks - SetWindowsHookEx failed for keyboard events. %d", 0);

    const bool mouse = Install(g_mouseHook, WH_MOUSE_LL, MouseHookProc);
    if (mouse)
        LogTrace(L"InstallStrongKeyHooks - Mouse Success");
    else
        LogError(L"InstallStrongKeyHooks - SetWindowsHookEx failed for mouse events.");
    return keys && mouse ? 1 : 0;
}

void RemoveKeyHooks()
{
    LogTrace(L"RemoveKeyHooks");
    if (Remove(g_keyboardHook))
        LogTrace(L"RemoveKeyHooks - Keys Success");
    if (Remove(g_mouseHook))
        LogTrace(L"RemoveKeyHooks - Mouse Success");
}

CKeyHooksThread::CKeyHooksThread(HWND monitorWindow)
    : CThread("CKeyHooksThread"), m_monitorWindow(monitorWindow), m_ready(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
}

CKeyHooksThread::~CKeyHooksThread()
{
    End(kDefaultStopTimeoutMs);
}

void CKeyHooksThread::ResetMonitorWnd(HWND monitorWindow)
{
    LogTrace(L"CKeyHooksThread::ResetMonitorWnd for key hooks");
    SetKeyHooksMonitorWnd(monitorWindow);
}

bool CKeyHooksThread::End(DWORD milliseconds)
{
    if (!GetHandle() || WaitForExit(0))
        return true;
    PostThreadMessageW(GetId(), uiKeyHooksEndMsg_G, 0, 0);
    return WaitForExit(milliseconds);
}

void CKeyHooksThread::Run()
{
    // The queue must exist before the ready event tells the owner that it may post the end message.
    MSG message{};
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);

    LogTrace(L"CKeyHooks::AddHooks");
    m_installResult = InstallStrongKeyHooks(m_monitorWindow);
    if (m_installResult != 1)
        RemoveKeyHooks();
    SetEvent(m_ready);

    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        if (message.hwnd == nullptr && message.message == uiKeyHooksEndMsg_G)
        {
            RemoveKeyHooks();
            PostQuitMessage(1);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace CorvaneClient
