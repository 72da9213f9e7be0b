// The two ends of the desktop image codec. The presenter's end turns changes of a bitmap into blobs, and each viewer's
// end applies them, in order, to a bitmap of the same size and depth. See docs/desktop-codec.md.
//
// The calls come on the user-interface thread; the JPEG strips of a blob are coded and decoded on other threads too,
// which have ended when the call returns.
#pragma once

#include "foundation/Region.h"

#include <cstdint>
#include <memory>
#include <span>

class COSBitmap;

namespace CorvaneClient
{
// The first byte of a blob.
enum class ImageFormat : uint8_t
{
    RawPixels = 0,
    JpegOnly = 1,
    TsccOnly = 2,
    TiledTsccJpeg = 3,
};

// Each end overrides its own operations; those of the other end do nothing.
class IImageCompressDecompress
{
public:
    virtual ~IImageCompressDecompress() = default;

    // Null before the first Start.
    virtual std::shared_ptr<COSBitmap> GetBitmap() const = 0;
    // Stops first. The bitmap is bottom-up, with 8, 16, 24 or 32 bits per pixel.
    virtual void Start(std::shared_ptr<COSBitmap> bitmap) = 0;
    virtual void Stop() = 0;

    // The compressor's operations. Format and tile size (an edge, in pixels) count from the next Start on.
    virtual void SetFormat(ImageFormat) {}
    virtual void SetTileSize(int) {}
    // The region holds all that may have changed, in top-down coordinates. True when there is a blob to send.
    virtual bool Compress(const CRegion&) { return false; }
    // The last blob; valid until the next Compress or Stop.
    virtual std::span<const uint8_t> GetCompressedData() const { return {}; }
    // The next blob will hold the whole picture, without reference to earlier ones.
    virtual void ForceKeyFrame() {}
    virtual bool WasKeyFrame() const { return false; }

    // The decompressor's operations. A blob may be anything that a peer sent; a bad one is logged.
    virtual void Decompress(std::span<const uint8_t>) {}
    // Makes the bitmap the target first.
    virtual void DecompressInto(std::shared_ptr<COSBitmap>, std::span<const uint8_t>) {}
    // Whether a blob has been applied in full since the target was set.
    virtual bool HasDecoded() const { return false; }
    // What the last blob changed, in top-down coordinates.
    virtual CRegion GetUpdatedRegion() const { return {}; }
};
} // namespace CorvaneClient
