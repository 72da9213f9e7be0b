// A viewer's end of the desktop image codec, for one display. The target bitmap is the reference for the next blob, so
// nothing else may draw on it. A blob's JPEG strips are decoded on several cores, and have been placed when
// Decompress() returns.
#pragma once

#include "sharing/codec/CodecWorkers.h"
#include "sharing/codec/DecodedPlanes.h"
#include "sharing/codec/ImageCompressDecompress.h"
#include "sharing/codec/JpegStrip.h"
#include "sharing/codec/ScreenCodec.h"

#include <vector>

namespace CorvaneClient
{
struct BlobRecord;

class CImageDecompressor final : public IImageCompressDecompress
{
public:
    CImageDecompressor();
    ~CImageDecompressor() override;

    std::shared_ptr<COSBitmap> GetBitmap() const override { return m_target; }
    void Start(std::shared_ptr<COSBitmap> bitmap) override;
    void Stop() override;

    void Decompress(std::span<const uint8_t> blob) override;
    void DecompressInto(std::shared_ptr<COSBitmap> bitmap, std::span<const uint8_t> blob) override;
    bool HasDecoded() const override { return m_hasDecoded; }
    CRegion GetUpdatedRegion() const override { return m_updatedRegion; }

private:
    void SetTarget(std::shared_ptr<COSBitmap> bitmap);

    // These return false when the data is bad.
    bool DecodeBody(ImageFormat format, std::span<const uint8_t> body);
    bool DecodeRawPixels(std::span<const uint8_t> pixels);
    bool DecodeRecords(std::span<const uint8_t> body);
    bool DecodeRecord(const BlobRecord& record, std::vector<CRect>& preserved, std::vector<CRect>& updated);
    bool DecodeFrame(std::span<const uint8_t> frame, std::span<const CRect> preserved = {});
    bool DecodeJpegStrip(std::span<const uint8_t> strip, std::span<const CRect> rects);

    std::shared_ptr<COSBitmap> m_target;
    TsccHandle m_screenCodec; // Null while stopped.
    CRegion m_updatedRegion;
    bool m_hasDecoded = false;

    CCodecWorkers m_workers;
    std::vector<DecodedJpeg> m_decodedStrips;   // One for each strip of the blob, kept for their memory.
    std::vector<CDecodedPlanes> m_stripSamples; // One for each of the workers, by number, likewise.
};
} // namespace CorvaneClient
