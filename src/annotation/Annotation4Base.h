// An object on an annotation page: a stroke, a shape or a group. PageFormat.h makes them.
//
// An annotation fills a rectangle, in which it is first mirrored and then rotated (degrees, clockwise) about the
// centre. An operation that does not apply to a kind answers E_NOTIMPL. The reference count is not interlocked.
#pragma once

#include "annotation/AnnProp.h"
#include "framework/Com.h"
#include "graphics/PlaneGeometry.h"

class IAnnotation4Base;
class IQuelmXMLWriter;
class QDGraphicsContext;
class QDRegion;
class TiXmlElement;

using AnnotationPtr = CComPtr<IAnnotation4Base>;
using AnnotationArray = std::vector<AnnotationPtr>;

class IAnnotation4Base : public IUnknown
{
public:
    static constexpr IID kIid = {0xF7AE129F, 0x7EFA, 0x030A, {0x10, 0x17, 0x10, 0x30, 0x93, 0x88, 0xEF, 0xAA}};
    // The angle that SetRotation ignores.
    static constexpr float kKeepRotation = 1e8f;

    virtual AnnotationKind GetKind() const = 0;

    // E_NOTIMPL for a property that the kind lacks or that is unset; E_FAIL when a group's members disagree.
    virtual HRESULT GetProperty(CAnnProp& property) = 0;
    virtual HRESULT SetProperty(const CAnnProp& property) = 0;
    virtual SInkSource GetInkSource() const = 0;
    virtual void SetInkSource(SInkSource source) = 0;

    // After a failure the annotation is of no use.
    virtual HRESULT LoadFromXml(const TiXmlElement& element) = 0;
    virtual HRESULT SaveToXml(SaveMode mode, IQuelmXMLWriter& writer) = 0;
    // Whether LoadFromXml keeps the id that the object was created with.
    virtual bool GetKeepNewId() const = 0;
    virtual void SetKeepNewId(bool keep) = 0;
    virtual void RenewId() = 0;

    // The rectangle before rotation, without the stroke's width.
    virtual RectF GetRect() const = 0;
    virtual void SetCorners(float left, float top, float right, float bottom) = 0;
    void SetRect(const RectF& rect) { SetCorners(rect.X, rect.Y, rect.GetRight(), rect.GetBottom()); }
    virtual void Offset(float dx, float dy) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetRotation(float degrees) = 0;
    // Carries the annotation from one frame into another; both frames are turned by `frameRotation`.
    virtual HRESULT MapRect(const RectF& oldFrame, const RectF& newFrame, float frameRotation) = 0;

    // The box around the annotation as it is seen.
    virtual RectF GetBounds() const = 0;
    // All that drawing can touch, and so what to repaint.
    virtual CRect GetDirtyRect(bool withHandles, float scale) const = 0;

    // A scale of -1 means 1.
    virtual HitResult HitTest(CPoint point, float scale, HitCode request) const = 0;
    // These compare with GetRect and with GetDirtyRect.
    virtual Coverage HitTestRect(const CRect& rect) const = 0;
    virtual Coverage TestDrawnBounds(const CRect& rect) const = 0;
    // Body when the click toggled a shape's reveal state.
    virtual HitCode Click(PointF point) = 0;
    // Moves ResizeHandle or RotateHandle to the pointer. With `keepRatio` the corner cannot follow freely, and
    // `distance` is how far from the pointer it stayed.
    virtual HRESULT DragHandle(HitCode handle, float scale, CPoint pointer, bool keepRatio, float& distance) = 0;
    // Where the resize handle, moved by the offset, is seen.
    virtual PointF MapHandlePoint(PointF offset, float scale) const = 0;

    // Draws nothing unless it touches `update`. Plain rendering skips that test, the pen's soft edge and the
    // highlighter's mask pen, which needs a context over a device context.
    virtual HRESULT Draw(QDGraphicsContext& context, const RectF& update, bool plain, float scale) = 0;
    // A null rectangle means the whole page.
    virtual HRESULT DrawInRect(QDGraphicsContext& context, const RECT* update, bool plain, float scale) = 0;
    // The frame, and those handles and buttons that `parts` names.
    virtual void DrawSelection(QDGraphicsContext& context, float scale, HitCode parts, bool active) const = 0;
    virtual void DrawHoverFrame(QDGraphicsContext& context, float scale) const = 0;
    virtual void DrawShortcutIcon(QDGraphicsContext& context, float scale) const = 0;
    virtual void DrawSoundIcon(QDGraphicsContext& context, float scale) const = 0;
    virtual void DrawAttachmentIcon(QDGraphicsContext& context, float scale) const = 0;

    // Creation by a pointer: press, moves and release. `dirty` receives what to repaint after a move.
    virtual void BeginCreate(PointF point) = 0;
    virtual void ContinueCreate(PointF point, UINT modifiers, CRect& dirty) = 0;
    // Ink gains the release point, which no dirty rectangle has covered yet: repaint, or call DrawNewSegment.
    virtual void EndCreate(PointF point) = 0;
    // Set before BeginCreate. Live ink is smoothed, with three points for each move.
    virtual void SetLiveDrawing(bool live) = 0;
    // Draws the last segment of ink over what is already there.
    virtual void DrawNewSegment(QDGraphicsContext& context, float scale) = 0;
    virtual void MarkPointCount() = 0;
    virtual int GetPointsSinceMark() const = 0;
    // In PointSpace::Stored; (0, 0) without ink.
    virtual PointF GetLastPoint() const = 0;

    virtual InkPoints GetPoints(PointSpace space) const = 0;
    // Makes one unbroken stroke of them.
    virtual HRESULT SetPoints(const InkPoints& points) = 0;
    // A stroke as a board reports it: the width is in thirtieths of a unit, the transparency from 0 to 255.
    virtual HRESULT SetInkStroke(std::span<const POINT> points, COLORREF color, float width, int transparency) = 0;

    // Each sets `dirty` to what must be repainted, which is empty when nothing was erased. The caller tests the lock.
    virtual HRESULT EraseAtPoint(CPoint centre, int radius, CRect& dirty) = 0;
    virtual HRESULT EraseInQuad(const Quad& quad, CRect& dirty) = 0;
    virtual HRESULT EraseInRegion(const QDRegion& region, CRect& dirty) = 0;
    // Appends one new annotation for each piece that erasing left of an ink, and makes the ink whole again.
    // E_FAIL when nothing of it was erased.
    virtual HRESULT SplitAtBreaks(bool& split, AnnotationArray& pieces) = 0;

protected:
    virtual ~IAnnotation4Base() = default;
};

// The property's value, or `fallback` when the annotation does not answer it.
template <class Value>
Value GetPropertyOr(IAnnotation4Base& annotation, PropertyId id, const Value& fallback)
{
    CTypedProp<Value> property(id, fallback);
    return SUCCEEDED(annotation.GetProperty(property)) ? property.GetValue() : fallback;
}
