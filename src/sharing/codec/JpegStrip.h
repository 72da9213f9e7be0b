// Rectangles of a bitmap as one JPEG image, in which they stand side by side. Rows keep their memory order, so the
// image is upside-down. The rectangles lie within the bitmap.
//
// Any thread may code or decode a strip, while no thread writes the pixels that it reads; placing a decoded strip in an
// 8-bit bitmap takes the thread that uses the bitmap's handle, since GDI finds the colours.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{
class CDecodedPlanes;
class CYCbCrPlanes;

// Baseline JFIF at quality 50, with colour at half the resolution each way. False, with `jpeg` empty, when the
// rectangles have no area or differ in height, when JPEG cannot hold so wide an image, or when memory runs out.
// `jpeg` keeps its capacity from one call to the next, and so do the colours that `samples` makes, which a thread that
// codes strips keeps for its own use.
bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg,
                     CYCbCrPlanes& samples);
// The same, and the pixels of `copies` copied into `copy`, a bitmap of the source's layout, past the caches, as the
// samples are made from them: rectangles that each lie within one of `rects`, in their order. A copy of its own would
// read them from memory again. They are copied whatever the outcome.
bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg,
                     CYCbCrPlanes& samples, COSBitmap& copy, std::span<const CRect> copies);
bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg);
std::vector<uint8_t> SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects);

// A decoded strip: its rows, from the first, with 3 bytes a pixel for a bitmap of 16 or 24 bits and 4 for one of 8 or
// 32. Kept from one strip to the next, it keeps its memory.
struct DecodedJpeg
{
    std::vector<uint8_t> pixels;
    size_t stride = 0;
};

// False for anything but a JPEG image that covers the rectangles and is not much larger than the bitmap.
bool DecodeJpeg(const COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                DecodedJpeg& decoded);
// Writes a strip that DecodeJpeg made for these rectangles into them.
bool PlaceDecodedJpeg(COSBitmap& target, std::span<const CRect> rects, const DecodedJpeg& decoded);
// Both at once; the rectangles stay as they were when it fails. A strip of one row of blocks (16 rows, or 8) whose
// rectangles lie in bands, as a presenter writes them, goes into the bitmap a row at a time, without a buffer of its
// own; `scratch` keeps the memory of what does need one, and `samples`, which a thread that decodes strips keeps for
// its own use, that of the library's raw samples.
bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                       DecodedJpeg& scratch, CDecodedPlanes& samples);
bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                       DecodedJpeg& scratch);
bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg);
} // namespace CorvaneClient
