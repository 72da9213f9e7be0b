/*
 * Edits the fake list of monitors, calls RefreshMonitors and checks what the model then holds and
 * which hints it sent. The fixture starts with two monitors side by side, the client's own and one
 * added to its right. Two tests do without it: one reads the real screen through
 * CSystemMonitorList, the other checks how AutoCaptureArea lays out the data of a COPYDATASTRUCT.
 */
#include "controllers/application/ExitController.h"
#include "controllers/display/MonitorController.h"
#include "models/display/AutoCaptureArea.h"
#include "support/LogCapture.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

namespace
{

struct Monitors : testing::Test
{
    Monitors()
    {
        // The refresh brings the added monitor into the model, and Take drops the hints that this
        // caused, so a test compares just those of its own steps.
        client.monitors.Add({1920, 0, 3200, 1024});
        controller.RefreshMonitors();
        hints.Take();
    }

    CTestClient client;
    CMonitorController& controller = *client.manager.GetMonitorController();
    IMonitorModel& model = controller.GetModel();
    CHintRecorder<CMonitorData> hints{model};
};

} // namespace

TEST_F(Monitors, AMovedTaskBarIsNoChangeOfLayoutButANewDepthIs)
{
    controller.SetSharedMonitors({0, 1}, MonitorHint::SelectionChosen);
    EXPECT_EQ(hints.Take(), std::vector{MonitorHint::SelectionChosen});

    client.monitors.list[0].workRect.left = 60;
    controller.RefreshMonitors();
    EXPECT_TRUE(hints.Take().empty());
    EXPECT_EQ(model.GetMonitorWorkRect(0).left, 60);

    client.monitors.list[1].depth = 16;
    controller.RefreshMonitors();
    EXPECT_EQ(hints.Take(), std::vector{MonitorHint::Changed});
    EXPECT_EQ(model.GetSharedMonitors(), (std::vector{0, 1}));
}

// Each new reading of the monitors applies the shared selection again, less the monitors that are gone, and logs it.
TEST_F(Monitors, AnUnpluggedMonitorIsNotSharedWhenItComesBack)
{
    controller.SetSharedMonitor(1);
    client.monitors.list.pop_back();
    // Capturing starts after the monitor was shared, so the line counted is the refresh's. With
    // nothing shared any more, the second refresh adds none.
    const CLogCapture log;
    controller.RefreshMonitors();
    EXPECT_EQ(log.Count(L"SetSharedMonitors count 0"), 1);
    client.monitors.Add({1920, 0, 3200, 1024});
    controller.RefreshMonitors();
    EXPECT_EQ(model.GetSharedMonitor(), kNoMonitor);
    EXPECT_EQ(log.Count(L"SetSharedMonitors"), 1);
}

TEST_F(Monitors, MirrorDriversAndMonitorsBeyondTheLimitAreLeftOut)
{
    // The mirrored name takes out the second monitor, and of the 71 that remain 64 are kept. Index
    // 1 thus falls to the third name, and index 64, one past the end, gives a placeholder.
    client.monitors.mirrorNames = {client.monitors.list[1].name};
    for (int i = 0; i < 70; ++i)
        client.monitors.Add({0, -100, 100, 0});
    controller.RefreshMonitors();
    EXPECT_EQ(model.GetMonitorCount(), 64);
    EXPECT_EQ(model.GetMonitor(1).name, L"DISPLAY3");
    EXPECT_EQ(model.GetMonitor(64).name, L"INVALID MONITOR");
}

TEST_F(Monitors, AnUnreadableDepthIsTheLastOneOrThirtyTwo)
{
    client.monitors.list[1].depth = 16;
    controller.RefreshMonitors();
    client.monitors.list[1].depth = -1;
    client.monitors.Add({0, -100, 100, 0}).depth = -1;
    controller.RefreshMonitors();
    EXPECT_EQ(model.GetMonitor(1).depth, 16);
    EXPECT_EQ(model.GetMonitor(2).depth, 32);
}

TEST_F(Monitors, AreFoundByPointAndByRectangle)
{
    const CRect straddling(1820, 0, 2020, 100);
    EXPECT_EQ(model.MonitorFromRect(straddling), 0);
    EXPECT_EQ(model.FindMonitorIntersecting(straddling), 1);
    EXPECT_EQ(model.GetWorkRectOfLargestOverlap(straddling), CRect(0, 0, 1920, 1040));
    // The edges are given in reverse. In order they span 1820 to 2021: 100 columns of the first
    // monitor and 101 of the second, which wins. The rectangle above ties at 100 and goes to the
    // first.
    EXPECT_EQ(model.GetWorkRectOfLargestOverlap({2021, 100, 1820, 0}), CRect(1920, 0, 3200, 984));
    EXPECT_TRUE(model.GetWorkRectOfLargestOverlap({-50, -50, -10, -10}).IsRectEmpty());

    // A right edge is exclusive, so x 1920 already belongs to the second monitor.
    controller.SetCurrentMonitorFromPoint({1920, 0});
    EXPECT_EQ(model.GetCurrentMonitor(), 1);
    controller.SetCurrentMonitorFromPoint({-1, 0});
    EXPECT_FALSE(model.IsCurrentMonitorValid());
}

TEST_F(Monitors, TheClientEndsOnlyWhenThereNeverWasOne)
{
    // An empty reading leaves the two known monitors in place; a client that starts with none has
    // nothing to keep.
    client.monitors.list.clear();
    controller.CheckMonitors();
    EXPECT_EQ(model.GetMonitorCount(), 2);
    EXPECT_EQ(client.manager.GetExitController()->GetModel().GetExitCode(), ExitCode::None);

    const CTestClient headless(client.monitors);
    IExitModel& exit = headless.manager.GetExitController()->GetModel();
    EXPECT_EQ(exit.GetExitCode(), ExitCode::Unexpected);
    EXPECT_EQ(exit.GetExitReason(), L"Quelm Corvane is closing unexpectedly. Try to connect to the meeting again.");
}

TEST(SystemMonitorList, ReportsThePrimaryScreen)
{
    const CSystemMonitorList list;
    CMonitorData model(list);
    model.RefreshMonitors();
    const MonitorInfo primary = model.GetMonitor(model.GetPrimaryMonitor());
    EXPECT_EQ(primary.monitorRect, CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_GE(primary.depth, 16);
}

TEST(AutoCaptureArea, SendsTheHorizontalCoordinatesFirst)
{
    AutoCaptureArea area;
    area.SetRect({10, 20, 110, 220});
    COPYDATASTRUCT descriptor{};
    area.FillCopyData(descriptor);

    EXPECT_EQ(descriptor.dwData, RegisterWindowMessageW(L"QuelmAutoCapture"));
    ASSERT_EQ(descriptor.cbData, 24u);
    // Six ints make the 24 bytes: a leading word, then left, right, top, bottom and a zero.
    const auto* words = static_cast<const int*>(descriptor.lpData);
    EXPECT_NE(words[0], 0);
    EXPECT_EQ(std::vector(words + 1, words + 6), (std::vector{10, 110, 20, 220, 0}));
}

} // namespace CorvaneClient
