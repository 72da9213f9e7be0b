// Rectangles of a bitmap as one JPEG image, in which they stand side by side. Rows keep their memory order, so the
// image is upside-down. The rectangles lie within the bitmap.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{
// Empty when the rectangles have no area or differ in height, or when GDI+ fails.
std::vector<uint8_t> SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects);

// False for anything but a JPEG image that covers the rectangles and is not much larger than the bitmap.
bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg);
} // namespace CorvaneClient
