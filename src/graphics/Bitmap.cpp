#include "graphics/Bitmap.h"

#include "framework/Com.h"
#include "graphics/GraphicsContext.h"
#include "graphics/ResourceStream.h"

namespace
{
constexpr wchar_t kPngResourceType[] = L"PNG";

std::shared_ptr<QDBitmap> Decode(IStream* stream)
{
    auto bitmap = std::make_shared<QDBitmap>(stream);
    // GDI+ reads only the header until a pixel is asked for.
    ARGB firstPixel = 0;
    return SUCCEEDED(bitmap->GetPixel(0, 0, firstPixel)) ? bitmap : nullptr;
}
} // namespace

QDBitmap::QDBitmap(std::shared_ptr<Gdiplus::Bitmap> bitmap) : QDImage(std::move(bitmap)) {}

QDBitmap::QDBitmap(int width, int height, Gdiplus::PixelFormat format)
    : QDBitmap(std::make_shared<Gdiplus::Bitmap>(width, height, format))
{
}

QDBitmap::QDBitmap(int width, int height, const QDGraphicsContext& context)
    : QDBitmap(std::make_shared<Gdiplus::Bitmap>(width, height, context.GetGdiGraphics().get()))
{
}

QDBitmap::QDBitmap(const std::wstring& path) : QDBitmap(std::make_shared<Gdiplus::Bitmap>(path.c_str())) {}

QDBitmap::QDBitmap(HBITMAP bitmap) : QDBitmap(std::make_shared<Gdiplus::Bitmap>(bitmap, HPALETTE{})) {}

QDBitmap::QDBitmap(HICON icon) : QDBitmap(std::make_shared<Gdiplus::Bitmap>(icon)) {}

QDBitmap::QDBitmap(HINSTANCE module, const wchar_t* bitmapResourceName)
    : QDBitmap(std::make_shared<Gdiplus::Bitmap>(module, bitmapResourceName))
{
}

QDBitmap::QDBitmap(IStream* stream) : QDBitmap(std::make_shared<Gdiplus::Bitmap>(stream)) {}

Gdiplus::Bitmap& QDBitmap::GdiBitmap() const
{
    return static_cast<Gdiplus::Bitmap&>(*GetGdiImage());
}

HRESULT QDBitmap::GetPixel(int x, int y, ARGB& color) const
{
    Gdiplus::Color pixel;
    if (GdiBitmap().GetPixel(x, y, &pixel) != Gdiplus::Ok)
        return E_FAIL;
    color = pixel.GetValue();
    return S_OK;
}

HRESULT QDBitmap::SetPixel(int x, int y, ARGB color)
{
    return ResultFromStatus(GdiBitmap().SetPixel(x, y, color));
}

HRESULT QDBitmap::GetHBITMAP(ARGB background, HBITMAP& bitmap) const
{
    return ResultFromStatus(GdiBitmap().GetHBITMAP(background, &bitmap));
}

bool QDBitmap::GetHICON(HICON& icon) const
{
    return GdiBitmap().GetHICON(&icon) == Gdiplus::Ok;
}

HRESULT QDBitmap::LockBits(const RectF& rect, UINT lockMode, Gdiplus::PixelFormat format, Gdiplus::BitmapData& data)
{
    const Gdiplus::Rect pixels = TruncateRect(rect);
    return ResultFromStatus(GdiBitmap().LockBits(&pixels, lockMode, format, &data));
}

HRESULT QDBitmap::UnlockBits(Gdiplus::BitmapData& data)
{
    return ResultFromStatus(GdiBitmap().UnlockBits(&data));
}

HRESULT QDBitmap::SetPalette(const Gdiplus::ColorPalette* palette)
{
    return palette ? ResultFromStatus(GdiBitmap().SetPalette(palette)) : E_INVALIDARG;
}

std::shared_ptr<QDImage> QDBitmap::Clone() const
{
    return CloneBitmap();
}

std::shared_ptr<QDBitmap> QDBitmap::CloneBitmap() const
{
    return std::make_shared<QDBitmap>(
        std::shared_ptr<Gdiplus::Bitmap>(GdiBitmap().Clone(0, 0, GetWidth(), GetHeight(), GetPixelFormat())));
}

std::shared_ptr<QDBitmap> CreateQDBitmap(const std::wstring& path)
{
    return std::make_shared<QDBitmap>(path);
}

std::shared_ptr<QDBitmap> CreateQDBitmap(HBITMAP bitmap)
{
    return std::make_shared<QDBitmap>(bitmap);
}

std::shared_ptr<QDBitmap> CreateQDBitmap(HICON icon)
{
    return std::make_shared<QDBitmap>(icon);
}

std::shared_ptr<QDBitmap> CreateQDBitmap(HINSTANCE module, const wchar_t* bitmapResourceName)
{
    return std::make_shared<QDBitmap>(module, bitmapResourceName);
}

std::shared_ptr<QDBitmap> QDBitmapFromBytes(std::span<const uint8_t> encoded)
{
    CComPtr<IStream> stream;
    if (encoded.empty() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
        FAILED(stream->Write(encoded.data(), encoded.size(), nullptr)) ||
        FAILED(stream->Seek({}, STREAM_SEEK_SET, nullptr)))
        return nullptr;
    return Decode(stream);
}

// The bytes are copied, so the bitmap may outlive the module.
std::shared_ptr<QDBitmap> QDBitmapFromPngResource(HINSTANCE module, UINT resourceId)
{
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), kPngResourceType);
    const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    return data ? QDBitmapFromBytes({static_cast<const uint8_t*>(data), SizeofResource(module, resource)}) : nullptr;
}

std::shared_ptr<QDBitmap> QDBitmapFromResource(UINT resourceId)
{
    return QDBitmapFromResource(resourceId, kPngResourceType);
}

std::shared_ptr<QDBitmap> QDBitmapFromResource(UINT resourceId, const wchar_t* resourceType)
{
    CComPtr<IStream> stream;
    const HRESULT result =
        CreateResourceStream(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), resourceType, stream.Put());
    return SUCCEEDED(result) ? Decode(stream) : nullptr;
}
