// What a capture tick of screen grab costs on a screen where nothing changes, against copying the screen alone.
#include "capture/CaptureFakes.h"
#include "controllers/display/MonitorController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "framework/Gdi.h"
#include "graphics/Startup.h"
#include "sharing/capture/ScreenCaptureView.h"
#include "support/Measure.h"
#include "support/controllers/TestClient.h"

using namespace CorvaneClient;

namespace
{

constexpr CRect kFullHd(0, 0, 1920, 1080);
constexpr int kDepth = 32;

// The yardstick: one copy of the whole screen into a memory bitmap, with nothing compared or
// coded.
double MeasureBareGrab()
{
    COSBitmap bitmap;
    bitmap.Create(kFullHd.Width(), kFullHd.Height(), kDepth);
    const CAutoScreenDC screen;
    const CAutoCompatibleDC memory(screen);
    // Declared after the bitmap and the memory DC, and so destroyed before both.
    const CAutoSelectObject selected(memory, bitmap.GetHBitmap());
    return MeasureSeconds([&] {
        BitBlt(memory, 0, 0, kFullHd.Width(), kFullHd.Height(), screen, 0, 0, SRCCOPY);
        // GDI may batch calls; the flush makes the copy finish within the time measured. The idle
        // tick ends with the same flush, so the two figures compare.
        GdiFlush();
    });
}

// Returns 0 when the client has not chosen screen grab for monitor 0, since the tick would then
// measure something else.
double MeasureIdleTick()
{
    CTestClient presenter;
    presenter.JoinMeeting(1, 2, AppState::Presenter);
    CFakeCaptureHost host;
    CFakeCaptureMachine machine;
    CScreenCaptureView view(0, presenter.manager, host, machine);
    CHostInfoPresenterController& sharing = *presenter.manager.GetHostInfoPresenterController();
    // The monitor is chosen, then shared, then reported ready; the capture method is asked for
    // after all three.
    presenter.manager.GetMonitorController()->SetSharedMonitor(0);
    sharing.StartSharingDisplay({kFullHd, kDepth, 0});
    sharing.SetDisplayCaptureState(DisplayWindowState::Ready, 0);
    if (sharing.GetModel().GetCaptureMethod(0) != CaptureMethod::ScreenGrab)
        return 0;
    return MeasureSeconds([&] {
        // The tick is called directly, so no wait for a timer or message counts.
        view.TimerTicked(CScreenCaptureView::GrabTimer);
        GdiFlush();
    });
}

} // namespace

int main()
{
    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;
    const double grab = MeasureBareGrab();
    const double tick = MeasureIdleTick();
    std::printf("%-72s %9.3f\n", "a bare grab of the 1080p screen, milliseconds", grab * 1000);
    std::printf("%-72s %9.3f\n", "a capture tick on the idle 1080p screen, milliseconds", tick * 1000);
    ReportAtMost("an idle capture tick / a bare screen grab", tick / grab, 1.5);
    QDShutdown(graphics);
    // A tick of 0 gives a ratio of 0, which is within the limit of 1.5, so the exit code has to
    // tell that nothing was measured.
    return tick > 0 ? 0 : 1;
}
