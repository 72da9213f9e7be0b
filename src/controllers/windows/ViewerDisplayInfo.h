// Ties something of a viewer's to one of the conference windows. Its display id is that window's key in the
// conference-window UI model of g_pControllerManager, which has the answers.
#pragma once

#include "models/display/DisplayInfo.h"

namespace CorvaneClient
{

class CViewerDisplayInfo : public CDisplayInfo
{
public:
    // The presenter's display that the window shows, or kNoDisplay.
    int GetViewValue() const override;

    // The monitor that holds the window, or kNoMonitor.
    int GetMonitorIndex() const override;
};

} // namespace CorvaneClient
