#include "launcher/ToolWindows.h"

#include "registrations/RegisteredMessages.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr UINT kVersionQuery = WM_USER + 99;
constexpr WORD kOldestInkwoldVersion = 2;
constexpr UINT kRegisteredQueryTimeoutMs = 1000;
constexpr UINT kPrivateQueryTimeoutMs = 5000;
constexpr wchar_t kBoardServiceConfigClass[] = L"QWidget";

// The matching top-level windows, front to back.
std::vector<HWND> FindWindows(const wchar_t* windowClass, const wchar_t* title = nullptr)
{
    std::vector<HWND> windows;
    if (!windowClass && !title)
        return windows;
    // A change of the order during the walk could lead it in a circle.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, windowClass, title));)
    {
        if (std::ranges::count(windows, window))
            break;
        windows.push_back(window);
    }
    return windows;
}

template <class Predicate>
HWND FirstWhere(const std::vector<HWND>& windows, Predicate predicate)
{
    const auto found = std::ranges::find_if(windows, predicate);
    return found == windows.end() ? nullptr : *found;
}

bool PostIfFound(HWND window, UINT message, WPARAM argument = 0)
{
    return window && PostMessageW(window, message, argument, 0);
}

DWORD_PTR Ask(HWND window, UINT message, UINT timeoutMs)
{
    DWORD_PTR reply = 0;
    return window && SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, timeoutMs, &reply) ? reply : 0;
}

void ToggleWindow(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    else if (window == GetForegroundWindow())
        ShowWindow(window, SW_MINIMIZE);
    else
    {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
}
} // namespace

bool ActivateWindow(HWND window, int showCommand)
{
    if (!window)
        return false;
    if (showCommand == SW_SHOWNORMAL)
    {
        const HWND popup = GetLastActivePopup(window);
        ToggleWindow(popup && IsWindowEnabled(popup) ? popup : window);
    }
    else
        ShowWindow(window, showCommand);
    return true;
}

HWND FindToolWindow(const SiblingToolEntry& tool)
{
    return tool.windowClass || tool.windowTitle ? FindWindowW(tool.windowClass, tool.windowTitle) : nullptr;
}

bool IsToolWindowShown(const SiblingToolEntry& tool)
{
    const HWND window = FindToolWindow(tool);
    return window && !IsIconic(window) && IsWindowVisible(window);
}

bool CloseToolWindow(HWND window)
{
    return PostIfFound(window, WM_CLOSE);
}

bool CloseToolWindow(const SiblingToolEntry& tool)
{
    return CloseToolWindow(FindToolWindow(tool));
}

void CloseAllToolWindows(const SiblingToolEntry& tool)
{
    for (const HWND window : FindWindows(tool.windowClass, tool.windowTitle))
        CloseToolWindow(window);
}

bool PostToolCommand(const SiblingToolEntry& tool, UINT command)
{
    return PostIfFound(FindToolWindow(tool), WM_COMMAND, command);
}

bool PostBoardToolsCommand(BoardToolsCommand command)
{
    return PostToolCommand(SiblingTool::kBoardTools, static_cast<UINT>(command));
}

bool PostToolMessage(const SiblingToolEntry& tool, UINT message, WPARAM argument)
{
    return PostIfFound(FindToolWindow(tool), message,
                       message == uiDuvizeSetCurrentTool_G.Id() ? LOWORD(argument) : argument);
}

bool QueryToolWindow(const SiblingToolEntry& tool, UINT registeredMessage)
{
    return Ask(FindToolWindow(tool), registeredMessage, kRegisteredQueryTimeoutMs) != 0;
}

bool QueryToolWindow(const SiblingToolEntry& tool, ToolStateQuery query)
{
    return Ask(FindToolWindow(tool), static_cast<UINT>(query), kPrivateQueryTimeoutMs) != 0;
}

HWND FindVersionedToolWindow()
{
    const HWND window = FindToolWindow(SiblingTool::kInkwold);
    return HIWORD(Ask(window, kVersionQuery, kPrivateQueryTimeoutMs)) >= kOldestInkwoldVersion ? window : nullptr;
}

HWND FindStartToolWindow()
{
    return FindToolWindow(IsZorbelToolbarPresent() ? SiblingTool::kWelcomeCentre : SiblingTool::kStartTool);
}

HWND FindBoardServiceConfigWindow()
{
    return FirstWhere(FindWindows(kBoardServiceConfigClass), [](HWND window) {
        return FindWindowExW(window, nullptr, kBoardServiceConfigClass, SiblingTool::kBoardServiceConfigTitle);
    });
}

bool IsZorbelRunning()
{
    return FindToolWindow(SiblingTool::kZorbel) != nullptr;
}

HWND FindZorbelToolbarWindow()
{
    const HWND topBar = FindTopBarWindow();
    return topBar ? topBar : FindToolWindow(SiblingTool::kScratchPad);
}

bool IsZorbelToolbarPresent()
{
    return FindZorbelToolbarWindow() != nullptr;
}
