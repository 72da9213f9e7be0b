// Low-level hooks on the presenter's own keyboard and mouse, so that the presenter takes control back by touching
// either. The hooks send CORVANE_KeyHooksMonitorMsg to the monitor window (wParam 0; lParam a KeyHooksNotice) with
// SendNotifyMessage, which does not wait for that window's thread. Input that the client injects itself is not
// reported: key events that the system marks as injected, and mouse events that carry kClientInjectedInput. Nor are
// moves that leave the pointer where it was.
#pragma once

#include "foundation/Thread.h"
#include "framework/Handles.h"

#include <bitset>

namespace CorvaneClient
{

enum class KeyHooksNotice : LPARAM
{
    Key = 0,
    Escape = 1, // without Shift or Control
    Mouse = 2
};

// What a key event of the presenter's own (not injected) tells the monitor window: Escape alone, or another key.
// It follows Shift and Control through the events that it is given: the key state of the hooks' thread does not follow
// the presenter's keys, and the system's holds the viewer's injected keys as well.
class CPresenterKeys
{
public:
    KeyHooksNotice Classify(const KBDLLHOOKSTRUCT& event);

private:
    std::bitset<256> m_down; // the modifiers that are down, by virtual key
};

// The window that the hooks notify. Any thread; the hooks read it on every event.
void SetKeyHooksMonitorWnd(HWND window);
HWND GetKeyHooksMonitorWnd();

// Records the monitor window and installs the hooks that are not installed yet. 1 when this call installed both.
// Low-level hooks are called through the message loop of the thread that installed them, which must pump.
int InstallStrongKeyHooks(HWND monitorWindow);
// A hook whose removal fails stays recorded.
void RemoveKeyHooks();

// The thread that holds the hooks and pumps for them. It ends on CORVANE_KeyHooksEndMsg, removing them first.
class CKeyHooksThread : public CThread
{
public:
    explicit CKeyHooksThread(HWND monitorWindow);
    ~CKeyHooksThread() override;

    // Set once the hooks were tried; the result is then that of InstallStrongKeyHooks.
    HANDLE GetReadyEvent() const { return m_ready; }
    int GetInstallResult() const { return m_installResult; }

    // Any thread: the monitor window becomes the given one.
    void ResetMonitorWnd(HWND monitorWindow);
    // True when the thread ends within the time.
    bool End(DWORD milliseconds);

private:
    void Run() override;

    const HWND m_monitorWindow;
    CHandle m_ready;
    int m_installResult = 0;
};

} // namespace CorvaneClient
