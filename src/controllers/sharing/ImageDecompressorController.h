// Turns the sharing data that a viewer receives into changes of the desktop bitmaps.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "models/sharing/ImageDecompressorCorvane.h"

namespace CorvaneClient
{

class CImageDecompressorController : public CController<CImageDecompressorCorvane>
{
public:
    explicit CImageDecompressorController(CControllerManager& manager);

    using CImageDecompressorCorvane::ResetDecoders;
    using CImageDecompressorCorvane::SetTargetBitmap;

    // Drops what cannot be shown, and says nothing to the server: the presenter's next key frame mends it.
    void HandleSharingData(const CSharingDataMessage& block);

private:
    bool CanDecode(const CSharingDataMessage& block);
    void OnImageDecompressorUpdate(const DisplayNote& note);

    CControllerManager& m_manager;
    CLogThrottle m_refusalTrace; // a presenter may send data before its display has a picture, at every message
    IImageDecompressorObserver m_frames{this, &CImageDecompressorController::OnImageDecompressorUpdate};
};

} // namespace CorvaneClient
