#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/WindowHelpers.h"
#include "framework/Wnd.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"
#include "sharing/capture/TopMostWindows.h"
#include "sharing/capture/WindowIntersectionWatch.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <future>
#include <thread>

namespace CorvaneClient
{
namespace
{

constexpr CRect kDisplay{100, 100, 400, 300};

// The presenter window of the shared display, which reacts to the watch's notices as the real one does.
class CPresenterStandIn : public CWnd, public IPresenterWindows
{
public:
    explicit CPresenterStandIn(CControllerManager& manager) : m_manager(manager)
    {
        CreateEx(WS_EX_TOOLWINDOW, RegisterWindowClass(kHostWindowClass), L"", WS_POPUP | WS_VISIBLE, kDisplay, {});
        OnMessage(uiDoWindowIntersection_G, [this](WPARAM window, LPARAM event) {
            // Counted whether or not the handler then acts, so a test can wait for a move that is
            // meant to change nothing.
            ++notices;
            HandleTopMostWindowIntersection(reinterpret_cast<HWND>(window), static_cast<DWORD>(event), m_manager,
                                            *this);
            return 0;
        });
    }

    std::vector<Entry> GetPresenterWindows() const override { return {{CWindow(*this), 0}}; }
    bool IsAnyTabMenuOpen() const override { return tabMenuOpen; }
    // Only counts, so the real foreground window stays as the test set it.
    void BringToForeground(HWND) override { ++foregrounds; }

    int notices = 0;
    int foregrounds = 0;
    bool tabMenuOpen = false;

private:
    CControllerManager& m_manager;
};

// Another program's window, on a thread of its own, that ends a move at the given place.
class COtherProgramWindow
{
public:
    explicit COtherProgramWindow(const CRect& rect)
    {
        std::promise<HWND> created;
        // The window has to be created on the thread that will pump its messages. The promise is
        // captured by reference, which holds because the constructor doesn't go on until the value
        // is set; the rectangle is copied.
        m_thread = std::thread([&, rect] {
            const HWND window = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                                rect.Width(), rect.Height(), nullptr, nullptr, nullptr, nullptr);
            created.set_value(window);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
            // A window can be destroyed only by the thread that created it, so this follows the
            // loop here instead of standing in the destructor.
            DestroyWindow(window);
        });
        m_window = created.get_future().get();
        m_threadId = GetWindowThreadProcessId(m_window, nullptr);
    }
    ~COtherProgramWindow()
    {
        // The quit message has to come before the join, which would otherwise wait forever for a
        // loop that doesn't end.
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

    // Nothing is really moved: the window already stands at its place, and only the event that
    // ends a move is raised.
    void EndMove() const { NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, m_window, OBJID_WINDOW, CHILDID_SELF); }
    HWND Get() const { return m_window; }

private:
    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

class WindowIntersection : public testing::Test
{
protected:
    WindowIntersection()
    {
        client.JoinMeeting(1, 2, AppState::Presenter);
        client.manager.GetHostInfoPresenterController()->StartSharingDisplay({kDisplay, 32, 0});
        InstallWindowIntersectionWatch(presenter);
        // The window starts out as an ordinary one, so finding it topmost later is the handler's
        // doing.
        SetNotTopMost(CWindow(presenter));
    }
    ~WindowIntersection() override { RemoveWindowIntersectionWatch(); }

    // Whether the other window's move brought the presenter window back on top.
    bool MoveEndsOnTop(const CRect& rect)
    {
        const COtherProgramWindow other(rect);
        // Read before the event is raised, so the notice can't slip in ahead of the count it is
        // compared with.
        const int notices = presenter.notices;
        other.EndMove();
        EXPECT_TRUE(WaitUntil([&] { return presenter.notices > notices; }));
        return IsTopMostWindow(CWindow(presenter));
    }

    CTestClient client;
    CPresenterStandIn presenter{client.manager};
};

TEST_F(WindowIntersection, AWindowMovedOverTheSharedDisplayBringsThePresenterWindowBackOnTop)
{
    ASSERT_TRUE(IsWindowIntersectionWatchInstalled());
    ASSERT_FALSE(IsTopMostWindow(CWindow(presenter)));
    // Covers the corner (350, 250) to (400, 300) of the display, 50 pixels each way, which is
    // enough to count.
    EXPECT_TRUE(MoveEndsOnTop({350, 250, 600, 500}));
    EXPECT_EQ(presenter.foregrounds, 1);
}

TEST_F(WindowIntersection, AWindowMovedOverThePresenterWindowOnTopKeepsTheForeground)
{
    // The presenter window is on top already, so the handler has nothing to restore and must leave
    // the foreground with the other window.
    SetTopMost(CWindow(presenter));
    const COtherProgramWindow other({200, 150, 300, 250});
    SetForegroundWindow(other.Get());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Get(); }));
    const int notices = presenter.notices;
    other.EndMove();
    ASSERT_TRUE(WaitUntil([&] { return presenter.notices > notices; }));
    EXPECT_EQ(GetForegroundWindow(), other.Get());
    EXPECT_TRUE(IsTopMostWindow(CWindow(presenter)));
}

TEST_F(WindowIntersection, IgnoresAWindowThatOnlyTouchesTheDisplayOrMovesWhileATabMenuIsOpen)
{
    EXPECT_FALSE(MoveEndsOnTop({395, 100, 600, 300})); // five pixels over the right edge
    presenter.tabMenuOpen = true;
    // This rectangle lies wholly inside the display and would count if no tab menu were open.
    EXPECT_FALSE(MoveEndsOnTop({200, 150, 300, 250}));
    EXPECT_EQ(presenter.foregrounds, 0);
}

TEST_F(WindowIntersection, IgnoresTheClientsOwnWindowsAndTheDesktopAndRestoresAllWhenTheWindowHasGone)
{
    CWnd own;
    // Stands well inside the display, so only its belonging to the client can be the reason for
    // ignoring it.
    own.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, {200, 150, 300, 250}, {});
    HandleTopMostWindowIntersection(CWindow(own), EVENT_SYSTEM_MOVESIZEEND, client.manager, presenter);
    EXPECT_FALSE(IsTopMostWindow(CWindow(presenter)));

    // The desktop window lies under everything.
    HandleTopMostWindowIntersection(GetDesktopWindow(), EVENT_SYSTEM_MOVESIZEEND, client.manager, presenter);
    EXPECT_FALSE(IsTopMostWindow(CWindow(presenter)));

    HWND gone = nullptr;
    {
        // The end of this scope joins the window's thread, so the handle is certainly dead when it
        // is used below. Its place can't be looked up any more, and the presenter window is put
        // back on top although the other one was never near it.
        const COtherProgramWindow other({0, 0, 50, 50}); // nowhere near the display
        gone = other.Get();
    }
    HandleTopMostWindowIntersection(gone, EVENT_SYSTEM_MOVESIZEEND, client.manager, presenter);
    EXPECT_TRUE(IsTopMostWindow(CWindow(presenter)));
}

TEST(TopMost, ANotTopMostWindowStaysAboveTheOtherNormalWindows)
{
    CWnd first;
    CWnd second;
    first.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, {});
    // Created last, this window starts above the first, so the final check can't pass by the order
    // of creation alone.
    second.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, {});
    SetTopMost(CWindow(first));
    EXPECT_TRUE(IsTopMostWindow(CWindow(first)));
    SetNotTopMost(CWindow(first));
    EXPECT_FALSE(IsTopMostWindow(CWindow(first)));
    EXPECT_EQ(GetWindow(CWindow(second), GW_HWNDPREV), CWindow(first)); // right above the other one
}

} // namespace
} // namespace CorvaneClient
