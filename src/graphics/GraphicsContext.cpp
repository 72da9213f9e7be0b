/*
 * Carries out the layer's drawing, measuring and state calls on one GDI+ graphics object,
 * m_graphics, and turns GDI+ statuses into HRESULTs. Convenience overloads build a rectangle or a
 * plain format and pass on to a fuller overload. Fills and images go through WithBrush and
 * WithImage, which refuse a missing argument before GDI+ sees it. GDI code can draw on the same
 * surface between GetHDC and ReleaseHDC; which device context it gets depends on how the object
 * was built and on whether a mask pen is active.
 */
#include "graphics/GraphicsContext.h"

#include "foundation/WindowsVersion.h"
#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GraphicsPath.h"
#include "graphics/ImageAttributes.h"
#include "graphics/MaskPenDC.h"
#include "graphics/Matrix.h"
#include "graphics/MetaFile.h"
#include "graphics/Region.h"
#include "graphics/StringFormat.h"

namespace
{
// Calls fill(GDI+ brush) → status, when there is a brush.
template <class Fill>
HRESULT WithBrush(const QDBrush* brush, Fill fill)
{
    // The local pointer keeps the GDI+ brush alive during the call. It is empty both for no brush
    // and for a brush cloned from null, and the two cases fail alike.
    const auto gdiBrush = brush ? brush->GetGdiBrush() : nullptr;
    return gdiBrush ? ResultFromStatus(fill(gdiBrush.get())) : E_INVALIDARG;
}

// Calls draw(GDI+ image) → status, when there is an image that GDI+ could make.
template <class Draw>
HRESULT WithImage(const std::shared_ptr<QDImage>& image, Draw draw)
{
    // The null test must come before IsValid. A bitmap that failed to load is refused here, since
    // its constructor reports nothing.
    return image && image->IsValid() ? ResultFromStatus(draw(image->GetGdiImage().get())) : E_INVALIDARG;
}

Gdiplus::ImageAttributes* GdiAttributesOf(const QDImageAttributes* attributes)
{
    return attributes ? attributes->GetGdiImageAttributes().get() : nullptr;
}

// A layout rectangle without a size never wraps.
RectF UnboundedAt(const PointF& origin)
{
    return {origin.X, origin.Y, 0, 0};
}

// GDI+ refuses a null text even of length 0.
const wchar_t* CharactersOf(std::wstring_view text)
{
    // A default string view has a null data pointer. The characters need no terminator, as the
    // callers pass the length too.
    return text.empty() ? L"" : text.data();
}
} // namespace

// The device context is remembered so that GetHDC can hand it out directly. It still belongs to
// the caller and must outlive this object.
QDGraphicsContext::QDGraphicsContext(HDC dc) : m_graphics(std::make_shared<Gdiplus::Graphics>(dc)), m_dc(dc) {}

QDGraphicsContext::QDGraphicsContext(HWND window) : m_graphics(std::make_shared<Gdiplus::Graphics>(window)) {}

// A null bitmap still gives an object, built over no image; CreateQDGraphicsContext returns null
// instead.
QDGraphicsContext::QDGraphicsContext(const std::shared_ptr<QDBitmap>& bitmap)
    : QDGraphicsContext(bitmap ? bitmap->GetGdiImage() : nullptr)
{
}

// The conversion to an Image pointer selects the constructor below. The metafile is shared, not
// copied.
QDGraphicsContext::QDGraphicsContext(const QDMetaFile& metafile)
    : QDGraphicsContext(std::shared_ptr<Gdiplus::Image>(metafile.GetGdiMetafile()))
{
}

// The graphics is made from m_targetImage because `target` has been moved from, so m_targetImage
// must be declared before m_graphics. Holding the image also keeps it alive for as long as GDI+
// draws on it.
QDGraphicsContext::QDGraphicsContext(std::shared_ptr<Gdiplus::Image> target)
    : m_targetImage(std::move(target)), m_graphics(std::make_shared<Gdiplus::Graphics>(m_targetImage.get()))
{
}

QDGraphicsContext::~QDGraphicsContext()
{
    // Runs while m_graphics and the other members still exist, so a mask pen drawing left open is
    // ended before they go.
    EndMaskPenDrawing();
}

HRESULT QDGraphicsContext::FillRectangle(const QDBrush* brush, const RectF& rect)
{
    return WithBrush(brush, [&](auto* fill) { return m_graphics->FillRectangle(fill, rect); });
}

HRESULT QDGraphicsContext::FillRectangle(const QDBrush* brush, float x, float y, float width, float height)
{
    return FillRectangle(brush, RectF(x, y, width, height));
}

HRESULT QDGraphicsContext::FillRectangle(const QDBrush* brush, int x, int y, int width, int height)
{
    return FillRectangle(brush, MakeRectF(x, y, width, height));
}

HRESULT QDGraphicsContext::FillEllipse(const QDBrush* brush, const RectF& rect)
{
    return WithBrush(brush, [&](auto* fill) { return m_graphics->FillEllipse(fill, rect); });
}

HRESULT QDGraphicsContext::FillEllipse(const QDBrush* brush, float x, float y, float width, float height)
{
    return FillEllipse(brush, RectF(x, y, width, height));
}

HRESULT QDGraphicsContext::FillEllipse(const QDBrush* brush, int x, int y, int width, int height)
{
    return FillEllipse(brush, MakeRectF(x, y, width, height));
}

HRESULT QDGraphicsContext::FillPolygon(const QDBrush* brush, std::span<const PointF> points, Gdiplus::FillMode mode)
{
    // An empty list is refused before the brush is looked at.
    if (points.empty())
        return E_INVALIDARG;
    return WithBrush(
        brush, [&](auto* fill) { return m_graphics->FillPolygon(fill, points.data(), std::ssize(points), mode); });
}

HRESULT QDGraphicsContext::FillPath(const QDBrush* brush, const QDGraphicsPath* path)
{
    if (!path)
        return E_INVALIDARG;
    return WithBrush(brush, [&](auto* fill) { return m_graphics->FillPath(fill, path->GetGdiPath().get()); });
}

// The rectangle bounds the whole ellipse. Angles are in degrees, clockwise from the x axis: start
// 0 and sweep 90 fill the lower right quarter.
HRESULT QDGraphicsContext::FillPie(const QDBrush* brush, const RectF& rect, float startAngle, float sweepAngle)
{
    return WithBrush(brush, [&](auto* fill) { return m_graphics->FillPie(fill, rect, startAngle, sweepAngle); });
}

// With a position alone, GDI+ keeps the image's physical size: 100 pixels at 96 dpi cover 200
// pixels on a 192 dpi target. Pass a width and height to fix the size.
HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, int x, int y)
{
    return WithImage(image, [&](auto* source) { return m_graphics->DrawImage(source, x, y); });
}

HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, float x, float y)
{
    return WithImage(image, [&](auto* source) { return m_graphics->DrawImage(source, x, y); });
}

// The image is stretched to fill the rectangle, whatever its own size or resolution.
HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, const RectF& rect)
{
    return WithImage(image, [&](auto* source) { return m_graphics->DrawImage(source, rect); });
}

HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, float x, float y, float width, float height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, int x, int y, int width, int height)
{
    return DrawImage(image, MakeRectF(x, y, width, height));
}

// Draws part of the image. The source values are in `sourceUnit`, and the destination is given by
// its corner alone.
HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, int x, int y, int sourceX, int sourceY,
                                     int sourceWidth, int sourceHeight, Gdiplus::Unit sourceUnit)
{
    return WithImage(image, [&](auto* source) {
        return m_graphics->DrawImage(source, x, y, sourceX, sourceY, sourceWidth, sourceHeight, sourceUnit);
    });
}

HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, float x, float y, float width, float height,
                                     int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                     Gdiplus::Unit sourceUnit, const QDImageAttributes* attributes)
{
    return WithImage(image, [&](auto* source) {
        // This overload puts the destination through TruncateRect first; the one that takes a
        // RectF passes its fractions to GDI+ unchanged.
        return m_graphics->DrawImage(source, TruncateRect({x, y, width, height}), sourceX, sourceY, sourceWidth,
                                     sourceHeight, sourceUnit, GdiAttributesOf(attributes));
    });
}

HRESULT QDGraphicsContext::DrawImage(const std::shared_ptr<QDImage>& image, const RectF& destination, float sourceX,
                                     float sourceY, float sourceWidth, float sourceHeight, Gdiplus::Unit sourceUnit,
                                     const QDImageAttributes* attributes)
{
    return WithImage(image, [&](auto* source) {
        return m_graphics->DrawImage(source, destination, sourceX, sourceY, sourceWidth, sourceHeight, sourceUnit,
                                     GdiAttributesOf(attributes));
    });
}

HRESULT QDGraphicsContext::DrawString(std::wstring_view text, const QDFont* font, const PointF& origin,
                                      const QDBrush* brush)
{
    const QDStringFormat plainFormat;
    return DrawString(text, font, origin, &plainFormat, brush);
}

HRESULT QDGraphicsContext::DrawString(std::wstring_view text, const QDFont* font, const PointF& origin,
                                      const QDStringFormat* format, const QDBrush* brush)
{
    // The text is anchored at the point but has no box to wrap or be cut in. The format's
    // alignment then works relative to the point.
    return DrawString(text, font, UnboundedAt(origin), format, brush);
}

HRESULT QDGraphicsContext::DrawString(std::wstring_view text, const QDFont* font, const RectF& layout,
                                      const QDStringFormat* format, const QDBrush* brush)
{
    // This test comes first, so an empty text succeeds even with a null font, format or brush.
    // With one character, a null brush gives E_INVALIDARG.
    if (text.empty())
        return S_OK;
    if (!font || !format)
        return E_INVALIDARG;
    return WithBrush(brush, [&](auto* fill) {
        return m_graphics->DrawString(text.data(), std::ssize(text), font->GetGdiFont().get(), layout,
                                      format->GetGdiStringFormat().get(), fill);
    });
}

HRESULT QDGraphicsContext::MeasureString(std::wstring_view text, const QDFont* font, const PointF& origin,
                                         RectF& bounds) const
{
    const QDStringFormat plainFormat;
    return MeasureString(text, font, origin, &plainFormat, bounds);
}

HRESULT QDGraphicsContext::MeasureString(std::wstring_view text, const QDFont* font, const PointF& origin,
                                         const QDStringFormat* format, RectF& bounds) const
{
    return MeasureString(text, font, UnboundedAt(origin), format, bounds);
}

// Unlike drawing, measuring does not return early for an empty text: the call still goes to GDI+,
// which writes `bounds`. The font and format are therefore needed here too.
HRESULT QDGraphicsContext::MeasureString(std::wstring_view text, const QDFont* font, const RectF& layout,
                                         const QDStringFormat* format, RectF& bounds) const
{
    if (!font || !format)
        return E_INVALIDARG;
    return ResultFromStatus(m_graphics->MeasureString(CharactersOf(text), std::ssize(text), font->GetGdiFont().get(),
                                                      layout, format->GetGdiStringFormat().get(), &bounds));
}

HRESULT QDGraphicsContext::MeasureCharacterRanges(std::wstring_view text, const QDFont* font, const RectF& layout,
                                                  const QDStringFormat* format, QDRegion& region) const
{
    if (!font || !format)
        return E_INVALIDARG;
    // The 1 is the number of regions passed, so the format must have one measurable range set. The
    // region's previous area is replaced.
    return ResultFromStatus(
        m_graphics->MeasureCharacterRanges(CharactersOf(text), std::ssize(text), font->GetGdiFont().get(), layout,
                                           format->GetGdiStringFormat().get(), 1, region.GetGdiRegion().get()));
}

HRESULT QDGraphicsContext::GetTransform(QDMatrix& matrix) const
{
    return ResultFromStatus(m_graphics->GetTransform(matrix.GetGdiMatrix().get()));
}

// Replaces the whole transform, whereas the multiplying, moving and scaling calls below build on
// the present one.
HRESULT QDGraphicsContext::SetTransform(const QDMatrix& matrix)
{
    return ResultFromStatus(m_graphics->SetTransform(matrix.GetGdiMatrix().get()));
}

HRESULT QDGraphicsContext::MultiplyTransform(const QDMatrix& matrix)
{
    return ResultFromStatus(m_graphics->MultiplyTransform(matrix.GetGdiMatrix().get(), Gdiplus::MatrixOrderPrepend));
}

// Prepending makes the newest transform act first on a point. After TranslateTransform(10, 0) and
// then ScaleTransform(2, 2), the point (5, 5) is scaled to (10, 10) and lands at (20, 10). With
// the calls swapped it lands at (30, 10).
HRESULT QDGraphicsContext::TranslateTransform(float dx, float dy)
{
    return ResultFromStatus(m_graphics->TranslateTransform(dx, dy, Gdiplus::MatrixOrderPrepend));
}

HRESULT QDGraphicsContext::ScaleTransform(float sx, float sy)
{
    return ResultFromStatus(m_graphics->ScaleTransform(sx, sy, Gdiplus::MatrixOrderPrepend));
}

HRESULT QDGraphicsContext::ResetTransform()
{
    return ResultFromStatus(m_graphics->ResetTransform());
}

Gdiplus::SmoothingMode QDGraphicsContext::GetSmoothingMode() const
{
    m_graphics->GetLastStatus(); // Forgets an earlier failure.
    const Gdiplus::SmoothingMode mode = m_graphics->GetSmoothingMode();
    // The mode comes back without a status, so a failure shows up only in the last status. Reading
    // that status also resets it, which is why the call above makes this one speak for the query
    // alone.
    return m_graphics->GetLastStatus() == Gdiplus::Ok ? mode : Gdiplus::SmoothingModeInvalid;
}

HRESULT QDGraphicsContext::SetSmoothingMode(Gdiplus::SmoothingMode mode)
{
    return ResultFromStatus(m_graphics->SetSmoothingMode(mode));
}

HRESULT QDGraphicsContext::SetInterpolationMode(Gdiplus::InterpolationMode mode)
{
    return ResultFromStatus(m_graphics->SetInterpolationMode(mode));
}

Gdiplus::TextRenderingHint QDGraphicsContext::GetTextRenderingHint() const
{
    return m_graphics->GetTextRenderingHint();
}

HRESULT QDGraphicsContext::SetTextRenderingHint(Gdiplus::TextRenderingHint hint)
{
    return ResultFromStatus(m_graphics->SetTextRenderingHint(hint));
}

// The mode decides how the path joins the present clip: replace drops the old area, intersect
// keeps the overlap.
HRESULT QDGraphicsContext::SetClip(const QDGraphicsPath& path, Gdiplus::CombineMode mode)
{
    return ResultFromStatus(m_graphics->SetClip(path.GetGdiPath().get(), mode));
}

HRESULT QDGraphicsContext::SetClip(const RectF& rect, Gdiplus::CombineMode mode)
{
    return ResultFromStatus(m_graphics->SetClip(rect, mode));
}

HRESULT QDGraphicsContext::ResetClip()
{
    return ResultFromStatus(m_graphics->ResetClip());
}

// The bounds are in world coordinates and so follow the transform: after TranslateTransform(10,
// 0), a left edge at pixel 0 is reported as -10.
HRESULT QDGraphicsContext::GetVisibleClipBounds(RectF& bounds) const
{
    return ResultFromStatus(m_graphics->GetVisibleClipBounds(&bounds));
}

HRESULT QDGraphicsContext::Save()
{
    // There is one slot, so these calls do not nest: a second Save overwrites the first state, and
    // Restore goes back to the second.
    m_savedState = m_graphics->Save();
    return S_OK;
}

HRESULT QDGraphicsContext::Restore()
{
    // Without an earlier Save this does nothing and still succeeds.
    if (m_savedState)
        m_graphics->Restore(*m_savedState);
    return S_OK;
}

HDC QDGraphicsContext::GetHDC()
{
    // An active mask pen takes precedence, so that GDI drawing lands in its device context. Next
    // comes the device context given at construction. Failing both, GDI+ lends one, and m_graphics
    // cannot draw until it is released.
    if (m_maskPen)
        return *m_maskPen;
    return m_dc ? m_dc : m_graphics->GetHDC();
}

HRESULT QDGraphicsContext::ReleaseHDC(HDC dc)
{
    // Only a device context lent by GDI+ is given back. The test repeats the choice made in
    // GetHDC, so a mask pen must not begin or end between the two calls, or the wrong branch is
    // taken.
    if (!m_dc && !m_maskPen)
        m_graphics->ReleaseHDC(dc);
    return S_OK;
}

void QDGraphicsContext::FlushForGdi()
{
    // GDI+ may hold back drawing, which would then land on top of later GDI output. The sync
    // intention waits until the drawing is done; the flush intention starts it and returns without
    // waiting.
    m_graphics->Flush(IsWindowsVistaOrLater() ? Gdiplus::FlushIntentionFlush : Gdiplus::FlushIntentionSync);
}

std::shared_ptr<QDGraphicsContext> CreateQDGraphicsContext(HDC dc)
{
    return std::make_shared<QDGraphicsContext>(dc);
}

// Null for a null bitmap, so callers must test the result. The context shares ownership of the
// bitmap's GDI+ image, which stays alive even if the caller lets the bitmap go.
std::shared_ptr<QDGraphicsContext> CreateQDGraphicsContext(const std::shared_ptr<QDBitmap>& bitmap)
{
    return bitmap ? std::make_shared<QDGraphicsContext>(bitmap) : nullptr;
}
