// Measures texts in a control's font, and resizes controls to their present text without moving them. In pixels.
#pragma once

#include "framework/Gdi.h"
#include "framework/Window.h"

namespace CorvaneClient
{

// These three keep the height. SizeWindowToTextWidth leaves room for the mark of a check box or radio button.
void SizeButtonToText(CWindow button);
void SizeButtonToTextWithMinWidth(CWindow button, int minimumWidth);
void SizeWindowToTextWidth(CWindow window);

// With word wrap the height follows the text, and the width grows only for a word that does not fit. Without it the
// width follows the text, and so does the height if `fitHeight` is set.
void SizeWindowToText(CWindow window, bool wordWrap, bool fitHeight = false);

// In the dialog's client coordinates.
CRect GetWindowRectInParent(CWindow window, CWindow dialog);

int GetTextWidthInWindow(const std::wstring& text, CWindow window);

// The least width of a window whose caption shows its whole title, in the system's caption font, beside the caption's
// icon and the buttons that the window's styles give it.
int GetWidthForTitle(CWindow window);

} // namespace CorvaneClient
