// A button's picture with the hover and disabled looks that are derived from it.
#pragma once

#include "framework/Win32.h"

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

    // From a PNG resource. None when that is missing or the graphics layer is not running.
    static std::optional<ButtonImages> Load(UINT resourceId);
};

// A red, green or blue value of the hover look.
BYTE LightenChannel(BYTE value);

} // namespace CorvaneClient
