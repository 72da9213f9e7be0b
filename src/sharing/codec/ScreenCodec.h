// The lossless screen codec: a run-length stream of the pixels that differ from a reference, deflated unless it is
// tiny. It keeps no picture of its own. Rows count in memory order. A context serves one thread at a time.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>

class COSBitmap;

namespace CorvaneClient
{
inline constexpr DWORD kTsccFourCc = 't' | 's' << 8 | 'c' << 16 | 'c' << 24;
// The size of a frame that changes nothing.
inline constexpr size_t kTsccEmptyFrameSize = 2;
// Frame flags.
inline constexpr DWORD kTsccCodedFrame = 0x02;
inline constexpr DWORD kTsccKeyFrame = 0x10;

enum class TsccResult
{
    Ok = 0,
    OutOfRange = -1,
    BadFormat = -2,
    Failed = -4, // No memory, or damaged data.
    DoesNotFit = -6,
};

struct TsccContext;
struct TsccClose
{
    void operator()(TsccContext* context) const;
};
using TsccHandle = std::unique_ptr<TsccContext, TsccClose>;

TsccHandle TsccOpen();
// The level of deflation, from 1 to 9; 6 at first.
TsccResult TsccSetQuality(TsccContext& context, int quality);

// Whether a frame without reference is coded on several cores: in less time, for more CPU time and a few more bytes.
// Off at first.
void TsccUseOtherCores(TsccContext& context, bool usesOtherCores);
// Whether the next frames are likely to miss their budget. They are then deflated at the fastest level, a piece at a
// time into the room that the pieces before left, so that a miss stops at the first piece that does not fit; a frame
// without reference that one thread codes is also written a few rows at a time, and a miss writes no row below that
// piece. A frame that fits comes out a little longer. Off at first.
void TsccExpectMiss(TsccContext& context, bool expectsMiss);
// Makes ready what coding on several cores takes, ahead of the first such frame, for bitmaps of this header.
void TsccPrepareOtherCores(TsccContext& context, const BITMAPINFOHEADER& input);

// Describes the bitmap's pixels (BI_RGB) or a coded frame of them (kTsccFourCc).
BITMAPINFOHEADER MakeTsccHeader(const COSBitmap& bitmap, DWORD compression);

// Beginning checks the headers, and ending frees the buffers. A frame can be coded or decoded without either.
TsccResult TsccCompressBegin(TsccContext& context, const BITMAPINFOHEADER& input, const BITMAPINFOHEADER* output);
void TsccCompressEnd(TsccContext& context);
TsccResult TsccDecompressBegin(TsccContext& context, const BITMAPINFOHEADER& coded, BITMAPINFOHEADER& output);
void TsccDecompressEnd(TsccContext& context);

// The image size of `output` is the room in `frame` on entry, and the frame's size after a success.
// Only pixels within `area` are read: the others count as unchanged, or as zero when there is no reference. Its
// rectangles lie within the bitmap and are listed as a region lists them.
// `copy`, when given, is pixels of the same layout into which those of the area are copied while they are coded: done
// when the result is Ok or DoesNotFit. It may be the reference, and is not read otherwise.
TsccResult TsccCompress(TsccContext& context, BITMAPINFOHEADER& output, uint8_t* frame, const BITMAPINFOHEADER& input,
                        const uint8_t* pixels, DWORD& frameFlags, const uint8_t* reference, std::span<const CRect> area,
                        uint8_t* copy = nullptr);

// The image size of `coded` is the frame's size. `pixels` hold the reference, and stay unchanged after a failure.
// Those within `preserved` stay unchanged in any case; its rectangles lie within the bitmap and are listed as a region
// lists them.
TsccResult TsccDecompress(TsccContext& context, const BITMAPINFOHEADER& coded, const uint8_t* frame,
                          const BITMAPINFOHEADER& output, uint8_t* pixels, std::span<const CRect> preserved = {});
} // namespace CorvaneClient
