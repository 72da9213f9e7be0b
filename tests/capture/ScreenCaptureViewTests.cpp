/*
 * Runs a presenter and a viewer in one process and checks what a captured screen change becomes on
 * the viewer's side. The capture view grabs the real screen on a timer, the presenter's
 * controllers turn changes into blocks, and Deliver passes those to the viewer's decompressor,
 * whose bitmap the tests read. Coloured patch windows supply the changes. Tests call Share first,
 * since it starts the capture and gives the viewer its first picture.
 */
#include "capture/CaptureFakes.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"
#include "sharing/capture/ScreenCaptureView.h"
#include "sharing_controllers/SharingMeeting.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"

namespace CorvaneClient
{
namespace
{

constexpr COLORREF kRed = RGB(255, 0, 0);

// A window of one colour over part of the screen.
class CPatch : public CWnd
{
public:
    explicit CPatch(const CRect& rect)
    {
        // Static because the window class refers to the brush for as long as it is registered,
        // which is longer than a single patch lives.
        static const CBrush brush(CreateSolidBrush(kRed));
        CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, RegisterWindowClass(L"CaptureTestPatch", 0, nullptr, brush.Get()),
                 std::wstring(), WS_POPUP | WS_VISIBLE, rect, nullptr);
    }
};

class ScreenCapture : public SharingMeeting
{
protected:
    ScreenCapture()
    {
        m_bitmaps.Subscribe(presenter.manager.GetDesktopBitmapController());
        m_blobs.Subscribe(presenter.manager.GetImageCompressorController());
    }

    // As the presenter window does when its display is ready.
    void Share()
    {
        presenter.manager.GetMonitorController()->SetSharedMonitor(0);
        Host().StartSharingDisplay({kArea, 32, 0});
        Host().SetDisplayCaptureState(DisplayWindowState::Ready, 0);
        Guest().HandleHostInfo(kPresenter, kPicture);
        Deliver();
    }

    // What the presenter has sent so far reaches the viewer.
    void Deliver()
    {
        for (const CSharingDataMessage& block : TakeBlocks())
            viewer.manager.GetImageDecompressorController()->HandleSharingData(block);
    }

    // Needs the viewer to have a bitmap for display 0, so it may be called only after Share. Rows
    // are counted from the other end: in a bitmap 200 rows high, the display's row 0 is read from
    // row 199. A pixel's bytes are blue, green, red.
    COLORREF ViewerColorAt(CPoint screenPoint)
    {
        const auto bitmap = viewer.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0);
        const int x = screenPoint.x - kArea.left;
        const int y = screenPoint.y - kArea.top;
        const BYTE* pixel = bitmap->GetPixelAddress(x, bitmap->GetHeight() - 1 - y);
        return RGB(pixel[2], pixel[1], pixel[0]);
    }

    static bool ScreenShows(CPoint point, COLORREF color)
    {
        const CAutoScreenDC screen;
        return GetPixel(screen, point.x, point.y) == color;
    }

    // Bitmap changes come with every tick of screen grab.
    [[nodiscard]] bool WaitForTicks(int count)
    {
        // Counted from the present number, so ticks that came before the call don't satisfy the
        // wait.
        const int target = m_bitmapChanges + count;
        return WaitUntil([&] { return m_bitmapChanges >= target; });
    }

    // The order of these members matters: the view is given the host and the machine and is
    // destroyed before them, and the observers, declared last, go first, so they can't call back
    // into counters that no longer exist.
    CFakeCaptureHost host;
    CFakeCaptureMachine machine;
    CScreenCaptureView view{0, presenter.manager, host, machine};
    int m_bitmapChanges = 0;
    int m_blobCount = 0;

private:
    IDesktopBitmapObserver m_bitmaps{[this] { ++m_bitmapChanges; }};
    IImageCompressorObserver m_blobs{[this] { ++m_blobCount; }};
};

TEST_F(ScreenCapture, FallsBackToScreenGrabWithoutDriverOrHooksAndSendsNothingOfAnIdleScreen)
{
    // Starts before Share, because the message about the missing driver is written while sharing
    // starts.
    const CLogCapture log;
    Share();
    EXPECT_EQ(Host().GetModel().GetCaptureMethod(0), CaptureMethod::ScreenGrab);
    EXPECT_EQ(presenter.manager.GetSharingSettingsController()->GetModel().GetMirrorDriverState(),
              MirrorDriverUse::Disabled);
    EXPECT_TRUE(log.Contains(L"Mirror Driver is not installed. Disabling Mirror Driver"));
    EXPECT_TRUE(view.IsTimerRunning(CScreenCaptureView::GrabTimer));
    ASSERT_EQ(m_blobCount, 1); // the whole display, for the viewers that are there

    // Four further ticks with an unchanged screen must not add to the one blob of the start.
    ASSERT_TRUE(WaitForTicks(4));
    EXPECT_EQ(m_blobCount, 1);
}

TEST_F(ScreenCapture, ACapturedChangeReachesTheViewer)
{
    Share();
    const CPoint inside = kArea.TopLeft() + CPoint(20, 20);
    const CPatch patch({inside, CSize(30, 30)});
    // Waits for the screen itself first, so that a slow desktop isn't taken for a failure of the
    // capture.
    ASSERT_TRUE(WaitUntil([&] { return ScreenShows(inside + CPoint(5, 5), kRed); }));
    ASSERT_TRUE(WaitUntil([&] {
        // Delivers on every poll, since the change may be sent only by a later tick.
        Deliver();
        return ViewerColorAt(inside + CPoint(5, 5)) == kRed;
    }));
}

TEST_F(ScreenCapture, NothingOfAPausedDisplayReachesAnyone)
{
    Share();
    const CPoint inside = kArea.TopLeft() + CPoint(40, 30);
    // The pause comes before the patch appears; otherwise a tick in between could send it rightly.
    Host().HandlePauseSharing(0);
    const CPatch patch({inside, CSize(30, 30)});
    ASSERT_TRUE(WaitUntil([&] { return ScreenShows(inside + CPoint(5, 5), kRed); }));

    // Every road to a capture: ticks, a newcomer, a request for the whole display, a change of rate.
    const CLogCapture log;
    // Three refusals logged after the patch was on the screen show that ticks still come and are
    // turned away, rather than that nothing ran.
    ASSERT_TRUE(WaitUntil([&] { return log.Count(L"is paused") >= 3; }));
    Announce(presenter, kOther);
    Host().HandleCaptureScreen(false, 0);
    Host().SetSlowCapture(true);
    Deliver();
    EXPECT_NE(ViewerColorAt(inside + CPoint(5, 5)), kRed);

    // The patch arrives once the pause ends, which shows that the pause alone had held it back.
    Host().HandleUnPauseSharing({kArea, 32, 0});
    ASSERT_TRUE(WaitUntil([&] {
        Deliver();
        return ViewerColorAt(inside + CPoint(5, 5)) == kRed;
    }));
}

TEST_F(ScreenCapture, CapturesNothingWhileTheSecureDesktopShowsAndTellsTheServerOnce)
{
    Share();
    // Discards reports from the start of sharing, so that the count below covers only what
    // follows.
    presenter.server.Take<CPresenterShowingSecureDesktopMessage>();
    const CPoint inside = kArea.TopLeft() + CPoint(60, 10);
    machine.secureDesktop = true;
    const CPatch patch({inside, CSize(20, 20)});
    ASSERT_TRUE(WaitUntil([&] { return ScreenShows(inside + CPoint(5, 5), kRed); }));
    const CLogCapture log;
    ASSERT_TRUE(WaitUntil([&] { return presenter.server.GetPostedTypes().size() > 0; }));
    Host().HandleCaptureScreen(false, 0);
    Deliver();
    EXPECT_NE(ViewerColorAt(inside + CPoint(5, 5)), kRed);
    const auto reports = presenter.server.Take<CPresenterShowingSecureDesktopMessage>();
    // One report, although the timer kept running and a capture of the display was asked for as
    // well.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].showing);
}

TEST_F(ScreenCapture, ARateSwitchChangesOnlyARunningHooksOrDriverTimer)
{
    Share();
    // The screen grab is in use here, so the slow rate must neither stop its timer nor start one
    // of the other two.
    Host().SetSlowCapture(true);
    EXPECT_TRUE(view.IsTimerRunning(CScreenCaptureView::GrabTimer));
    EXPECT_FALSE(view.IsTimerRunning(CScreenCaptureView::MirrorDriverTimer));
    EXPECT_FALSE(view.IsTimerRunning(CScreenCaptureView::RedrawHooksTimer));
}

TEST_F(ScreenCapture, EndingCaptureStopsTheTicks)
{
    Share();
    Host().HandleTryToStopSharing(0, false);
    EXPECT_FALSE(view.IsTimerRunning(CScreenCaptureView::GrabTimer));
}

} // namespace
} // namespace CorvaneClient
