#include "framework/Window.h"

#include <algorithm>

namespace
{
constexpr UINT kKeepOrder = SWP_NOZORDER | SWP_NOACTIVATE;

// Mapping both corners in one call keeps left and right in order for mirrored windows.
CRect MapRect(HWND from, HWND to, CRect rect)
{
    POINT corners[] = {rect.TopLeft(), rect.BottomRight()};
    ::MapWindowPoints(from, to, corners, 2);
    return {corners[0], corners[1]};
}

CRect GetWorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Where `size` is centred over `area`; its top left corner stays inside `limits` even when it is too large.
CPoint CentreWithin(CSize size, const CRect& area, const CRect& limits)
{
    const CPoint centred = area.CenterPoint() - CSize(size.cx / 2, size.cy / 2);
    return {std::max(limits.left, std::min(centred.x, limits.right - size.cx)),
            std::max(limits.top, std::min(centred.y, limits.bottom - size.cy))};
}
} // namespace

std::wstring CWindow::GetText() const
{
    std::wstring text(::GetWindowTextLengthW(m_hWnd), L'\0');
    if (!text.empty())
        text.resize(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

std::wstring CWindow::GetWindowClass() const
{
    wchar_t name[256];
    return std::wstring(name, ::GetClassNameW(m_hWnd, name, static_cast<int>(std::size(name))));
}

void CWindow::SetFocus() const
{
    if (m_hWnd)
        ::SetFocus(m_hWnd);
}

void CWindow::SetCapture() const
{
    if (m_hWnd)
        ::SetCapture(m_hWnd);
}

void CWindow::TrackMouseLeave() const
{
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&request);
}

void CWindow::ModifyStyle(DWORD remove, DWORD add) const
{
    ::SetWindowLongW(m_hWnd, GWL_STYLE, (GetStyle() & ~remove) | add);
}

void CWindow::ModifyStyleEx(DWORD remove, DWORD add) const
{
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, (GetExStyle() & ~remove) | add);
}

CRect CWindow::GetClientRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

CRect CWindow::GetWindowRect() const
{
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

CRect CWindow::GetRectInParent() const
{
    return GetStyle() & WS_CHILD ? GetParent().ScreenToClient(GetWindowRect()) : GetWindowRect();
}

CPoint CWindow::ClientToScreen(CPoint point) const
{
    ::MapWindowPoints(m_hWnd, HWND_DESKTOP, &point, 1);
    return point;
}

CRect CWindow::ClientToScreen(CRect rect) const
{
    return MapRect(m_hWnd, HWND_DESKTOP, rect);
}

CPoint CWindow::ScreenToClient(CPoint point) const
{
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, &point, 1);
    return point;
}

CRect CWindow::ScreenToClient(CRect rect) const
{
    return MapRect(HWND_DESKTOP, m_hWnd, rect);
}

void CWindow::MoveWindow(const CRect& rect, bool repaint) const
{
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void CWindow::SetPosition(CPoint topLeft) const
{
    SetWindowPos(nullptr, {topLeft, CSize()}, kKeepOrder | SWP_NOSIZE);
}

void CWindow::SetSize(CSize size) const
{
    SetWindowPos(nullptr, {CPoint(), size}, kKeepOrder | SWP_NOMOVE);
}

void CWindow::SetWindowPos(HWND insertAfter, const CRect& rect, UINT flags) const
{
    ::SetWindowPos(m_hWnd, insertAfter, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}

void CWindow::SetZOrder(HWND insertAfter) const
{
    SetWindowPos(insertAfter, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWindow::CenterWindow(CWindow reference) const
{
    const CSize size = GetWindowRect().Size();
    if (GetStyle() & WS_CHILD)
    {
        const CRect client = GetParent().GetClientRect();
        const CRect area = reference ? GetParent().ScreenToClient(reference.GetWindowRect()) : client;
        SetPosition(CentreWithin(size, area, client));
        return;
    }

    if (!reference)
        reference = ::GetWindow(m_hWnd, GW_OWNER);
    const CRect workArea = GetWorkArea(reference ? reference.Handle() : m_hWnd);
    const bool onScreen = reference.IsVisible() && !reference.IsIconic();
    SetPosition(CentreWithin(size, onScreen ? reference.GetWindowRect() : workArea, workArea));
}

// Windows takes a null handle for the whole desktop in the painting calls, and for the thread in the timer calls.

void CWindow::Invalidate(bool erase) const
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWindow::InvalidateRect(const CRect& rect, bool erase) const
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &rect, erase);
}

void CWindow::UpdateWindow() const
{
    if (m_hWnd)
        ::UpdateWindow(m_hWnd);
}

void CWindow::RedrawWindow(UINT flags) const
{
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, flags);
}

void CWindow::SetTimer(UINT_PTR id, UINT milliseconds) const
{
    if (m_hWnd)
        ::SetTimer(m_hWnd, id, milliseconds, nullptr);
}

void CWindow::KillTimer(UINT_PTR id) const
{
    if (m_hWnd)
        ::KillTimer(m_hWnd, id);
}

namespace
{

bool IsPushButton(CWindow window)
{
    if (!(window.Send(WM_GETDLGCODE) & DLGC_BUTTON))
        return false;
    const DWORD type = window.GetStyle() & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

} // namespace

bool TranslateDialogKeys(CWindow root, const MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.wParam != VK_TAB && message.wParam != VK_RETURN) ||
        ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0)
        return false;
    const HWND focus = ::GetFocus();
    if (!root.IsSelfOrChild(focus))
        return false;
    if (message.wParam == VK_RETURN)
    {
        if (focus == root.Handle() || !IsPushButton(focus))
            return false;
        // As a click: the button's own press and release handling runs, and its parent hears BN_CLICKED.
        CWindow(focus).Send(BM_CLICK);
        return true;
    }
    root.Send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
    if (const HWND next = ::GetNextDlgTabItem(root, focus == root.Handle() ? nullptr : focus, backwards))
        ::SetFocus(next);
    return true;
}

void SetTabOrder(std::initializer_list<CWindow> windows)
{
    CWindow previous;
    for (const CWindow window : windows)
    {
        if (!window.IsWindow())
            continue;
        if (previous.Handle())
            window.SetWindowPos(previous, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        previous = window;
    }
}
