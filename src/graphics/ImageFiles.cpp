/*
 * Loads images, saves them through GDI+ encoders, reads their frame data and size, and makes
 * scaled copies. Both ways of saving turn a MIME type into an encoder's CLSID, which the image's
 * Save needs; for a file the type may come from the path's extension. Conversion and thumbnails
 * chain these functions, so a failed step ends in their false result. Nothing is kept between
 * calls.
 */
#include "graphics/ImageFiles.h"

#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "framework/Com.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr int kMillisecondsPerDelayUnit = 10;
constexpr int kShortestFrameDelay = 100;
constexpr float kScreenDpi = 96;
// A metafile that names no usable resolution measures in hundredths.
constexpr float kLowestUsableDpi = 0.05f;
constexpr float kScaleWithoutResolution = 0.01f;

// Lower case lets the callers compare with a plain ==, so that ".JPG" is found as ".jpg".
std::wstring LowerCaseExtension(const std::wstring& path)
{
    return ToLower(GetFileExtension(NormalizePath(path)));
}

std::wstring_view MimeTypeOfPath(const std::wstring& path)
{
    static constexpr std::pair<std::wstring_view, std::wstring_view> kTypes[] = {
        {L".jpg", kMimeTypeJpeg}, {L".jpeg", kMimeTypeJpeg}, {L".gif", L"image/gif"},
        {L".bmp", L"image/bmp"},  {L".tif", L"image/tiff"},  {L".tiff", L"image/tiff"},
    };
    const std::wstring extension = LowerCaseExtension(path);
    for (const auto& [knownExtension, mimeType] : kTypes)
    {
        if (extension == knownExtension)
            return mimeType;
    }
    return kMimeTypePng;
}

// The stored delay of each frame; empty when the image has none.
std::vector<UINT32> ReadStoredDelays(const QDImage& image)
{
    const UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
    // The size covers the item's header and the values behind it, so anything smaller means that
    // there are no delays to read.
    if (size < sizeof(Gdiplus::PropertyItem))
        return {};
    std::vector<BYTE> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (FAILED(image.GetPropertyItem(PropertyTagFrameDelay, size, item)))
        return {};
    const auto* values = static_cast<const UINT32*>(item->value);
    // The length counts bytes: 12 bytes hold three delays. The values lie inside `buffer`, so they
    // are copied out before it is destroyed.
    return {values, values + item->length / sizeof(UINT32)};
}

// The longer side takes its limit and the other follows in proportion: 400 by 300 within 100 by
// 100 gives 100 by 100 * 300 / 400 = 75. An image smaller than the limits is enlarged the same
// way. The width and the height must not both be 0, since one of them is the divisor.
SIZE ThumbnailSize(int width, int height, int maxWidth, int maxHeight)
{
    const auto scale = [](int value, int numerator, int denominator) {
        // The product is formed in 64 bits because two large int values could overflow before the
        // division brings the result down.
        return static_cast<LONG>(static_cast<LONGLONG>(value) * numerator / denominator);
    };
    SIZE size = width >= height ? SIZE{maxWidth, scale(maxWidth, height, width)}
                                : SIZE{scale(maxHeight, width, height), maxHeight};
    // A very long image can round to nothing: 2000 by 1 with a limit of 100 gives 100 * 1 / 2000 =
    // 0. Raising it to 1 matters because CreateResizedBitmap refuses a side of 0.
    size.cx = std::max(1L, std::min<LONG>(size.cx, maxWidth));
    size.cy = std::max(1L, std::min<LONG>(size.cy, maxHeight));
    return size;
}
} // namespace

int GetEncoderClsid(std::wstring_view mimeType, CLSID& encoder)
{
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return -1;
    // The buffer is sized in bytes, not in entries, because the strings that the entries point to
    // follow them in the same block. It must therefore live until the comparisons are done.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return -1;
    for (UINT index = 0; index < count; ++index)
    {
        // One side is a string view, so this compares the text and not the pointers.
        if (codecs[index].MimeType == mimeType)
        {
            encoder = codecs[index].Clsid;
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::shared_ptr<QDImage> LoadImage(const std::wstring& path)
{
    return std::make_shared<QDImage>(path);
}

HRESULT LoadImageFile(std::shared_ptr<QDImage>& image, const std::wstring& path)
{
    auto loaded = LoadImage(path);
    if (!loaded->IsValid())
        return E_FAIL;
    image = std::move(loaded);
    return S_OK;
}

HRESULT SaveImageToFile(const std::shared_ptr<QDImage>& image, const std::wstring& path, const wchar_t* mimeType)
{
    if (!image)
        return E_INVALIDARG;
    CLSID encoder{};
    if (GetEncoderClsid(mimeType ? mimeType : MimeTypeOfPath(path), encoder) < 0)
        return E_FAIL;
    return image->Save(path, encoder);
}

HRESULT SaveImageToStream(const std::shared_ptr<QDImage>& image, IStream** stream, const wchar_t* mimeType)
{
    // Overwriting a stream that `*stream` already holds would leak its reference.
    if (!image || !mimeType || !stream || *stream)
        return E_INVALIDARG;
    CLSID encoder{};
    CComPtr<IStream> memory;
    // The steps run in this order and stop at the first failure, when `memory` releases the stream
    // and `*stream` stays null. TRUE makes the stream own its memory block, so the last release
    // frees it. Saving moves the position, hence the seek back to the start.
    if (GetEncoderClsid(mimeType, encoder) < 0 || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.Put())) ||
        FAILED(image->Save(memory, encoder)) || FAILED(memory->Seek({}, STREAM_SEEK_SET, nullptr)))
        return E_FAIL;
    *stream = memory.Detach();
    return S_OK;
}

bool ConvertImageFileToPng(const std::wstring& source, const std::wstring& target)
{
    std::shared_ptr<QDImage> image;
    return !target.empty() && SUCCEEDED(LoadImageFile(image, source)) &&
           SUCCEEDED(SaveImageToFile(image, target, kMimeTypePng));
}

UINT GetFirstFrameDimension(const std::shared_ptr<QDImage>& image, GUID& dimension)
{
    if (!image)
        return 0;
    std::vector<GUID> dimensions(image->GetFrameDimensionsCount());
    if (dimensions.empty() || FAILED(image->GetFrameDimensionsList(dimensions)))
    {
        // An image that lists no dimension counts as a single frame, with a zero GUID.
        dimension = {};
        return 1;
    }
    dimension = dimensions.front();
    return std::max(image->GetFrameCount(dimension), 1u);
}

HRESULT GetFrameDelays(const std::shared_ptr<QDImage>& image, std::vector<int>& delays)
{
    delays.clear();
    GUID dimension{};
    const UINT frameCount = GetFirstFrameDimension(image, dimension);
    // A null image has 0 frames and so is turned away here, before it is dereferenced below.
    if (frameCount < 2)
        return E_FAIL;
    std::vector<UINT32> stored = ReadStoredDelays(*image);
    stored.resize(frameCount); // Frames without a delay get the shortest.
    // A stored delay of 25 gives 250 milliseconds, while 5 gives 50 and is raised to 100. The
    // 64-bit type keeps a large 32-bit delay from overflowing when multiplied by 10.
    for (const LONGLONG delay : stored)
        delays.push_back(std::clamp<LONGLONG>(delay * kMillisecondsPerDelayUnit, kShortestFrameDelay, INT_MAX));
    return S_OK;
}

SIZE GetImageFileSize(const std::wstring& path)
{
    const QDImage image(path);
    const std::wstring extension = LowerCaseExtension(path);
    if (extension != L".wmf" && extension != L".emf")
        return {image.GetWidth(), image.GetHeight()};
    const float dpi = image.GetHorizontalResolution();
    // At 192 dots per inch the scale is 96 / 192 = 0.5, so a metafile 400 wide is reported as 200.
    const float scale = dpi > kLowestUsableDpi ? kScreenDpi / dpi : kScaleWithoutResolution;
    return {static_cast<LONG>(image.GetWidth() * scale), static_cast<LONG>(image.GetHeight() * scale)};
}

std::shared_ptr<QDBitmap> CreateResizedBitmap(int width, int height, const std::shared_ptr<QDImage>& source)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto bitmap = std::make_shared<QDBitmap>(width, height);
    QDGraphicsContext context(bitmap);
    // The mode affects only later drawing, so it is set before the image is drawn.
    context.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
    return SUCCEEDED(context.DrawImage(source, 0, 0, width, height)) ? bitmap : nullptr;
}

bool SaveThumbnail(const std::shared_ptr<QDImage>& source, const std::wstring& target, int maxWidth, int maxHeight)
{
    // Two sides of 0 would make ThumbnailSize divide by zero.
    if (!source || source->GetWidth() == 0 || source->GetHeight() == 0)
        return false;
    const SIZE size = ThumbnailSize(source->GetWidth(), source->GetHeight(), maxWidth, maxHeight);
    const wchar_t* mimeType = MimeTypeOfPath(target) == kMimeTypeJpeg ? kMimeTypeJpeg : kMimeTypePng;
    // A failed resize gives a null bitmap, which SaveImageToFile rejects with E_INVALIDARG, so the
    // result is false without a separate check.
    return SUCCEEDED(SaveImageToFile(CreateResizedBitmap(size.cx, size.cy, source), target, mimeType));
}
