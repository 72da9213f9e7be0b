// The presenter's compressors, one for each shared display. The conference-server view observes it, and sends each
// frame during the notification.
#pragma once

#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"
#include "sharing/codec/ImageCompressDecompress.h"

#include <vector>

namespace CorvaneClient
{

class CImageCompressor;

// Its one hint says that a display has a new frame.
class CImageCompressorCorvane : public CObservable<ModelHint, DisplayNote>
{
public:
    static constexpr std::uint32_t kEveryViewer = 0;

    CImageCompressorCorvane();
    ~CImageCompressorCorvane();

    // Never null: a display that is not being compressed has an empty bitmap.
    std::shared_ptr<COSBitmap> GetBitmap(int displayId) const;

    // The last frame, valid until the next one, and the participant for whom it is meant.
    std::span<const std::uint8_t> GetCompressedData(int displayId) const;
    bool WasKeyFrame(int displayId) const;
    std::uint32_t GetAddressee(int displayId) const;

    // Starts afresh when the display is being compressed already.
    void StartDisplay(std::shared_ptr<COSBitmap> bitmap, int displayId);

    // Takes kAllDisplays.
    void RemoveDisplay(int displayId);

    void SetFormat(ImageFormat format);
    void SetJpegHeaderAbbreviation(bool abbreviate);
    void SetAddressee(std::uint32_t participantId, int displayId);
    void ForceKeyFrame(int displayId);
    void ForceKeyFrameAll() { ForceKeyFrame(kAllDisplays); }

    // These notify when there is something to send.
    void CompressChangedRegion(const CRegion& region, int displayId);
    void CompressFull(int displayId);
    void CompressAllFull();

private:
    struct Entry
    {
        int displayId;
        std::unique_ptr<CImageCompressor> compressor;
        std::uint32_t addressee = kEveryViewer;
    };

    CImageCompressor* FindCompressor(int displayId) const;

    std::vector<Entry> m_entries;
    ImageFormat m_format = ImageFormat::TiledTsccJpeg;
};

using IImageCompressorModel = const CImageCompressorCorvane;
using IImageCompressorObserver = CObserver<CImageCompressorCorvane>;

} // namespace CorvaneClient
