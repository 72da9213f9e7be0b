#include "client/conference/DesktopAndTabWindow.h"

#include "framework/Gdi.h"

namespace CorvaneClient
{

CDesktopAndTabWindow::CDesktopAndTabWindow()
{
    On<WM_PAINT>(&CDesktopAndTabWindow::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
}

void CDesktopAndTabWindow::OnPaint()
{
    const CPaintDC dc(Handle());
    dc.FillSolidRect(dc.GetPaintRect(), m_background);
}

} // namespace CorvaneClient
