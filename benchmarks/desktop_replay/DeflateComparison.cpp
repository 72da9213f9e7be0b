/*
 * Rebuilds the run-length streams of each workload's frames and compares how zlib and several
 * levels of libdeflate compress them. CompareDeflation() has WriteStreams() make the streams once
 * for a workload, then passes the same streams to Measure() for each compressor, so that
 * differences come from the compressor alone. Measure() takes any callable that deflates a stream
 * into a given buffer and returns the byte count. zlib goes first, because its seconds and bytes
 * are what the libdeflate columns are divided by.
 */
#include "desktop_replay/DeflateComparison.h"

#include "foundation/Region.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/RunLength.h"
#include "support/Measure.h"

#include <libdeflate.h>
#define ZLIB_CONST
#include <zlib.h>

namespace CorvaneClient
{
namespace
{
// The screen codec's level.
constexpr int kLevel = 5;
constexpr int kRounds = 7;
constexpr int kLibdeflateLevels[] = {1, 2, 3, 4, 5, 6};

using Bytes = std::vector<uint8_t>;

// The run-length streams of the frames, each against the frame before it over the area that changed, as the screen
// codec writes them when no tile goes to JPEG.
std::vector<Bytes> WriteStreams(const Workload& workload)
{
    std::vector<Bytes> streams;
    for (size_t index = 0; index < workload.frames.size(); ++index)
    {
        const COSBitmap& frame = *workload.frames[index];
        CRegion area;
        // The workload's rectangles are top-down and the bitmap's rows bottom-up: in a frame 1080
        // high, rows 0 to 10 from the top become 1070 to 1080. Clipping comes before the flip.
        for (const CRect& rect : workload.changes[index])
            area.AddRect(FlipRows(rect & GetBounds(frame), frame.GetHeight()));
        const std::vector<CRect> rects = area.GetRects();
        const PixelLayout layout{frame.GetWidth(), frame.GetHeight(), frame.GetBytesPerPixel(),
                                 static_cast<size_t>(frame.GetStride())};
        // The first frame has nothing before it to compare with.
        const uint8_t* reference = index > 0 ? workload.frames[index - 1]->GetBits() : nullptr;
        const RunLengthInput input{layout, frame.GetBits(), reference, rects};
        Bytes buffer;
        // The runs get a budget of half the image, 4,147,200 bytes for 1920 x 1080 at 4 bytes a
        // pixel. When they yield no stream, the pixels are written as literals.
        const auto runs = WriteRuns(input, frame.GetImageSize() / 2, buffer);
        const std::span<const uint8_t> stream = runs ? *runs : WriteLiterals(input, buffer);
        // Copied, since the buffer lasts for this frame only.
        streams.emplace_back(stream.begin(), stream.end());
    }
    // A workload of several frames is about the frames after its key frame.
    if (streams.size() > 1)
        streams.erase(streams.begin());
    return streams;
}

struct Result
{
    double seconds = 0; // For all the streams.
    size_t bytes = 0;
};

template <class Deflate>
Result Measure(const std::vector<Bytes>& streams, Deflate deflate)
{
    size_t largest = 0;
    for (const Bytes& stream : streams)
        largest = std::max(largest, stream.size());
    // One buffer, with room for the worst case of the largest stream, serves every stream, so no
    // allocation is timed.
    Bytes output(compressBound(static_cast<uLong>(largest)));
    Result result;
    result.seconds = MeasureSeconds(
        [&] {
            // Starts again in each round, so that the total is that of one pass over the streams
            // and not of all the rounds.
            result.bytes = 0;
            for (const Bytes& stream : streams)
                result.bytes += deflate(stream, output);
        },
        1, kRounds);
    return result;
}

// The checksum runs on from stream to stream, so it depends on their bytes and order but not on
// where one ends.
unsigned long Checksum(const std::vector<Bytes>& streams)
{
    uLong checksum = crc32(0, nullptr, 0);
    for (const Bytes& stream : streams)
        checksum = crc32(checksum, stream.data(), static_cast<uInt>(stream.size()));
    return checksum;
}

size_t DeflateWithZlib(const Bytes& stream, Bytes& output)
{
    // Zeroed, so that zlib uses its own allocator. The state is set up and torn down for each
    // stream, within the time measured.
    z_stream zlib{};
    deflateInit2(&zlib, kLevel, Z_DEFLATED, MAX_WBITS, 8, Z_FILTERED);
    zlib.next_in = stream.data();
    zlib.avail_in = static_cast<uInt>(stream.size());
    zlib.next_out = output.data();
    zlib.avail_out = static_cast<uInt>(output.size());
    // One call finishes the stream, because the output has the room that compressBound asks for.
    deflate(&zlib, Z_FINISH);
    const size_t size = zlib.total_out;
    deflateEnd(&zlib);
    return size;
}
} // namespace

void CompareDeflation(const std::vector<Workload>& workloads)
{
    std::printf(
        "\nDeflating the frames' run-length streams: zlib at level %d (filtered), libdeflate at the levels named\n",
        kLevel);
    std::printf("%-16s %8s %10s %17s", "workload", "CRC-32", "stream", "zlib ms, bytes");
    for (const int level : kLibdeflateLevels)
        std::printf(" %14d", level);
    std::printf("\n");
    for (const Workload& workload : workloads)
    {
        const std::vector<Bytes> streams = WriteStreams(workload);
        size_t streamBytes = 0;
        for (const Bytes& stream : streams)
            streamBytes += stream.size();
        // A double, so that the averages for a frame keep their fractions.
        const double frames = static_cast<double>(streams.size());
        const Result zlib = Measure(streams, DeflateWithZlib);
        std::printf("%-16s %08lx %10.0f %7.2f %9.0f", workload.name.c_str(), Checksum(streams), streamBytes / frames,
                    zlib.seconds / frames * 1000, zlib.bytes / frames);
        for (const int level : kLibdeflateLevels)
        {
            // Made once for each level, outside the timing, and freed at the end of the loop's
            // pass.
            const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
                libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
            const Result libdeflate = Measure(streams, [&](const Bytes& stream, Bytes& output) {
                // Writes the zlib format, header and checksum included, as DeflateWithZlib() does,
                // so the byte counts compare.
                return libdeflate_zlib_compress(compressor.get(), stream.data(), stream.size(), output.data(),
                                                output.size());
            });
            // Both are ratios to zlib: 0.500, 1.020 would mean half the time and 2 % more bytes.
            std::printf(" %5.3f, %6.3f", libdeflate.seconds / zlib.seconds,
                        static_cast<double>(libdeflate.bytes) / zlib.bytes);
        }
        std::printf("\n");
    }
    std::printf("(libdeflate's time and bytes against zlib's; the CRC-32 is of all the streams, which a change of the "
                "writer must keep)\n");
}
} // namespace CorvaneClient
