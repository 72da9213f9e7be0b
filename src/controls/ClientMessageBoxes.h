// The client's message boxes, which any window or view may show. They need only the controller manager, so they also
// serve a window that is tested on its own. User-interface thread only.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace CorvaneClient
{

// The window with the focus, else the main window, else the desktop.
HWND GetMessageBoxParent();

// A message box with the product's name and "OK", owned by GetMessageBoxParent. The text is translated.
void ShowClientError(const std::wstring& text);
void ShowClientWarning(const std::wstring& text);

} // namespace CorvaneClient
