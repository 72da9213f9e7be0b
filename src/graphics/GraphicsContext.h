// The drawing surface of the graphics layer: GDI+ over a device context, a window, a bitmap or a metafile.
//
// A null pen, brush, path, image, font or format gives E_INVALIDARG and draws nothing.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

class CMaskPenDC;
class QDBitmap;
class QDBrush;
class QDFont;
class QDGraphicsPath;
class QDImage;
class QDImageAttributes;
class QDMatrix;
class QDMetaFile;
class QDPen;
class QDRegion;
class QDStringFormat;

class QDGraphicsContext
{
public:
    // The device context or window must outlive the context.
    explicit QDGraphicsContext(HDC dc);
    explicit QDGraphicsContext(HWND window);
    explicit QDGraphicsContext(const std::shared_ptr<QDBitmap>& bitmap);
    explicit QDGraphicsContext(const QDMetaFile& metafile);
    virtual ~QDGraphicsContext();
    QDGraphicsContext(const QDGraphicsContext&) = delete;
    QDGraphicsContext& operator=(const QDGraphicsContext&) = delete;

    // Outlines. With a mask pen they take the mask-pen road below.
    HRESULT DrawLine(const QDPen* pen, const PointF& from, const PointF& to);
    HRESULT DrawLine(const QDPen* pen, float x1, float y1, float x2, float y2);
    HRESULT DrawLine(const QDPen* pen, int x1, int y1, int x2, int y2);
    HRESULT DrawLines(const QDPen* pen, std::span<const PointF> points);
    HRESULT DrawPolygon(const QDPen* pen, std::span<const PointF> points);
    // This overload alone refuses an empty rectangle.
    HRESULT DrawRectangle(const QDPen* pen, const RectF& rect);
    HRESULT DrawRectangle(const QDPen* pen, float x, float y, float width, float height);
    HRESULT DrawRectangle(const QDPen* pen, int x, int y, int width, int height);
    HRESULT DrawEllipse(const QDPen* pen, const RectF& rect);
    HRESULT DrawEllipse(const QDPen* pen, float x, float y, float width, float height);
    HRESULT DrawEllipse(const QDPen* pen, int x, int y, int width, int height);

    // Outlines that treat a mask pen like any other.
    HRESULT DrawPath(const QDPen* pen, const QDGraphicsPath* path);
    HRESULT DrawArc(const QDPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);

    HRESULT FillRectangle(const QDBrush* brush, const RectF& rect);
    HRESULT FillRectangle(const QDBrush* brush, float x, float y, float width, float height);
    HRESULT FillRectangle(const QDBrush* brush, int x, int y, int width, int height);
    HRESULT FillEllipse(const QDBrush* brush, const RectF& rect);
    HRESULT FillEllipse(const QDBrush* brush, float x, float y, float width, float height);
    HRESULT FillEllipse(const QDBrush* brush, int x, int y, int width, int height);
    HRESULT FillPolygon(const QDBrush* brush, std::span<const PointF> points,
                        Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    HRESULT FillPath(const QDBrush* brush, const QDGraphicsPath* path);
    HRESULT FillPie(const QDBrush* brush, const RectF& rect, float startAngle, float sweepAngle);

    // At the image's physical size, which is its pixel size only when its resolution is the surface's.
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, int x, int y);
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, float x, float y);
    // Scaled to the rectangle.
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, const RectF& rect);
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, float x, float y, float width, float height);
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, int x, int y, int width, int height);
    // A part of the image, not scaled.
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, int x, int y, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, Gdiplus::Unit sourceUnit);
    // A part of the image, scaled. The first overload truncates the destination to whole units.
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, float x, float y, float width, float height, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, Gdiplus::Unit sourceUnit,
                      const QDImageAttributes* attributes = nullptr);
    HRESULT DrawImage(const std::shared_ptr<QDImage>& image, const RectF& destination, float sourceX, float sourceY,
                      float sourceWidth, float sourceHeight, Gdiplus::Unit sourceUnit,
                      const QDImageAttributes* attributes = nullptr);

    // Text laid out from an origin is not wrapped. Drawing an empty text always succeeds.
    HRESULT DrawString(std::wstring_view text, const QDFont* font, const PointF& origin, const QDBrush* brush);
    HRESULT DrawString(std::wstring_view text, const QDFont* font, const PointF& origin, const QDStringFormat* format,
                       const QDBrush* brush);
    HRESULT DrawString(std::wstring_view text, const QDFont* font, const RectF& layout, const QDStringFormat* format,
                       const QDBrush* brush);
    HRESULT MeasureString(std::wstring_view text, const QDFont* font, const PointF& origin, RectF& bounds) const;
    HRESULT MeasureString(std::wstring_view text, const QDFont* font, const PointF& origin,
                          const QDStringFormat* format, RectF& bounds) const;
    HRESULT MeasureString(std::wstring_view text, const QDFont* font, const RectF& layout, const QDStringFormat* format,
                          RectF& bounds) const;
    // The format must hold exactly one measurable range.
    HRESULT MeasureCharacterRanges(std::wstring_view text, const QDFont* font, const RectF& layout,
                                   const QDStringFormat* format, QDRegion& region) const;

    // The world transform. Multiplying, translating and scaling go in front of it.
    HRESULT GetTransform(QDMatrix& matrix) const;
    HRESULT SetTransform(const QDMatrix& matrix);
    HRESULT MultiplyTransform(const QDMatrix& matrix);
    HRESULT TranslateTransform(float dx, float dy);
    HRESULT ScaleTransform(float sx, float sy);
    HRESULT ResetTransform();

    Gdiplus::SmoothingMode GetSmoothingMode() const;
    HRESULT SetSmoothingMode(Gdiplus::SmoothingMode mode);
    HRESULT SetInterpolationMode(Gdiplus::InterpolationMode mode);
    Gdiplus::TextRenderingHint GetTextRenderingHint() const;
    HRESULT SetTextRenderingHint(Gdiplus::TextRenderingHint hint);

    HRESULT SetClip(const QDGraphicsPath& path, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    HRESULT SetClip(const RectF& rect, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    HRESULT ResetClip();
    HRESULT GetVisibleClipBounds(RectF& bounds) const;

    // One saved state, not a stack: Restore returns to the last Save, and does nothing before the first.
    HRESULT Save();
    HRESULT Restore();

    // For drawing with GDI: the context's own device context, or one borrowed from GDI+ (null when it refuses).
    // GDI+ draws nothing until a borrowed one is released.
    HDC GetHDC();
    HRESULT ReleaseHDC(HDC dc);
    // Completes pending GDI+ drawing before GDI touches the same pixels.
    void FlushForGdi();

    // The mask-pen road: GDI strokes that AND the pen's colour with the pixels below. It needs a device context or a
    // window beneath, since GDI+ does not show a bitmap's pixels to GDI.
    //
    // Between Begin and End only the MaskPen operations may draw. The pen's width counts as device pixels, and End
    // leaves the device context without a clip region. The matrix moves a rectangle or ellipse but does not resize it.
    void BeginMaskPenDrawing(const QDPen& pen);
    void EndMaskPenDrawing();
    HRESULT MaskPenLine(const QDMatrix& matrix, float x1, float y1, float x2, float y2);
    HRESULT MaskPenLines(const QDMatrix& matrix, std::span<const PointF> points);
    HRESULT MaskPenPolygon(const QDMatrix& matrix, std::span<const PointF> points);
    HRESULT MaskPenRectangle(const QDMatrix& matrix, float x, float y, float width, float height);
    HRESULT MaskPenEllipse(const QDMatrix& matrix, float x, float y, float width, float height);
    // A highlighter stroke of one point: the disc in the largest square at (x, y) that fits the size. Needs no Begin.
    HRESULT DrawMaskPenDot(const QDPen* pen, float x, float y, float width, float height);

    // Kept for the caller; the context never reads it.

    std::shared_ptr<Gdiplus::Graphics> GetGdiGraphics() const { return m_graphics; }

private:
    explicit QDGraphicsContext(std::shared_ptr<Gdiplus::Image> target);

    template <class Draw>
    HRESULT WithMaskPen(const QDPen& pen, Draw draw);
    // Null outside Begin and End, which makes the GDI calls fail.
    HDC MaskPenDC() const;

    // Declared first, so that it outlives the graphics that draw into it.
    std::shared_ptr<Gdiplus::Image> m_targetImage;
    std::shared_ptr<Gdiplus::Graphics> m_graphics;
    // Null unless the context was made over a device context.
    HDC m_dc = nullptr;
    std::unique_ptr<CMaskPenDC> m_maskPen;
    std::optional<Gdiplus::GraphicsState> m_savedState;
};

std::shared_ptr<QDGraphicsContext> CreateQDGraphicsContext(HDC dc);
// Null for no bitmap.
std::shared_ptr<QDGraphicsContext> CreateQDGraphicsContext(const std::shared_ptr<QDBitmap>& bitmap);
