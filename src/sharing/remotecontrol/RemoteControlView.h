// The presenter's end of remote control: replays the key and mouse events of the viewer in control into the
// presenter's own input, and runs the key hooks that let the presenter take control back by using the machine. One
// exists while the client presents. User-interface thread only, apart from the hooks thread that it owns.
#pragma once

#include "foundation/WindowsVersion.h"
#include "models/remotecontrol/RemoteControl.h"
#include "sharing/remotecontrol/KeyHooks.h"
#include "sharing/remotecontrol/SystemInput.h"

#include <memory>

namespace CorvaneClient
{

class CControllerManager;

// What the view needs of the presenter windows, which the application owns.
class IPresenterPointers
{
public:
    virtual ~IPresenterPointers() = default;

    // The tele-pointer window of the first presenter window, and of the one that is the main window; null when there
    // is none.
    virtual HWND GetFirstTelePointer() const = 0;
    virtual HWND GetMainWindowTelePointer() const = 0;
};

// True when the window belongs to the calling thread of the calling process; false for no window.
bool IsOwnThreadWindow(HWND window);

class CRemoteControlView
{
public:
    static constexpr DWORD kHooksReadyTimeoutMs = 5000;
    static constexpr DWORD kHooksEndTimeoutMs = 20000;
    static constexpr int kFollowFailuresBeforeForeground = 3;

    CRemoteControlView(CControllerManager& manager, ISystemInput& input, const IPresenterPointers& pointers,
                       WindowsVersion windows = WindowsVersion::Current());
    // Also ends the hooks thread, so that no hook outlives the presenter state.
    ~CRemoteControlView();
    CRemoteControlView(const CRemoteControlView&) = delete;
    CRemoteControlView& operator=(const CRemoteControlView&) = delete;

    void Subscribe(bool notifyNow);
    void Unsubscribe() { m_remoteControl.Unsubscribe(); }

    bool StartKeyHooksThread();
    void KillKeyHooksThread();
    bool IsKeyHooksThreadRunning() const { return m_keyHooks != nullptr; }
    void ResetKeyHooksMonitorWnd();

    // Lets go of every button and key that is down, so that nothing stays pressed when control changes hands.
    void ReleaseHeldInput();
    void InjectMouseEvent(const CRemoteControlMouseMessage& record);
    void InjectKeyEvent(const CRemoteControlKeyMessage& record);
    bool IsPointOnTelePointer(CPoint screenPoint) const;

    bool IsLeftButtonHeld() const { return m_leftButtonHeld; }
    CPoint GetLastAcceptedPosition() const { return m_lastAccepted; }

private:
    void Update(RemoteControlHint hint);
    bool IsKnownMouseKind(std::uint32_t kind) const;
    CPoint ToPixels(CPoint absolute) const;
    bool ChooseTarget(const CRemoteControlMouseMessage& record, CPoint pixel, CPoint& target);
    void Inject(DWORD flags, CPoint target, int wheel);
    void HideMainTelePointerWhileDragging();
    void FollowCursor(CPoint expectedPixel);

    CControllerManager& m_manager;
    ISystemInput& m_input;
    const IPresenterPointers& m_pointers;
    const WindowsVersion m_windows;
    std::unique_ptr<CKeyHooksThread> m_keyHooks;
    bool m_hooksSuspended = false;
    CPoint m_lastAccepted{-1, -1}; // in the 0..65535 range of the primary screen
    int m_followFailures = 0;
    bool m_leftButtonHeld = false;
    IRemoteControlObserver m_remoteControl{this, &CRemoteControlView::Update};
};

} // namespace CorvaneClient
