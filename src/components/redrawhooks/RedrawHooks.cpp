#include "components/redrawhooks/RedrawHooks.h"

#include <algorithm>
#include <utility>

namespace
{

// One queue for the whole session: every process that the hooks enter opens the same one.
constexpr wchar_t kQueueName[] = L"Local\\CorvaneRedrawHooksQueue";
constexpr wchar_t kLockName[] = L"Local\\CorvaneRedrawHooksLock";
constexpr DWORD kLockWaitMs = 50; // a hook never holds up the painting of its window for longer
constexpr std::uint32_t kCapacity = 8192;

struct SharedQueue
{
    volatile LONG installed; // hooks that find it clear do nothing
    std::uint32_t count;
    bool overflowed;
    RedrawRecord records[kCapacity];
};

HMODULE g_module = nullptr;
HHOOK g_messageHook = nullptr;
HHOOK g_sendHook = nullptr;

// Per process: opened on the first hook call, kept until the library is unloaded.
HANDLE g_mapping = nullptr;
HANDLE g_lock = nullptr;
SharedQueue* g_queue = nullptr;

bool OpenQueue()
{
    if (g_queue)
        return true;
    if (!g_mapping)
        g_mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedQueue), kQueueName);
    if (!g_lock)
        g_lock = CreateMutexW(nullptr, FALSE, kLockName);
    if (g_mapping && g_lock)
        g_queue = static_cast<SharedQueue*>(MapViewOfFile(g_mapping, FILE_MAP_WRITE, 0, 0, sizeof(SharedQueue)));
    return g_queue != nullptr;
}

void CloseQueue()
{
    if (g_queue)
        UnmapViewOfFile(g_queue);
    if (g_mapping)
        CloseHandle(g_mapping);
    if (g_lock)
        CloseHandle(g_lock);
    g_queue = nullptr;
    g_mapping = g_lock = nullptr;
}

class CQueueLock
{
public:
    CQueueLock() : m_held(WaitForSingleObject(g_lock, kLockWaitMs) != WAIT_TIMEOUT) {}
    ~CQueueLock()
    {
        if (m_held)
            ReleaseMutex(g_lock);
    }
    CQueueLock(const CQueueLock&) = delete;
    CQueueLock& operator=(const CQueueLock&) = delete;
    bool IsHeld() const { return m_held; }

private:
    bool m_held;
};

bool IsSameRect(const RedrawRecord& record, const RECT& rect)
{
    return record.left == rect.left && record.top == rect.top && record.right == rect.right &&
           record.bottom == rect.bottom;
}

void Queue(const RECT& rect, RedrawKind kind)
{
    if (IsRectEmpty(&rect) || !OpenQueue() || !g_queue->installed)
        return;
    const CQueueLock lock;
    if (!lock.IsHeld())
        return;
    SharedQueue& queue = *g_queue;
    // A window that paints in pieces often repeats itself.
    if (queue.count > 0 && IsSameRect(queue.records[queue.count - 1], rect))
        return;
    if (queue.count == kCapacity)
    {
        queue.overflowed = true;
        return;
    }
    queue.records[queue.count++] = {rect.left, rect.top, rect.right, rect.bottom, static_cast<std::uint8_t>(kind)};
}

void QueueUpdateRect(HWND window)
{
    RECT rect;
    if (!IsWindowVisible(window) || !GetUpdateRect(window, &rect, FALSE))
        return;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    Queue(rect, RedrawKind::Client);
}

void QueueWindowRect(HWND window, RedrawKind kind)
{
    RECT rect;
    if (IsWindowVisible(window) && GetWindowRect(window, &rect))
        Queue(rect, kind);
}

bool IsMoved(const WINDOWPOS& position)
{
    return (position.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
}

// A window that moves, changes size or goes uncovers what lay below it. The windows there report their own repaints,
// but the desktop's background may be drawn by no window at all, so the place that a window leaves is reported too:
// before a move or a resize, the window still covers it.
void QueueLeavingArea(const CWPSTRUCT& message)
{
    const auto& position = *reinterpret_cast<const WINDOWPOS*>(message.lParam);
    if (IsMoved(position))
        QueueWindowRect(message.hwnd, RedrawKind::Moved);
}

void QueueMove(const CWPSTRUCT& message)
{
    const auto& position = *reinterpret_cast<const WINDOWPOS*>(message.lParam);
    constexpr UINT kChanges = SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED;
    if (!IsMoved(position) && (position.flags & kChanges) == 0)
        return;
    // A hidden window is no longer visible, but it keeps its rectangle, which is where it went from.
    RECT rect;
    if (position.flags & SWP_HIDEWINDOW)
    {
        if (GetWindowRect(message.hwnd, &rect))
            Queue(rect, RedrawKind::Moved);
        return;
    }
    rect = {position.x, position.y, position.x + position.cx, position.y + position.cy};
    if (GetParent(message.hwnd) == nullptr)
        Queue(rect, RedrawKind::Moved);
    else
        QueueWindowRect(message.hwnd, RedrawKind::Moved);
}

// WM_PAINT comes from the message queue.
LRESULT CALLBACK OnGetMessage(int code, WPARAM removal, LPARAM data)
{
    if (code == HC_ACTION && removal == PM_REMOVE)
    {
        const MSG& message = *reinterpret_cast<const MSG*>(data);
        if (message.message == WM_PAINT && message.hwnd)
            QueueUpdateRect(message.hwnd);
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

// The rest, and the WM_PAINT of UpdateWindow, are sent.
LRESULT CALLBACK OnSendMessage(int code, WPARAM sentByThisThread, LPARAM data)
{
    if (code == HC_ACTION)
    {
        const CWPSTRUCT& message = *reinterpret_cast<const CWPSTRUCT*>(data);
        switch (message.message)
        {
        case WM_PAINT:
            QueueUpdateRect(message.hwnd);
            break;
        case WM_NCPAINT:
            QueueWindowRect(message.hwnd, RedrawKind::Frame);
            break;
        case WM_WINDOWPOSCHANGING:
            QueueLeavingArea(message);
            break;
        case WM_WINDOWPOSCHANGED:
            QueueMove(message);
            break;
        default:
            break;
        }
    }
    return CallNextHookEx(nullptr, code, sentByThisThread, data);
}

void RemoveHooks()
{
    if (g_messageHook)
        UnhookWindowsHookEx(g_messageHook);
    if (g_sendHook)
        UnhookWindowsHookEx(g_sendHook);
    g_messageHook = g_sendHook = nullptr;
}

void ClearQueue(bool installed)
{
    const CQueueLock lock;
    g_queue->count = 0;
    g_queue->overflowed = false;
    InterlockedExchange(&g_queue->installed, installed ? 1 : 0);
}

} // namespace

extern "C" int InstallHooks(int, int, int, int)
{
    if (g_messageHook)
        return 1;
    if (!OpenQueue())
        return 0;
    ClearQueue(true);
    g_messageHook = SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, g_module, 0);
    g_sendHook = SetWindowsHookExW(WH_CALLWNDPROC, OnSendMessage, g_module, 0);
    if (g_messageHook && g_sendHook)
        return 1;
    RemoveHooks();
    ClearQueue(false);
    return 0;
}

extern "C" void UninstallHooks()
{
    RemoveHooks();
    if (g_queue)
        ClearQueue(false);
}

extern "C" int GetNextUpdate(std::uint8_t** records, int* count)
{
    if (!records || !count)
        return 0;
    *records = nullptr;
    *count = 0;
    if (!g_queue)
        return 0;

    const CQueueLock lock;
    if (!lock.IsHeld())
        return 0;
    SharedQueue& queue = *g_queue;
    const bool overflowed = std::exchange(queue.overflowed, false);
    const std::uint32_t queued = std::exchange(queue.count, 0);
    const std::uint32_t total = overflowed ? 1 : queued;
    if (total == 0)
        return 0;

    auto* block = static_cast<RedrawRecord*>(GlobalAlloc(GMEM_FIXED, total * sizeof(RedrawRecord)));
    if (!block)
        return 0;
    if (overflowed)
    {
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        block[0] = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN),
                    static_cast<std::uint8_t>(RedrawKind::Overflow)};
    }
    else
        std::copy_n(queue.records, total, block);
    *records = reinterpret_cast<std::uint8_t*>(block);
    *count = static_cast<int>(total);
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    else if (reason == DLL_PROCESS_DETACH)
    {
        RemoveHooks();
        CloseQueue();
    }
    return TRUE;
}
