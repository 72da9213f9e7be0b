#include "graphics/BackingStore.h"

#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "graphics/ImageFiles.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kAlphaDepth = 32;
constexpr int kMinimumDepth = 16;
constexpr float kFullOpacity = 255;

// Top-down, and all zero at first.
CBitmap CreateSection(HDC dc, int width, int height, bool hasAlpha, void*& bits)
{
    if (width <= 0 || height <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = hasAlpha ? kAlphaDepth : std::max(GetDeviceCaps(dc, BITSPIXEL), kMinimumDepth);
    info.bmiHeader.biCompression = BI_RGB;
    return CBitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}
} // namespace

struct QDBackingStore::Surface
{
    Surface(int width, int height, bool hasAlpha)
        : section(CreateSection(dc, width, height, hasAlpha, bits)), selection(dc, section),
          context(CreateQDGraphicsContext(dc))
    {
    }

    CAutoCompatibleDC dc;
    void* bits = nullptr;
    CBitmap section;
    CAutoSelectObject selection;
    std::shared_ptr<QDGraphicsContext> context;
};

QDBackingStore::QDBackingStore(int width, int height, bool hasAlpha)
    : m_width(width), m_height(height), m_hasAlpha(hasAlpha),
      m_surface(std::make_unique<Surface>(width, height, hasAlpha))
{
    if (!m_surface->dc || !m_surface->section)
        m_surface.reset();
}

QDBackingStore::~QDBackingStore() = default;

bool QDBackingStore::Contains(const RECT& rect) const
{
    return rect.right <= m_width && rect.bottom <= m_height;
}

bool QDBackingStore::Contains(const RectF& rect) const
{
    return rect.GetRight() <= static_cast<float>(m_width) && rect.GetBottom() <= static_cast<float>(m_height);
}

std::shared_ptr<QDGraphicsContext> QDBackingStore::GetGraphicsContext() const
{
    return m_surface ? m_surface->context : nullptr;
}

void QDBackingStore::FillWithColor(ARGB color)
{
    if (m_surface)
        m_surface->dc.FillSolidRect({0, 0, m_width, m_height}, ColorRefFromArgb(color));
}

CRect QDBackingStore::FitTransfer(CRect destination, CPoint& source) const
{
    for (LONG* coordinate : {&source.x, &source.y, &destination.left, &destination.top})
        *coordinate = std::max(*coordinate, 0L);
    destination.right = std::min(destination.right, destination.left + m_width - source.x);
    destination.bottom = std::min(destination.bottom, destination.top + m_height - source.y);
    return destination;
}

void QDBackingStore::BlitTo(HDC target, const CRect& destination, CPoint source) const
{
    const CRect area = FitTransfer(destination, source);
    if (!m_surface || area.IsRectEmpty())
        return;
    m_surface->context->FlushForGdi();
    BitBlt(target, area.left, area.top, area.Width(), area.Height(), m_surface->dc, source.x, source.y, SRCCOPY);
    GdiFlush();
}

void QDBackingStore::AlphaBlendTo(HDC target, const CRect& destination, CPoint source, float opacity) const
{
    const CRect area = FitTransfer(destination, source);
    if (!m_surface || area.IsRectEmpty())
        return;
    m_surface->context->GetGdiGraphics()->Flush(Gdiplus::FlushIntentionSync);
    const auto alpha = static_cast<BYTE>(std::clamp(opacity, 0.0f, 1.0f) * kFullOpacity);
    AlphaBlend(target, area.left, area.top, area.Width(), area.Height(), m_surface->dc, source.x, source.y,
               area.Width(), area.Height(), {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA});
    GdiFlush();
}

void QDBackingStore::DrawTo(QDGraphicsContext& target, const RectF& destination, const PointF& source,
                            bool scaled) const
{
    if (scaled)
    {
        target.DrawImage(CachedOrNewSnapshot(), destination, source.X, source.Y, static_cast<float>(m_width),
                         static_cast<float>(m_height), Gdiplus::UnitPixel);
        return;
    }
    const Gdiplus::Rect area = TruncateRect(destination);
    target.DrawImage(CachedOrNewSnapshot(), area.X, area.Y, static_cast<int>(source.X), static_cast<int>(source.Y),
                     area.Width, area.Height, Gdiplus::UnitPixel);
}

HRESULT QDBackingStore::SaveToFile(const std::wstring& path, const wchar_t* mimeType) const
{
    return m_surface ? SaveImageToFile(CachedOrNewSnapshot(), path, mimeType) : E_FAIL;
}

std::shared_ptr<QDBitmap> QDBackingStore::GetBitmap()
{
    m_bitmapCache = CachedOrNewSnapshot();
    return m_bitmapCache;
}

std::shared_ptr<QDBitmap> QDBackingStore::TakeBitmap()
{
    auto bitmap = CachedOrNewSnapshot();
    m_bitmapCache.reset();
    m_surface.reset();
    return bitmap;
}

std::shared_ptr<QDBitmap> QDBackingStore::CachedOrNewSnapshot() const
{
    if (m_bitmapCache || !m_surface)
        return m_bitmapCache;
    m_surface->context->FlushForGdi();
    GdiFlush();
    return m_hasAlpha ? CopyPixelsWithAlpha() : CreateQDBitmap(m_surface->section.Get());
}

// GDI+ would drop the alpha if it made the bitmap from the section's handle.
std::shared_ptr<QDBitmap> QDBackingStore::CopyPixelsWithAlpha() const
{
    auto bitmap = std::make_shared<QDBitmap>(m_width, m_height, PixelFormat32bppARGB);
    Gdiplus::BitmapData pixels{};
    if (SUCCEEDED(bitmap->LockBits(MakeRectF(0, 0, m_width, m_height), Gdiplus::ImageLockModeWrite,
                                   PixelFormat32bppARGB, pixels)))
    {
        // Rows of 32-bit pixels have no padding on either side.
        std::memcpy(pixels.Scan0, m_surface->bits, sizeof(ARGB) * m_width * m_height);
        bitmap->UnlockBits(pixels);
    }
    return bitmap;
}
