#include "sharing/dialogs/RegionSelectionWindow.h"

#include "controllers/display/MonitorController.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <vector>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;

// Where the layer was each time it became visible.
class CWatchedLayer : public CRegionSelectionWindow
{
public:
    using CRegionSelectionWindow::CRegionSelectionWindow;

    std::vector<CRect> shownAt;

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CRegionSelectionWindow::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW))
            shownAt.push_back(GetWindowRect());
        return result;
    }
};

// Shown at its creation size, or active, the layer would be framed by the window manager under Wine, which a busy
// machine let give it back its creation size.
TEST(RegionSelectionWindow, ShowsOnlyOnceItCoversItsDisplayAndLeavesTheActiveWindowActive)
{
    CFakeMonitors monitors;
    monitors.Add({1920, 0, 2944, 768});
    CTestClient presenter(monitors);
    presenter.MakeCurrent();
    const CRect display = presenter.manager.GetMonitorController()->GetModel().GetMonitorRect(1);
    ASSERT_EQ(display, CRect(1920, 0, 2944, 768));

    CWnd active;
    ASSERT_TRUE(active.CreateEx(0, nullptr, L"Presenter", WS_POPUP | WS_VISIBLE, {0, 0, 200, 100}, nullptr));
    ::SetActiveWindow(active.Handle());

    CWatchedLayer layer(1, active);
    ASSERT_TRUE(layer.Create());
    layer.ShowOnMonitor(display);

    EXPECT_THAT(layer.shownAt, ElementsAre(display));
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_EQ(layer.GetWindowRect(), display);
    EXPECT_EQ(layer.GetStyle() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_EQ(::GetActiveWindow(), active.Handle());

    // Placed again while it shows, it stays shown.
    layer.PlaceOnMonitor(display);
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_THAT(layer.shownAt, ElementsAre(display));
}

} // namespace
} // namespace CorvaneClient
