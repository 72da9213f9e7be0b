// An image with its frames, properties and palette. The counting queries answer 0 when GDI+ fails.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <span>
#include <string>

class QDImage
{
public:
    // GDI+ keeps the file open for as long as the image lives. Test IsValid afterwards.
    explicit QDImage(const std::wstring& path, bool deleteFileWhenDestroyed = false);
    explicit QDImage(std::shared_ptr<Gdiplus::Image> image);
    virtual ~QDImage();
    QDImage(const QDImage&) = delete;
    QDImage& operator=(const QDImage&) = delete;

    // False when the image could not be made or decoded; every operation then fails.
    bool IsValid() const;

    HRESULT Save(IStream* stream, const CLSID& encoder, const Gdiplus::EncoderParameters* parameters = nullptr) const;
    HRESULT Save(const std::wstring& path, const CLSID& encoder) const;
    HRESULT SaveAdd(const Gdiplus::EncoderParameters* parameters);
    HRESULT SaveAdd(const std::shared_ptr<QDImage>& image, const Gdiplus::EncoderParameters* parameters);

    // In pixels.
    int GetWidth() const;
    int GetHeight() const;
    // In dots per inch.
    float GetHorizontalResolution() const;
    HRESULT GetBounds(RectF& bounds, Gdiplus::Unit& unit) const;
    Gdiplus::PixelFormat GetPixelFormat() const;
    HRESULT GetRawFormat(GUID& format) const;

    UINT GetFrameDimensionsCount() const;
    HRESULT GetFrameDimensionsList(std::span<GUID> dimensions) const;
    UINT GetFrameCount(const GUID& dimension) const;
    HRESULT SelectActiveFrame(const GUID& dimension, UINT index);

    // Sizes are in bytes.
    UINT GetPropertyItemSize(PROPID id) const;
    HRESULT GetPropertyItem(PROPID id, UINT size, Gdiplus::PropertyItem* buffer) const;
    int GetPaletteSize() const;
    HRESULT GetPalette(Gdiplus::ColorPalette* palette, int size) const;

    HRESULT RotateFlip(Gdiplus::RotateFlipType type);

    // An independent copy, which owns no file. Never null, but not valid when the copy failed.
    virtual std::shared_ptr<QDImage> Clone() const;

    std::shared_ptr<Gdiplus::Image> GetGdiImage() const { return m_image; }

private:
    std::shared_ptr<Gdiplus::Image> m_image;
    std::wstring m_ownedFile;
};
