#include "client/conference/MenuButton.h"

namespace CorvaneClient
{

CMenuButton::CMenuButton(const CDisplayInfo& menuHost) : m_menu(menuHost)
{
    On<WM_LBUTTONUP>(&CMenuButton::OnLButtonUp);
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
