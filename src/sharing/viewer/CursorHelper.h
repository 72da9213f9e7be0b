// The presenter's cursor as a viewer draws it: the received shape with a red outline, shrunk to the rectangle that
// it covers in a display window and blended over the picture; and, while remote control runs, the same shape as a
// real mouse cursor. Used by one display window, on the user-interface thread.
#pragma once

#include "framework/Handles.h"
#include "protocol/SharingMessages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CorvaneClient
{

constexpr std::uint8_t kOpaqueCursorPixel = 0xFF;

// One pixel of a shrunk cursor: its colour (0x00BBGGRR) and its opacity, 0 to 255.
struct CursorPixel
{
    std::uint32_t colour = 0;
    std::uint8_t alpha = 0;

    bool operator==(const CursorPixel&) const = default;
};

struct CursorImage
{
    int width = 0;
    int height = 0;
    std::vector<CursorPixel> pixels; // row by row from the top

    const CursorPixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Whether a received record holds as many mask bytes and colours as it claims, at a size that can be drawn.
bool IsDrawableCursorShape(const CCursorDataMessage& shape);

// The opaque pixels on the image's edge or next to a transparent one turn red.
CCursorDataMessage OutlineCursorShape(const CCursorDataMessage& shape);

// Averages the shape down to fit `targetWidth` by `targetHeight`; never enlarges it.
CursorImage ShrinkCursorShape(const CCursorDataMessage& shape, int targetWidth, int targetHeight);

class CCursorHelper
{
public:
    // A shape that does not hold together is refused, and the last good one kept.
    void SetShape(const CCursorDataMessage& shape);
    bool HasShape() const { return m_outlined.has_value(); }

    // Null when the cursor cannot be built; the previous one is destroyed either way.
    HCURSOR BuildSystemCursor(const CCursorDataMessage& shape);
    HCURSOR GetSystemCursor() const { return m_systemCursor.Get(); }

    // Into that rectangle of the device context, blended over what is there.
    void Draw(HDC dc, int left, int top, int right, int bottom) const;

private:
    CCursorHandle m_systemCursor;
    std::optional<CCursorDataMessage> m_shape;
    std::optional<CCursorDataMessage> m_outlined;
};

} // namespace CorvaneClient
