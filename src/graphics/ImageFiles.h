// Loading, saving, converting and scaling images. MIME types are compared exactly, case included.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDBitmap;
class QDImage;

inline constexpr wchar_t kMimeTypeJpeg[] = L"image/jpeg";
inline constexpr wchar_t kMimeTypePng[] = L"image/png";

// The encoder's index among those installed; -1, with `encoder` unchanged, when none has the type.
int GetEncoderClsid(std::wstring_view mimeType, CLSID& encoder);

// Never null, also when the file cannot be decoded: test IsValid.
std::shared_ptr<QDImage> LoadImage(const std::wstring& path);
// E_FAIL, with `image` unchanged, for a missing or corrupt file.
HRESULT LoadImageFile(std::shared_ptr<QDImage>& image, const std::wstring& path);

// Without a MIME type the extension chooses JPEG, GIF, BMP or TIFF, and PNG for any other.
HRESULT SaveImageToFile(const std::shared_ptr<QDImage>& image, const std::wstring& path,
                        const wchar_t* mimeType = nullptr);
// `*stream` must be null; it receives a memory stream at its start, which the caller releases.
HRESULT SaveImageToStream(const std::shared_ptr<QDImage>& image, IStream** stream, const wchar_t* mimeType);
bool ConvertImageFileToPng(const std::wstring& source, const std::wstring& target);

// The number of frames in the image's first dimension, at least 1; 0 for no image.
UINT GetFirstFrameDimension(const std::shared_ptr<QDImage>& image, GUID& dimension);
// How long each frame of an animation is shown, in milliseconds and at least 100. E_FAIL for a still image.
HRESULT GetFrameDelays(const std::shared_ptr<QDImage>& image, std::vector<int>& delays);

// In pixels, for a metafile at 96 dots per inch; (0, 0) when the file cannot be read.
SIZE GetImageFileSize(const std::wstring& path);

// Null on failure.
std::shared_ptr<QDBitmap> CreateResizedBitmap(int width, int height, const std::shared_ptr<QDImage>& source);
// Saves a JPEG when the target's extension says so, else a PNG.
bool SaveThumbnail(const std::shared_ptr<QDImage>& source, const std::wstring& target, int maxWidth, int maxHeight);
