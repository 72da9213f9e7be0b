// Viewers on a Macintosh send their own key codes.
#pragma once

#include <cstdint>

namespace CorvaneClient
{

constexpr std::uint8_t kUntranslatableKey = 0xFF;

// The Windows virtual-key code for a Macintosh one, or kUntranslatableKey.
std::uint8_t TranslateMacKeyToWindows(std::uint8_t macKey);

} // namespace CorvaneClient
