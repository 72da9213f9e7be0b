// The header of a JPEG strip. Peers know two standard headers, which a strip may leave out.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace CorvaneClient
{
// Replaces the first standard header by its short form. A stream with any other header stays as it is.
void AbbreviateJpegHeader(std::vector<uint8_t>& jpeg);

// The whole stream for a strip in any form; empty when the short form is incomplete.
std::vector<uint8_t> RestoreJpegHeader(std::span<const uint8_t> strip);

// The size that the stream announces; nothing when it is not JPEG.
std::optional<CSize> ReadJpegSize(std::span<const uint8_t> jpeg);
} // namespace CorvaneClient
