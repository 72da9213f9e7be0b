#include "client/presenter/PresenterWindow.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "registrations/LayoutMetrics.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

constexpr int kBorder = 3;

// A presenter with the first display shared, and the window over it.
struct PresentingDisplay
{
    explicit PresentingDisplay(std::optional<CRect> recorded = {})
    {
        client.JoinMeeting(1, 2, AppState::Presenter);
        client.manager.GetMonitorController()->SetSharedMonitor(0);
        if (recorded)
            Host().StartSharingDisplay({*recorded, 32, 0});
        window = std::make_unique<CPresenterWindow>(0, CPresenterWindow::Services{});
        EXPECT_TRUE(window->Create());
        client.mainWindow = *window;
    }
    ~PresentingDisplay() { window.reset(); }

    CHostInfoPresenterController& Host() { return *client.manager.GetHostInfoPresenterController(); }
    CRect Shared() { return Host().GetModel().GetSharedRect(0); }

    void Press(CPoint screen) { window->Send(WM_LBUTTONDOWN, MK_LBUTTON, ToClient(screen)); }
    void MoveTo(CPoint screen) { window->Send(WM_MOUSEMOVE, MK_LBUTTON, ToClient(screen)); }
    void Release(CPoint screen) { window->Send(WM_LBUTTONUP, 0, ToClient(screen)); }
    LPARAM ToClient(CPoint screen)
    {
        const CPoint client = window->ScreenToClient(screen);
        return MAKELPARAM(client.x, client.y);
    }
    void Drag(CPoint from, CPoint to)
    {
        Press(from);
        MoveTo(to);
        Release(to);
    }

    CTestClient client;
    bool current = (client.MakeCurrent(), true);
    std::unique_ptr<CPresenterWindow> window;
};

TEST(PresenterWindow, StartsSharingTheWholeDisplayInsideItsFrameAndEndsThePreparationAtAClick)
{
    PresentingDisplay display;
    const CRect monitor = display.client.monitors.list.front().monitorRect;
    // A hidden taskbar may keep one pixel of an edge.
    const CRect bounds = display.window->GetMaxBoundingRect();
    EXPECT_EQ(bounds & monitor, bounds);
    EXPECT_GE(bounds.Width() + bounds.Height(), monitor.Width() + monitor.Height() - 1);
    EXPECT_EQ(display.window->GetFrameRect(), bounds);
    CRect inside = bounds;
    inside.DeflateRect(kBorder, kBorder);
    EXPECT_EQ(display.Shared(), inside);
    EXPECT_EQ(display.Host().GetModel().GetDisplayWindowState(0), DisplayWindowState::Preparing);
    EXPECT_TRUE(display.window->IsVisible());

    display.Press(monitor.CenterPoint());
    EXPECT_EQ(display.Host().GetModel().GetDisplayWindowState(0), DisplayWindowState::Ready);
}

// The recorded area is the inside of the frame; the frame goes round it and does not shrink it.
TEST(PresenterWindow, KeepsTheRecordedSharedAreaInsideItsFrame)
{
    const CRect recorded(100, 120, 900, 700);
    PresentingDisplay display(recorded);
    EXPECT_EQ(display.window->GetFrameRect(), CRect(97, 117, 903, 703));
    EXPECT_EQ(display.Shared(), recorded);
}

TEST(PresenterWindow, DragsAnEdgeNoSmallerThanTheLeastFrameAndSnapsOntoTheDisplay)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press(display.window->GetFrameRect().CenterPoint()); // ends the preparation
    const int minimum = LayoutMetrics::kPresenterMinFrameSize;
    const int middle = 550;

    // The left edge pulled far past the right one stops at the least width.
    display.Drag({398, middle}, {1800, middle});
    EXPECT_EQ(display.window->GetFrameRect().Width(), minimum);
    EXPECT_EQ(display.window->GetFrameRect().right, 1503);
    EXPECT_EQ(display.Shared().Width(), minimum - 2 * kBorder);

    // Out again to within the snap distance of the display's left edge: the frame takes the whole width up to it.
    const int left = display.window->GetFrameRect().left;
    display.Drag({left + 2, middle}, {LayoutMetrics::kPresenterSnapDistance - 5, middle});
    EXPECT_EQ(display.window->GetFrameRect().left, 0);
    EXPECT_EQ(display.Shared().left, kBorder);
}

TEST(PresenterWindow, ADoubleClickOnTheFrameSharesTheWholeDisplay)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500});
    display.window->Send(WM_LBUTTONDBLCLK, MK_LBUTTON, display.ToClient({398, 500}));
    EXPECT_EQ(display.window->GetFrameRect(), display.window->GetMaxBoundingRect());
    CRect inside = display.window->GetMaxBoundingRect();
    inside.DeflateRect(kBorder, kBorder);
    EXPECT_EQ(display.Shared(), inside);
}

TEST(PresenterWindow, APressAwayFromTheFrameChangesNothing)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500});
    display.Drag({900, 500}, {1000, 600});
    EXPECT_EQ(display.Shared(), CRect(400, 200, 1500, 900));
}

TEST(PresenterWindow, ShowsItsFrameOnTheDisplay)
{
    PresentingDisplay display(CRect(200, 150, 900, 650));
    display.Press({500, 400});
    PumpMessages();
    SaveScreenshot(::GetDesktopWindow(), L"presenter-frame");
    // The frame's outer band is blue, and the middle of the shared area belongs to the windows below.
    const HDC screen = ::GetDC(nullptr);
    const COLORREF outer = ::GetPixel(screen, 197, 400);
    EXPECT_TRUE(outer == RGB(90, 110, 255) || outer == RGB(145, 145, 255)) << std::hex << outer; // or highlighted
    ::ReleaseDC(nullptr, screen);
    EXPECT_NE(::WindowFromPoint({500, 400}), display.window->Handle());
    EXPECT_EQ(::WindowFromPoint({198, 400}), display.window->Handle());
}

} // namespace
} // namespace CorvaneClient
