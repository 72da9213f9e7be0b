#include "client/conference/DesktopAndTabWindow.h"

#include "framework/Gdi.h"

namespace CorvaneClient
{

CDesktopAndTabWindow::CDesktopAndTabWindow()
{
    On<WM_PAINT>(&CDesktopAndTabWindow::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
    // The scroll bars of the desktop view are the holder's; the conference window moves the view.
    for (const UINT scroll : {WM_HSCROLL, WM_VSCROLL})
        OnMessage(scroll,
                  [this, scroll](WPARAM w, LPARAM l) { return ::SendMessageW(::GetParent(Handle()), scroll, w, l); });
}

void CDesktopAndTabWindow::OnPaint()
{
    const CPaintDC dc(Handle());
    dc.FillSolidRect(dc.GetPaintRect(), m_background);
}

} // namespace CorvaneClient
