/*
 * Asks the conference-window controller to flip the collapse flag on a click, and changes its own
 * look only when the model reports the flag back. The click handler therefore leaves icon and
 * caption alone: OnConferenceWindowUpdate reads the flag and ShowCollapsed applies it. The model
 * is observed from WM_CREATE to WM_DESTROY.
 */
#include "client/conference/CollapseThumbnailsButton.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/conference/ConferenceWindowIds.h"

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kIconSize{12};
} // namespace

CCollapseThumbnailsButton::CCollapseThumbnailsButton(int windowKey) : m_windowKey(windowKey)
{
    On<WM_CREATE>(&CCollapseThumbnailsButton::OnCreate);
    On<WM_DESTROY>(&CCollapseThumbnailsButton::OnDestroy);
    // A click, not any release: letting go outside the button changes nothing.
    OnReflectedCommand(BN_CLICKED, [this] {
        if (CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController())
            windows->ToggleDisplayFlag(m_windowKey);
    });
}

bool CCollapseThumbnailsButton::Create(CWindow parent, const CRect& rect)
{
    const std::wstring caption =
        LoadLocalizedString(L"Collapse", L"context: button title to shrink the size of display thumbnails");
    return CTextIconButton::Create(caption, BS_OWNERDRAW, rect, parent, IDC_COLLAPSE_THUMBNAILS);
}

int CCollapseThumbnailsButton::OnCreate()
{
    // The base creation runs first. If it fails, -1 makes Windows give the window up, and nothing
    // has been subscribed by then.
    if (Default() == -1)
    {
        LogError(L"Error: CCollapseThumbnailsButton::OnCreate Failed");
        return -1;
    }
    SetIconSize(kIconSize, kIconSize);
    SetImageResource(IDB_COLLAPSE_THUMBNAILS);
    SetShowTextAndIcon(true, true);
    SetIconBeforeText();
    SetDrawFocusRect(false);
    m_conferenceWindows.Subscribe(g_pControllerManager->GetConferenceWindowUIController());
    return 0;
}

void CCollapseThumbnailsButton::OnDestroy()
{
    m_conferenceWindows.Unsubscribe();
    Default();
}

void CCollapseThumbnailsButton::OnConferenceWindowUpdate(ConferenceWindowHint hint, int windowKey)
{
    // A notice carries the key of the window it concerns: with m_windowKey 2, a DisplayFlag notice
    // for window 1 changes nothing here. The flag is read from the model, since the notice does
    // not bring its value.
    if (hint == ConferenceWindowHint::DisplayFlag && windowKey == m_windowKey)
        ShowCollapsed(m_conferenceWindows->GetDisplayFlag(m_windowKey));
}

// Small thumbnails leave no room for the caption.
void CCollapseThumbnailsButton::ShowCollapsed(bool collapsed)
{
    SetShowTextAndIcon(true, !collapsed);
    SetImageResource(collapsed ? IDB_EXPAND_THUMBNAILS : IDB_COLLAPSE_THUMBNAILS);
    Invalidate();
}

} // namespace CorvaneClient
