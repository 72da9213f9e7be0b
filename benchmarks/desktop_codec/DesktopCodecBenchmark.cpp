// Time and bytes for what people do on a shared desktop, against comparing and deflating whole frames.
#include "desktop_codec/Pictures.h"
#include "graphics/Startup.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/ImageDecompressor.h"
#include "support/Measure.h"

#include <psapi.h>
#include <zlib.h>

using namespace CorvaneClient;

namespace
{
constexpr int kDepth = 32;
constexpr COLORREF kBackground = RGB(40, 90, 140);

// Takes a copy, because it sorts. The list must not be empty; of an even count it returns the
// upper of the two middle values.
double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// A document and a smaller window on a plain background, with a presenter and a viewer.
class CSharedDesktop
{
public:
    // At 1920 x 1080 the document is (40, 40, 1152, 1020) and the window (1200, 100, 1680, 540),
    // so they do not overlap and the window has room to be dragged. The compressor is handed the
    // screen bitmap itself, so later painting needs no further call to reach it. The first frame
    // is coded here, so that no measurement includes it.
    explicit CSharedDesktop(CSize size)
        : m_bounds(CPoint(), size), m_document(40, 40, size.cx * 3 / 5, size.cy - 60),
          m_window(size.cx * 5 / 8, 100, size.cx * 7 / 8, size.cy / 2), m_screen(MakeBitmap(size, kDepth))
    {
        PaintFlat(*m_screen, m_bounds, kBackground);
        Write(m_document, 1);
        Write(m_window, 2);
        m_compressor.SetFormat(ImageFormat::TiledTsccJpeg);
        m_compressor.Start(m_screen);
        m_decompressor.Start(MakeBitmap(size, kDepth));
        m_compressor.Compress(CRegion());
    }

    // Each of these changes the screen, and returns the area to report.
    CRect Idle(int) { return m_bounds; }

    CRect Refresh(int)
    {
        m_compressor.ForceKeyFrame();
        return m_bounds;
    }

    CRect Type(int frame)
    {
        // Sixty columns of 8 pixels, after which typing starts again at the left: frame 61 writes
        // at x = 56, over what frame 1 wrote.
        const CRect cell(CPoint(48 + frame % 60 * 8, 202), CSize(8, 18));
        PaintText(*m_screen, cell, frame);
        return cell;
    }

    CRect Scroll(int frame)
    {
        constexpr int kStep = 54;
        // The source leaves out the top 54 rows, which scroll away; the rest lands on the
        // document's top edge. The strip freed at the bottom then gets new text, seeded by the
        // frame number.
        Move(CRect(m_document.left, m_document.top + kStep, m_document.right, m_document.bottom), CSize(0, -kStep));
        Write(CRect(m_document.left, m_document.bottom - kStep, m_document.right, m_document.bottom), frame);
        return m_document;
    }

    CRect Drag(int)
    {
        constexpr CSize kStep(7, 5);
        // The member moves on and the old place stays in hand, for the copy and for the background
        // to restore.
        const CRect old = std::exchange(m_window, m_window + kStep);
        Move(old, kStep);
        // A move right and down uncovers the top 5 rows and the left 7 columns of the old place.
        // The area reported spans both places: for a window at (1200, 100, 1680, 540) it is (1200,
        // 100, 1687, 545).
        PaintFlat(*m_screen, CRect(old.TopLeft(), CSize(old.Width(), kStep.cy)), kBackground);
        PaintFlat(*m_screen, CRect(old.TopLeft(), CSize(kStep.cx, old.Height())), kBackground);
        return old | m_window;
    }

    CRect ShowPhotograph(int frame)
    {
        PaintPhotograph(*m_screen, m_document, frame);
        return m_document;
    }

    // Prints the medians, and returns the seconds for coding.
    double Measure(const char* name, CRect (CSharedDesktop::*change)(int), int frames = 9)
    {
        std::vector<double> coding, decoding, bytes;
        for (int frame = 0; frame < frames; ++frame)
        {
            // The change is painted here, before the clock starts, so that drawing does not count
            // as coding.
            const CRegion changed((this->*change)(frame));
            coding.push_back(MeasureSeconds([&] { m_compressor.Compress(changed); }, 1, 1));
            const std::span<const uint8_t> blob = m_compressor.GetCompressedData();
            decoding.push_back(MeasureSeconds([&] { m_decompressor.Decompress(blob); }, 1, 1));
            bytes.push_back(blob.size());
        }
        std::printf("  %-12s %9.3f ms coding %9.3f ms decoding %9.0f bytes\n", name, Median(coding) * 1000,
                    Median(decoding) * 1000, Median(bytes));
        return Median(coding);
    }

    double MeasureMemcmp() const
    {
        // An equal copy makes memcmp read to the last byte; at the first difference it could stop
        // early.
        COSBitmap copy;
        copy.CopyFrom(*m_screen);
        return MeasureSeconds([&] { Keep(std::memcmp(copy.GetBits(), m_screen->GetBits(), copy.GetImageSize())); });
    }

    double MeasureZlib() const
    {
        std::vector<Bytef> output(compressBound(m_screen->GetImageSize()));
        const auto deflate = [&] {
            // compress2 takes the room available in this variable and leaves the compressed length
            // there, so it has to be set anew for each call. The buffer has the size of
            // compressBound, enough for input that does not compress.
            uLongf size = output.size();
            compress2(output.data(), &size, m_screen->GetBits(), m_screen->GetImageSize(), 5);
        };
        return MeasureSeconds(deflate, 1, 5);
    }

private:
    void Write(const CRect& rect, unsigned seed) { PaintText(*m_screen, rect, seed, CLEARTYPE_QUALITY); }

    void Move(const CRect& rect, CSize step)
    {
        PaintOn(*m_screen, [&](const CDC& dc) {
            // Source and destination are the same bitmap and mostly overlap, which BitBlt allows
            // for within one DC.
            BitBlt(dc, rect.left + step.cx, rect.top + step.cy, rect.Width(), rect.Height(), dc, rect.left, rect.top,
                   SRCCOPY);
        });
    }

    CRect m_bounds;
    CRect m_document;
    CRect m_window;
    std::shared_ptr<COSBitmap> m_screen;
    CImageCompressor m_compressor;
    CImageDecompressor m_decompressor;
};

// Returns the seconds for a typed character.
double ReportDesktop(CSize size)
{
    std::printf("%ld x %ld\n", size.cx, size.cy);
    CSharedDesktop desktop(size);
    const double zlib = desktop.MeasureZlib();
    // Has to be the first of these measurements: the frame coded in the constructor never went to
    // the decompressor, which gets its first picture from this key frame.
    const double keyFrame = desktop.Measure("key frame", &CSharedDesktop::Refresh);
    const double comparison = desktop.MeasureMemcmp();
    // The whole screen is reported as changed though no pixel is, so the codec has to find that
    // out itself, as memcmp does.
    const double idle = desktop.Measure("idle", &CSharedDesktop::Idle);
    const double typing = desktop.Measure("typing", &CSharedDesktop::Type, 301);
    desktop.Measure("scrolling", &CSharedDesktop::Scroll);
    desktop.Measure("window drag", &CSharedDesktop::Drag);
    // Comes last, since it paints over the document's text, which typing and scrolling work on.
    desktop.Measure("photograph", &CSharedDesktop::ShowPhotograph);

    ReportAtMost("an unchanged frame / memcmp of two frames", idle / comparison, 3);
    ReportAtMost("a typed character / memcmp of two frames", typing / comparison, 1);
    ReportAtMost("a key frame / zlib level 5 over the frame", keyFrame / zlib, 1);
    return typing;
}

// A double, so that a working set that shrank gives a negative difference instead of wrapping
// round.
double GetMemoryInUse()
{
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Speckles fill the run-length buffer, miss the budget and then fill the blob with JPEG.
void ReportMemory(CSize size)
{
    const auto screen = MakeBitmap(size, kDepth);
    // The default seed gives the same picture in every run. There are eight colours, and the
    // largest, 7 * 0x1F3D5B = 0xDAAD7D, leaves the spare fourth byte at zero.
    std::minstd_rand random;
    std::generate_n(reinterpret_cast<uint32_t*>(screen->GetBits()), size.cx * size.cy,
                    [&] { return random() % 8 * 0x1F3D5B; });

    // Taken once the screen is filled, so that its own pages do not count towards the compressor.
    const double before = GetMemoryInUse();
    CImageCompressor compressor;
    compressor.SetFormat(ImageFormat::TiledTsccJpeg);
    compressor.Start(screen);
    compressor.Compress(CRegion());
    ReportAtMost("the compressor's memory after a worst frame / one frame",
                 (GetMemoryInUse() - before) / screen->GetImageSize(), 6);
}
} // namespace

int main()
{
    constexpr CSize kFullHd(1920, 1080);
    constexpr CSize kUltraHd(3840, 2160);

    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;
    // Runs before the desktops, as memory that they had freed but the process still held could
    // hide what the compressor takes.
    ReportMemory(kFullHd);
    const double typing = ReportDesktop(kFullHd);
    // The screen has four times the pixels but the typed cell is the same size, so the limit of
    // 1.5 fails a cost that grows with the screen.
    ReportAtMost("a typed character at 2160p / at 1080p", ReportDesktop(kUltraHd) / typing, 1.5);
    QDShutdown(graphics);
}
