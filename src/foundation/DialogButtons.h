// The row of buttons at the bottom of a message box.
#pragma once

#include "framework/Win32.h"

#include <span>
#include <string>

struct DialogButton
{
    int id = 0; // 0 for a button that is absent.
    std::wstring caption;
};

// Sets the captions, widens each button to fit its own, and places the row in the middle or at the right. Buttons start
// from 60 by 24 pixels, or with keepSize from their present size. Returns the client width that the row needs.
int LayoutDialogButtons(bool center, HWND dialog, std::span<const DialogButton> buttons, bool keepSize);
