#include "sharing/codec/ScreenCodecBands.h"

#include <algorithm>
#include <cstring>

namespace CorvaneClient
{
namespace
{
// Fewer rows deflate worse, and are not worth waking a thread for.
constexpr int kLeastRowsPerBand = 64;
// Each join makes the stream a little longer, since no band refers to the bytes of another. On the key frames of
// benchmarks/frames, on a busy machine, four bands took up to a quarter off the wall time for up to two fifths more CPU
// time and 2 to 4 % more bytes; eight took a little more off the wall time than four, for 5 to 25 % more CPU time and 5
// to 8 % more bytes.
constexpr size_t kMostBands = 4;
constexpr size_t kLongestUndeflatedFrame = 10;
// The end of the bitmap, which only the last band writes, counts for no limit.
constexpr size_t kEndOfBitmapSize = 2;
// Of the bytes of a band's rows, the part whose room is written as the bands are prepared.
constexpr size_t kRowsSizePerWrittenStream = 8;
// More than libdeflate stores as it is.
constexpr size_t kWarmUpSize = 1024;
// The fast level put every position of a repeat into its hash table. A key frame's rows repeat much of the rows above
// them (a page's background, a window's edges) in repeats of up to 258 bytes, whose positions are copies of earlier
// ones: left out past the first 8, the office document's and the desktop's key frames took 0.93 and 0.90 of their CPU
// time, for 2.6 and 2.4 % more bytes. Their streams are nearly all repeats (98 % of the office document's bytes), most
// of them of one or two pixels, and the short ones' positions were a fifth of the level's time: left out too, only the
// position after each repeat is hashed, and the office document's and the desktop's key frames took 0.95 to 0.98 of
// their CPU time (text at 2160p 0.98 to 1.01) for 1.2 to 2.6 % more bytes. The fast level's search is its own, which
// the depth and the nice length leave as it is.
constexpr DeflationSearch kFastSearch{.depth = 1, .niceLength = 1, .longestHashedRepeat = 0};

// The bands deflate at the fast level whatever their streams. Level 4, which the bands of text and of a web page kept
// where their streams did not deflate far, made the text's key frame 14 % shorter (132,483 bytes against 154,185) for
// 1.45 times its CPU time; at the fast level it is a third of what TigerVNC's default on a LAN sends for the screen.
constexpr int kLevel = CDeflationChoice::kFastestLevel;
} // namespace

CScreenCodecBands::CScreenCodecBands()
    : m_workers(std::min<size_t>(kMostBands, std::max(1u, std::thread::hardware_concurrency())) - 1),
      m_scratch(m_workers.GetHelperCount() + 1)
{
}

size_t CScreenCodecBands::CountBands(const PixelLayout& layout) const
{
    return std::min<size_t>(m_workers.GetHelperCount() + 1, layout.height / kLeastRowsPerBand);
}

bool CScreenCodecBands::IsWorthBands(const PixelLayout& layout) const
{
    return CountBands(layout) >= 2;
}

void CScreenCodecBands::Prepare(const PixelLayout& layout)
{
    m_workers.Prepare();
    PlaceBands(layout);
    // A first key frame wrote the pages of the bands' streams and of the deflaters' tables for the first time, a fault
    // each, some 350 of a first text frame's 570 at 1080p: here they are written as the codec starts. A screen of text
    // writes a twelfth of its rows' bytes, a document up to a fifth; the stream keeps the room that it is likely to
    // need, so that a longer one stays where it began.
    for (Band& band : m_bands)
    {
        const size_t rowsSize = layout.stride * static_cast<size_t>(band.endRow - band.firstRow);
        band.buffer.reserve(rowsSize / 2);
        band.buffer.resize(rowsSize / kRowsSizePerWrittenStream);
    }
    // libdeflate clears its hash tables on every call, and a short stream does no more.
    std::vector<uint8_t> warmUp(kWarmUpSize);
    for (size_t index = 0; index < warmUp.size(); ++index)
        warmUp[index] = static_cast<uint8_t>(index % 4 == 0 ? index / 4 : 0xFF);
    std::vector<uint8_t> deflated(kWarmUpSize * 2);
    for (Scratch& scratch : m_scratch)
    {
        if (!scratch.deflater)
            scratch.deflater.emplace(kLevel, kFastSearch);
        scratch.deflater->DeflateRaw(warmUp, deflated);
    }
}

void CScreenCodecBands::PlaceBands(const PixelLayout& layout)
{
    const size_t count = CountBands(layout);
    // Bands of another height hold other rows.
    if (m_bands.size() != count)
        m_bands = std::vector<Band>(count);
    for (size_t index = 0; index < count; ++index)
    {
        m_bands[index].firstRow = static_cast<int>(layout.height * index / count);
        m_bands[index].endRow = static_cast<int>(layout.height * (index + 1) / count);
    }
}

TsccResult CScreenCodecBands::Encode(const RunLengthInput& input, size_t limit, std::span<uint8_t>& frame)
{
    PlaceBands(input.layout);

    // Where runs save less than half, they only get in the way of deflation. One thread gives up on the first row past
    // the limit; a band, only past it on its own.
    WriteBands(input, true, limit, frame.size());
    const bool hasAll = std::ranges::all_of(m_bands, [](const Band& band) { return band.stream.has_value(); });
    if (!hasAll || GetStreamSize() - kEndOfBitmapSize > limit)
        WriteBands(input, false, SIZE_MAX, frame.size());

    if (GetStreamSize() <= kLongestUndeflatedFrame)
    {
        if (GetStreamSize() > frame.size())
            return TsccResult::DoesNotFit;
        auto out = frame.begin();
        for (const Band& band : m_bands)
            out = std::ranges::copy(*band.stream, out).out;
        frame = {frame.begin(), out};
        return TsccResult::Ok;
    }

    if (!std::ranges::all_of(m_bands, &Band::isDeflated))
        return TsccResult::DoesNotFit;
    std::vector<DeflatedPiece> pieces;
    for (const Band& band : m_bands)
        pieces.push_back(band.piece);
    const auto joined = JoinDeflatedPieces(pieces, kLevel, frame);
    if (!joined)
        return TsccResult::DoesNotFit;
    frame = *joined;
    return TsccResult::Ok;
}

void CScreenCodecBands::WriteBands(const RunLengthInput& input, bool findsRuns, size_t limit, size_t frameRoom)
{
    const auto write = [&](size_t index, size_t worker) {
        WriteBand(m_bands[index], input, findsRuns, limit, frameRoom, m_scratch[worker]);
    };
    m_workers.Run(m_bands.size(), write);
}

// A band that does not deflate into the frame's room leaves the frame too large, and a stream that passed the limit
// is not deflated at all, since it is written again.
void CScreenCodecBands::WriteBand(Band& band, const RunLengthInput& input, bool findsRuns, size_t limit,
                                  size_t frameRoom, Scratch& scratch) const
{
    band.isDeflated = false;
    band.stream = WriteRowsAlone(input, band.firstRow, band.endRow, findsRuns, limit, band.buffer);
    if (!band.stream || band.stream->size() > limit)
        return;

    std::optional<CDeflater>& deflater = scratch.deflater;
    if (!deflater)
        deflater.emplace(kLevel, kFastSearch);
    band.deflated.Resize(frameRoom);
    // The last piece ends the stream.
    const auto deflated = &band == &m_bands.back() ? deflater->DeflateRaw(*band.stream, band.deflated.GetSpan())
                                                   : deflater->DeflateOpen(*band.stream, band.deflated.GetSpan());
    if (!deflated)
        return;
    band.piece = {*deflated, Adler32(*band.stream), band.stream->size()};
    band.isDeflated = true;
}

size_t CScreenCodecBands::GetStreamSize() const
{
    size_t size = 0;
    for (const Band& band : m_bands)
        size += band.stream ? band.stream->size() : 0;
    return size;
}
} // namespace CorvaneClient
