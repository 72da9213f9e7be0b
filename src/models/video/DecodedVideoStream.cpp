/*
 * Turns the frames of one remote webcam into a bitmap that other threads can fetch. Create checks
 * the format and takes the picture's bytes from the shared budget; the destructor gives them back.
 * Decode picks a decoder by codec type, and the decoder writes into m_bitmap only after its checks
 * on the frame have passed. Codec frames also depend on m_inSync and the sequence number, while
 * quarter-size and JPEG frames stand alone. A JPEG may change the picture's size, in which case
 * FitBitmap swaps both the bitmap and the budget bytes. The mutex guards the bitmap pointer and
 * the news.
 */
#include "models/video/DecodedVideoStream.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"
#include "models/video/VideoCodecFFmpeg.h"

#include <cstring>

namespace CorvaneClient
{

namespace
{

// Null when the size is refused or the bitmap cannot be created, so callers have one failure to
// test.
std::shared_ptr<COSBitmap> CreatePicture(CSize size)
{
    auto bitmap = std::make_shared<COSBitmap>();
    const bool created = IsValidVideoSize(size.cx, size.cy) && bitmap->Create(size.cx, size.cy, kVideoBitsPerPixel);
    return created ? bitmap : nullptr;
}

CSize GetSize(const COSBitmap& bitmap)
{
    return {bitmap.GetWidth(), bitmap.GetHeight()};
}

std::size_t GetRowSize(const COSBitmap& bitmap)
{
    return bitmap.GetWidth() * kVideoBytesPerPixel;
}

std::size_t GetFrameSize(const COSBitmap& bitmap)
{
    return GetRowSize(bitmap) * bitmap.GetHeight();
}

// The decoder's output is twice a picture, and the codec keeps a picture or two of its own.
constexpr std::size_t kDecoderPictures = 4;

} // namespace

// The caller still holds the `returning` bytes, so the total may pass m_most until it gives them
// back. With a bound of 100 and 90 used, taking 30 while returning 20 passes (120 against 120),
// but returning 10 fails (120 against 110).
bool CPictureBudget::Take(std::size_t bytes, std::size_t returning)
{
    std::size_t used = m_used;
    do
    {
        // A failed exchange reloads `used`, so the bound is tested again against what other
        // threads have taken meanwhile.
        if (used + bytes > m_most + std::min(returning, used))
            return false;
    } while (!m_used.compare_exchange_weak(used, used + bytes));
    return true;
}

// At 3 bytes a pixel, 640 x 480 costs 921,600 bytes, or five times that, 4,608,000, when the codec
// library decodes it. The cast comes first so that the product is computed as std::size_t.
std::size_t CDecodedVideoStream::GetBudgetBytes(CSize size, VideoCodecType codecType)
{
    const std::size_t picture = static_cast<std::size_t>(size.cx) * kVideoBytesPerPixel * size.cy;
    return UsesCodecLibrary(codecType) ? picture * (1 + kDecoderPictures) : picture;
}

std::shared_ptr<CDecodedVideoStream> CDecodedVideoStream::Create(std::uint32_t id, const BITMAPINFOHEADER& format,
                                                                 VideoCodecType codecType,
                                                                 const std::wstring& libraryPath,
                                                                 std::shared_ptr<CPictureBudget> budget,
                                                                 std::size_t returning, bool& overBudget)
{
    // Set only when the budget refuses, so that the caller can tell this from the other reasons
    // for null.
    overBudget = false;
    // A JPEG file says for itself what its pixels are.
    const bool depthFits = format.biBitCount == kVideoBitsPerPixel || codecType == VideoCodecType::Jpeg;
    if (!depthFits || id == kAllVideoStreams || !IsValidVideoSize(format.biWidth, format.biHeight))
        return nullptr;
    const std::size_t bytes = GetBudgetBytes({format.biWidth, format.biHeight}, codecType);
    if (!budget->Take(bytes, returning))
    {
        overBudget = true;
        return nullptr;
    }
    auto bitmap = CreatePicture({format.biWidth, format.biHeight});
    if (!bitmap)
    {
        // No stream exists yet whose destructor would return these bytes.
        budget->Give(bytes);
        return nullptr;
    }
    return std::make_shared<CDecodedVideoStream>(id, std::move(bitmap), codecType, libraryPath, std::move(budget));
}

// Members are initialised in the order of their declaration, so m_budgetBytes must stay declared
// before m_bitmap: it reads `*bitmap`, which the move then empties.
CDecodedVideoStream::CDecodedVideoStream(std::uint32_t id, std::shared_ptr<COSBitmap> bitmap, VideoCodecType codecType,
                                         std::wstring libraryPath, std::shared_ptr<CPictureBudget> budget)
    : m_id(id), m_codecType(codecType), m_libraryPath(std::move(libraryPath)), m_budget(std::move(budget)),
      m_budgetBytes(GetBudgetBytes(GetSize(*bitmap), codecType)), m_bitmap(std::move(bitmap))
{
}

CDecodedVideoStream::~CDecodedVideoStream()
{
    m_budget->Give(m_budgetBytes);
}

// Tried at each key frame until it succeeds: the library may still be on its way when the stream starts.
bool CDecodedVideoStream::OpenDecoder()
{
    auto decoder = std::make_unique<CVideoCodecFFmpeg>(m_libraryPath);
    if (!decoder->InitDecoder(kVideoCodecH263Plus, GetSize(*m_bitmap)))
        return false;
    // Stored only after it was initialised, so a null m_decoder means that opening has to be tried
    // again.
    m_decoder = std::move(decoder);
    m_decoded.resize(2 * GetFrameSize(*m_bitmap));
    return true;
}

std::shared_ptr<COSBitmap> CDecodedVideoStream::GetBitmap() const
{
    // The caller shares ownership, so its picture outlives a replacement by FitBitmap.
    const std::lock_guard lock(m_mutex);
    return m_bitmap;
}

CDecodedVideoStream::News CDecodedVideoStream::TakeNews()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_news, {});
}

bool CDecodedVideoStream::Decode(std::span<const std::uint8_t> frame)
{
    // A frame shorter than the prefix gives an empty body instead of an invalid subspan. The codec
    // path gets the whole frame, as it reads the full header itself.
    const auto body = frame.subspan(std::min(kVideoFramePrefixSize, frame.size()));
    bool decoded = false;
    if (UsesCodecLibrary(m_codecType))
        decoded = m_inSync = DecodeWithCodec(frame);
    else if (m_codecType == VideoCodecType::QuarterSize)
        decoded = DecodeQuarterSize(body);
    else if (m_codecType == VideoCodecType::Jpeg)
        decoded = DecodeJpeg(body);

    const std::lock_guard lock(m_mutex);
    // Added to the flag, so that a dropped frame does not wipe out an earlier one that nobody has
    // taken yet.
    m_news.frameDecoded |= decoded;
    return decoded;
}

bool CDecodedVideoStream::DecodeWithCodec(std::span<const std::uint8_t> frame)
{
    VideoFrameHeader header;
    if (frame.size() < sizeof header || frame.size() > sizeof header + VideoFrameHeader::kMaxPayloadLength)
        return false;
    std::memcpy(&header, frame.data(), sizeof header);
    const auto payload = frame.subspan(sizeof header);
    // The order matters: a frame of the wrong length does not touch the sequence number, and a
    // stream out of sync does not open a decoder before a key frame. Less output than a full
    // picture counts as failure, before the bitmap is touched.
    if (header.payloadLength != std::ssize(payload) || !FollowSequence(header) || (!m_decoder && !OpenDecoder()) ||
        m_decoder->Decompress(payload, m_decoded) < GetFrameSize(*m_bitmap))
        return false;
    ShowDecodedPicture(header.redFirst != 0);
    return true;
}

// The number is recorded even when the frame is refused. After 7, frame 8 passes while in sync,
// but 9 in its place fails and Decode clears m_inSync; 10 is then refused too, although it follows
// 9, until a key frame comes. A last number of 0 means that none has been seen.
bool CDecodedVideoStream::FollowSequence(const VideoFrameHeader& header)
{
    const std::uint32_t last = std::exchange(m_lastSequenceNumber, std::uint32_t{header.sequenceNumber});
    return header.frameKind == VideoFrameHeader::kKeyFrame ||
           (m_inSync && (last == 0 || m_lastSequenceNumber == last + 1));
}

void CDecodedVideoStream::ShowDecodedPicture(bool redFirst)
{
    if (redFirst)
    {
        // Swaps the first and last byte of a pixel in the decoder's buffer, so the bitmap receives
        // the final order.
        for (std::size_t pixel = 0, end = GetFrameSize(*m_bitmap); pixel < end; pixel += kVideoBytesPerPixel)
            std::swap(m_decoded[pixel], m_decoded[pixel + kVideoBytesPerPixel - 1]);
    }
    const std::size_t rowSize = GetRowSize(*m_bitmap);
    for (int y = 0; y < m_bitmap->GetHeight(); ++y)
        std::memcpy(m_bitmap->GetPixelAddress(0, y), &m_decoded[y * rowSize], rowSize);
}

bool CDecodedVideoStream::DecodeQuarterSize(std::span<const std::uint8_t> pixels)
{
    const int columns = m_bitmap->GetWidth() / kQuarterSizeStep;
    const int rows = m_bitmap->GetHeight() / kQuarterSizeStep;
    // Without a full block there is no neighbour to repeat, and `rows - 1` or `columns - 1` would
    // be negative.
    if (columns == 0 || rows == 0 || std::ssize(pixels) < columns * rows * kVideoBytesPerPixel)
        return false;

    // An edge that is left over by the division repeats its neighbour.
    for (int y = 0; y < m_bitmap->GetHeight(); ++y)
    {
        const auto row = pixels.subspan(std::min(y / kQuarterSizeStep, rows - 1) * columns * kVideoBytesPerPixel);
        for (int x = 0; x < m_bitmap->GetWidth(); ++x)
        {
            // If the step were 2, a width of 5 would give 2 columns, and x = 4 would be cut from
            // column 2 to column 1.
            const int column = std::min(x / kQuarterSizeStep, columns - 1);
            std::memcpy(m_bitmap->GetPixelAddress(x, y), &row[column * kVideoBytesPerPixel], kVideoBytesPerPixel);
        }
    }
    return true;
}

bool CDecodedVideoStream::DecodeJpeg(std::span<const std::uint8_t> file)
{
    const std::shared_ptr<QDBitmap> image = QDStarted() ? QDBitmapFromBytes(file) : nullptr;
    const CSize size = image ? CSize(image->GetWidth(), image->GetHeight()) : CSize();
    Gdiplus::BitmapData locked{};
    // An image that could not be read counts as 0 x 0, which the size check must refuse before
    // `image` is used.
    if (!IsValidVideoSize(size.cx, size.cy) ||
        FAILED(image->LockBits(RectF(0, 0, size.cx, size.cy), Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, locked)))
        return false;
    // Declared after the lock has succeeded and after `image`, so it unlocks on each later return
    // while the image still exists.
    const CScopeExit unlock([&] { image->UnlockBits(locked); });
    if (!FitBitmap(size))
        return false;

    const auto* row = static_cast<const BYTE*>(locked.Scan0);
    // The first locked row goes to the highest y: with 3 rows, they land at 2, 1 and 0. The source
    // advances by its stride, which may include padding: 5 pixels are 15 bytes in a stride of 16.
    for (int y = size.cy - 1; y >= 0; --y, row += locked.Stride)
        std::memcpy(m_bitmap->GetPixelAddress(0, y), row, GetRowSize(*m_bitmap));
    return true;
}

bool CDecodedVideoStream::FitBitmap(CSize size)
{
    if (size == GetSize(*m_bitmap))
        return true;
    const std::size_t bytes = GetBudgetBytes(size, m_codecType);
    // The old picture is still counted here, so its bytes are passed as returning and the bound
    // applies to the new picture in its place.
    if (!m_budget->Take(bytes, m_budgetBytes))
    {
        if (!std::exchange(m_toldTooLarge, true))
            LogWarning(L"Dropping the frames of video stream %u of %d x %d: the webcams' pictures hold %u bytes", m_id,
                       size.cx, size.cy, static_cast<unsigned>(m_budget->GetUsed()));
        return false;
    }
    std::shared_ptr<COSBitmap> bitmap = CreatePicture(size);
    if (!bitmap)
    {
        m_budget->Give(bytes);
        return false;
    }
    // The old bytes go back only once the new bitmap exists; until then a failure leaves picture
    // and count as they were. The exchange stores the new amount for the destructor.
    m_budget->Give(m_budgetBytes.exchange(bytes));
    const std::lock_guard lock(m_mutex);
    m_bitmap = std::move(bitmap);
    m_news.bitmapReplaced = true;
    return true;
}

} // namespace CorvaneClient
