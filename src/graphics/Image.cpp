/*
 * Holds one GDI+ image, loaded from a path or handed in, and passes queries, saving and frame
 * selection on to it. Both constructors leave m_image non-null, so the methods use it without a
 * test, and a failed load shows only through IsValid. An image that owns its file deletes it on
 * destruction, once GDI+ has let go of it.
 */
#include "graphics/Image.h"

QDImage::QDImage(const std::wstring& path, bool deleteFileWhenDestroyed)
    : m_image(std::make_shared<Gdiplus::Image>(path.c_str())),
      m_ownedFile(deleteFileWhenDestroyed ? path : std::wstring())
{
}

// A bitmap without a size stands in for a missing image: GDI+ refuses every operation on it.
QDImage::QDImage(std::shared_ptr<Gdiplus::Image> image)
    : m_image(image ? std::move(image) : std::make_shared<Gdiplus::Bitmap>(0, 0))
{
}

QDImage::~QDImage()
{
    // This drops only the object's own share. While someone else holds the pointer from
    // GetGdiImage, the image lives on and keeps its file open.
    m_image.reset(); // Closes the file.
    if (!m_ownedFile.empty())
        DeleteFileW(m_ownedFile.c_str());
}

bool QDImage::IsValid() const
{
    // A metafile is accepted by its type alone, a bitmap must also have a size, and an unknown
    // type is refused.
    const Gdiplus::ImageType type = m_image->GetType();
    if (type != Gdiplus::ImageTypeBitmap)
        return type == Gdiplus::ImageTypeMetafile;
    return GetWidth() > 0 && GetHeight() > 0;
}

HRESULT QDImage::Save(IStream* stream, const CLSID& encoder, const Gdiplus::EncoderParameters* parameters) const
{
    return ResultFromStatus(m_image->Save(stream, &encoder, parameters));
}

HRESULT QDImage::Save(const std::wstring& path, const CLSID& encoder) const
{
    return ResultFromStatus(m_image->Save(path.c_str(), &encoder, nullptr));
}

// Continues a multi-frame file that an earlier Save began, with parameters that tell the encoder
// what to add.
HRESULT QDImage::SaveAdd(const Gdiplus::EncoderParameters* parameters)
{
    return ResultFromStatus(m_image->SaveAdd(parameters));
}

// Adds another image as a further frame of the file that this image's Save began.
HRESULT QDImage::SaveAdd(const std::shared_ptr<QDImage>& image, const Gdiplus::EncoderParameters* parameters)
{
    return image ? ResultFromStatus(m_image->SaveAdd(image->m_image.get(), parameters)) : E_INVALIDARG;
}

int QDImage::GetWidth() const
{
    return m_image->GetWidth();
}

int QDImage::GetHeight() const
{
    return m_image->GetHeight();
}

float QDImage::GetHorizontalResolution() const
{
    return m_image->GetHorizontalResolution();
}

HRESULT QDImage::GetBounds(RectF& bounds, Gdiplus::Unit& unit) const
{
    return ResultFromStatus(m_image->GetBounds(&bounds, &unit));
}

Gdiplus::PixelFormat QDImage::GetPixelFormat() const
{
    return m_image->GetPixelFormat();
}

HRESULT QDImage::GetRawFormat(GUID& format) const
{
    return ResultFromStatus(m_image->GetRawFormat(&format));
}

UINT QDImage::GetFrameDimensionsCount() const
{
    return m_image->GetFrameDimensionsCount();
}

// The span's length is passed as the count, so size it by GetFrameDimensionsCount first.
HRESULT QDImage::GetFrameDimensionsList(std::span<GUID> dimensions) const
{
    return ResultFromStatus(m_image->GetFrameDimensionsList(dimensions.data(), dimensions.size()));
}

UINT QDImage::GetFrameCount(const GUID& dimension) const
{
    return m_image->GetFrameCount(&dimension);
}

// Changes the image itself: later queries and drawing use the chosen frame, also for others who
// share the GDI+ object.
HRESULT QDImage::SelectActiveFrame(const GUID& dimension, UINT index)
{
    return ResultFromStatus(m_image->SelectActiveFrame(&dimension, index));
}

UINT QDImage::GetPropertyItemSize(PROPID id) const
{
    return m_image->GetPropertyItemSize(id);
}

// `size` comes from GetPropertyItemSize and covers the item and its data. The item's value pointer
// leads into the same buffer, so the buffer must be kept as long as the value is read.
HRESULT QDImage::GetPropertyItem(PROPID id, UINT size, Gdiplus::PropertyItem* buffer) const
{
    return ResultFromStatus(m_image->GetPropertyItem(id, size, buffer));
}

int QDImage::GetPaletteSize() const
{
    return m_image->GetPaletteSize();
}

// `size` is the byte count from GetPaletteSize, which varies with the number of colours.
HRESULT QDImage::GetPalette(Gdiplus::ColorPalette* palette, int size) const
{
    return palette ? ResultFromStatus(m_image->GetPalette(palette, size)) : E_INVALIDARG;
}

// Works in place, and a quarter turn swaps width and height.
HRESULT QDImage::RotateFlip(Gdiplus::RotateFlipType type)
{
    return ResultFromStatus(m_image->RotateFlip(type));
}

std::shared_ptr<QDImage> QDImage::Clone() const
{
    // This constructor sets no owned file, so destroying the copy deletes nothing, and it puts the
    // sizeless bitmap in place of a null pointer.
    return std::make_shared<QDImage>(std::shared_ptr<Gdiplus::Image>(m_image->Clone()));
}
