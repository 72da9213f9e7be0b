// Works real windows as a user would. Input is posted and the queue is then emptied, so it passes through
// PreTranslateMessage and has taken effect when the call returns. Input for a window that is missing, hidden or
// disabled fails the test.
#pragma once

#include "framework/Window.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A visible top-level window; null when there is none (in time).
CWindow FindWindowByTitle(const std::wstring& title);
CWindow WaitForWindow(const std::wstring& title);

// A control at any depth, a visible one if there are several; null when there is none.
CWindow FindControl(CWindow parent, int id);
CWindow FindControlByText(CWindow parent, const std::wstring& text);

// With the left button, in the middle or at a client position.
void Click(CWindow window);
void Click(CWindow window, CPoint client);
void ClickControl(CWindow parent, int id);

// Through the system's input queue, as the mouse and the keyboard make it: the window's top level is brought to the
// front, the pointer moves to a point of the window's client area (its middle by default) and the left button goes
// down and up there, and the keys reach whatever then has the focus. Each returns once the input was dealt with.
void ClickWithTheMouse(CWindow window);
void ClickWithTheMouse(CWindow window, CPoint client);
void TypeOnTheKeyboard(const std::wstring& text);
// With the modifier (VK_SHIFT, VK_CONTROL, VK_MENU) held down around the key, if one is given.
void PressOnTheKeyboard(UINT key, UINT modifier = 0);

// Both give the window the focus. ReplaceText first empties an edit control.
void Type(CWindow window, const std::wstring& text);
void ReplaceText(CWindow edit, const std::wstring& text);

// A virtual key, down and up.
void PressKey(CWindow window, UINT key);

// Picks an item of a combo box or list box, with the notifications that this brings.
void ChooseItem(CWindow list, int index);

// Writes NAME.png into the folder that the environment variable CORVANE_SCREENSHOTS names; without it, does nothing.
void SaveScreenshot(CWindow window, const std::wstring& name);

// Until the screen shows a top-level window that has just shown itself at `place`. The test desktop's window manager
// frames such a window at 0,0 and places it afterwards, and on a busy machine Wine's X11 driver may read that first
// place and move the window there, while the screen shows it where it was: the window is put back, as its user would.
[[nodiscard]] testing::AssertionResult WaitForTheWindowManager(CWindow window, const CRect& place);
// For a window that has shown itself and stores its place, which `stored` reads: another program's move, just after
// the window showed, stays and is stored.
void ExpectKeepsAMoveThatOthersMake(CWindow window, const std::function<CRect()>& stored);

// Steps that run while the test itself is held up in a modal loop:
//
//     CModalScript script;
//     script.When(L"Password", [](CWindow dialog) { ClickControl(dialog, IDOK); });
//     EXPECT_EQ(dialog.DoModal(), IDOK);
//
// They run in order, each once a window with its title is visible and enabled. A step may open another modal window,
// which the following steps then work. When nothing happens for 30 seconds the test fails and the thread's dialogs are
// destroyed; a step that never ran fails it too.
class CModalScript
{
public:
    using Step = std::function<void(CWindow)>;

    CModalScript();
    CModalScript(const CModalScript&) = delete;
    CModalScript& operator=(const CModalScript&) = delete;
    ~CModalScript();

    CModalScript& When(const std::wstring& title, Step step);

private:
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR timer, DWORD);
    void Advance();
    void GiveUp();

    std::deque<std::pair<std::wstring, Step>> m_steps;
    std::vector<HWND> m_busyWindows;
    std::chrono::steady_clock::time_point m_lastProgress = std::chrono::steady_clock::now();
    UINT_PTR m_timer;
};

// A step for a message box that has to say `expected` (in any of its controls), closed with its OK button.
CModalScript::Step Dismiss(std::string expected);
