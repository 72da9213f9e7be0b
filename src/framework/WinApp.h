// The application object, of which a program has one, and the message loop. User-interface thread only.
#pragma once

#include "framework/Window.h"

#include <memory>

class CWnd;

// A window that has no row for this command, or for WM_HELP (F1), leaves it to CWinApp::OnHelp.
constexpr UINT kHelpCommand = 0xE146;

// The executable, which holds the resources.
HINSTANCE GetProgramModule();

// The program's own icons, which every top-level dialog and message box shows in its title bar. The program gives them
// once, before its first window; they must live as long as the program (shared icons from its resources do).
void SetProgramIcons(HICON big, HICON small);

// Gives the window the program's icons, if the program has given them.
void ApplyProgramIcons(CWindow window);

// Makes the window classes of the common controls available. Dialogs and control objects do it themselves.
void InitialiseCommonControls();

// Pre-translates a queued message from its window up to `last` (null: all the way) and, unless a window consumed it,
// translates and dispatches it.
void DispatchQueuedMessage(MSG& message, HWND last = nullptr);

// Dispatches what is queued now, without waiting. A quit message stays in the queue and gives false.
bool DispatchPendingMessages();

class CWinApp
{
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Null in a program that has no application object.
    static CWinApp* Get();

    // The whole life of the program, for WinMain: InitInstance, the message loop if that returned true, and
    // ExitInstance, whose result is the exit code.
    int Run();

    // The window that owns modal dialogs which were given no parent. Not owned; null once it has been deleted.
    CWnd* GetMainWnd() const { return m_mainWindowWatch.expired() ? nullptr : m_mainWindow; }
    void SetMainWnd(CWnd* window);

    // The time stamp (GetTickCount) of the last message that RunMessageLoop took.
    DWORD GetLastMessageTime() const { return m_lastMessageTime; }

    virtual void OnHelp() {}

protected:
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return m_quitCode; }

    // Returns at the quit message.
    void RunMessageLoop();

private:
    CWnd* m_mainWindow = nullptr;
    std::weak_ptr<const void> m_mainWindowWatch;
    DWORD m_lastMessageTime = 0;
    int m_quitCode = 0;
};
