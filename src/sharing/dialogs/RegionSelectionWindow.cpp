#include "sharing/dialogs/RegionSelectionWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kClassName[] = L"CorvaneRegionSharingWindowClass";
constexpr COLORREF kEraseColour = RGB(0, 0, 0);
constexpr COLORREF kFrameColour = RGB(40, 40, 40);

void Fill(HDC dc, const CRect& rect, COLORREF colour)
{
    const CBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &rect, brush.Get());
}
} // namespace

CRegionSelectionWindow::CRegionSelectionWindow(int displayId, CWindow owner) : m_displayId(displayId), m_owner(owner)
{
    On<WM_PAINT>(&CRegionSelectionWindow::OnPaint);
    On<WM_ERASEBKGND>([] { return TRUE; });
    On<WM_LBUTTONDOWN>(&CRegionSelectionWindow::OnLButtonDown);
    On<WM_MOUSEMOVE>(&CRegionSelectionWindow::OnMouseMove);
    On<WM_LBUTTONUP>(&CRegionSelectionWindow::OnLButtonUp);
}

CRegionSelectionWindow::~CRegionSelectionWindow()
{
    if (m_dragging)
        ReleaseMouse();
}

bool CRegionSelectionWindow::Create()
{
    const wchar_t* className = RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr);
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_LAYERED, className, {}, WS_POPUP | WS_DLGFRAME, CRect(0, 0, 1, 3), nullptr))
    {
        LogError(L"Could not create the region selection window of display %d, error %lu", m_displayId,
                 ::GetLastError());
        return false;
    }
    ::SetLayeredWindowAttributes(Handle(), kKeyColour, kOpacity, LWA_ALPHA | LWA_COLORKEY);
    return true;
}

// The layer shows where it was placed, and without taking the activation. Shown first at its creation size and active,
// it was a window that Wine hands to the window manager, which framed it at that size; its placing then went through
// the window manager too, and on a busy machine the layer kept 1 by 3 pixels. A layer that is not active stays
// Wine's own, placed on the X screen as Windows has it.
void CRegionSelectionWindow::ShowOnMonitor(const CRect& display)
{
    m_display = display;
    ShowInstructions();
    PlaceOnMonitor(display);
    ShowWindow(SW_SHOWNA);
}

void CRegionSelectionWindow::PlaceOnMonitor(const CRect& display)
{
    m_display = CRect(std::min(display.left, display.right), std::min(display.top, display.bottom),
                      std::max(display.left, display.right), std::max(display.top, display.bottom));
    m_shape.Place(m_display.Size());
    // No frame and no caption; a hidden layer stays hidden until it shows.
    ::SetWindowLongW(Handle(), GWL_STYLE, GetStyle() & WS_VISIBLE);
    SetWindowPos(HWND_TOPMOST, m_display, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    if (m_balloon && m_balloon->IsWindow())
    {
        m_balloon->SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_balloon->RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CRegionSelectionWindow::ShowInstructions()
{
    if (!m_balloon || !m_balloon->IsWindow())
    {
        m_balloon = std::make_unique<CBubbleWindow>();
        m_balloon->SetBubbleType(BubbleType::ShareRegionInstructions);
        m_balloon->SetAnchor(CBubbleWindowBase::NONE);
        if (!m_balloon->Create(*this))
            return;
        m_balloon->SetText(
            FormatLocalized(L"%s\n%s",
                            LoadLocalizedString(L"To select the region to share, click and drag the pointer on any "
                                                L"shared display.",
                                                L"context: These instructions are displayed on all shared displays "
                                                L"when a user clicks the 'Share Region'' button."),
                            LoadLocalizedString(L"Click anywhere to cancel the selection.",
                                                L"context: a user can click the mouse to cancel region selection and "
                                                L"retain their current shared area.")));
        const CRect display = GetDisplayRect();
        const CRect balloon = m_balloon->GetDesiredRect();
        m_balloon->MoveTo((display.left + display.right) / 2 - balloon.Width() / 2,
                          (display.top + display.bottom) / 2 - balloon.Height() / 2);
    }
    m_balloon->ShowWindow(SW_SHOWNOACTIVATE);
}

CRect CRegionSelectionWindow::GetDisplayRect() const
{
    const CMonitorController* monitors = g_pControllerManager->GetMonitorController(false);
    return monitors ? monitors->GetModel().GetMonitorRect(m_displayId) : m_display;
}

void CRegionSelectionWindow::OnPaint()
{
    {
        const CPaintDC paint(*this);
        Fill(paint.Handle(), GetClientRect(), kEraseColour);
    }
    RedrawNow();
}

void CRegionSelectionWindow::RedrawNow() const
{
    const CWindowDC dc(*this);
    Redraw(dc.Handle());
}

// What the selection left goes dark again; the frame and then the see-through selection go over it.
void CRegionSelectionWindow::Redraw(HDC dc) const
{
    if (!m_shape.IsVisible())
        return;
    if (m_shape.HasPrevious())
        Fill(dc, CRegionSelectionShape::WithFrame(m_shape.GetPreviousBounds()), kEraseColour);
    Fill(dc, m_shape.GetOutsideBounds(), kFrameColour);
    Fill(dc, m_shape.GetBounds(), m_shape.ShowsDesktop() ? kKeyColour : kEraseColour);
}

void CRegionSelectionWindow::OnLButtonDown(UINT, CPoint point)
{
    if (m_dragging)
        return LogTrace(L"Getting a duplicate mouse down event in OnLButtonDown. Ignoring.");
    SetCapture();
    const CRect display = GetDisplayRect();
    ::ClipCursor(&display);
    if (m_balloon && m_balloon->IsWindow())
    {
        m_balloon->Show(false);
        Invalidate();
    }
    m_dragStart = point;
    m_shape.UpdateFromDrag(point, point);
    m_dragging = true;
}

void CRegionSelectionWindow::OnMouseMove(UINT keys, CPoint point)
{
    if (!m_dragging || point == m_lastPoint)
        return;
    m_shape.SetVisible();
    m_lastPoint = point;
    if (keys & MK_LBUTTON)
    {
        m_shape.UpdateFromDrag(m_dragStart, point);
        RedrawNow();
    }
    else
    {
        // The release happened where this window could not see it; the next one still ends the drag.
        ReleaseMouse();
    }
}

void CRegionSelectionWindow::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    m_shape.UpdateFromDrag(m_dragStart, point);
    m_shape.KeepInside(m_display.Size());
    RedrawNow();
    ReleaseMouse();
    if (m_balloon)
        m_balloon->DestroyWindow();
    // The application ends the selection on every display, and may destroy this window meanwhile.
    if (CHostInfoPresenterController* hostInfo = g_pControllerManager->GetHostInfoPresenterController(false))
        hostInfo->SetDisplayOption(false, m_displayId);
}

void CRegionSelectionWindow::ReleaseMouse() const
{
    if (HasCapture())
        ::ReleaseCapture();
    ::ClipCursor(nullptr);
}

} // namespace CorvaneClient
