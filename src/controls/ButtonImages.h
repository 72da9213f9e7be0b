// A button's picture with the hover and disabled looks that are derived from it.
#pragma once

#include "framework/Gdi.h"

#include <memory>
#include <optional>

class QDBitmap;

namespace CorvaneClient
{

struct ButtonImages
{
    std::shared_ptr<QDBitmap> normal;
    std::shared_ptr<QDBitmap> hover;
    std::shared_ptr<QDBitmap> disabled;

    // From a PNG resource, or its rendering at twice the size on a screen of more than 96 dpi (LoadScreenArt): drawn
    // at the place's size either way. Each resource is decoded once and kept until the graphics layer stops, so the
    // bitmaps are shared by every caller and must not be changed. None when that is missing or the graphics layer is
    // not running.
    static std::optional<ButtonImages> Load(UINT resourceId);
};

// Draws one of the looks that Load gave at the size of the place. Each look is scaled once for each size it is drawn
// at, and kept with the images. The device context may be mirrored.
void DrawButtonImage(CDC dc, const CRect& place, const std::shared_ptr<QDBitmap>& look);

// A red, green or blue value of the hover look.
BYTE LightenChannel(BYTE value);

} // namespace CorvaneClient
