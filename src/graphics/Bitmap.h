// An image whose pixels can be read, written and locked, and the ways to load one from the program's resources.
#pragma once

#include "graphics/Image.h"

#include <cstdint>

class QDGraphicsContext;

// The constructors do not report a failure: test IsValid.
class QDBitmap : public QDImage
{
public:
    // A format with alpha starts transparent.
    QDBitmap(int width, int height, Gdiplus::PixelFormat format = PixelFormat32bppARGB);
    // Takes the context's resolution.
    QDBitmap(int width, int height, const QDGraphicsContext& context);
    explicit QDBitmap(const std::wstring& path);
    // These two copy the pixels.
    explicit QDBitmap(HBITMAP bitmap);
    explicit QDBitmap(HICON icon);
    QDBitmap(HINSTANCE module, const wchar_t* bitmapResourceName);
    // GDI+ keeps a reference to the stream.
    explicit QDBitmap(IStream* stream);
    explicit QDBitmap(std::shared_ptr<Gdiplus::Bitmap> bitmap);

    // Writes `color` only on success.
    HRESULT GetPixel(int x, int y, ARGB& color) const;
    HRESULT SetPixel(int x, int y, ARGB color);

    // The pixels composed over the background. The caller deletes the GDI bitmap.
    HRESULT GetHBITMAP(ARGB background, HBITMAP& bitmap) const;
    // The caller destroys the icon.
    bool GetHICON(HICON& icon) const;

    // The rectangle is truncated to whole pixels; `lockMode` holds Gdiplus::ImageLockMode bits.
    HRESULT LockBits(const RectF& rect, UINT lockMode, Gdiplus::PixelFormat format, Gdiplus::BitmapData& data);
    HRESULT UnlockBits(Gdiplus::BitmapData& data);

    HRESULT SetPalette(const Gdiplus::ColorPalette* palette);

    std::shared_ptr<QDImage> Clone() const override;
    // Clone, with the type kept.
    std::shared_ptr<QDBitmap> CloneBitmap() const;

private:
    Gdiplus::Bitmap& GdiBitmap() const;
};

std::shared_ptr<QDBitmap> CreateQDBitmap(const std::wstring& path);
std::shared_ptr<QDBitmap> CreateQDBitmap(HBITMAP bitmap);
std::shared_ptr<QDBitmap> CreateQDBitmap(HICON icon);
std::shared_ptr<QDBitmap> CreateQDBitmap(HINSTANCE module, const wchar_t* bitmapResourceName);

// The following answer null when the data is missing or cannot be decoded.

// The contents of a PNG, JPEG, GIF or other image file; they are copied.
std::shared_ptr<QDBitmap> QDBitmapFromBytes(std::span<const uint8_t> encoded);
// A resource of type "PNG" of the module, or of the main executable.
std::shared_ptr<QDBitmap> QDBitmapFromPngResource(HINSTANCE module, UINT resourceId);
std::shared_ptr<QDBitmap> QDBitmapFromResource(UINT resourceId);
// Of the main executable, of the type given, such as "PNG2X".
std::shared_ptr<QDBitmap> QDBitmapFromResource(UINT resourceId, const wchar_t* resourceType);
