// The program's pictures at the screen's resolution.
#pragma once

#include "framework/Geometry.h"

#include <memory>

class QDBitmap;

namespace CorvaneClient
{

// Resources of this type hold a picture drawn at twice the size of the "PNG" of the same id.
inline constexpr wchar_t kDoubleSizeArtType[] = L"PNG2X";

struct ScreenArt
{
    std::shared_ptr<QDBitmap> bitmap;
    // What the picture measures at 96 dpi, whichever rendering the bitmap is.
    CSize designSize;
};

// The "PNG" resource, or on a screen of more than 96 dpi its rendering at twice the size where the program has one,
// so that a picture drawn larger than it was made stays sharp. No bitmap when the resource is missing or cannot be
// decoded; the graphics layer must be running.
ScreenArt LoadScreenArt(UINT resourceId);

} // namespace CorvaneClient
