#include "controls/TextIconButton.h"

namespace CorvaneClient
{

CTextIconButton::CTextIconButton()
{
    On<WM_MOUSEMOVE>(&CTextIconButton::OnMouseMove);
    On<WM_LBUTTONDOWN>(&CTextIconButton::OnLButtonDown);
    On<WM_LBUTTONDBLCLK>(&CTextIconButton::OnLButtonDblClk);
    On<WM_LBUTTONUP>(&CTextIconButton::OnLButtonUp);
    On<WM_MOUSELEAVE>(&CTextIconButton::OnMouseLeave);
    On<WM_CAPTURECHANGED>(&CTextIconButton::OnCaptureChanged);
    On<WM_SETFOCUS>(&CTextIconButton::OnSetFocus);
    On<WM_KEYDOWN>(&CTextIconButton::OnKeyDown);
    On<WM_KEYUP>(&CTextIconButton::OnKeyUp);
    On<WM_ERASEBKGND>([] { return true; });
}

void CTextIconButton::OnSubclassed()
{
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CTextIconButton::SetInactive(bool inactive)
{
    m_inactive = inactive;
    Invalidate(false);
}

void CTextIconButton::SetPressed(bool pressed)
{
    m_pressedLook = m_latchedPressed = pressed;
    Invalidate(false);
}

void CTextIconButton::SetShowTextAndIcon(bool showIcon, bool showText)
{
    m_showIcon = showIcon;
    m_showText = showText;
}

void CTextIconButton::SetIconSize(int width, int height)
{
    m_iconSize = {width, height};
}

void CTextIconButton::SetImageResource(UINT id)
{
    // Buttons that follow a model set their picture at each change, most often the one that they have.
    if (id != 0 && id == m_imageResourceId)
        return;
    std::optional<ButtonImages> images = ButtonImages::Load(id);
    if (!images)
        return;
    m_imageResourceId = id;
    m_images = std::move(*images);
    Invalidate();
}

void CTextIconButton::SetIcon(HICON icon)
{
    if (icon == GetIcon())
        return;
    CXPButton::SetIcon(icon);
    RedrawWindow();
}

bool CTextIconButton::IsInside(CPoint point) const
{
    return CRect(CPoint(), GetWindowRect().Size()).PtInRect(point);
}

void CTextIconButton::ForgetPointer()
{
    m_hot = m_pressedLook = m_mouseDown = false;
    Invalidate(false);
}

void CTextIconButton::OnMouseMove(UINT, CPoint point)
{
    const bool inside = IsInside(point);

    // A flat button holds the mouse while it is hovered, so that it sees the pointer go.
    if (m_flat && !m_mouseDown && inside != HasCapture())
    {
        if (inside)
            SetCapture();
        else
            ReleaseCapture();
    }

    const bool pressedLook = inside && (m_pressedLook || m_mouseDown);
    if (inside != m_hot || pressedLook != m_pressedLook)
        Invalidate(false);
    m_hot = inside;
    m_pressedLook = pressedLook;
    Default();
}

void CTextIconButton::OnLButtonDown(UINT, CPoint)
{
    if (m_inactive)
        return;
    m_pressedLook = m_mouseDown = true;
    Invalidate(false);
    Default();
}

// The second press of a double click comes as this message, which an owner-drawn button only reports; it is a press
// all the same, so that two quick clicks are two clicks, as on any push button.
void CTextIconButton::OnLButtonDblClk(UINT, CPoint)
{
    if (m_inactive)
        return;
    m_pressedLook = m_mouseDown = true;
    Invalidate(false);
    Default();
    SetCapture();
}

void CTextIconButton::OnLButtonUp(UINT keys, CPoint point)
{
    ReleaseClick(keys, point);
}

bool CTextIconButton::ReleaseClick(UINT, CPoint point)
{
    // A button that became inactive while it was held down must still let go of the mouse.
    if (m_inactive && !m_mouseDown)
        return false;
    const bool pressedHere = m_mouseDown;
    ForgetPointer();
    if (!IsInside(point) || m_inactive)
    {
        ReleaseCapture();
        return false;
    }
    Default();
    // The base button lets go of the mouse only after its own press, not after a double click's.
    if (HasCapture())
        ReleaseCapture();
    return pressedHere;
}

void CTextIconButton::OnMouseLeave()
{
    if (!HasCapture())
        m_hot = false;
    CXPButton::OnMouseLeave();
}

void CTextIconButton::OnCaptureChanged(HWND newHolder)
{
    if (newHolder != m_hWnd)
        ForgetPointer();
    Default();
}

void CTextIconButton::OnSetFocus()
{
    // A press gives the focus while the mouse is down.
    m_focusFromMouse = m_mouseDown;
    if (m_inactive)
        FindNextActiveButton().SetFocus();
    else
        Default();
}

void CTextIconButton::OnKeyDown(UINT key, UINT)
{
    if (key != VK_SPACE || !m_inactive)
        Default();
}

// The space bar presses a focused button as a click does, through the same press and release handling, so that a
// button that acts on the mouse's release acts on the keyboard too.
void CTextIconButton::OnKeyUp(UINT key, UINT)
{
    if (key != VK_SPACE || !(Send(BM_GETSTATE) & BST_PUSHED))
    {
        Default();
        return;
    }
    Send(BM_SETSTATE, FALSE);
    if (HasCapture())
        ReleaseCapture();
    if (!m_inactive)
        Send(BM_CLICK);
}

// Null when a disabled window or the end comes first.
CWindow CTextIconButton::FindNextActiveButton() const
{
    const std::wstring ownClass = GetWindowClass();
    for (CWindow next = GetWindow(m_hWnd, GW_HWNDNEXT); next.IsEnabled(); next = GetWindow(next, GW_HWNDNEXT))
    {
        const auto* button = dynamic_cast<const CTextIconButton*>(FromHandle(next));
        if (next.GetWindowClass() == ownClass && !(button && button->m_inactive))
            return next;
    }
    return {};
}

} // namespace CorvaneClient
