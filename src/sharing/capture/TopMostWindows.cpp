#include "sharing/capture/TopMostWindows.h"

#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"

namespace
{

constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE;

} // namespace

void SetTopMost(HWND window)
{
    if (!window || !IsWindow(window))
    {
        LogError(L"SetTopMost(CWnd* wnd)");
        return;
    }
    if (!IsTopMostWindow(window))
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void SetTopMost(HWND window, const CRect& rect)
{
    if (!window)
    {
        LogError(L"SetTopMost(CWnd* wnd, CRect rect)");
        return;
    }
    SetWindowPos(window, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), 0);
}

void SetNotTopMost(HWND window)
{
    if (!window || !IsWindow(window))
    {
        LogError(L"SetTopMost(CWnd* wnd)");
        return;
    }
    if (!IsTopMostWindow(window))
        SetTopMost(window);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_NOACTIVATE);
}

void SetTopMostHidden(HWND window)
{
    if (!window)
    {
        LogError(L"SetTopMostHidden(CWnd* wnd)");
        return;
    }
    // A window made ready to be shown later takes nothing from the window that the user works in.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_HIDEWINDOW | SWP_NOACTIVATE);
}
