#include "sharing/capture/WindowIntersectionWatch.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/Handles.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/capture/TopMostWindows.h"

#include <algorithm>
#include <string_view>

namespace CorvaneClient
{
namespace
{

using SetWinEventHookFunction = HWINEVENTHOOK(WINAPI*)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD);
using UnhookWinEventFunction = BOOL(WINAPI*)(HWINEVENTHOOK);

constexpr int kEdgeTolerance = 10; // a window that overlaps a display by no more than this along an edge does not count
constexpr int kShrinkThreshold = 2 * kEdgeTolerance;
constexpr int kClassNameLength = 256;

// Windows that come and go over everything without covering the shared picture for long.
constexpr std::wstring_view kIgnoredClasses[] = {kHostWindowClass,
                                                 L"tooltips_class32",
                                                 L"IME",
                                                 L"msime95mode",
                                                 L"msime95main",
                                                 L"msime97mode",
                                                 L"msime97ToolTip",
                                                 L"msime97main",
                                                 L"msime98mode",
                                                 L"msime98ToolTip",
                                                 L"msime98main",
                                                 L"ATOK11UI",
                                                 L"ATOK11Status",
                                                 L"TaskSwitcherWnd",
                                                 L"Flip3D",
                                                 L"Progman",
                                                 L"wisptis_feedback_window",
                                                 L"WorkerW"};

HWINEVENTHOOK g_hook = nullptr;
IPresenterWindows* g_windows = nullptr;

HMODULE User32()
{
    return GetModuleHandleW(L"User32");
}

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG, LONG, DWORD, DWORD)
{
    if (event != EVENT_SYSTEM_MOVESIZEEND && event != EVENT_SYSTEM_MINIMIZEEND)
        return;
    if (!g_windows)
        return;
    const std::vector<IPresenterWindows::Entry> presenters = g_windows->GetPresenterWindows();
    if (!presenters.empty())
        PostMessageW(presenters.front().window, uiDoWindowIntersection_G, reinterpret_cast<WPARAM>(window), event);
}

bool IsIgnoredClass(const std::wstring& className)
{
    return std::ranges::find(kIgnoredClasses, className) != std::end(kIgnoredClasses) ||
           className.find(kFloatingToolsWindowClass) != std::wstring::npos;
}

bool IsAcetateUp(CControllerManager& manager, int displayId)
{
    const CAnnotationsController* annotations = manager.GetAnnotationsController();
    return annotations && annotations->GetModel().GetAcetateType(displayId) == AcetateType::Corvane;
}

// Only a presenter window whose display shows no acetate comes back on top.
void RestoreTopMost(const IPresenterWindows::Entry& entry, CControllerManager& manager, IPresenterWindows& windows)
{
    if (IsAcetateUp(manager, entry.displayId) || IsTopMostWindow(entry.window))
        return;
    windows.BringToForeground(entry.window);
    SetTopMost(entry.window);
}

void ShrinkByEdgeTolerance(CRect& rect)
{
    if (rect.Width() > kShrinkThreshold)
        rect.DeflateRect(kEdgeTolerance, 0);
    if (rect.Height() > kShrinkThreshold)
        rect.DeflateRect(0, kEdgeTolerance);
}

} // namespace

void InstallWindowIntersectionWatch(IPresenterWindows& windows)
{
    g_windows = &windows;
    if (g_hook)
        return;
    const auto setHook = GetExport<SetWinEventHookFunction>(User32(), "SetWinEventHook");
    if (!setHook)
        return;
    g_hook = setHook(EVENT_SYSTEM_MOVESIZEEND, EVENT_SYSTEM_MINIMIZEEND, nullptr, OnWinEvent, 0, 0, 0);
}

void RemoveWindowIntersectionWatch()
{
    const auto unhook = GetExport<UnhookWinEventFunction>(User32(), "UnhookWinEvent");
    if (g_hook && unhook)
        unhook(g_hook);
    g_hook = nullptr;
    g_windows = nullptr;
}

bool IsWindowIntersectionWatchInstalled()
{
    return g_hook != nullptr;
}

void HandleTopMostWindowIntersection(HWND window, DWORD event, CControllerManager& manager, IPresenterWindows& windows)
{
    if (!window || !FindWindowW(kHostWindowClass, nullptr) || manager.GetApplicationState() != AppState::Presenter)
        return;
    // The desktop window lies under everything, and covers nothing when the system reports that it was moved or sized,
    // as it may when the screen changes.
    if (window == GetDesktopWindow())
        return;
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        return;

    const std::vector<IPresenterWindows::Entry> presenters = windows.GetPresenterWindows();
    wchar_t className[kClassNameLength] = {};
    if (!GetClassNameW(window, className, kClassNameLength))
    {
        // The window has gone already: whatever it covered is uncovered, and the presenter windows return.
        for (const IPresenterWindows::Entry& entry : presenters)
            RestoreTopMost(entry, manager, windows);
        return;
    }
    if (IsIgnoredClass(className) || IsTopMostWindow(window))
        return;

    CRect rect;
    if (!GetWindowRect(window, &rect))
    {
        LogError(L"GetWindowRect(hwndMsg) failed. ErrorCode[%ul]", GetLastError());
        return;
    }
    ShrinkByEdgeTolerance(rect);
    LogDetail(L"HandleTopMostWindowIntersection event %d of a window of class %s at %d,%d-%d,%d", event, className,
              rect.left, rect.top, rect.right, rect.bottom);

    const CHostInfoPresenterController* host = manager.GetHostInfoPresenterController();
    for (const IPresenterWindows::Entry& entry : presenters)
    {
        if (entry.window == window || windows.IsAnyTabMenuOpen())
            break;
        const CRect display = host ? host->GetModel().GetSharedRect(entry.displayId) : CRect();
        if ((display & rect).IsRectEmpty())
            continue;
        if (IsAcetateUp(manager, entry.displayId))
        {
            LogTrace(L"HandleTopMostWindowIntersection::HandleHideAcetate DisplayId[%d]", entry.displayId);
            manager.GetAnnotationsController()->HandleHideAcetate(entry.displayId);
        }
        RestoreTopMost(entry, manager, windows);
        // On top, but the foreground stays with the window that the presenter has just moved.
        SetWindowPos(entry.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace CorvaneClient
