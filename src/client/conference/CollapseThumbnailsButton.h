// The button above the thumbnails of the presenter's displays, which makes them small or large again for its
// conference window. It follows the window's collapse flag in the conference-window UI model.
#pragma once

#include "controls/TextIconButton.h"
#include "models/windows/ConferenceWindowUI.h"

namespace CorvaneClient
{

class CCollapseThumbnailsButton : public CTextIconButton
{
public:
    // The window key is that of the conference window.
    explicit CCollapseThumbnailsButton(int windowKey);

    // A hidden child with the translated caption.
    bool Create(CWindow parent, const CRect& rect);

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void OnConferenceWindowUpdate(ConferenceWindowHint hint, int windowKey);
    void ShowCollapsed(bool collapsed);

    const int m_windowKey;

    IConferenceWindowUIObserver m_conferenceWindows{this, &CCollapseThumbnailsButton::OnConferenceWindowUpdate};
};

} // namespace CorvaneClient
