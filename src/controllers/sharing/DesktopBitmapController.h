// Creates and removes the pictures of the shared displays, and reports what was drawn into them.
#pragma once

#include "controllers/Controller.h"
#include "models/sharing/DesktopBitmap.h"

namespace CorvaneClient
{

class CDesktopBitmapController : public CController<CDesktopBitmap>
{
public:
    // The region is in the bitmap's coordinates.
    void HandleBitmapChanged(const CRegion& region, int displayId) { SetChangedRegion(region, displayId); }

    bool CreateBitmap(CSize size, int bitsPerPixel, int displayId)
    {
        return ResizeBitmap(size, bitsPerPixel, displayId);
    }
    void ConvertBitmapToGrey(int displayId) { ConvertToGrey(displayId); }
    void RemoveDisplayBitmap(int displayId) { RemoveDisplay(displayId); }
    void DeleteAllBitmaps() { RemoveAll(); }
};

} // namespace CorvaneClient
