// A drop-down button that opens the meeting's menu below itself, aligned to its left side.
#pragma once

#include "client/conference/CorvaneMenu.h"
#include "controls/TextIconButton.h"

namespace CorvaneClient
{

class CMenuButton : public CTextIconButton
{
public:
    // The display information, passed on to the menu, stays the owner's.
    explicit CMenuButton(const CDisplayInfo& menuHost);

private:
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);

    CCorvaneMenu m_menu;
};

} // namespace CorvaneClient
