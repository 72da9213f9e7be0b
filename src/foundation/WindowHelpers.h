// Questions about, and operations on, any window of the desktop, including those of other programs. Rectangles and
// regions are in screen coordinates. User-interface thread.
#pragma once

#include "foundation/Region.h"
#include "framework/Geometry.h"

#include <string>

// The whole rectangle (not the work area) of the nearest monitor.
CRect GetMonitorRectOfWindow(HWND window);
CRect GetMonitorRectOfPoint(int x, int y);
CRect GetMonitorRectOfRect(const CRect& rect);
// The work area (the monitor without the task bar and the docked bars) of the monitor nearest to the point.
CRect GetWorkAreaOfPoint(CPoint point);

// A rectangle that is larger than the container stays at its left or top edge.
void CenterRectInRect(CRect& rect, const CRect& container);
// Shifts without resizing; where the rectangle does not fit, its right and bottom edges win.
CRect KeepRectOnMonitorOfPoint(CRect rect, int x, int y);
// Shifts without resizing; where the rectangle does not fit, its left and top edges win, so that a text that is too
// long for the area is cut at its end.
CRect KeepRectInArea(CRect rect, const CRect& area);

// These centre the window on the area or monitor, and make it topmost.
void FitWindowIntoRect(const CRect& area, HWND window);
void MoveWindowOntoParentMonitor(HWND window);
void MoveWindowOntoMonitorOfRect(const CRect& rect, HWND window);

// The window's shape if it has one; otherwise its rectangle, or its client area placed at the window's corner.
CRegion GetWindowScreenRegion(HWND window, bool clientArea);
// What the windows above leave uncovered of the area, or of the whole window when the area is empty.
CRegion GetVisibleWindowRegion(HWND window, const CRegion& area = {});
bool IsWindowPartlyVisible(HWND window);
bool IsWindowRegionPartlyVisible(HWND window, const CRegion& area);
// The task bar and the board's floating tools, which never count as covering a window.
bool IsIgnoredToolWindowClass(HWND window);

// Hides the topmost windows, menus and the like excepted, for the time of a screen capture; false shows them again.
// A second hide adds to the first.
void SetTopMostWindowsHidden(bool hide);
// Lets the windows under the four corners finish their pending painting.
void RedrawWindowsAtRectCorners(int left, int top, int right, int bottom);

std::wstring GetWindowClassName(HWND window);
// This thread's first top-level window of that class, or null.
HWND FindThreadWindow(const wchar_t* className);
HWND GetPopupOrTopLevelAncestor(HWND window);
// index is GWL_STYLE or GWL_EXSTYLE; all the bits must be set.
bool HasWindowStyle(HWND window, int index, DWORD bits);
bool IsTopMostWindow(HWND window);

// Cuts a menu or tool-tip text before its "(Alt…)".
std::wstring RemoveAltHint(const std::wstring& text);
