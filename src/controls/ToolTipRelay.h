#pragma once

#include "framework/Window.h"

namespace CorvaneClient
{

// For PreTranslateMessage: activates the tool tip and shows it the message. A mouse move counts for the window under
// the pointer, even one that is disabled or has not got the capture.
void RelayToolTipMessage(MSG message, CWindow toolTip);

} // namespace CorvaneClient
