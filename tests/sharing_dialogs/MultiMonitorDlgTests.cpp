/*
 * Checks the dialog that asks which displays to share, first its calculations and then the dialog
 * in use. Scaling, number colours and click handling are static functions, tested on plain values
 * without a window. The last two tests start sharing through HandleTryToStartSharing() with fake
 * monitors: with two of them the modal dialog comes up and is answered by a script, with one it is
 * skipped. The choice ends up in the monitor model, where the tests read it.
 */
#include "sharing/dialogs/MultiMonitorDlg.h"

#include "controllers/display/MonitorController.h"
#include "sharing/dialogs/SharingStart.h"
#include "support/LogCapture.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;

TEST(MultiMonitorDlg, DisplaysSideBySideAreScaledIntoTheDrawingCentredAndApart)
{
    // Two 1000 x 500 displays side by side fill a 400-pixel wide area at a fifth of their size.
    const CRect area(10, 20, 410, 320);
    const std::vector<CRect> rects =
        CMultiMonitorDlg::ScaleMonitorRects(area, {CRect(0, 0, 1000, 500), CRect(1000, 0, 2000, 500)});
    // Scale 0.2: 200 x 100 each, the pair 400 x 100, centred vertically 100 pixels down, 10 pixels inside each.
    EXPECT_THAT(rects, ElementsAre(CRect(20, 130, 200, 210), CRect(220, 130, 400, 210)));
}

TEST(MultiMonitorDlg, DisplaysLeftOfAndAboveThePrimaryOneStayInTheDrawing)
{
    // The union starts at (-600, -600), so positions are shifted by 600 before scaling: the
    // primary display's left edge is (0 + 600) * 0.25 = 150, and the 10-pixel inset makes it 160.
    const CRect area(0, 0, 300, 300);
    const std::vector<CRect> rects =
        CMultiMonitorDlg::ScaleMonitorRects(area, {CRect(0, 0, 600, 600), CRect(-600, -600, 0, 0)});
    // Scale 0.25 of the 1200 x 1200 union.
    EXPECT_THAT(rects, ElementsAre(CRect(160, 160, 290, 290), CRect(10, 10, 140, 140)));
}

TEST(MultiMonitorDlg, AnEmptyArrangementIsDrawnAsOneOrdinaryScreen)
{
    // A display without height: scaled as if the arrangement were 1024 x 768, here by a half.
    const CLogCapture log;
    const std::vector<CRect> rects = CMultiMonitorDlg::ScaleMonitorRects(CRect(0, 0, 512, 384), {CRect(0, 0, 1024, 0)});
    const auto entries = log.Entries();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const CLogCapture::Entry& entry) {
        return entry.level == LogLevel::Severe &&
               entry.text.find(L"Got null rMax in ScaleMonitorRects: ") != std::wstring::npos;
    }));
    ASSERT_EQ(rects.size(), 1u);
    // 1024 pixels at a half are 512, less 10 on either side. Top and bottom are not checked, as
    // the display has no height to scale.
    EXPECT_EQ(rects[0].left, 10);
    EXPECT_EQ(rects[0].right, 512 - 10);
}

TEST(MultiMonitorDlg, NumbersAreBlackOnALightDesktopAndWhiteOnADarkOne)
{
    EXPECT_EQ(CMultiMonitorDlg::GetNumberColour(RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(CMultiMonitorDlg::GetNumberColour(RGB(255, 255, 255)), RGB(0, 0, 0));
    // Middle grey already counts as light, so it gets a black number.
    EXPECT_EQ(CMultiMonitorDlg::GetNumberColour(RGB(128, 128, 128)), RGB(0, 0, 0));
    EXPECT_EQ(CMultiMonitorDlg::GetNumberColour(RGB(0, 0, 255)), RGB(255, 255, 255)); // blue counts for little
}

TEST(MultiMonitorDlg, ControlClicksAddAndRemoveButNeverEmptyTheSelection)
{
    // ClickMonitor changes the vector in place. Its last argument tells whether Control is held.
    std::vector<int> selection{0};
    CMultiMonitorDlg::ClickMonitor(selection, 0, true);
    // Display 0 is the last one selected, so the click that would remove it is ignored. Once 2 has
    // been added, the same click does remove it.
    EXPECT_THAT(selection, ElementsAre(0));
    CMultiMonitorDlg::ClickMonitor(selection, 2, true);
    EXPECT_THAT(selection, ElementsAre(0, 2));
    CMultiMonitorDlg::ClickMonitor(selection, 0, true);
    EXPECT_THAT(selection, ElementsAre(2));
    // Without Control the clicked display replaces the whole selection.
    CMultiMonitorDlg::ClickMonitor(selection, 1, false);
    EXPECT_THAT(selection, ElementsAre(1));
}

// The fake set starts out with one display; this adds a second to the right of it.
CFakeMonitors TwoMonitors()
{
    CFakeMonitors monitors;
    monitors.Add({1920, 0, 3840, 1080});
    return monitors;
}

TEST(MultiMonitorDlg, StartingToShareOnSeveralDisplaysAsksWhichAndCancelStopsTheStart)
{
    CTestClient client(TwoMonitors());
    IMonitorModel& monitors = client.manager.GetMonitorController()->GetModel();
    ASSERT_EQ(monitors.GetMonitorCount(), 2);
    {
        // The script must be in place before sharing starts, because the call does not return
        // until the modal dialog is closed. It recognises the dialog by its title.
        CModalScript script;
        script.When(L"Select Sharing Monitor", [](CWindow dialog) {
            SaveScreenshot(dialog, L"select-sharing-monitor");
            ClickControl(dialog, IDCANCEL);
        });
        EXPECT_FALSE(HandleTryToStartSharing());
    }
    // Created after the cancelled attempt, so it records just the hints of the confirmed one.
    CHintRecorder hints(client.manager.GetMonitorController()->GetModel());
    {
        CModalScript script;
        script.When(L"Select Sharing Monitor", [](CWindow dialog) { ClickControl(dialog, IDOK); });
        EXPECT_TRUE(HandleTryToStartSharing());
    }
    // OK was pressed without a click on any display, so the first display is what the dialog
    // offers by default.
    EXPECT_THAT(monitors.GetSharedMonitors(), ElementsAre(0));
    EXPECT_THAT(hints.Take(), ElementsAre(MonitorHint::SelectionChosen)) << "the presenter windows must not start over";
}

TEST(MultiMonitorDlg, OneDisplayIsSharedWithoutAsking)
{
    CTestClient client;
    EXPECT_TRUE(HandleTryToStartSharing());
    EXPECT_THAT(client.manager.GetMonitorController()->GetModel().GetSharedMonitors(), ElementsAre(0));
}

} // namespace
} // namespace CorvaneClient
