#include "controllers/annotation/AnnotationsController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/remotecontrol/KeyHooks.h"
#include "sharing/remotecontrol/RemoteControlView.h"
#include "sharing/viewer/TelePointer.h"
#include "sharing_controllers/SharingMeeting.h"
#include "support/LogCapture.h"
#include "support/MessageCount.h"
#include "support/Waiting.h"

#include <map>
#include <thread>

namespace CorvaneClient
{
namespace
{

struct MouseEvent
{
    DWORD flags;
    CPoint point;
    int wheel;
    ULONG_PTR extra;
    bool operator==(const MouseEvent&) const = default;
};

struct KeyEvent
{
    WORD virtualKey;
    DWORD flags;
    ULONG_PTR extra;
    bool operator==(const KeyEvent&) const = default;
};

// As the presenter's monitor model has it.
constexpr CSize kScreen{1920, 1080};

class CRecordedInput : public ISystemInput
{
public:
    // Releases let go of what they release, as the system's would.
    void InjectMouse(DWORD flags, int x, int y, int wheel, ULONG_PTR extra) override
    {
        mouse.push_back({flags, {x, y}, wheel, extra});
        if (flags & MOUSEEVENTF_LEFTUP)
            keyStates[VK_LBUTTON] = 0;
        if (flags & MOUSEEVENTF_RIGHTUP)
            keyStates[VK_RBUTTON] = 0;
    }
    void InjectKey(WORD virtualKey, WORD, DWORD flags, ULONG_PTR extra) override
    {
        keys.push_back({virtualKey, flags, extra});
        if (flags & KEYEVENTF_KEYUP)
            keyStates[virtualKey] = 0;
    }
    SHORT GetAsyncKeyState(int virtualKey) override { return keyStates[virtualKey]; }
    CPoint GetCursorPos() const override { return cursor; }
    CSize GetPrimaryScreenSize() const override { return kScreen; }

    std::vector<MouseEvent> mouse;
    std::vector<KeyEvent> keys;
    std::map<int, SHORT> keyStates;
    CPoint cursor;
};

struct CNoPointers : IPresenterPointers
{
    HWND GetFirstTelePointer() const override { return pointer; }
    HWND GetMainWindowTelePointer() const override { return pointer; }
    HWND pointer = nullptr;
};

// A plain window of this thread, which counts the notices of the key hooks.
class CTestWindow
{
public:
    CTestWindow(const CRect& rect, DWORD extendedStyle = 0)
    {
        const WNDCLASSW windowClass{.lpfnWndProc = Procedure,
                                    .hInstance = GetModuleHandleW(nullptr),
                                    .lpszClassName = L"RemoteControlTestWindow"};
        RegisterClassW(&windowClass);
        window = CreateWindowExW(extendedStyle | WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                 rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        UpdateWindow(window);
    }
    ~CTestWindow() { DestroyWindow(window); }

    HWND window;
    std::vector<LPARAM> notices;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CTestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == uiKeyHooksMonitorMsg_G)
            self->notices.push_back(lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

// A top-most window of another thread, as another program's would be.
class CForeignWindow
{
public:
    explicit CForeignWindow(const CRect& rect)
    {
        m_thread = std::thread([this, rect] {
            CTestWindow window(rect);
            m_window = window.window;
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
        });
        EXPECT_TRUE(WaitUntil([this] { return m_window.load() != nullptr; }));
    }
    ~CForeignWindow()
    {
        PostThreadMessageW(GetWindowThreadProcessId(m_window, nullptr), WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_window; }

private:
    std::atomic<HWND> m_window = nullptr;
    std::thread m_thread;
};

constexpr std::int64_t kAbsoluteRange = 65535;
constexpr ULONG_PTR kMark = 123445;
constexpr DWORD kAbsolute = MOUSEEVENTF_ABSOLUTE;

// The smallest absolute coordinates that the presenter maps back to this pixel.
CPoint Absolute(CPoint pixel)
{
    const auto scale = [](int value, int length) {
        return static_cast<int>((value * kAbsoluteRange + length - 1) / length);
    };
    return {scale(pixel.x, kScreen.cx), scale(pixel.y, kScreen.cy)};
}

// The presenter has switched remote control on and shares display 0; the viewer has not asked yet.
class RemoteControlView : public SharingMeeting
{
protected:
    static constexpr CRect kOwnRect{0, 0, 60, 60};
    static constexpr CRect kOtherRect{100, 0, 160, 60};

    RemoteControlView()
    {
        presenter.mainWindow = m_own.window;
        presenter.MakeCurrent();
        StartSharing();
        host.SubscribeToHostInfoPresenter();
        host.ProcessRemoteControlEnabledOnServerMessage({false, true});
        host.HandleToggleRemoteControl();
    }

    void GiveControl() { host.ProcessRemoteControlRequestMessage({kViewer, false}); }
    MouseEvent Mouse(DWORD flags, CPoint pixel, int wheel = 0)
    {
        return {flags | kAbsolute, Absolute(pixel), wheel, kMark};
    }
    void Record(std::uint32_t kind, CPoint pixel, int wheel = 0)
    {
        const CPoint absolute = Absolute(pixel);
        view.InjectMouseEvent({kViewer, kind, absolute.x, absolute.y, 0, wheel});
    }

    CRemoteControlController& host = *presenter.manager.GetRemoteControlController();
    CTestWindow m_own{kOwnRect};
    CRecordedInput input;
    CNoPointers pointers;
    CRemoteControlView view{presenter.manager, input, pointers};
};

TEST_F(RemoteControlView, ReplaysOnlyTheViewerInControlAtThePresentersPixels)
{
    CForeignWindow other(kOtherRect);
    host.ProcessRemoteControlMouseMessage({kViewer, MOUSEEVENTF_MOVE, 30, 40, 0, 0});
    EXPECT_TRUE(input.mouse.empty());

    GiveControl();
    ASSERT_EQ(host.GetModel().GetRemoteId(), kViewer);
    // The viewer's point is in the shared area, which starts at (100, 200).
    host.ProcessRemoteControlMouseMessage({kViewer, MOUSEEVENTF_MOVE, 30, 40, 0, 0});
    ASSERT_EQ(input.mouse.size(), 1u);
    const CPoint absolute = input.mouse[0].point;
    EXPECT_EQ(input.mouse[0].flags, MOUSEEVENTF_MOVE | kAbsolute);
    EXPECT_NEAR(absolute.x * kScreen.cx / 65535.0, 130, 1);
    EXPECT_NEAR(absolute.y * kScreen.cy / 65535.0, 240, 1);
    EXPECT_EQ(input.mouse[0].extra, kMark);
}

TEST_F(RemoteControlView, InjectsEachKindAsItsOwnEventsAndDropsUnknownOnes)
{
    CForeignWindow other(kOtherRect);
    const CPoint at{120, 30};
    struct Case
    {
        std::uint32_t kind;
        int wheel;
        std::vector<MouseEvent> injected;
        bool held;
    };
    const Case cases[] = {
        {MOUSEEVENTF_MOVE, 0, {Mouse(MOUSEEVENTF_MOVE, at)}, false},
        {MOUSEEVENTF_LEFTDOWN, 0, {Mouse(MOUSEEVENTF_LEFTDOWN, at)}, true},
        {MOUSEEVENTF_LEFTUP, 0, {Mouse(MOUSEEVENTF_LEFTUP, at)}, false},
        {MOUSEEVENTF_RIGHTDOWN, 0, {Mouse(MOUSEEVENTF_RIGHTDOWN, at)}, false},
        {MOUSEEVENTF_RIGHTUP, 0, {Mouse(MOUSEEVENTF_RIGHTUP, at)}, false},
        // A wheel turn holds no button, so that the moves after it are no drag.
        {MOUSEEVENTF_LEFTDOWN, 0, {Mouse(MOUSEEVENTF_LEFTDOWN, at)}, true},
        {MOUSEEVENTF_LEFTDOWN, -WHEEL_DELTA, {Mouse(MOUSEEVENTF_WHEEL, at, -WHEEL_DELTA)}, true},
        {MOUSEEVENTF_LEFTUP, 0, {Mouse(MOUSEEVENTF_LEFTUP, at)}, false},
        {MOUSEEVENTF_LEFTDOWN, -WHEEL_DELTA, {Mouse(MOUSEEVENTF_WHEEL, at, -WHEEL_DELTA)}, false},
        {0,
         0,
         {Mouse(MOUSEEVENTF_LEFTDOWN, at), Mouse(MOUSEEVENTF_LEFTUP, at), Mouse(MOUSEEVENTF_LEFTDOWN, at),
          Mouse(MOUSEEVENTF_LEFTUP, at)},
         false},
        // Raw flags the viewer never sends: absolute or wheel flags of its own, the middle button, two at once.
        {MOUSEEVENTF_ABSOLUTE, 0, {}, false},
        {MOUSEEVENTF_WHEEL, WHEEL_DELTA, {}, false},
        {MOUSEEVENTF_MIDDLEDOWN, 0, {}, false},
        {MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, {}, false},
    };
    for (const Case& each : cases)
    {
        input.mouse.clear();
        Record(each.kind, at, each.wheel);
        EXPECT_EQ(input.mouse, each.injected) << "kind " << each.kind;
        EXPECT_EQ(view.IsLeftButtonHeld(), each.held) << "kind " << each.kind;
    }
}

TEST_F(RemoteControlView, NeverActsOnTheClientsOwnWindows)
{
    CForeignWindow other(kOtherRect);
    // Before anything was accepted the fallback is (-1, -1), the pixel (0, 0), which is the client's too.
    Record(MOUSEEVENTF_LEFTDOWN, {30, 30});
    EXPECT_TRUE(input.mouse.empty());

    Record(MOUSEEVENTF_MOVE, {120, 30});
    Record(MOUSEEVENTF_LEFTDOWN, {30, 30});
    Record(MOUSEEVENTF_MOVE, {31, 30});
    EXPECT_EQ(input.mouse, (std::vector{Mouse(MOUSEEVENTF_MOVE, {120, 30}), Mouse(MOUSEEVENTF_LEFTDOWN, {120, 30}),
                                        Mouse(MOUSEEVENTF_MOVE, {120, 30})}));

    // Over the client's own acetate the pointer moves and the wheel turns; a click there would act on the client, and
    // is dropped.
    presenter.manager.GetAnnotationsController()->SetAcetateState(AcetateType::Corvane, 0);
    input.mouse.clear();
    Record(MOUSEEVENTF_MOVE, {30, 30});
    Record(MOUSEEVENTF_LEFTDOWN, {30, 30}, WHEEL_DELTA);
    Record(MOUSEEVENTF_LEFTUP, {30, 30});
    EXPECT_EQ(input.mouse,
              (std::vector{Mouse(MOUSEEVENTF_MOVE, {30, 30}), Mouse(MOUSEEVENTF_WHEEL, {30, 30}, WHEEL_DELTA)}));
    EXPECT_EQ(view.GetLastAcceptedPosition(), Absolute({30, 30}));
}

// The tag steps out of the way of a drag, which a wheel turn does not begin.
TEST_F(RemoteControlView, TheTelePointerStepsAsideForAPressButNotForAWheelTurn)
{
    CForeignWindow other(kOtherRect);
    CTelePointer tag;
    GiveControl();
    const CPoint anchor{0, 0};
    const auto placedAside = [&] { return tag.GetPlacement(anchor).TopLeft() != anchor; };

    host.ProcessRemoteControlMouseMessage({kViewer, MOUSEEVENTF_LEFTDOWN, 30, 40, 0, WHEEL_DELTA});
    EXPECT_FALSE(placedAside());
    EXPECT_FALSE(view.IsLeftButtonHeld());
    host.ProcessRemoteControlMouseMessage({kViewer, MOUSEEVENTF_LEFTDOWN, 30, 40, 0, 0});
    EXPECT_TRUE(placedAside());
    EXPECT_TRUE(view.IsLeftButtonHeld());
}

// Control given and taken back at every message of a burst: the tag shows or hides a few times, as the last left it.
TEST_F(RemoteControlView, TheTelePointerFollowsControlPassedAroundAFewTimesATurn)
{
    CTelePointer tag;
    ASSERT_TRUE(tag.CreateEx(0, nullptr, {}, WS_POPUP, {0, 0, 10, 10}, nullptr));
    tag.SetPosition({5, 5});
    const CMessageCount shown(tag, WM_SHOWWINDOW);
    ASSERT_TRUE(shown.IsCounting());
    for (int i = 0; i < 500; ++i)
    {
        GiveControl();
        host.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(0));
    }
    GiveControl();
    EXPECT_TRUE(WaitUntil([&] { return tag.IsVisible(); }));
    EXPECT_LE(shown.Get(), 10);
    tag.DestroyWindow();
}

TEST_F(RemoteControlView, TypesOnlyIntoOtherProgramsAndOnlyPlainKeyFlags)
{
    CForeignWindow other(kOtherRect);
    GiveControl();
    // The window manager hands the foreground over in its own time.
    ASSERT_TRUE(WaitUntil([&] {
        SetForegroundWindow(m_own.window);
        return GetForegroundWindow() == m_own.window;
    }));
    host.ProcessRemoteControlKeyMessage({0, 'K', 0});
    EXPECT_TRUE(input.keys.empty());

    ASSERT_TRUE(WaitUntil([&] {
        SetForegroundWindow(other.Handle());
        return GetForegroundWindow() == other.Handle();
    }));
    host.ProcessRemoteControlKeyMessage({0, 0x100 | 'K', 0});
    host.ProcessRemoteControlKeyMessage({KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY | KEYEVENTF_UNICODE, 'K', 0});
    EXPECT_EQ(input.keys,
              (std::vector<KeyEvent>{{'K', 0, kMark}, {'K', KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY, kMark}}));
}

TEST_F(RemoteControlView, ReleasesWhatIsHeldWhenControlChangesHands)
{
    GiveControl();
    input.keyStates = {{VK_LBUTTON, static_cast<SHORT>(0x8000)},
                       {VK_RBUTTON, static_cast<SHORT>(0x8000)},
                       {VK_SHIFT, 1},
                       {'A', static_cast<SHORT>(0x8001)}};
    input.mouse.clear();
    host.HandleActivatePause();
    EXPECT_EQ(host.GetModel().GetRemoteId(), 0u);
    EXPECT_EQ(input.mouse, (std::vector<MouseEvent>{{kAbsolute | MOUSEEVENTF_LEFTUP, {0, 0}, 0, kMark},
                                                    {kAbsolute | MOUSEEVENTF_RIGHTUP, {0, 0}, 0, kMark}}));
    // Including a key that was only pressed since the last look.
    EXPECT_EQ(input.keys, (std::vector<KeyEvent>{{VK_SHIFT, KEYEVENTF_KEYUP, 0}, {'A', KEYEVENTF_KEYUP, 0}}));
}

TEST_F(RemoteControlView, LeavesThePresentersOwnPressesAloneWhileNobodyElseHasControl)
{
    const std::map<int, SHORT> held = {{VK_LBUTTON, static_cast<SHORT>(0x8000)}, {VK_SHIFT, 1}};
    input.keyStates = held;
    host.HandleToggleRemoteControl();
    host.HandleToggleRemoteControl();
    ASSERT_TRUE(host.GetModel().IsRunning());
    EXPECT_TRUE(input.mouse.empty());
    EXPECT_TRUE(input.keys.empty());

    // Off while a viewer has control, what is held may be his.
    GiveControl();
    input.keyStates = held;
    input.mouse.clear();
    input.keys.clear();
    host.HandleToggleRemoteControl();
    EXPECT_EQ(input.mouse, (std::vector<MouseEvent>{{kAbsolute | MOUSEEVENTF_LEFTUP, {0, 0}, 0, kMark}}));
    EXPECT_EQ(input.keys, (std::vector<KeyEvent>{{VK_SHIFT, KEYEVENTF_KEYUP, 0}}));
}

TEST_F(RemoteControlView, TakesTheForegroundAfterThreeMovesThatTheSystemRefused)
{
    CForeignWindow other(kOtherRect);
    const WindowsVersion xp{VER_PLATFORM_WIN32_NT, 5, 1, 2600};
    const WindowsVersion seven{VER_PLATFORM_WIN32_NT, 6, 1, 7601};
    for (const auto& [windows, topMostAfterThird] : {std::pair{xp, false}, std::pair{seven, true}})
    {
        SetWindowPos(m_own.window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CRemoteControlView presenterView(presenter.manager, input, pointers, windows);
        input.cursor = {500, 500};
        const auto isTopMost = [&] { return (GetWindowLongW(m_own.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
        const CPoint to = Absolute({120, 30});
        const CRemoteControlMouseMessage move(kViewer, MOUSEEVENTF_MOVE, to.x, to.y, 0, 0);
        presenterView.InjectMouseEvent(move);
        presenterView.InjectMouseEvent(move);
        EXPECT_FALSE(isTopMost());
        presenterView.InjectMouseEvent(move);
        EXPECT_EQ(isTopMost(), topMostAfterThird);
    }
}

TEST_F(RemoteControlView, HooksRunWhileRemoteControlIsOnAndReportOnlyThePresentersOwnInput)
{
    ASSERT_TRUE(view.IsKeyHooksThreadRunning());
    {
        const CLogCapture log;
        EXPECT_FALSE(view.StartKeyHooksThread());
        EXPECT_EQ(log.Count(L"The key hooks thread runs already: a second one is refused."), 1);
    }

    CSystemInput system;
    system.InjectMouse(MOUSEEVENTF_MOVE, 1, 0, 0, kMark);
    system.InjectMouse(MOUSEEVENTF_MOVE, -1, 0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !m_own.notices.empty(); }));
    // The system reports a move to where the pointer is when a window appears or goes away under it.
    system.InjectMouse(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    system.InjectMouse(MOUSEEVENTF_MOVE, 1, 0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return m_own.notices.size() >= 2; }));
    PumpMessages();
    EXPECT_EQ(m_own.notices, (std::vector<LPARAM>{2, 2}));

    // Around a change of the redraw hooks the hooks come off and go on again.
    host.NotifyRedrawHooksChanging();
    EXPECT_FALSE(view.IsKeyHooksThreadRunning());
    host.NotifyRedrawHooksChanged();
    EXPECT_TRUE(view.IsKeyHooksThreadRunning());

    host.HandleToggleRemoteControl();
    EXPECT_FALSE(view.IsKeyHooksThreadRunning());
    host.NotifyRedrawHooksChanging();
    host.NotifyRedrawHooksChanged();
    EXPECT_FALSE(view.IsKeyHooksThreadRunning());
}

// The presenter's own move after a replayed one still takes control back; the replayed move seen again does not.
TEST_F(RemoteControlView, TheHooksTakeNoEchoOfAReplayedMoveForThePresentersOwn)
{
    const auto absolute = [](int x, int y) {
        return CPoint(x * 65535 / GetSystemMetrics(SM_CXSCREEN), y * 65535 / GetSystemMetrics(SM_CYSCREEN));
    };
    CSystemInput system;
    const CPoint replayed = absolute(300, 200);
    const CPoint elsewhere = absolute(310, 240);
    system.InjectMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, replayed.x, replayed.y, 0, kMark);
    system.InjectMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, replayed.x, replayed.y, 0, 0);
    system.InjectMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, elsewhere.x, elsewhere.y, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !m_own.notices.empty(); }));
    PumpMessages();
    EXPECT_EQ(m_own.notices, std::vector<LPARAM>{2});
}

// The hooks' thread has no key state of the presenter's keys, so Shift and Control come from the presenter's events.
TEST(PresenterKeys, EscapeIsAloneOnlyWithoutThePresentersShiftOrControl)
{
    const auto event = [](DWORD key, bool up = false) {
        return KBDLLHOOKSTRUCT{.vkCode = key, .flags = static_cast<DWORD>(up ? LLKHF_UP : 0)};
    };
    const struct
    {
        std::vector<KBDLLHOOKSTRUCT> before;
        KeyHooksNotice escape;
    } cases[] = {
        {{}, KeyHooksNotice::Escape},
        {{event(VK_LSHIFT)}, KeyHooksNotice::Key},
        {{event(VK_RCONTROL)}, KeyHooksNotice::Key},
        {{event(VK_LCONTROL), event(VK_RSHIFT), event(VK_LCONTROL, true)}, KeyHooksNotice::Key},
        {{event(VK_LSHIFT), event(VK_RSHIFT), event(VK_LSHIFT, true)}, KeyHooksNotice::Key},
        {{event(VK_LSHIFT), event(VK_LSHIFT, true)}, KeyHooksNotice::Escape},
        {{event(VK_RCONTROL), event(VK_RCONTROL, true), event('A')}, KeyHooksNotice::Escape},
    };
    for (const auto& [before, escape] : cases)
    {
        CPresenterKeys keys;
        for (const KBDLLHOOKSTRUCT& key : before)
            EXPECT_EQ(keys.Classify(key), KeyHooksNotice::Key);
        EXPECT_EQ(keys.Classify(event(VK_ESCAPE)), escape) << before.size() << " keys before";
        EXPECT_EQ(keys.Classify(event(VK_ESCAPE, true)), escape) << "the key up counts too";
    }
}

TEST_F(RemoteControlView, EndsItsHooksThreadWhenDestroyed)
{
    view.KillKeyHooksThread();
    auto other = std::make_unique<CRemoteControlView>(presenter.manager, input, pointers);
    ASSERT_TRUE(other->StartKeyHooksThread());
    other.reset();
    // The hooks would still be installed, and could not be installed again, had the thread outlived its view.
    EXPECT_TRUE(view.StartKeyHooksThread());
}

} // namespace
} // namespace CorvaneClient
