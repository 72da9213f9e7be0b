#include "controls/XPButton.h"

#include "controls/Icons.h"
#include "foundation/WindowsVersion.h"

#include <vssym32.h>

namespace CorvaneClient
{

CXPButton::CXPButton()
{
    On<WM_SETCURSOR>([this] {
        OnSetCursor();
        return Default();
    });
    On<WM_MOUSELEAVE>(&CXPButton::OnMouseLeave);
    On<WM_PAINT>(&CXPButton::OnPaint);
}

// Windows XP draws a button that has an image in the classic style, so such a button stays blank and gets its icon
// painted on top.
void CXPButton::SetIcon(HICON icon)
{
    const DWORD type = GetStyle() & BS_TYPEMASK;
    if (!IsWindowsXPOrLater() || (type != BS_PUSHBUTTON && type != BS_RADIOBUTTON))
        return CButton::SetIcon(icon);

    m_overlaidIcon = icon;
    SetText({});
    Invalidate();
}

CXPButton::ThemeState CXPButton::GetThemeState(UINT itemState) const
{
    const UINT textFlags = itemState & ODS_NOACCEL ? DT_HIDEPREFIX : 0;
    if (itemState & ODS_DISABLED)
        return {PBS_DISABLED, textFlags};
    if (m_hover)
        return {itemState & ODS_SELECTED ? PBS_PRESSED : PBS_HOT, textFlags};
    return {itemState & ODS_FOCUS ? PBS_DEFAULTED : PBS_NORMAL, textFlags};
}

void CXPButton::OnSetCursor()
{
    TrackMouseLeave();
    if (!std::exchange(m_hover, true))
        Invalidate();
}

void CXPButton::OnMouseLeave()
{
    m_hover = false;
    Invalidate();
    Default();
}

void CXPButton::OnPaint()
{
    Default();
    if (!m_overlaidIcon)
        return;

    const CSize spare = GetClientRect().Size() - GetIconSize(m_overlaidIcon);
    DrawIconEx(CAutoDC(m_hWnd), std::max(spare.cx / 2, 0L), std::max(spare.cy / 2, 0L), m_overlaidIcon, 0, 0, 0,
               nullptr, DI_NORMAL);
}

} // namespace CorvaneClient
