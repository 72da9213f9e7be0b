// Making a window top-most, or the top of the normal windows, without moving or activating it unless asked to.
// Used by the presenter windows, the participant list, remote control and the intersection watch. User-interface
// thread.
#pragma once

#include "framework/Geometry.h"

// A window that is not top-most yet first becomes the top of the normal windows, so that it is above them all.
void SetTopMost(HWND window);
// Moves and sizes it as well.
void SetTopMost(HWND window, const CRect& rect);
// Leaves it at the top of the normal windows.
void SetNotTopMost(HWND window);
void SetTopMostHidden(HWND window);
