// A viewer's decompressors, one for each shared display. It puts the blocks of a frame together and decodes the frame
// into the display's bitmap. A display's decompressor, with its decoding threads, is made when its first data comes: a
// presenter may start, resume and resize a display many times before a picture follows.
#pragma once

#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"
#include "sharing/codec/ImageCompressDecompress.h"

#include <optional>
#include <vector>

namespace CorvaneClient
{

class CSharingDataMessage;

// Its one hint says that a frame of a display has been decoded.
class CImageDecompressorCorvane : public CObservable<ModelHint, DisplayNote>
{
public:
    // Never null: a display without a decompressor has an empty bitmap.
    std::shared_ptr<COSBitmap> GetBitmap(int displayId) const;

    // With kAllDisplays: whether any has.
    bool HasDecoded(int displayId) const;

    // What the last frame changed.
    CRegion GetUpdatedRegion(int displayId) const;

    void SetTargetBitmap(std::shared_ptr<COSBitmap> bitmap, int displayId);

    // Takes kAllDisplays. Their data is dropped until they have a target again.
    void ResetDecoders(int displayId);

    // A frame whose blocks do not arrive in order, or do not add up to its size, is dropped.
    void AddSharingData(const CSharingDataMessage& block);
    void Decompress(std::span<const std::uint8_t> frame, int displayId);

private:
    struct PartialFrame
    {
        bool Append(const CSharingDataMessage& block);

        std::vector<std::uint8_t> bytes;
        std::uint32_t total = 0;
        std::uint32_t nextBlock = 0;
    };

    struct Entry
    {
        int displayId;
        std::shared_ptr<COSBitmap> target; // until the decompressor is made, which then holds it
        std::unique_ptr<IImageCompressDecompress> decompressor{};
        std::optional<PartialFrame> frame{};
    };

    static std::shared_ptr<COSBitmap> TargetOf(const Entry& entry);
    static IImageCompressDecompress& DecompressorOf(Entry& entry);

    std::vector<Entry> m_entries;
};

using IImageDecompressorModel = const CImageDecompressorCorvane;
using IImageDecompressorObserver = CObserver<CImageDecompressorCorvane>;

} // namespace CorvaneClient
