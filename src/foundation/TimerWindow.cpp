#include "foundation/TimerWindow.h"

#include "foundation/Log.h"
#include "foundation/Timerable.h"

#include <atomic>
#include <utility>

namespace
{
constexpr wchar_t kWindowClassName[] = L"CorvaneTimerClassNew";
constexpr int kObjectSlot = 0;

std::atomic<bool> g_timersEnabled = true;
std::atomic<bool> g_exceptionHandedOver = false;
std::function<void()> g_exceptionHandler;

ATOM RegisterTimerClass()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.cbWndExtra = sizeof(CTimerWindow*);
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClassW(&windowClass);
}

HWND CreateTimerWindow()
{
    static const ATOM windowClass = RegisterTimerClass();
    if (!windowClass)
        return nullptr;
    return CreateWindowExW(0, kWindowClassName, L"Corvane", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// An exception must not unwind through the Windows code that dispatched the tick.
void CallOwner(ITimerable& owner, int timerId)
{
    try
    {
        owner.OnTimer(timerId);
    }
    catch (...)
    {
        LogSevere(L"An exception escaped the callback of timer %d", timerId);
        if (g_exceptionHandler && !g_exceptionHandedOver.exchange(true))
            g_exceptionHandler();
    }
}
} // namespace

void SetTimersEnabled(bool enabled)
{
    g_timersEnabled = enabled;
}

void SetTimerExceptionHandler(std::function<void()> handler)
{
    g_exceptionHandler = std::move(handler);
    g_exceptionHandedOver = false;
}

CTimerWindow::CTimerWindow(ITimerable& owner) : m_owner(owner), m_window(CreateTimerWindow())
{
    SetWindowLongPtrW(m_window, kObjectSlot, reinterpret_cast<LONG_PTR>(this));
}

void CTimerWindow::AddTimer(int timerId, UINT intervalMs, bool repeat)
{
    const std::lock_guard lock(m_mutex);
    if (!m_timers.emplace(timerId, Entry{.repeat = repeat}).second)
        LogSevere(L"Tried to create two timers with index %d", timerId);
    else if (m_window)
        SetTimer(m_window, timerId, intervalMs, &TimerWindowTimerProc);
}

void CTimerWindow::RemoveTimer(int timerId)
{
    const std::lock_guard lock(m_mutex);
    if (m_timers.erase(timerId) != 0 && m_window)
        KillTimer(m_window, timerId);
}

bool CTimerWindow::HasTimer(int timerId) const
{
    const std::lock_guard lock(m_mutex);
    return m_timers.contains(timerId);
}

void CTimerWindow::Destroy()
{
    std::unique_lock lock(m_mutex);
    const HWND window = std::exchange(m_window, nullptr);
    const auto timers = std::exchange(m_timers, {});
    lock.unlock();
    if (!window)
        return;

    for (const auto& [timerId, entry] : timers)
        KillTimer(window, timerId);
    SetWindowLongPtrW(window, kObjectSlot, 0);
    DestroyWindow(window);
}

void CALLBACK CTimerWindow::TimerWindowTimerProc(HWND window, UINT, UINT_PTR timerId, DWORD)
{
    if (auto* self = reinterpret_cast<CTimerWindow*>(GetWindowLongPtrW(window, kObjectSlot)))
        self->DispatchTimer(static_cast<int>(timerId));
}

void CTimerWindow::DispatchTimer(int timerId)
{
    // The callback may delete the owner, which holds the only other reference.
    const auto keepAlive = shared_from_this();
    if (!BeginTick(timerId))
        return;
    if (g_timersEnabled)
        CallOwner(m_owner, timerId);
    EndTick(timerId);
}

bool CTimerWindow::BeginTick(int timerId)
{
    const std::lock_guard lock(m_mutex);
    const auto timer = m_timers.find(timerId);
    if (timer == m_timers.end() || timer->second.inCallback)
        return false;

    timer->second.inCallback = true;
    if (!timer->second.repeat)
    {
        KillTimer(m_window, timerId);
        m_timers.erase(timer);
    }
    return true;
}

void CTimerWindow::EndTick(int timerId)
{
    const std::lock_guard lock(m_mutex);
    if (const auto timer = m_timers.find(timerId); timer != m_timers.end())
        timer->second.inCallback = false;
}
