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
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string_view>

using namespace CorvaneClient;

namespace
{
constexpr int kDepth = 32;
// A round replays a workload once. There are at least so many, and more until the coding took so long.
constexpr int kLeastRounds = 7;
constexpr int kMostRounds = 300;
constexpr double kLeastCodingSeconds = 1.0;
// The second: a compressor's first frames choose how the later ones deflate, and the bytes are to be those of the
// frames that are timed.
constexpr int kCheckedRound = 1;
constexpr DWORD kFirstGrabMilliseconds = 100;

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
    double server = 0; // The Wine server's CPU time, where it is known.

    Times& operator+=(const Times& other)
    {
        cpu += other.cpu;
        wall += other.wall;
        server += other.server;
        return *this;
    }
};

// Under Wine, the process's CPU time to the nanosecond, all its threads together, and that of the Wine server, which
// does for the process what the kernel would do on Windows (waits, events): Linux's own clocks, asked of the kernel
// straight away, since Wine's GetProcessTimes() steps by 10 ms. Elsewhere only the coarse clock is to be had.
class CLinuxClocks
{
public:
    CLinuxClocks()
    {
#if defined(__i386__)
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        m_isPrecise = ntdll && GetProcAddress(ntdll, "wine_get_version") && Ask(kProcessClock).has_value();
        if (!m_isPrecise)
            return;
        // Wine's server opens the files that its processes open, so that its "self" is the server.
        HANDLE file = CreateFileW(L"Z:\\proc\\self\\stat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        char text[32] = {};
        DWORD size = 0;
        if (file != INVALID_HANDLE_VALUE && ReadFile(file, text, sizeof text - 1, &size, nullptr))
        {
            const int pid = std::atoi(text);
            m_serverClock = (~pid << 3) | kSchedulerClock;
            m_hasServer = pid > 0 && Ask(m_serverClock).has_value();
        }
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
#endif
    }

    bool IsPrecise() const
    {
        return m_isPrecise;
    }
    bool HasServer() const
    {
        return m_hasServer;
    }

    double GetProcessSeconds() const
    {
        if (m_isPrecise)
            return Ask(kProcessClock).value_or(0);
        FILETIME creation, exit, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
        const auto seconds = [](const FILETIME& time) {
            return (uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / 1e7;
        };
        return seconds(kernel) + seconds(user);
    }

    double GetServerSeconds() const
    {
        return m_hasServer ? Ask(m_serverClock).value_or(0) : 0;
    }

private:
    static constexpr int kProcessClock = 2; // CLOCK_PROCESS_CPUTIME_ID
    static constexpr int kSchedulerClock = 2;

    static std::optional<double> Ask([[maybe_unused]] int clock)
    {
#if defined(__i386__)
        constexpr long kClockGetTime = 265;
        struct
        {
            int32_t seconds, nanoseconds;
        } time{};
        long result = 0;
        asm volatile("int $0x80" : "=a"(result) : "a"(kClockGetTime), "b"(clock), "c"(&time) : "memory");
        if (result != 0)
            return std::nullopt;
        return time.seconds + time.nanoseconds * 1e-9;
#else
        return std::nullopt;
#endif
    }

    bool m_isPrecise = false;
    bool m_hasServer = false;
    int m_serverClock = 0;
};

const CLinuxClocks& GetClocks()
{
    static const CLinuxClocks clocks;
    return clocks;
}

double GetProcessCpuSeconds()
{
    return GetClocks().GetProcessSeconds();
}

double GetWallSeconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

// Asking for the CPU time takes microseconds (tens of them from Wine), so the wall clock is read inside those calls.
template <class Work>
Times TimeWithCost(Work&& work)
{
    const double server = GetClocks().GetServerSeconds();
    const double cpu = GetProcessCpuSeconds();
    const double wall = GetWallSeconds();
    work();
    const double wallEnd = GetWallSeconds();
    const double cpuEnd = GetProcessCpuSeconds();
    return {cpuEnd - cpu, wallEnd - wall, GetClocks().GetServerSeconds() - server};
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

// What timing an empty piece of work costs, on the average, which small frames would feel; and the clocks' error of a
// timed frame, within which a figure says nothing: the 90th percentile of the empty timings, since what is taken off
// is off by up to as much, and the step of the clock. benchmarks/desktop_tigervnc's comparator measures its own so.
struct TimingCost
{
    Times mean;
    double cpuError = 0, wallError = 0;
};

TimingCost MeasureTimingCost()
{
    constexpr int kCalls = 20000;
    std::vector<Times> calls(kCalls);
    Times sum;
    for (Times& call : calls)
        sum += call = TimeWithCost([] {});
    const Times mean{sum.cpu / kCalls, sum.wall / kCalls, sum.server / kCalls};
    const auto percentile90 = [&](double Times::*figure) {
        std::vector<double> values;
        for (const Times& call : calls)
            values.push_back(call.*figure);
        std::ranges::nth_element(values, values.begin() + kCalls * 9 / 10);
        return values[kCalls * 9 / 10];
    };
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double cpuStep = GetClocks().IsPrecise() ? 1e-9 : MeasureCpuClockStep();
    return {mean, std::max(percentile90(&Times::cpu), mean.cpu) + cpuStep,
            std::max(percentile90(&Times::wall), mean.wall) + 1.0 / frequency.QuadPart};
}

const TimingCost& GetTimingCost()
{
    static const TimingCost cost = MeasureTimingCost();
    return cost;
}

// Without the cost of timing.
template <class Work>
Times Time(Work&& work)
{
    const Times& cost = GetTimingCost().mean;
    const Times times = TimeWithCost(work);
    return {times.cpu - cost.cpu, times.wall - cost.wall, times.server - cost.server};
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

// How a workload is replayed, which its file for the other client's replay tells too (see Dump()).
enum class Kind : uint32_t
{
    KeyFrame = 0,   // One picture, coded again in each round as a key frame.
    Changes = 1,    // Pictures timed from the second on.
    FirstFrame = 2, // One picture: a new compressor's and decompressor's first frame, made anew each round.
    FirstChangeAfterKeyFrame = 3, // Two pictures: a key frame of the first, untimed, and then the second.
};

struct Replay
{
    Workload workload;
    Kind kind;
};

Replay MakeReplay(Workload workload)
{
    const Kind kind = workload.frames.size() == 1 ? Kind::KeyFrame : Kind::Changes;
    return {std::move(workload), kind};
}

struct Figures
{
    Times coding, decoding;
    Times reference;                     // One JPEG image of the changed area.
    Times starting;                      // Of a new compressor, for first frames.
    double referenceBytes = 0;           // Of the checked round.
    std::vector<double> roundCodingWall; // Seconds a frame, for each round.
    std::vector<double> roundCodingCpu;
    double bytes = 0, jpegBytes = 0; // Of the checked round.
    int rounds = 0, frames = 0;
    Error error;
    int inexactFrames = 0;
};

// A presenter and a viewer that replay a workload.
class CReplay
{
public:
    explicit CReplay(const Replay& replay)
        : m_replay(replay), m_workload(replay.workload), m_screen(MakeFrame(GetSize())), m_copy(MakeFrame(GetSize()))
    {
        StartCoders();
    }

    Figures Run(int leastRounds = kLeastRounds, double leastSeconds = kLeastCodingSeconds)
    {
        Figures figures;
        for (int round = 0; round < leastRounds || (figures.coding.wall < leastSeconds && round < kMostRounds); ++round)
        {
            const Times before = figures.coding;
            const int timedFrames = RunRound(figures, round == kCheckedRound);
            figures.roundCodingWall.push_back((figures.coding.wall - before.wall) / timedFrames);
            figures.roundCodingCpu.push_back((figures.coding.cpu - before.cpu) / timedFrames);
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

    void StartCoders()
    {
        m_compressor = std::make_unique<CImageCompressor>();
        m_decompressor = std::make_unique<CImageDecompressor>();
        m_compressor->SetFormat(ImageFormat::TiledTsccJpeg);
        m_compressor->Start(m_screen);
        m_decompressor->Start(m_copy);
    }

    // Back to the first picture, which differs from the last only where the others changed.
    Rects GetChangesSinceFirst() const
    {
        Rects sinceFirst;
        for (size_t index = 1; index < m_workload.changes.size(); ++index)
            sinceFirst.insert(sinceFirst.end(), m_workload.changes[index].begin(), m_workload.changes[index].end());
        return sinceFirst;
    }

    // Returns the number of frames timed.
    int RunRound(Figures& figures, bool isChecked)
    {
        switch (m_replay.kind)
        {
        case Kind::KeyFrame:
            m_compressor->ForceKeyFrame();
            Show(0, m_workload.changes.front(), &figures, isChecked);
            return 1;
        case Kind::FirstFrame:
            // The old ones end before the new ones start, as when a display is shared again.
            m_compressor.reset();
            m_decompressor.reset();
            // The first grab comes after the share has started, by which time its threads run: the time until then
            // counts as the start's.
            figures.starting += Time([&] {
                StartCoders();
                Sleep(kFirstGrabMilliseconds);
            });
            m_jpegArea = CJpegArea();
            Show(0, m_workload.changes.front(), &figures, isChecked);
            return 1;
        case Kind::FirstChangeAfterKeyFrame:
            m_compressor->ForceKeyFrame();
            Show(0, m_workload.changes.front(), nullptr, isChecked);
            Show(1, m_workload.changes[1], &figures, isChecked);
            return 1;
        case Kind::Changes:
            break;
        }
        Show(0, isChecked ? m_workload.changes.front() : GetChangesSinceFirst(), nullptr, isChecked);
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
        const Times coding = Time([&] { hasBlob = m_compressor->Compress(changed); });
        const std::span<const uint8_t> blob = hasBlob ? m_compressor->GetCompressedData() : std::span<const uint8_t>();
        const Times decoding = Time([&] {
            if (hasBlob)
                m_decompressor->Decompress(blob);
        });
        size_t referenceBytes = 0;
        if (figures)
        {
            figures->coding += coding;
            figures->decoding += decoding;
            m_reference.Gather(*m_screen, changes);
            figures->reference += Time([&] { referenceBytes = m_reference.Encode(); });
        }
        // In every round, since a tile that stays the same is not sent again.
        const CRect bounds = GetBounds(*m_screen);
        if (hasBlob)
            m_jpegArea.Apply(blob, bounds, m_compressor->WasKeyFrame());
        if (!isChecked)
            return;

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

    const Replay& m_replay;
    const Workload& m_workload;
    Frame m_screen;
    Frame m_copy;
    std::unique_ptr<CImageCompressor> m_compressor;
    std::unique_ptr<CImageDecompressor> m_decompressor;
    CJpegArea m_jpegArea;
    CJpegReference m_reference;
};

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Returns the number of frames whose picture was not exact outside the JPEG tiles.
// Ms a frame, or "<E" for a time within the clocks' error E of zero, which says nothing.
std::string FormatMilliseconds(double seconds, double error)
{
    char text[32];
    if (std::abs(seconds) <= error)
        std::snprintf(text, sizeof text, "<%.3f", error * 1000);
    else
        std::snprintf(text, sizeof text, "%.3f", seconds * 1000);
    return text;
}

int Report(const Replay& replay)
{
    const Workload& workload = replay.workload;
    const Figures figures = CReplay(replay).Run();
    const double checkedFrames = figures.frames / figures.rounds;
    const double psnr = figures.error.GetPsnr();
    char quality[16] = "exact";
    if (std::isfinite(psnr))
        std::snprintf(quality, sizeof quality, "%.2f dB", psnr);
    const TimingCost& cost = GetTimingCost();
    std::printf("%-28s %7s %7s %8s %7s %10.0f %6.1f %% %10s %8.2f %6.2f %6d\n", workload.name.c_str(),
                FormatMilliseconds(Median(figures.roundCodingCpu), cost.cpuError).c_str(),
                FormatMilliseconds(Median(figures.roundCodingWall), cost.wallError).c_str(),
                FormatMilliseconds(figures.decoding.cpu / figures.frames, cost.cpuError).c_str(),
                FormatMilliseconds(figures.decoding.wall / figures.frames, cost.wallError).c_str(),
                figures.bytes / checkedFrames, 100 * figures.jpegBytes / std::max(figures.bytes, 1.0), quality,
                figures.coding.cpu / figures.reference.cpu, figures.bytes / figures.referenceBytes, figures.rounds);
    return figures.inexactFrames;
}

// A name that serves as a file's and a command's word.
std::string GetId(const std::string& name)
{
    std::string id = name;
    std::ranges::replace(id, ' ', '_');
    return id;
}

// One line of figures a workload, for benchmarks/desktop_tigervnc, which asks for it: key=value, ms a frame. The
// CPU and wall times are the medians of the rounds'.
void Serve(const Replay& replay, double seconds)
{
    const Figures figures = CReplay(replay).Run(3, seconds);
    const double frames = figures.frames;
    const double checkedFrames = frames / figures.rounds;
    const double psnr = figures.error.GetPsnr();
    std::printf("result %s cpu=%.6f wall=%.6f server=%.6f bytes=%.1f psnr=%.3f decoding_cpu=%.6f "
                "decoding_wall=%.6f decoding_server=%.6f reference_cpu=%.6f reference_bytes=%.1f jpeg_bytes=%.1f "
                "starting_cpu=%.6f rounds=%d inexact=%d clock_error_cpu=%.6f clock_error_wall=%.6f\n",
                GetId(replay.workload.name).c_str(), Median(figures.roundCodingCpu) * 1000,
                Median(figures.roundCodingWall) * 1000, figures.coding.server / frames * 1000,
                figures.bytes / checkedFrames, std::isfinite(psnr) ? psnr : 999.0, figures.decoding.cpu / frames * 1000,
                figures.decoding.wall / frames * 1000, figures.decoding.server / frames * 1000,
                figures.reference.cpu / frames * 1000, figures.referenceBytes / checkedFrames,
                figures.jpegBytes / checkedFrames, figures.starting.cpu / figures.rounds * 1000, figures.rounds,
                figures.inexactFrames, GetTimingCost().cpuError * 1000, GetTimingCost().wallError * 1000);
    std::fflush(stdout);
}

void WriteWord(FILE* file, uint32_t word)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    std::fwrite(bytes, 1, sizeof bytes, file);
}

// FOLDER/ID.replay, what the other client's replay reads (benchmarks/desktop_tigervnc/native): "CRPL", version 1, the
// kind, width, height, the count of pictures, and for each its count of rectangles, each rectangle (left, top, right,
// bottom, top-down) followed by its pixels, top-down rows of blue, green, red and a spare byte. All words are 32-bit
// little-endian. The first picture comes whole; the others only where they changed.
bool Dump(const Replay& replay, const std::string& folder)
{
    const Workload& workload = replay.workload;
    const std::string path = folder + "\\" + GetId(workload.name) + ".replay";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const COSBitmap& first = *workload.frames.front();
    const size_t frames = replay.kind == Kind::Changes                    ? workload.frames.size()
                          : replay.kind == Kind::FirstChangeAfterKeyFrame ? 2
                                                                          : 1;
    for (const uint32_t word :
         {0x4c505243u, 1u, static_cast<uint32_t>(replay.kind), static_cast<uint32_t>(first.GetWidth()),
          static_cast<uint32_t>(first.GetHeight()), static_cast<uint32_t>(frames)})
        WriteWord(file, word);
    for (size_t index = 0; index < frames; ++index)
    {
        const COSBitmap& frame = *workload.frames[index];
        std::vector<CRect> rects;
        for (const CRect& rect : workload.changes[index])
        {
            if (!(rect & GetBounds(frame)).IsRectEmpty())
                rects.push_back(rect & GetBounds(frame));
        }
        WriteWord(file, static_cast<uint32_t>(rects.size()));
        for (const CRect& rect : rects)
        {
            for (const LONG side : {rect.left, rect.top, rect.right, rect.bottom})
                WriteWord(file, static_cast<uint32_t>(side));
            for (int y = rect.top; y < rect.bottom; ++y)
                std::fwrite(frame.GetPixelAddress(rect.left, frame.GetHeight() - 1 - y), 4, rect.Width(), file);
        }
    }
    return std::fclose(file) == 0;
}

// The photograph, scaled to `window`, in front of the picture: a change, not a key frame.
Workload ShowPhotographOver(const Workload& background, const Workload& photograph, const CRect& window,
                            const std::string& name)
{
    const Workload scaled = ScalePhotograph(photograph, window.Size());
    const COSBitmap& screen = *background.frames.front();
    auto frame = MakeBitmap({screen.GetWidth(), screen.GetHeight()}, 32);
    frame->CopyFrom(screen);
    frame->CopyRect(*scaled.frames.front(), FlipRows(window, frame->GetHeight()), CPoint());
    return {name, {background.frames.front(), frame}, {background.changes.front(), {window}}};
}

// The text screen four times over, side by side and one above the other, as a screen of twice the size shows text.
Workload TileTwice(const Workload& screen, const std::string& name)
{
    const COSBitmap& source = *screen.frames.front();
    const CSize size(source.GetWidth() * 2, source.GetHeight() * 2);
    auto frame = MakeBitmap(size, 32);
    for (const CPoint corner : {CPoint(0, 0), CPoint(source.GetWidth(), 0), CPoint(0, source.GetHeight()),
                                CPoint(source.GetWidth(), source.GetHeight())})
        frame->CopyRect(source, CRect(corner, CSize(source.GetWidth(), source.GetHeight())), CPoint());
    return {name, {frame}, {{CRect(CPoint(), size)}}};
}

// The screen, and then the same with one pixel of another colour.
Workload ChangeOnePixel(const Workload& screen, CPoint pixel)
{
    const COSBitmap& source = *screen.frames.front();
    auto frame = MakeBitmap({source.GetWidth(), source.GetHeight()}, 32);
    frame->CopyFrom(source);
    BYTE* const bytes = frame->GetPixelAddress(pixel.x, source.GetHeight() - 1 - pixel.y);
    for (int byte = 0; byte < 3; ++byte)
        bytes[byte] = static_cast<BYTE>(~bytes[byte]);
    return {"one pixel", {screen.frames.front(), frame}, {screen.changes.front(), {CRect(pixel, CSize(1, 1))}}};
}

std::vector<Replay> MakeReplays(std::vector<Workload> workloads)
{
    constexpr CSize kUltraHd(3840, 2160);
    const auto find = [&](const char* name) { return *std::ranges::find(workloads, name, &Workload::name); };
    const Workload text = find("text"), photo = find("photo"), typing = find("typing");
    workloads.push_back(MakeVideo(find("desktop"), photo, 21));
    workloads.push_back(ScalePhotograph(photo, kUltraHd));
    const Workload text2160 = TileTwice(text, "text 2160p");
    workloads.push_back(text2160);
    workloads.push_back(ShowPhotographOver(text, photo, CRect(320, 180, 320 + 1280, 180 + 720), "photo over text"));
    workloads.push_back(
        ShowPhotographOver(text2160, photo, CRect(640, 360, 640 + 2560, 360 + 1440), "photo over text 2160p"));
    workloads.push_back(ChangeOnePixel(text, CPoint(1000, 500)));

    std::vector<Replay> replays;
    for (Workload& workload : workloads)
        replays.push_back(MakeReplay(std::move(workload)));
    for (const Workload* first : {&photo, &text})
        replays.push_back({{"first " + first->name, first->frames, first->changes}, Kind::FirstFrame});
    replays.push_back(
        {{"first change after key frame", {typing.frames[0], typing.frames[1]}, {typing.changes[0], typing.changes[1]}},
         Kind::FirstChangeAfterKeyFrame});
    return replays;
}
} // namespace

// Names of workloads, when only those are to run. With --serve [--dump FOLDER] it writes the workloads' files into the
// folder, prints "ready" and then answers commands of its standard input, one a line, as benchmarks/desktop_tigervnc
// asks: "run ID SECONDS" replays a workload until its coding took so many seconds, at least three rounds, and prints
// one line of figures; "quit" ends.
int main(int argc, char** argv)
{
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
    const std::vector<Replay> replays = MakeReplays(workloads);

    std::span<char*> arguments(argv + 1, argc - 1);
    if (!arguments.empty() && std::string_view(arguments.front()) == "--serve")
    {
        if (arguments.size() >= 3 && std::string_view(arguments[1]) == "--dump")
        {
            for (const Replay& replay : replays)
            {
                if (!Dump(replay, arguments[2]))
                {
                    std::printf("error the workloads could not be written into %s\n", arguments[2]);
                    return 1;
                }
            }
        }
        std::printf("ready precise=%d server=%d timing_cpu=%.6f timing_wall=%.6f\n", GetClocks().IsPrecise(),
                    GetClocks().HasServer(), GetTimingCost().mean.cpu * 1000, GetTimingCost().mean.wall * 1000);
        std::fflush(stdout);
        for (std::string line; std::getline(std::cin, line);)
        {
            std::istringstream words(line);
            std::string command, id;
            double seconds = 0.5;
            words >> command >> id >> seconds;
            if (command == "quit")
                break;
            const auto found =
                std::ranges::find(replays, id, [](const Replay& replay) { return GetId(replay.workload.name); });
            if (found == replays.end())
                std::printf("error %s no such workload\n", id.c_str());
            else
                Serve(*found, seconds);
            std::fflush(stdout);
        }
        QDShutdown(graphics);
        return 0;
    }

    const Times& timingCost = GetTimingCost().mean;
    std::printf("Per frame; CPU time is the whole process's, %s; timing costs %.1f us CPU, %.1f us wall, which is "
                "taken off, and '<E' is a time within the clocks' error E of zero\n",
                GetClocks().IsPrecise() ? "to the nanosecond, from Linux's clock of the process"
                                        : "from a coarse clock",
                timingCost.cpu * 1e6, timingCost.wall * 1e6);
    if (!GetClocks().IsPrecise())
        std::printf("(the process's clock steps by %.1f ms)\n", MeasureCpuClockStep() * 1000);
    std::printf(
        "Against one JPEG: the coding's CPU time and the bytes against those of libjpeg-turbo coding the changed "
        "area's pixels as one image at quality 50\n");
    std::printf("%-28s %15s %16s %10s %8s %10s %15s\n", "", "coding ms", "decoding ms", "", "", "viewer's",
                "against one JPEG");
    std::printf("%-28s %7s %7s %8s %7s %10s %8s %10s %8s %6s %6s\n", "workload", "CPU", "wall", "CPU", "wall", "bytes",
                "JPEG", "PSNR", "CPU", "bytes", "rounds");
    int inexactFrames = 0;
    const auto isChosen = [&](const std::string& name) {
        return arguments.empty() || std::ranges::find(arguments, GetId(name)) != arguments.end();
    };
    for (const Replay& replay : replays)
    {
        if (isChosen(replay.workload.name))
            inexactFrames += Report(replay);
    }
    ReportAtMost("frames whose picture differs outside the JPEG tiles", inexactFrames, 0);

    // Photographs go to JPEG. So do the web page's, which would be most of its run-length stream here.
    std::erase_if(workloads, [&](const Workload& workload) {
        return workload.name.starts_with("photo") || workload.name.starts_with("video") || workload.name == "webpage" ||
               !isChosen(workload.name);
    });
    CompareDeflation(workloads);
    QDShutdown(graphics);
}
