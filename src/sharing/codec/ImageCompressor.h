// The presenter's end of the desktop image codec, for one display. It only reads its bitmap.
//
// A frame's JPEG strips are coded on several cores, while the screen codec runs on the caller's thread; all of it has
// ended when Compress() returns, and the blob is the same as one thread would write.
#pragma once

#include "sharing/codec/CodecWorkers.h"
#include "sharing/codec/DesktopCompressionTileset.h"
#include "sharing/codec/ImageCompressDecompress.h"
#include "sharing/codec/ScreenCodec.h"
#include "sharing/codec/UninitializedBytes.h"
#include "sharing/codec/YCbCrPlanes.h"

#include <functional>
#include <optional>
#include <vector>

namespace CorvaneClient
{
class CImageCompressor final : public IImageCompressDecompress
{
public:
    static constexpr int kDefaultTileSize = 16;

    CImageCompressor();
    ~CImageCompressor() override;

    std::shared_ptr<COSBitmap> GetBitmap() const override { return m_bitmap; }
    void Start(std::shared_ptr<COSBitmap> bitmap) override;
    void Stop() override;

    void SetFormat(ImageFormat format) override { m_nextFormat = format; }
    void SetTileSize(int edge) override { m_tileSize = edge; }
    // Whether JPEG strips may leave out the standard header, which not every kind of viewer knows. Off at first.
    void SetJpegHeaderAbbreviation(bool abbreviate) { m_abbreviateJpegHeaders = abbreviate; }

    bool Compress(const CRegion& changed) override;
    std::span<const uint8_t> GetCompressedData() const override { return m_blob; }
    void ForceKeyFrame() override { m_forceKeyFrame = true; }
    bool WasKeyFrame() const override { return m_wasKeyFrame; }

private:
    void StartScreenCodec(size_t frameBudget);

    // These append to the blob, and return false when a part of the picture is missing from it.
    bool CompressBody(const CRegion& changed, bool isKeyFrame);
    bool CompressWholeWithScreenCodec(bool isKeyFrame);
    bool CompressTiled(const CRegion& changed, bool isKeyFrame);
    bool CompressTiledAsBefore(bool isKeyFrame);
    // The tileset's ClassifyChanges(), on the workers for a key frame of many tiles.
    bool ClassifyChanges(bool isKeyFrame);
    bool IsBudgetSureToBeMissed();
    // `mayMiss` where the frame before missed the budget or the changes are mostly JPEG.
    bool AppendScreenCodecRecords(bool isKeyFrame, bool hasReturningTile, bool mayMiss);
    // Codes the strips that `which` lists, or all, into the streams of the same index, while the caller's thread does
    // `alongside`; the thread of each strip copies the rectangles of the strip's `copies`, if any, from the bitmap into
    // the previous frame as it reads them.
    void EncodeJpegStrips(std::span<const std::vector<CRect>> strips, std::vector<std::vector<uint8_t>>& streams,
                          const std::function<void()>& alongside = {}, std::vector<size_t> which = {},
                          std::span<const std::vector<CRect>> copies = {});
    // Keeps the streams of the strips that were guessed right, and codes the others.
    void EncodeChangedJpegStrips(std::span<const std::vector<CRect>> guessed,
                                 std::span<const std::vector<CRect>> strips);
    bool AppendJpegRecords(std::span<const std::vector<CRect>> strips);

    // The screen codec may copy the area into the previous frame while it reads it.
    TsccResult EncodeFrame(std::span<const CRect> area, bool withReference, size_t budget,
                           bool copiesIntoPreviousFrame = false);
    std::span<const uint8_t> GetCodedFrame() const;
    size_t GetScreenCodecBudget() const;
    void EncodeJpegStrip(std::span<const CRect> rects, std::vector<uint8_t>& stream, size_t worker,
                         std::span<const CRect> copies = {});

    ImageFormat m_nextFormat = ImageFormat::RawPixels;
    int m_tileSize = kDefaultTileSize;
    bool m_abbreviateJpegHeaders = false;

    std::shared_ptr<COSBitmap> m_bitmap;
    std::optional<ImageFormat> m_format; // Empty while stopped.
    bool m_forceKeyFrame = true;
    bool m_wasKeyFrame = false;
    bool m_hasMissedBudget = false;    // Whether the last screen-codec frame did, which the next one is likely to do.
    int m_framesSinceMissedBudget = 0; // Frames that were sure to miss it, and were not coded.
    std::vector<uint8_t> m_blob;

    std::unique_ptr<COSBitmap> m_previousFrame;
    std::optional<CDesktopCompressionTileset> m_tileset;
    TsccHandle m_screenCodec;
    BITMAPINFOHEADER m_codedHeader{};
    CUninitializedBytes m_codedFrame; // As large as the budget of a whole frame.

    CCodecWorkers m_workers;
    std::vector<std::vector<uint8_t>> m_jpegStreams; // One for each strip of the frame, kept for their memory.
    std::vector<CYCbCrPlanes> m_stripSamples;        // One for each of the workers, by number, likewise.
    bool m_isKeyFrame = false;                       // The frame's strips take all the workers.
};
} // namespace CorvaneClient
