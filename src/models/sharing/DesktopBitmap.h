// The picture of each shared display. The presenter's capture views draw into it and the compressor observes it; on a
// viewer the decompressor draws into it and the display windows observe it.
#pragma once

#include "foundation/OSBitmap.h"
#include "foundation/Region.h"
#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

// Its one hint says that the changed region of a display is new.
class CDesktopBitmap : public CObservable<ModelHint, DisplayNote>
{
public:
    ~CDesktopBitmap() { RemoveAll(); }

    // Never null: a display without a picture has an empty bitmap.
    std::shared_ptr<COSBitmap> GetBitmap(int displayId) const;

    // What the last change touched, in the bitmap's coordinates.
    CRegion GetChangedRegion(int displayId) const;

    void SetChangedRegion(const CRegion& region, int displayId);

    // Always makes a new bitmap, which starts as the old picture scaled, or else black. It is empty after a failure.
    bool ResizeBitmap(CSize size, int bitsPerPixel, int displayId);

    // These do not notify. Removing empties the bitmap for everyone who still holds it.
    void ConvertToGrey(int displayId) { GetBitmap(displayId)->ConvertToGrey(); }
    void RemoveDisplay(int displayId);
    void RemoveAll() { RemoveDisplay(kAllDisplays); }

private:
    struct Entry
    {
        int displayId = kNoDisplay;
        std::shared_ptr<COSBitmap> current;
        std::weak_ptr<COSBitmap> previous;
        CRegion changed;
    };

    std::vector<Entry> m_entries;
};

using IDesktopBitmapModel = const CDesktopBitmap;
using IDesktopBitmapObserver = CObserver<CDesktopBitmap>;

} // namespace CorvaneClient
