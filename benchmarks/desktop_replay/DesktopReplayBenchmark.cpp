// Real screens of real programs (benchmarks/frames), replayed through the desktop codec as the capture hands them over:
// the cost and the bytes of a frame, how close the viewer's picture comes, and whether it is exact outside the JPEG
// tiles, which it must be on every frame.
#include "desktop_replay/DeflateComparison.h"
#include "desktop_replay/JpegReference.h"
#include "desktop_codec/RealScreens.h"
#include "foundation/Region.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/ImageDecompressor.h"
#include "support/Measure.h"

#include <cmath>
#include <numeric>

using namespace CorvaneClient;

namespace
{
constexpr int kDepth = 32;
// A round replays a workload once. There are at least so many, and more until the coding took so long.
constexpr int kLeastRounds = 7;
constexpr int kMostRounds = 300;
constexpr double kLeastCodingSeconds = 1.0;
constexpr int kCheckedRound = 0;

using Frame = std::shared_ptr<COSBitmap>;
using Rects = std::vector<CRect>; // Top-down.

Frame MakeFrame(CSize size)
{
    auto frame = std::make_shared<COSBitmap>();
    frame->Create(size.cx, size.cy, kDepth);
    return frame;
}

CRegion MakeRegion(std::span<const CRect> rects)
{
    CRegion region;
    for (const CRect& rect : rects)
        region.AddRect(rect);
    return region;
}

// CPU time of the whole process, so that helper threads count too, and wall time.
struct Times
{
    double cpu = 0;
    double wall = 0;

    Times& operator+=(const Times& other)
    {
        cpu += other.cpu;
        wall += other.wall;
        return *this;
    }
};

double GetProcessCpuSeconds()
{
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return (uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double GetWallSeconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

// Asking Wine for the CPU time takes tens of microseconds, so the wall clock is read inside those calls.
template <class Work>
Times TimeWithCost(Work&& work)
{
    const double cpu = GetProcessCpuSeconds();
    const double wall = GetWallSeconds();
    work();
    const double wallEnd = GetWallSeconds();
    return {GetProcessCpuSeconds() - cpu, wallEnd - wall};
}

// What timing an empty piece of work costs, on the average.
Times MeasureTimingCost()
{
    constexpr int kCalls = 20000;
    Times sum;
    for (int call = 0; call < kCalls; ++call)
        sum += TimeWithCost([] {});
    return {sum.cpu / kCalls, sum.wall / kCalls};
}

const Times& GetTimingCost()
{
    static const Times cost = MeasureTimingCost();
    return cost;
}

// Without the cost of timing, which small frames would feel.
template <class Work>
Times Time(Work&& work)
{
    const Times& cost = GetTimingCost();
    const Times times = TimeWithCost(work);
    return {times.cpu - cost.cpu, times.wall - cost.wall};
}

// The smallest step of the process's CPU clock, which may be coarse: sums over many frames are what count.
double MeasureCpuClockStep()
{
    const auto waitForStep = [] {
        const double start = GetProcessCpuSeconds();
        double now = start;
        while (now == start)
            now = GetProcessCpuSeconds();
        return now;
    };
    const double first = waitForStep();
    return waitForStep() - first;
}

// The squared error of blue, green and red over the rectangles, which are top-down.
struct Error
{
    double sum = 0;
    double count = 0;

    void Add(const COSBitmap& source, const COSBitmap& copy, std::span<const CRect> rects)
    {
        for (const CRect& screen : rects)
        {
            const CRect rect = FlipRows(screen & GetBounds(source), source.GetHeight());
            for (int y = rect.top; y < rect.bottom; ++y)
            {
                const BYTE* from = source.GetPixelAddress(rect.left, y);
                const BYTE* to = copy.GetPixelAddress(rect.left, y);
                for (int byte = 0; byte < rect.Width() * 4; ++byte)
                {
                    const double difference = byte % 4 == 3 ? 0 : from[byte] - to[byte];
                    sum += difference * difference;
                }
            }
            count += 3.0 * rect.Width() * rect.Height();
        }
    }

    // Infinite for an exact copy.
    double GetPsnr() const { return 10 * std::log10(255.0 * 255.0 / (sum / std::max(count, 1.0))); }
};

size_t CountJpegBytes(std::span<const uint8_t> blob, const CRect& bounds)
{
    const auto records = ReadRecords(blob.subspan(1), bounds);
    size_t bytes = 0;
    for (const BlobRecord& record : records)
        bytes += record.type == RecordType::JpegStrip ? record.data.size() : 0;
    return bytes;
}

struct Figures
{
    Times coding, decoding;
    Times reference;                     // One JPEG image of the changed area.
    double referenceBytes = 0;           // Of the checked round.
    std::vector<double> roundCodingWall; // Seconds a frame, for each round.
    double bytes = 0, jpegBytes = 0;     // Of the checked round.
    int rounds = 0, frames = 0;
    Error error;
    int inexactFrames = 0;
};

// A presenter and a viewer that replay a workload.
class CReplay
{
public:
    explicit CReplay(const Workload& workload)
        : m_workload(workload), m_screen(MakeFrame(GetSize())), m_copy(MakeFrame(GetSize()))
    {
        m_compressor.SetFormat(ImageFormat::TiledTsccJpeg);
        m_compressor.Start(m_screen);
        m_decompressor.Start(m_copy);
    }

    Figures Run()
    {
        Figures figures;
        for (int round = 0; round < kLeastRounds || (figures.coding.wall < kLeastCodingSeconds && round < kMostRounds);
             ++round)
        {
            const Times before = figures.coding;
            const int timedFrames = RunRound(figures, round == kCheckedRound);
            figures.roundCodingWall.push_back((figures.coding.wall - before.wall) / timedFrames);
            figures.frames += timedFrames;
            ++figures.rounds;
        }
        return figures;
    }

private:
    CSize GetSize() const
    {
        const COSBitmap& first = *m_workload.frames.front();
        return {first.GetWidth(), first.GetHeight()};
    }

    bool IsKeyFrameWorkload() const { return m_workload.frames.size() == 1; }

    // Returns the number of frames timed.
    int RunRound(Figures& figures, bool isChecked)
    {
        if (IsKeyFrameWorkload())
        {
            m_compressor.ForceKeyFrame();
            Show(0, m_workload.changes.front(), &figures, isChecked);
            return 1;
        }
        // Back to the first picture, which differs from the last only where the others changed.
        Rects sinceFirst;
        for (size_t index = 1; index < m_workload.changes.size(); ++index)
            sinceFirst.insert(sinceFirst.end(), m_workload.changes[index].begin(), m_workload.changes[index].end());
        Show(0, isChecked ? m_workload.changes.front() : sinceFirst, nullptr, isChecked);
        for (size_t index = 1; index < m_workload.frames.size(); ++index)
            Show(index, m_workload.changes[index], &figures, isChecked);
        return static_cast<int>(m_workload.frames.size() - 1);
    }

    // Hands the picture over as the capture does, and times the frame when there are figures to take.
    void Show(size_t index, const Rects& changes, Figures* figures, bool isChecked)
    {
        // What changed, into the same bitmap, as the capture does.
        for (const CRect& rect : changes)
        {
            const CRect rows = FlipRows(rect & GetBounds(*m_screen), m_screen->GetHeight());
            m_screen->CopyRect(*m_workload.frames[index], rows, rows.TopLeft());
        }
        const CRegion changed = MakeRegion(changes);
        bool hasBlob = false;
        const Times coding = Time([&] { hasBlob = m_compressor.Compress(changed); });
        const std::span<const uint8_t> blob = hasBlob ? m_compressor.GetCompressedData() : std::span<const uint8_t>();
        const Times decoding = Time([&] {
            if (hasBlob)
                m_decompressor.Decompress(blob);
        });
        size_t referenceBytes = 0;
        if (figures)
        {
            figures->coding += coding;
            figures->decoding += decoding;
            m_reference.Gather(*m_screen, changes);
            figures->reference += Time([&] { referenceBytes = m_reference.Encode(); });
        }
        if (!isChecked)
            return;

        const CRect bounds = GetBounds(*m_screen);
        if (hasBlob)
            m_jpegArea.Apply(blob, bounds, m_compressor.WasKeyFrame());
        if (!m_jpegArea.IsExactOutside(*m_screen, *m_copy))
        {
            std::printf("  %s: frame %u differs outside the JPEG tiles\n", m_workload.name.c_str(),
                        static_cast<unsigned>(index));
            if (figures)
                ++figures->inexactFrames;
        }
        if (figures)
        {
            figures->bytes += blob.size();
            figures->referenceBytes += referenceBytes;
            figures->jpegBytes += hasBlob ? CountJpegBytes(blob, bounds) : 0;
            figures->error.Add(*m_screen, *m_copy, changes);
        }
    }

    const Workload& m_workload;
    Frame m_screen;
    Frame m_copy;
    CImageCompressor m_compressor;
    CImageDecompressor m_decompressor;
    CJpegArea m_jpegArea;
    CJpegReference m_reference;
};

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Returns the number of frames whose picture was not exact outside the JPEG tiles.
int Report(const Workload& workload)
{
    const Figures figures = CReplay(workload).Run();
    const double checkedFrames = figures.frames / figures.rounds;
    const double psnr = figures.error.GetPsnr();
    char quality[16] = "exact";
    if (std::isfinite(psnr))
        std::snprintf(quality, sizeof quality, "%.2f dB", psnr);
    std::printf("%-16s %7.3f %7.3f %8.3f %7.3f %10.0f %6.1f %% %10s %8.2f %6.2f %6d\n", workload.name.c_str(),
                figures.coding.cpu / figures.frames * 1000, Median(figures.roundCodingWall) * 1000,
                figures.decoding.cpu / figures.frames * 1000, figures.decoding.wall / figures.frames * 1000,
                figures.bytes / checkedFrames, 100 * figures.jpegBytes / std::max(figures.bytes, 1.0), quality,
                figures.coding.cpu / figures.reference.cpu, figures.bytes / figures.referenceBytes, figures.rounds);
    return figures.inexactFrames;
}
} // namespace

// Names of workloads, when only those are to run.
int main(int argc, char** argv)
{
    constexpr CSize kUltraHd(3840, 2160);
    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;

    std::vector<Workload> workloads;
    for (const char* name : {"text", "office", "desktop", "photo", "webpage", "typing", "scrolling", "drag"})
    {
        if (std::optional<Workload> workload = LoadWorkload(name))
            workloads.push_back(std::move(*workload));
        else
        {
            std::printf("The frames of %s are missing\n", name);
            return 1;
        }
    }
    const auto find = [&](const char* name) { return *std::ranges::find(workloads, name, &Workload::name); };
    workloads.push_back(MakeVideo(find("desktop"), find("photo"), 21));
    workloads.push_back(ScalePhotograph(find("photo"), kUltraHd));

    const Times& timingCost = GetTimingCost();
    std::printf("Per frame; CPU time is the whole process's, its clock steps by %.1f ms; timing costs %.1f us CPU, "
                "%.1f us wall, which is taken off\n",
                MeasureCpuClockStep() * 1000, timingCost.cpu * 1e6, timingCost.wall * 1e6);
    std::printf(
        "Against one JPEG: the coding's CPU time and the bytes against those of libjpeg-turbo coding the changed "
        "area's pixels as one image at quality 50\n");
    std::printf("%-16s %15s %16s %10s %8s %10s %15s\n", "", "coding ms", "decoding ms", "", "", "viewer's",
                "against one JPEG");
    std::printf("%-16s %7s %7s %8s %7s %10s %8s %10s %8s %6s %6s\n", "workload", "CPU", "wall", "CPU", "wall", "bytes",
                "JPEG", "PSNR", "CPU", "bytes", "rounds");
    int inexactFrames = 0;
    const std::span<char*> chosen(argv + 1, argc - 1);
    for (const Workload& workload : workloads)
    {
        if (chosen.empty() || std::ranges::find(chosen, workload.name) != chosen.end())
            inexactFrames += Report(workload);
    }
    ReportAtMost("frames whose picture differs outside the JPEG tiles", inexactFrames, 0);

    // Photographs go to JPEG. So do the web page's, which would be most of its run-length stream here.
    std::erase_if(workloads, [&](const Workload& workload) {
        return workload.name.starts_with("photo") || workload.name.starts_with("video") || workload.name == "webpage" ||
               (!chosen.empty() && std::ranges::find(chosen, workload.name) == chosen.end());
    });
    CompareDeflation(workloads);
    QDShutdown(graphics);
}
