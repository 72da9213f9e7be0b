// A window handle with the operations common to all windows. It owns nothing and is passed by value; a parameter of
// this type takes `this`, a window object, an HWND or nullptr. Without a window the operations do nothing.
#pragma once

#include "framework/Geometry.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>

// A number, enumerator, handle or pointer as the parameter or the result of a message.
template <class T>
LPARAM ToMessageValue(T value)
{
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return reinterpret_cast<LPARAM>(value);
    else
        return static_cast<LPARAM>(value);
}

class CWindow
{
public:
    CWindow() : m_hWnd(nullptr) {}
    CWindow(std::nullptr_t) : CWindow() {}
    CWindow(HWND handle) : m_hWnd(handle) {}
    CWindow(const CWindow* window) : m_hWnd(window ? window->m_hWnd : nullptr) {}

    HWND Handle() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    bool IsWindow() const { return ::IsWindow(m_hWnd); }

    template <class W = WPARAM, class L = LPARAM>
    LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const
    {
        return m_hWnd ? ::SendMessageW(m_hWnd, message, ToMessageValue(wParam), ToMessageValue(lParam)) : 0;
    }
    template <class W = WPARAM, class L = LPARAM>
    bool Post(UINT message, W wParam = 0, L lParam = 0) const
    {
        return m_hWnd && ::PostMessageW(m_hWnd, message, ToMessageValue(wParam), ToMessageValue(lParam));
    }

    // Text and font. The window does not own its font.
    std::wstring GetText() const;
    void SetText(const std::wstring& text) const { ::SetWindowTextW(m_hWnd, text.c_str()); }
    std::wstring GetWindowClass() const;
    HFONT GetFont() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) const { Send(WM_SETFONT, font, redraw); }

    // State
    void Show(bool show = true) const { ShowWindow(show ? SW_SHOW : SW_HIDE); }
    void ShowWindow(int command) const { ::ShowWindow(m_hWnd, command); }
    bool IsVisible() const { return ::IsWindowVisible(m_hWnd); }
    bool IsIconic() const { return ::IsIconic(m_hWnd); }
    bool IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void Enable(bool enable = true) const { ::EnableWindow(m_hWnd, enable); }
    bool IsEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void SetFocus() const;
    bool HasFocus() const { return m_hWnd && ::GetFocus() == m_hWnd; }
    void SetCapture() const;
    bool HasCapture() const { return m_hWnd && ::GetCapture() == m_hWnd; }
    void SetForeground() const { ::SetForegroundWindow(m_hWnd); }

    // Asks for one WM_MOUSELEAVE.
    void TrackMouseLeave() const;

    DWORD GetStyle() const { return ::GetWindowLongW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return ::GetWindowLongW(m_hWnd, GWL_EXSTYLE); }
    void ModifyStyle(DWORD remove, DWORD add) const;
    void ModifyStyleEx(DWORD remove, DWORD add) const;

    // Geometry. MoveWindow and SetPosition take the parent's client coordinates for a child, else the screen's;
    // GetRectInParent answers in the same.
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    CRect GetRectInParent() const;
    CPoint ClientToScreen(CPoint point) const;
    CRect ClientToScreen(CRect rect) const;
    CPoint ScreenToClient(CPoint point) const;
    CRect ScreenToClient(CRect rect) const;
    void MoveWindow(const CRect& rect, bool repaint = true) const;
    void SetPosition(CPoint topLeft) const;
    void SetSize(CSize size) const;
    void SetWindowPos(HWND insertAfter, const CRect& rect, UINT flags) const;

    // Changes only the z-order: HWND_TOP, HWND_TOPMOST, a sibling and so on.
    void SetZOrder(HWND insertAfter) const;

    // Centres over `reference`, else over the parent or owner, else (none visible) on the monitor, and keeps a
    // top-level window inside the work area.
    void CenterWindow(CWindow reference = nullptr) const;

    // Painting
    void Invalidate(bool erase = true) const;
    void InvalidateRect(const CRect& rect, bool erase = true) const;
    void UpdateWindow() const;
    void RedrawWindow(UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) const;
    void SetRedraw(bool redraw) const { Send(WM_SETREDRAW, redraw); }

    // Repeating timers that arrive as WM_TIMER and end with the window.
    void SetTimer(UINT_PTR id, UINT milliseconds) const;
    void KillTimer(UINT_PTR id) const;

    // Relatives
    CWindow GetParent() const { return ::GetParent(m_hWnd); }
    CWindow GetTopLevel() const { return ::GetAncestor(m_hWnd, GA_ROOT); }
    bool IsSelfOrChild(HWND other) const { return m_hWnd && (other == m_hWnd || ::IsChild(m_hWnd, other)); }
    int GetId() const { return ::GetDlgCtrlID(m_hWnd); }
    CWindow GetDlgItem(int id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr; }
    std::wstring GetDlgItemText(int id) const { return GetDlgItem(id).GetText(); }
    void SetDlgItemText(int id, const std::wstring& text) const { GetDlgItem(id).SetText(text); }
    bool IsDlgButtonChecked(int id) const { return GetDlgItem(id).Send(BM_GETCHECK) == BST_CHECKED; }
    void CheckDlgButton(int id, bool checked) const { GetDlgItem(id).Send(BM_SETCHECK, checked); }

protected:
    HWND m_hWnd;
};

// The keys that the dialog manager takes in a dialog, for a window that is not one. Tab and Shift+Tab move the focus to
// the next or the previous of the root's tab stops, the controls of a child with WS_EX_CONTROLPARENT counting as the
// root's own, and from then on the window shows where the focus is; Enter presses a focused push button. True when
// the key was taken: it was one of these, without Ctrl or Alt, for the root or a window inside it. A multi-line edit
// then gets no tab character, as in a dialog.
bool TranslateDialogKeys(CWindow root, const MSG& message);

// Puts sibling windows one after the other in the z-order, which is the order in which Tab reaches them. Windows that
// do not exist are passed over.
void SetTabOrder(std::initializer_list<CWindow> windows);
