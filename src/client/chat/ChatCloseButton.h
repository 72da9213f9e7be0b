// The small close mark on the selected private tab of the chat: a click takes the local user out of that
// conversation.
#pragma once

#include "controls/TextIconButton.h"

namespace CorvaneClient
{

class CChatCloseButton : public CTextIconButton
{
public:
    CChatCloseButton();

    // Only a different icon is passed on, so that a redraw of the same one does not flicker.
    void SetIcon(HICON icon) override;

private:
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);

    bool m_pressed = false;
};

} // namespace CorvaneClient
