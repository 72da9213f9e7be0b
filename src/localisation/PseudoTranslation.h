#pragma once
// A mode for checking the user interface: every looked-up text comes back accented, padded and in braces, so that
// texts that bypass the look-up, or that are cut off, stand out. User-interface thread only.
//
// The user's "EnablePseudoTranslation" setting offers the mode; "PseudoTranslation", which Windows+F12 toggles, turns
// it on. Both are shared with the other Quelm programs.

#include "framework/Win32.h"

#include <string>
#include <string_view>

// About 1.4 times as long as the text. Format placeholders survive.
std::wstring PseudoTranslate(std::wstring_view text);

bool IsPseudoTranslationOn();

// Reads both settings and, where the mode is offered, starts listening for the hot key.
void InitPseudoTranslation();

// The hidden window that listens for the hot key. Only one program can hold the key; when it exits, the others compete
// to take it over.
class CPseudoHotkeyWindow
{
public:
    CPseudoHotkeyWindow() = default;
    CPseudoHotkeyWindow(const CPseudoHotkeyWindow&) = delete;
    CPseudoHotkeyWindow& operator=(const CPseudoHotkeyWindow&) = delete;
    ~CPseudoHotkeyWindow();

    // Creates the window unless it exists, and tries to take the key.
    bool Create(UINT modifiers, UINT virtualKey);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    bool TakeHotKey();
    void OnDestroy();

    HWND m_window = nullptr;
    UINT m_modifiers = 0;
    UINT m_virtualKey = 0;
    bool m_ownsHotKey = false;
};
