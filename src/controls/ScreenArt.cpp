/*
 * Picks the rendering of a picture that suits the screen, falling back to the normal one.
 */
#include "controls/ScreenArt.h"

#include "graphics/Bitmap.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

ScreenArt LoadScreenArt(UINT resourceId)
{
    if (ScaleToScreenDpi(kDesignDpi) > kDesignDpi)
    {
        if (std::shared_ptr<QDBitmap> large = QDBitmapFromResource(resourceId, kDoubleSizeArtType))
        {
            // A large rendering of 64 by 64 reports 32 by 32. The size is read before the move
            // empties the pointer.
            const CSize size(large->GetWidth() / 2, large->GetHeight() / 2);
            return {std::move(large), size};
        }
    }
    std::shared_ptr<QDBitmap> normal = QDBitmapFromResource(resourceId);
    const CSize size = normal ? CSize(normal->GetWidth(), normal->GetHeight()) : CSize();
    return {std::move(normal), size};
}

} // namespace CorvaneClient
