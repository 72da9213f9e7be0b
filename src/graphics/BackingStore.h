// An off-screen picture that both GDI+ and GDI can draw into, and that is then copied, blended, kept or saved.
//
// A store whose memory could not be had is empty, as is one after TakeBitmap: it has no context and no bitmap, and
// ignores transfers. User-interface thread only.
#pragma once

#include "framework/Gdi.h"
#include "graphics/GraphicsTypes.h"

#include <memory>
#include <string>

class QDBitmap;
class QDGraphicsContext;

class QDBackingStore
{
public:
    // With alpha the store is 32 bits deep and starts transparent; without, it has the screen's depth, 16 at least.
    QDBackingStore(int width, int height, bool hasAlpha);
    ~QDBackingStore();
    QDBackingStore(const QDBackingStore&) = delete;
    QDBackingStore& operator=(const QDBackingStore&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Only the right and bottom edges are tested.
    bool Contains(const RECT& rect) const;
    bool Contains(const RectF& rect) const;

    // Not to be used after TakeBitmap or the store's end.
    std::shared_ptr<QDGraphicsContext> GetGraphicsContext() const;
    // Fills through GDI, which ignores the colour's alpha and leaves that of the pixels 0.
    void FillWithColor(ARGB color);

    // Negative coordinates count as 0, and the area is cut at the store's right and bottom edges.
    void BlitTo(HDC target, const CRect& destination, CPoint source) const;
    // Takes the pixels as premultiplied; `opacity` runs from 0 to 1.
    void AlphaBlendTo(HDC target, const CRect& destination, CPoint source, float opacity) const;
    // Scaled, a store-sized part from the source point fills the destination; otherwise a destination-sized part.
    void DrawTo(QDGraphicsContext& target, const RectF& destination, const PointF& source, bool scaled) const;
    // Without a MIME type the extension decides, as for SaveImageToFile.
    HRESULT SaveToFile(const std::wstring& path, const wchar_t* mimeType = nullptr) const;

    // A snapshot made at the first call and kept: from then on DrawTo and SaveToFile use it, and miss later drawing.
    std::shared_ptr<QDBitmap> GetBitmap();
    // GetBitmap, after which the store is empty.
    std::shared_ptr<QDBitmap> TakeBitmap();

private:
    struct Surface;

    CRect FitTransfer(CRect destination, CPoint& source) const;
    std::shared_ptr<QDBitmap> CachedOrNewSnapshot() const;
    std::shared_ptr<QDBitmap> CopyPixelsWithAlpha() const;

    int m_width;
    int m_height;
    bool m_hasAlpha;
    std::unique_ptr<Surface> m_surface;
    std::shared_ptr<QDBitmap> m_bitmapCache;
};
