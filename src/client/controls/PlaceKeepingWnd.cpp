#include "client/controls/PlaceKeepingWnd.h"

#include "foundation/Log.h"
#include "registrations/RegisteredMessages.h"

#include <utility>

namespace CorvaneClient
{
namespace
{

// Posted to the window itself, so that it goes back after the X11 driver has handed the unasked place on to X.
const RegisteredMessage kReturnToShownPlace{L"CorvaneReturnToShownPlace"};

// A window manager that insists on its own place gets it after these.
constexpr int kMostReturnsToShownPlace = 3;

} // namespace

void CPlaceKeepingWnd::MoveItself(const CRect& rect)
{
    const bool moving = std::exchange(m_movingItself, true);
    MoveWindow(rect, true);
    m_movingItself = moving;
    if (m_shownPlace)
        m_shownPlace = GetWindowRect();
}

void CPlaceKeepingWnd::HoldPlaceOnShow()
{
    m_shownPlace = GetWindowRect();
    m_returnsLeft = kMostReturnsToShownPlace;
}

bool CPlaceKeepingWnd::IsReturningToShownPlace()
{
    if (!m_shownPlace || m_movingItself || m_returnsLeft <= 0 || !IsVisible() || GetWindowRect() == *m_shownPlace)
        return false;
    Post(kReturnToShownPlace.Id());
    return true;
}

void CPlaceKeepingWnd::ReturnToShownPlace()
{
    const CRect rect = GetWindowRect();
    // The user may have taken it over meanwhile.
    if (!m_shownPlace || !IsVisible() || rect == *m_shownPlace || m_returnsLeft <= 0)
        return StorePlace();
    --m_returnsLeft;
    LogNotice(L"The %s was moved to %d,%d unasked, and returns to %d,%d, where it showed", m_name, rect.left, rect.top,
              m_shownPlace->left, m_shownPlace->top);
    MoveItself(*m_shownPlace);
}

// Seen before the window's own rows, which may handle the same messages.
LRESULT CPlaceKeepingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // A move or size that the user begins, or a change of the screens, may take the window from where it showed.
    case WM_ENTERSIZEMOVE:
    case WM_SYSCOMMAND:
    case WM_DISPLAYCHANGE:
        ReleaseShownPlace();
        break;
    default:
        if (message == kReturnToShownPlace.Id())
        {
            ReturnToShownPlace();
            return 0;
        }
    }
    return CAutoHatchingWnd::WindowProc(message, wParam, lParam);
}

} // namespace CorvaneClient
