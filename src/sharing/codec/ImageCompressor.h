// The presenter's end of the desktop image codec, for one display. It only reads its bitmap.
#pragma once

#include "sharing/codec/DesktopCompressionTileset.h"
#include "sharing/codec/ImageCompressDecompress.h"
#include "sharing/codec/ScreenCodec.h"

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
    bool AppendScreenCodecRecords(bool isKeyFrame, bool hasReturningTile);
    bool AppendJpegRecords();

    TsccResult EncodeFrame(std::span<const CRect> area, bool withReference, size_t budget);
    std::span<const uint8_t> GetCodedFrame() const;
    size_t GetScreenCodecBudget() const;
    std::vector<uint8_t> EncodeJpegStrip(std::span<const CRect> rects) const;

    ImageFormat m_nextFormat = ImageFormat::RawPixels;
    int m_tileSize = kDefaultTileSize;
    bool m_abbreviateJpegHeaders = false;

    std::shared_ptr<COSBitmap> m_bitmap;
    std::optional<ImageFormat> m_format; // Empty while stopped.
    bool m_forceKeyFrame = true;
    bool m_wasKeyFrame = false;
    std::vector<uint8_t> m_blob;

    std::unique_ptr<COSBitmap> m_previousFrame;
    std::optional<CDesktopCompressionTileset> m_tileset;
    TsccHandle m_screenCodec;
    BITMAPINFOHEADER m_codedHeader{};
    std::vector<uint8_t> m_codedFrame; // As large as the budget of a whole frame.
};
} // namespace CorvaneClient
