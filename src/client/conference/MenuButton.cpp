#include "client/conference/MenuButton.h"

namespace CorvaneClient
{

CMenuButton::CMenuButton(const CDisplayInfo& menuHost) : m_menu(menuHost)
{
    On<WM_LBUTTONDOWN>(&CMenuButton::OnLButtonDown);
    On<WM_LBUTTONDBLCLK>(&CMenuButton::OnLButtonDblClk);
    On<WM_LBUTTONUP>(&CMenuButton::OnLButtonUp);
}

void CMenuButton::OnLButtonDown(UINT keys, CPoint point)
{
    m_menu.OnOwnerPress();
    CTextIconButton::OnLButtonDown(keys, point);
}

void CMenuButton::OnLButtonDblClk(UINT keys, CPoint point)
{
    m_menu.OnOwnerPress();
    CTextIconButton::OnLButtonDblClk(keys, point);
}

// The menu may delete this button while it is open, so nothing of it is used afterwards.
void CMenuButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    const CRect rect = GetWindowRect();
    m_menu.Show({rect.left, rect.bottom});
}

} // namespace CorvaneClient
