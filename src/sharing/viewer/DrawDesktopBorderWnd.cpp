/*
 * Draws a green frame and keeps inside it one display window for the display being followed.
 * SetDisplay replaces that window; before the frame itself has a window it only records the id,
 * and OnCreate builds the display window later. A new display window gets its place from LayOut,
 * on a size change or on the timer that SetDisplay starts. Forwarded keys and wheel turns go to
 * the display window only while it has a live window.
 */
#include "sharing/viewer/DrawDesktopBorderWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/CursorController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

CDrawDesktopBorderWnd::CDrawDesktopBorderWnd(int windowKey)
{
    m_displayInfo.SetWindowKey(windowKey);
    m_borderStyle.SetTab(false, kNoDisplay);
    On<WM_CREATE>(&CDrawDesktopBorderWnd::OnCreate);
    On<WM_DESTROY>(&CDrawDesktopBorderWnd::OnDestroy);
    On<WM_PAINT>(&CDrawDesktopBorderWnd::OnPaint);
    On<WM_SIZE>(&CDrawDesktopBorderWnd::OnSize);
    On<WM_ERASEBKGND>([] { return true; });
}

CDrawDesktopBorderWnd::~CDrawDesktopBorderWnd()
{
    // Notifications are ended before the display window goes, and the timer is stopped so that a
    // pending layout cannot fire on a destroyed object.
    m_remoteControl.Unsubscribe();
    DestroyDisplayWindow();
    StopTimer(kLayoutTimer);
}

bool CDrawDesktopBorderWnd::CreateChild(CWindow parent, const CRect& rect)
{
    return CreateEx(0, RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr), kTitle,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, kControlId);
}

int CDrawDesktopBorderWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CDrawDesktopBorderWnd::OnCreate Failed");
        return -1;
    }
    // Covers a SetDisplay call made before this window existed.
    if (GetDisplayId() != kNoDisplay)
        CreateDisplayWindow();
    m_remoteControl.Subscribe(g_pControllerManager->GetRemoteControlController(), NotifyNow::Yes);
    return 0;
}

void CDrawDesktopBorderWnd::OnDestroy()
{
    m_remoteControl.Unsubscribe();
}

void CDrawDesktopBorderWnd::CreateDisplayWindow()
{
    m_displayWindow = std::make_unique<CLayeredDisplayWindow>(m_displayInfo, true);
    m_displayWindow->CreateChild(this);
    // The present shape is handed over at once; otherwise the new window would have none until the
    // shape next changes.
    if (const CCursorController* cursor = g_pControllerManager->GetCursorController(false))
        m_displayWindow->LoadCursorShape(cursor->GetModel().GetCursorShape());
}

void CDrawDesktopBorderWnd::DestroyDisplayWindow()
{
    if (!m_displayWindow)
        return;
    // Detached while the object still exists, so that the layered display does not keep a
    // destroyed parent.
    m_displayWindow->DetachFromLayeredDisplay();
    m_displayWindow.reset();
}

void CDrawDesktopBorderWnd::SetDisplay(int displayId)
{
    // The same id goes on when there is no display window yet, so that one can be built.
    if (GetDisplayId() == displayId && m_displayWindow)
        return;
    // The old window goes while the record still holds the old id, by which it finds the layered
    // display to leave.
    DestroyDisplayWindow();
    m_displayInfo.SetDisplayId(displayId);
    if (!IsWindow())
        return;
    CreateDisplayWindow();
    // Laid out on the next timer message, once the caller has placed the frame.
    StartTimer(kLayoutTimer, 0, false);
}

CRect CDrawDesktopBorderWnd::GetDisplayClientRect() const
{
    return HasDisplayWindow() ? m_displayWindow->GetClientRect() : CRect();
}

void CDrawDesktopBorderWnd::LayOut()
{
    if (!HasDisplayWindow())
        return;
    // The display window fills all that the border leaves: with a border of 4, a frame of 800 by
    // 600 gives it 792 by 592.
    CRect inner = GetClientRect();
    const int border = m_borderStyle.GetBorderWidth();
    inner.InflateRect(-border, -border);
    m_displayWindow->MoveWindow(inner, true);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CDrawDesktopBorderWnd::OnSize()
{
    Default();
    LayOut();
}

void CDrawDesktopBorderWnd::OnTimer(int)
{
    // The timer may still fire while the program closes, and then nothing is laid out.
    if (!g_pControllerManager->IsExiting())
        LayOut();
}

void CDrawDesktopBorderWnd::OnPaint()
{
    const CPaintDC dc(Handle());
    m_borderStyle.Draw(dc, GetClientRect(), BorderScheme::Green);
}

void CDrawDesktopBorderWnd::ForwardKeyDown(UINT key)
{
    if (HasDisplayWindow())
        m_displayWindow->OnForwardedKeyDown(key);
}

void CDrawDesktopBorderWnd::ForwardKeyUp(UINT key)
{
    if (HasDisplayWindow())
        m_displayWindow->OnForwardedKeyUp(key);
}

void CDrawDesktopBorderWnd::ForwardMouseWheel(UINT flags, short wheel, CPoint screenPoint)
{
    if (HasDisplayWindow())
        m_displayWindow->OnForwardedMouseWheel(flags, wheel, screenPoint);
}

void CDrawDesktopBorderWnd::UpdateRemoteControl(RemoteControlHint hint)
{
    // Other remote control hints leave the frame as it is.
    if (hint == RemoteControlHint::State)
        ::InvalidateRect(Handle(), nullptr, FALSE);
}

} // namespace CorvaneClient
