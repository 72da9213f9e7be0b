/*
 * Readdresses a mouse move, in its own copy of the message, to the window the tool tip finds
 * there, then activates the tip before relaying.
 */
#include "controls/ToolTipRelay.h"

#include <commctrl.h>

namespace CorvaneClient
{

void RelayToolTipMessage(MSG message, CWindow toolTip)
{
    if (message.message == WM_MOUSEMOVE)
    {
        if (const CWindow tool = reinterpret_cast<HWND>(toolTip.Send(TTM_WINDOWFROMPOINT, 0, &message.pt)))
        {
            message.hwnd = tool;
            message.lParam = tool.ScreenToClient(CPoint(message.pt)).ToLParam();
        }
    }
    toolTip.Send(TTM_ACTIVATE, TRUE);
    toolTip.Send(TTM_RELAYEVENT, 0, &message);
}

} // namespace CorvaneClient
