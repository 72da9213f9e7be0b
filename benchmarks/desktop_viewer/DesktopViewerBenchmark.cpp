// What a viewer's display window spends on a small change of the presenter's 1080p desktop, against rescaling the
// whole picture, when it shows the desktop scaled: the change should cost the rescaling of its own area.
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "graphics/Startup.h"
#include "sharing/viewer/LayeredDisplayWindow.h"
#include "support/Measure.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

using namespace CorvaneClient;

namespace
{

constexpr std::uint32_t kPresenter = 1;
constexpr std::uint32_t kViewer = 2;
constexpr CSize kFullHd(1920, 1080);
constexpr int kDepth = 32;
// A word typed into a document.
constexpr CRect kTyping(400, 300, 464, 318);
// The word is 0.06 % of the picture; the rest of this share is what any call costs.
constexpr double kMostShareOfWhole = 0.02;

// A picture with detail everywhere, so that scaling has work in every pixel.
void PaintDesktop(COSBitmap& bitmap, unsigned seed)
{
    auto* pixels = reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
    for (int y = 0; y < kFullHd.cy; ++y)
        for (int x = 0; x < kFullHd.cx; ++x)
            pixels[y * kFullHd.cx + x] =
                ((x * 7 + seed) & 0xFF) | ((y * 13 + seed) & 0xFF) << 8 | ((x ^ y) & 0xFF) << 16;
}

// The presenter's desktop as a viewer has decoded it, in a display window of the given client size.
class CViewerDisplay
{
public:
    explicit CViewerDisplay(CSize clientSize)
    {
        m_client.MakeCurrent();
        m_client.JoinMeeting(kViewer, kPresenter);
        m_client.manager.GetHostInfoClientController()->HandleHostInfo(kPresenter,
                                                                       {CRect(CPoint(), kFullHd), kDepth, 0});
        m_displayInfo.SetDisplayId(0);
        m_displayInfo.SetWindowKey(0);
        Bitmaps().CreateBitmap(kFullHd, kDepth, 0);
        PaintDesktop(*Bitmaps().GetModel().GetBitmap(0), 0);

        CRect frame(CPoint(), clientSize);
        ::AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
        m_parent.CreateEx(0, nullptr, L"Viewer", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {CPoint(), frame.Size()},
                          nullptr);
        m_window = std::make_unique<CLayeredDisplayWindow>(m_displayInfo, false);
        m_window->CreateChild(&m_parent, CRect(CPoint(), clientSize));
        Bitmaps().HandleBitmapChanged(CRegion(CRect(CPoint(), kFullHd)), 0);
        PumpMessages();
    }
    CViewerDisplay(const CViewerDisplay&) = delete;
    CViewerDisplay& operator=(const CViewerDisplay&) = delete;
    ~CViewerDisplay()
    {
        m_window.reset();
        m_parent.DestroyWindow();
    }

    // Seconds for rescaling an area of the desktop into the window's desktop layer.
    double MeasureRescaling(const CRect& area)
    {
        const CRegion region(area);
        return MeasureSeconds([&] {
            m_window->ScaleDesktop(region);
            GdiFlush();
        });
    }

    // Seconds for the decoder's notice of a change of `area`, until the window has painted it.
    double MeasureChange(const CRect& area)
    {
        return MeasureSeconds([&] {
            Bitmaps().HandleBitmapChanged(CRegion(area), 0);
            m_window->UpdateWindow();
            GdiFlush();
        });
    }

    // Seconds for redrawing the whole picture, as a new size or a new picture of the whole display makes it.
    double MeasureWhole()
    {
        return MeasureSeconds(
            [&] {
                m_window->RefreshDisplay();
                GdiFlush();
            },
            1, 5);
    }

private:
    CDesktopBitmapController& Bitmaps() { return *m_client.manager.GetDesktopBitmapController(); }

    CTestClient m_client;
    CDisplayInfo m_displayInfo;
    CWnd m_parent;
    std::unique_ptr<CLayeredDisplayWindow> m_window;
};

void Report(const char* name, CSize clientSize)
{
    CViewerDisplay viewer(clientSize);
    const double word = viewer.MeasureRescaling(kTyping);
    const double picture = viewer.MeasureRescaling(CRect(CPoint(), kFullHd));
    const double change = viewer.MeasureChange(kTyping);
    const double whole = viewer.MeasureWhole();
    std::printf("%s, %ld x %ld: rescaling a typed word %.3f ms, the whole picture %.3f ms; from the decoder's notice "
                "to the painted window a typed word %.3f ms, the whole picture %.3f ms\n",
                name, clientSize.cx, clientSize.cy, word * 1000, picture * 1000, change * 1000, whole * 1000);
    char what[100];
    std::snprintf(what, sizeof what, "rescaling a typed word / the whole picture, %s", name);
    ReportAtMost(what, word / picture, kMostShareOfWhole);
}

} // namespace

int main()
{
    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;
    // A maximised conference window on a 1080p screen, and one of the size that it opens with.
    Report("maximised", {1881, 1055});
    Report("window", {800, 450});
    QDShutdown(graphics);
    return 0;
}
