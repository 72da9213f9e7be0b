// The comparator of benchmarks/desktop_tigervnc: TigerVNC's own encoder pipeline, as its server runs it for one
// viewer, fed the same frames and change rectangles as the client's compressor, which desktop_replay_bench.exe wrote
// out (--dump). A native program, built by scripts/tigervnc against TigerVNC's common/ libraries (GPL) from Debian's
// source package; it is a measuring tool, never linked into nor shipped with the client.
//
// The pipeline: the rectangles go into a ComparingUpdateTracker, which compares them with its copy of the screen, and
// what changed goes to an EncodeManager with Tight at TigerVNC's default compression level, 2. Its JPEG is the
// client's (quality 75 with colour at half the resolution each way, 4:2:0), or with --lan what TigerVNC's viewer asks
// for on a fast network: quality level 8, which is JPEG at quality 92 without subsampling. A key frame that is coded
// again is what the server sends for a viewer's request of the whole screen, which no comparison precedes. A viewer's
// CConnection decodes each update, as TigerVNC's viewer does, into a picture of its own.
//
// Its first line says "ready", TigerVNC's version and the flags that it was built with. Then it reads commands from
// its standard input, one a line, and answers each with one line:
//   run NAME SECONDS   replays the workload until the coding took so many seconds (and at least three rounds)
//   quit
#include <rdr/InStream.h>
#include <rdr/MemOutStream.h>
#include <rfb/CConnection.h>
#include <rfb/CMsgReader.h>
#include <rfb/CMsgWriter.h>
#include <rfb/ComparingUpdateTracker.h>
#include <rfb/EncodeManager.h>
#include <rfb/LogWriter.h>
#include <rfb/Logger_stdio.h>
#include <rfb/PixelBuffer.h>
#include <rfb/SConnection.h>
#include <rfb/SMsgWriter.h>
#include <rfb/encodings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Blue, green, red and a spare byte, as the client's 32-bit bitmaps hold them.
const rfb::PixelFormat kFormat(32, 24, false, true, 255, 255, 255, 16, 8, 0);

const std::vector<int32_t> kClientJpegEncodings = {rfb::encodingTight,
                                                   rfb::encodingCopyRect,
                                                   rfb::encodingRRE,
                                                   rfb::encodingHextile,
                                                   rfb::encodingZRLE,
                                                   rfb::pseudoEncodingLastRect,
                                                   rfb::pseudoEncodingFineQualityLevel0 + 75,
                                                   rfb::pseudoEncodingSubsamp4X,
                                                   rfb::pseudoEncodingCompressLevel0 + 2};
// What TigerVNC's viewer asks for when it measures more than 16 Mbit/s, as on a LAN.
const std::vector<int32_t> kLanEncodings = {rfb::encodingTight,
                                            rfb::encodingCopyRect,
                                            rfb::encodingRRE,
                                            rfb::encodingHextile,
                                            rfb::encodingZRLE,
                                            rfb::pseudoEncodingLastRect,
                                            rfb::pseudoEncodingQualityLevel0 + 8,
                                            rfb::pseudoEncodingCompressLevel0 + 2};

constexpr int kLeastRounds = 3;
constexpr int kMostRounds = 300;
constexpr int kReferenceQuality = 50;

double Seconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec + time.tv_nsec * 1e-9;
}

struct Times
{
    double cpu = 0, wall = 0;
};

template <class Work>
Times TimeWithCost(Work&& work)
{
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall = Seconds(CLOCK_MONOTONIC);
    work();
    const double wallEnd = Seconds(CLOCK_MONOTONIC);
    return {Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, wallEnd - wall};
}

// What timing an empty piece of work costs, on the average, which is taken off every figure, as the client's replay
// does; and the clocks' error of a timed frame, within which a figure says nothing: the 90th percentile of the empty
// timings, since what is taken off is off by up to as much, and the clock's resolution.
struct TimingCost
{
    Times mean, error;
};

TimingCost MeasureTimingCost()
{
    constexpr int kCalls = 20000;
    std::vector<double> cpu(kCalls), wall(kCalls);
    for (int call = 0; call < kCalls; ++call)
    {
        const Times times = TimeWithCost([] {});
        cpu[call] = times.cpu;
        wall[call] = times.wall;
    }
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (const double value : values)
            sum += value;
        return sum / values.size();
    };
    const auto error = [](std::vector<double> values, double mean, clockid_t clock) {
        std::sort(values.begin(), values.end());
        timespec resolution{};
        clock_getres(clock, &resolution);
        return std::max(values[values.size() * 9 / 10], mean) + resolution.tv_sec + resolution.tv_nsec * 1e-9;
    };
    const double meanCpu = mean(cpu), meanWall = mean(wall);
    return {{meanCpu, meanWall},
            {error(cpu, meanCpu, CLOCK_PROCESS_CPUTIME_ID), error(wall, meanWall, CLOCK_MONOTONIC)}};
}

const TimingCost& GetTimingCost()
{
    static const TimingCost cost = MeasureTimingCost();
    return cost;
}

template <class Work>
Times Time(Work&& work)
{
    const Times& cost = GetTimingCost().mean;
    const Times times = TimeWithCost(work);
    return {times.cpu - cost.cpu, times.wall - cost.wall};
}

struct Rect
{
    int left, top, right, bottom; // Top-down, right and bottom exclusive.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// What desktop_replay_bench.exe --dump writes, as it describes there.
enum class Kind : uint32_t
{
    KeyFrame = 0,
    Changes = 1,
    FirstFrame = 2,
    FirstChangeAfterKeyFrame = 3,
};

struct Frame
{
    std::vector<Rect> rects;
    std::vector<std::vector<uint8_t>> pixels; // Of each rectangle, top-down rows.
};

struct Workload
{
    std::string name;
    Kind kind = Kind::KeyFrame;
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

uint32_t ReadWord(FILE* file)
{
    uint8_t bytes[4] = {};
    if (std::fread(bytes, 1, 4, file) != 4)
        throw std::runtime_error("a workload's file is cut short");
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
}

Workload LoadWorkload(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name + ".replay";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw std::runtime_error("no file " + path);
    Workload workload;
    workload.name = name;
    if (ReadWord(file.get()) != 0x4c505243) // "CRPL"
        throw std::runtime_error(path + " is not a replay");
    ReadWord(file.get()); // The version.
    workload.kind = static_cast<Kind>(ReadWord(file.get()));
    workload.width = static_cast<int>(ReadWord(file.get()));
    workload.height = static_cast<int>(ReadWord(file.get()));
    const uint32_t frames = ReadWord(file.get());
    for (uint32_t index = 0; index < frames; ++index)
    {
        Frame& frame = workload.frames.emplace_back();
        const uint32_t rects = ReadWord(file.get());
        for (uint32_t rect = 0; rect < rects; ++rect)
        {
            Rect& r = frame.rects.emplace_back();
            r.left = static_cast<int32_t>(ReadWord(file.get()));
            r.top = static_cast<int32_t>(ReadWord(file.get()));
            r.right = static_cast<int32_t>(ReadWord(file.get()));
            r.bottom = static_cast<int32_t>(ReadWord(file.get()));
            std::vector<uint8_t>& pixels = frame.pixels.emplace_back(size_t(r.Width()) * r.Height() * 4);
            if (std::fread(pixels.data(), 1, pixels.size(), file.get()) != pixels.size())
                throw std::runtime_error(path + " is cut short");
        }
    }
    return workload;
}

rfb::Rect ToRfb(const Rect& rect)
{
    return rfb::Rect(rect.left, rect.top, rect.right, rect.bottom);
}

// The server's end, for one viewer: what it writes goes into a buffer that each frame empties.
class CServerConnection : public rfb::SConnection
{
public:
    explicit CServerConnection(const std::vector<int32_t>& encodings)
    {
        setStreams(nullptr, &m_out);
        setWriter(new rfb::SMsgWriter(&client, &m_out));
        client.setPF(kFormat);
        setEncodings(static_cast<int>(encodings.size()), encodings.data());
        m_manager = std::make_unique<rfb::EncodeManager>(this);
    }

    void WriteUpdate(const rfb::UpdateInfo& update, const rfb::PixelBuffer& screen)
    {
        m_manager->writeUpdate(update, &screen, nullptr);
    }

    rdr::MemOutStream& GetOutput() { return m_out; }

    void setAccessRights(AccessRights) override {}
    void setDesktopSize(int, int, const rfb::ScreenSet&) override {}

private:
    rdr::MemOutStream m_out{1 << 20};
    std::unique_ptr<rfb::EncodeManager> m_manager;
};

// Hands a frame's bytes to the viewer's reader.
class CFrameInStream : public rdr::InStream
{
public:
    void Set(const uint8_t* data, size_t size)
    {
        m_start = ptr = data;
        end = data + size;
    }

    size_t pos() override { return ptr - m_start; }

private:
    const uint8_t* m_start = nullptr;
    bool overrun(size_t) override { return false; }
};

class CViewerConnection : public rfb::CConnection
{
public:
    CViewerConnection(int width, int height)
    {
        setStreams(&m_in, &m_out);
        setState(RFBSTATE_NORMAL);
        setReader(new rfb::CMsgReader(this, &m_in));
        setWriter(new rfb::CMsgWriter(&server, &m_out));
        setPixelFormat(kFormat);
        setDesktopSize(width, height);
    }

    void Decode(const uint8_t* data, size_t size)
    {
        m_in.Set(data, size);
        while (m_in.avail() > 0 && processMsg())
        {
        }
    }

    const rfb::PixelBuffer& GetPicture() { return *getFramebuffer(); }

    void initDone() override {}
    void resizeFramebuffer() override
    {
        setFramebuffer(new rfb::ManagedPixelBuffer(kFormat, server.width(), server.height()));
    }
    void setCursor(int, int, const rfb::Point&, const rdr::U8*) override {}
    void setCursorPos(const rfb::Point&) override {}
    void setColourMapEntries(int, int, rdr::U16*) override {}
    void bell() override {}
    void serverCutText(const char*) override {}

private:
    CFrameInStream m_in;
    rdr::MemOutStream m_out;
};

// One JPEG of the changed pixels, the rectangles one below the other, at the client's quality, as the client's
// benchmark codes them: what libjpeg-turbo costs in this process.
class CJpegReference
{
public:
    void Gather(const rfb::PixelBuffer& screen, const std::vector<Rect>& rects)
    {
        m_width = m_height = 0;
        for (const Rect& rect : rects)
        {
            m_width = std::max(m_width, rect.Width());
            m_height += rect.Height();
        }
        m_pixels.assign(size_t(m_width) * m_height * 4, 0);
        uint8_t* row = m_pixels.data();
        for (const Rect& rect : rects)
        {
            int stride = 0;
            const uint8_t* source = screen.getBuffer(ToRfb(rect), &stride);
            for (int y = 0; y < rect.Height(); ++y, row += m_width * 4)
                std::memcpy(row, source + size_t(y) * stride * 4, rect.Width() * 4);
        }
    }

    size_t Encode()
    {
        if (m_width == 0)
            return 0;
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        // Into a buffer that is kept, as the client's benchmark does.
        if (m_stream.empty())
            m_stream.resize(kFirstStreamSize);
        unsigned char* stream = m_stream.data();
        unsigned long size = static_cast<unsigned long>(m_stream.size());
        jpeg_mem_dest(&info, &stream, &size);
        info.image_width = m_width;
        info.image_height = m_height;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, kReferenceQuality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = &m_pixels[size_t(info.next_scanline) * m_width * 4];
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        if (stream != m_stream.data())
        {
            std::free(stream);
            m_stream.resize(m_stream.size() * 2);
        }
        return size;
    }

private:
    static constexpr size_t kFirstStreamSize = 1 << 20;

    std::vector<uint8_t> m_pixels;
    std::vector<uint8_t> m_stream;
    int m_width = 0, m_height = 0;
};

struct Figures
{
    std::vector<double> roundCpu, roundWall; // Coding, a frame, for each round.
    double decodingCpu = 0, decodingWall = 0, referenceCpu = 0;
    double bytes = 0, referenceBytes = 0; // Of the first round.
    double errorSum = 0, errorCount = 0;
    int frames = 0, rounds = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class CReplay
{
public:
    CReplay(const Workload& workload, const std::vector<int32_t>& encodings)
        : m_workload(workload), m_encodings(encodings), m_screen(kFormat, workload.width, workload.height)
    {
        Paint(0);
        Restart();
    }

    Figures Run(double seconds)
    {
        Figures figures;
        double codingWall = 0;
        for (int round = 0; round < kLeastRounds || (codingWall < seconds && round < kMostRounds); ++round)
        {
            const Times times = RunRound(figures, round == 0);
            const int frames = CountTimedFrames();
            figures.roundCpu.push_back(times.cpu / frames);
            figures.roundWall.push_back(times.wall / frames);
            figures.frames += frames;
            ++figures.rounds;
            codingWall += times.wall;
        }
        return figures;
    }

private:
    int CountTimedFrames() const
    {
        return m_workload.kind == Kind::Changes ? static_cast<int>(m_workload.frames.size() - 1) : 1;
    }

    // A new server and a new viewer, which have not seen the screen.
    void Restart()
    {
        m_viewer.reset();
        m_server.reset();
        m_tracker.reset();
        m_tracker = std::make_unique<rfb::ComparingUpdateTracker>(&m_screen);
        m_server = std::make_unique<CServerConnection>(m_encodings);
        m_viewer = std::make_unique<CViewerConnection>(m_workload.width, m_workload.height);
    }

    void Paint(size_t index)
    {
        const Frame& frame = m_workload.frames[index];
        for (size_t rect = 0; rect < frame.rects.size(); ++rect)
            m_screen.imageRect(ToRfb(frame.rects[rect]), frame.pixels[rect].data(), frame.rects[rect].Width());
    }

    // Frame 0's pixels where the later frames changed.
    void PaintFirstBack()
    {
        const Frame& first = m_workload.frames[0];
        const Rect& whole = first.rects[0];
        for (size_t index = 1; index < m_workload.frames.size(); ++index)
        {
            for (const Rect& rect : m_workload.frames[index].rects)
            {
                const uint8_t* source = first.pixels[0].data() + (size_t(rect.top) * whole.Width() + rect.left) * 4;
                m_screen.imageRect(ToRfb(rect), source, whole.Width());
                m_tracker->add_changed(rfb::Region(ToRfb(rect)));
            }
        }
    }

    // A key frame of the whole screen, as for a viewer's request of all of it: no comparison.
    void SendWhole()
    {
        rfb::UpdateInfo update;
        update.changed = rfb::Region(m_screen.getRect());
        m_server->WriteUpdate(update, m_screen);
    }

    void SendChanges()
    {
        m_tracker->compare();
        rfb::UpdateInfo update;
        m_tracker->getUpdateInfo(&update, rfb::Region(m_screen.getRect()));
        if (!update.is_empty())
            m_server->WriteUpdate(update, m_screen);
        m_tracker->clear();
    }

    // Untimed: what brings the server and the viewer to the first picture.
    void Settle(const std::function<void()>& send)
    {
        m_server->GetOutput().clear();
        send();
        DecodeOutput();
    }

    void DecodeOutput()
    {
        rdr::MemOutStream& output = m_server->GetOutput();
        m_viewer->Decode(static_cast<const uint8_t*>(output.data()), output.length());
    }

    Times RunRound(Figures& figures, bool isChecked)
    {
        Times coding;
        switch (m_workload.kind)
        {
        case Kind::KeyFrame:
            coding = Show(0, figures, isChecked, [&] { SendWhole(); });
            break;
        case Kind::FirstFrame:
            Restart();
            // The tracker's first comparison copies the screen, and leaves all of it changed.
            coding = Show(0, figures, isChecked, [&] { SendChanges(); });
            break;
        case Kind::FirstChangeAfterKeyFrame:
            PaintFirstBack();
            Settle([&] { SendChanges(); });
            Settle([&] { SendWhole(); });
            Paint(1);
            for (const Rect& rect : m_workload.frames[1].rects)
                m_tracker->add_changed(rfb::Region(ToRfb(rect)));
            coding = Show(1, figures, isChecked, [&] { SendChanges(); });
            break;
        case Kind::Changes:
            if (m_isFirstRound)
                Settle([&] { SendChanges(); });
            else
            {
                PaintFirstBack();
                Settle([&] { SendChanges(); });
            }
            for (size_t index = 1; index < m_workload.frames.size(); ++index)
            {
                Paint(index);
                for (const Rect& rect : m_workload.frames[index].rects)
                    m_tracker->add_changed(rfb::Region(ToRfb(rect)));
                const Times times = Show(index, figures, isChecked, [&] { SendChanges(); });
                coding.cpu += times.cpu;
                coding.wall += times.wall;
            }
            break;
        }
        m_isFirstRound = false;
        return coding;
    }

    // The screen holds the frame's pixels already.
    Times Show(size_t index, Figures& figures, bool isChecked, const std::function<void()>& send)
    {
        rdr::MemOutStream& output = m_server->GetOutput();
        output.clear();
        const Times coding = Time(send);
        const Times decoding = Time([&] { DecodeOutput(); });
        figures.decodingCpu += decoding.cpu;
        figures.decodingWall += decoding.wall;
        const std::vector<Rect>& rects = m_workload.frames[index].rects;
        m_reference.Gather(m_screen, rects);
        size_t referenceBytes = 0;
        figures.referenceCpu += Time([&] { referenceBytes = m_reference.Encode(); }).cpu;
        if (isChecked)
        {
            figures.bytes += output.length();
            figures.referenceBytes += referenceBytes;
            AddError(figures, rects);
        }
        return coding;
    }

    void AddError(Figures& figures, const std::vector<Rect>& rects)
    {
        const rfb::PixelBuffer& picture = m_viewer->GetPicture();
        for (const Rect& rect : rects)
        {
            int sourceStride = 0, copyStride = 0;
            const uint8_t* source = m_screen.getBuffer(ToRfb(rect), &sourceStride);
            const uint8_t* copy = picture.getBuffer(ToRfb(rect), &copyStride);
            for (int y = 0; y < rect.Height(); ++y)
            {
                const uint8_t* from = source + size_t(y) * sourceStride * 4;
                const uint8_t* to = copy + size_t(y) * copyStride * 4;
                for (int byte = 0; byte < rect.Width() * 4; ++byte)
                {
                    const double difference = byte % 4 == 3 ? 0 : from[byte] - to[byte];
                    figures.errorSum += difference * difference;
                }
            }
            figures.errorCount += 3.0 * rect.Width() * rect.Height();
        }
    }

    const Workload& m_workload;
    const std::vector<int32_t>& m_encodings;
    rfb::ManagedPixelBuffer m_screen;
    std::unique_ptr<rfb::ComparingUpdateTracker> m_tracker;
    std::unique_ptr<CServerConnection> m_server;
    std::unique_ptr<CViewerConnection> m_viewer;
    CJpegReference m_reference;
    bool m_isFirstRound = true;
};

void Report(const Workload& workload, const std::vector<int32_t>& encodings, double seconds)
{
    const Figures figures = CReplay(workload, encodings).Run(seconds);
    const double frames = figures.frames;
    const double checkedFrames = frames / figures.rounds;
    const double psnr = 10 * std::log10(255.0 * 255.0 / (figures.errorSum / std::max(figures.errorCount, 1.0)));
    std::printf("result %s cpu=%.6f wall=%.6f bytes=%.1f psnr=%.3f decoding_cpu=%.6f decoding_wall=%.6f "
                "reference_cpu=%.6f reference_bytes=%.1f rounds=%d inexact=0 clock_error_cpu=%.6f "
                "clock_error_wall=%.6f\n",
                workload.name.c_str(), Median(figures.roundCpu) * 1000, Median(figures.roundWall) * 1000,
                figures.bytes / checkedFrames, std::isfinite(psnr) ? psnr : 999.0, figures.decodingCpu / frames * 1000,
                figures.decodingWall / frames * 1000, figures.referenceCpu / frames * 1000,
                figures.referenceBytes / checkedFrames, figures.rounds, GetTimingCost().error.cpu * 1000,
                GetTimingCost().error.wall * 1000);
    std::fflush(stdout);
}
} // namespace

// [--lan] FOLDER: the folder of the workloads' files.
int main(int argc, char** argv)
{
    const bool isLan = argc == 3 && std::string(argv[1]) == "--lan";
    if (argc != 2 && !isLan)
    {
        std::fprintf(stderr, "usage: %s [--lan] FOLDER\n", argv[0]);
        return 2;
    }
    const char* folder = argv[argc - 1];
    const std::vector<int32_t>& encodings = isLan ? kLanEncodings : kClientJpegEncodings;
    rfb::initStdIOLoggers();
    rfb::LogWriter::setLogParams("*:stderr:0");
    std::map<std::string, Workload> workloads;
    GetTimingCost();
    std::printf("ready version=%s flags=\"%s\" timing_cpu=%.6f timing_wall=%.6f\n", TIGERVNC_VERSION, TIGERVNC_FLAGS,
                GetTimingCost().mean.cpu * 1000, GetTimingCost().mean.wall * 1000);
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);)
    {
        std::istringstream words(line);
        std::string command, name;
        double seconds = 0.5;
        words >> command >> name >> seconds;
        if (command == "quit")
            break;
        try
        {
            auto found = workloads.find(name);
            if (found == workloads.end())
                found = workloads.emplace(name, LoadWorkload(folder, name)).first;
            Report(found->second, encodings, seconds);
        }
        catch (const std::exception& error)
        {
            std::printf("error %s %s\n", name.c_str(), error.what());
            std::fflush(stdout);
        }
        catch (rdr::Exception& error)
        {
            std::printf("error %s %s\n", name.c_str(), error.str());
            std::fflush(stdout);
        }
    }
    return 0;
}
