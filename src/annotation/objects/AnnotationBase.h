// What all kinds of annotation share: identity, attributes, placement, handles and the selection frame.
#pragma once

#include "annotation/Annotation4Base.h"
#include "annotation/objects/CommonAttributes.h"
#include "annotation/objects/Placement.h"

// Keeps the state in m_attributes and m_placement and leaves to each kind what depends on its
// shape: DrawPlaced, SaveElement and the pair InflateForStroke and DeflateForStroke. The rectangle
// is stored upright, and rotation and mirroring are applied to it when something is drawn or hit.
// Points from outside are therefore turned back first and then compared with upright boxes.
class CAnnotationBase : public IAnnotation4Base
{
public:
    // Instances are counted references with an id of their own. A memberwise copy would take over
    // both the count and the id.
    CAnnotationBase(const CAnnotationBase&) = delete;
    CAnnotationBase& operator=(const CAnnotationBase&) = delete;

    STDMETHODIMP QueryInterface(REFIID interfaceId, void** object) override;
    // A plain increment without interlocking, so the references to an annotation must be handled
    // on one thread.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT GetProperty(CAnnProp& property) override;
    HRESULT SetProperty(const CAnnProp& property) override;
    SInkSource GetInkSource() const override { return m_attributes.inkSource; }
    void SetInkSource(SInkSource source) override { m_attributes.inkSource = std::move(source); }

    HRESULT LoadFromXml(const TiXmlElement& element) override;
    // Sealed: a kind changes how it is saved through NeedsRasterSave and SaveElement.
    HRESULT SaveToXml(SaveMode mode, IQuelmXMLWriter& writer) final;
    bool GetKeepNewId() const override { return m_keepNewId; }
    void SetKeepNewId(bool keep) override { m_keepNewId = keep; }
    // The constructor calls this, at a time when an override in a derived class could not be
    // reached. Being final, it cannot have one.
    void RenewId() final;

    // The upright rectangle, without rotation and without the stroke. GetBounds gives the box
    // after rotation.
    RectF GetRect() const override { return m_placement.rect; }
    void SetCorners(float left, float top, float right, float bottom) override;
    void Offset(float dx, float dy) override { m_placement.rect.Offset(dx, dy); }
    float GetRotation() const override { return m_placement.rotation; }
    void SetRotation(float degrees) override;
    HRESULT MapRect(const RectF& oldFrame, const RectF& newFrame, float frameRotation) override;
    // Leaves out the stroke and the frame margin, which GetDirtyRect adds. An area to repaint must
    // come from there.
    RectF GetBounds() const override { return m_placement.RotateBox(m_placement.rect); }
    CRect GetDirtyRect(bool withHandles, float scale) const override;

    HitResult HitTest(CPoint point, float scale, HitCode request) const override;
    Coverage HitTestRect(const CRect& rect) const override;
    Coverage TestDrawnBounds(const CRect& rect) const override;
    HitCode Click(PointF) override { return HitCode::Miss; }
    // `distance` is written only while resizing with `keepRatio`, so the caller has to initialise
    // it.
    HRESULT DragHandle(HitCode handle, float scale, CPoint pointer, bool keepRatio, float& distance) override;
    PointF MapHandlePoint(PointF offset, float scale) const override;

    // Sealed, as is DrawInRect; a kind draws its content in DrawPlaced.
    HRESULT Draw(QDGraphicsContext& context, const RectF& update, bool plain, float scale) final;
    HRESULT DrawInRect(QDGraphicsContext& context, const RECT* update, bool plain, float scale) final;
    void DrawSelection(QDGraphicsContext& context, float scale, HitCode parts, bool active) const override;
    void DrawHoverFrame(QDGraphicsContext& context, float scale) const override;
    void DrawShortcutIcon(QDGraphicsContext& context, float scale) const override;
    void DrawSoundIcon(QDGraphicsContext& context, float scale) const override;
    void DrawAttachmentIcon(QDGraphicsContext& context, float scale) const override;

    // The answers of a kind that has no ink.
    void SetLiveDrawing(bool) override {}
    void DrawNewSegment(QDGraphicsContext&, float) override {}
    void MarkPointCount() override {}
    int GetPointsSinceMark() const override { return 0; }
    PointF GetLastPoint() const override { return {}; }
    // Callers can tell a kind without ink by E_NOTIMPL, whereas the drawing calls above do nothing
    // without a word.
    HRESULT SetPoints(const InkPoints&) override { return E_NOTIMPL; }
    HRESULT SetInkStroke(std::span<const POINT>, COLORREF, float, int) override { return E_NOTIMPL; }
    HRESULT EraseAtPoint(CPoint, int, CRect& dirty) override { return RefuseErasing(dirty); }
    HRESULT EraseInQuad(const Quad&, CRect& dirty) override { return RefuseErasing(dirty); }
    HRESULT EraseInRegion(const QDRegion&, CRect& dirty) override { return RefuseErasing(dirty); }
    HRESULT SplitAtBreaks(bool& split, AnnotationArray& pieces) override;

protected:
    // Page units kept free around a stroke, so that the frame does not touch it.
    static constexpr float kStrokePad = 5;

    using PropertyField = std::variant<std::monostate, int*, bool*, COLORREF*, LineDash*, LineEnd*, std::wstring*>;

    // Each new annotation starts with an id of its own, before a derived constructor runs.
    CAnnotationBase() { RenewId(); }

    // The member behind a property that is read and written without further ado.
    virtual PropertyField FindField(PropertyId id);

    virtual bool NeedsRasterSave(SaveMode mode) const;
    // Its result must report failures of the writer.
    virtual HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) = 0;
    void SaveCommonAttributes(SaveMode mode, IQuelmXMLWriter& writer) const;

    // The context already mirrors and rotates, and `update` is in placed coordinates.
    virtual void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) = 0;
    // The stroke colour with the annotation's opacity.
    ARGB GetStrokeArgb() const;

    // Between the annotation's rectangle and the one that holds its stroke too.
    virtual RectF InflateForStroke(const RectF& rect) const = 0;
    // Has to undo InflateForStroke exactly. Resizing starts from the frame around the stroke and
    // works back to the rectangle, so any difference between the two would make the annotation
    // creep with each drag.
    virtual RectF DeflateForStroke(const RectF& rect) const = 0;
    // A resize that ends below this is refused. Both sides must be above 0, because the width also
    // replaces a frame width of 0 before a division.
    virtual Gdiplus::SizeF GetMinimumSize() const { return {0.1f, 0.1f}; }
    RectF GetStrokeRect() const { return InflateForStroke(m_placement.rect); }
    RectF GetSelectionFrame(float scale) const;
    static RectF AddRoomForHandles(const RectF& frame, float scale, bool alwaysOnTheLeft);
    // The dirty rectangle of a box, with room for mitred corners of this stroke width around the annotation.
    CRect GetDirtyRectWithMitres(const RectF& box, int strokeWidth) const;

    // For these two the point is rotated back; for the body it is mirrored back as well.
    virtual HitResult HitTestShortcutIcon(PointF point, float scale, HitCode request) const;
    virtual HitResult HitTestSoundIcon(PointF point, float scale, HitCode request) const;
    // The base version takes the whole stroke rectangle as the body. A kind whose shape leaves
    // part of it empty can override this; the point it receives is already upright and unmirrored.
    virtual HitCode HitTestBody(PointF point, float scale, HitCode request) const;

    CommonAttributes m_attributes;
    Placement m_placement;
    COLORREF m_strokeColor = kAnnotationColorUnset;
    bool m_keepRatio = false;

private:
    static HRESULT RefuseErasing(CRect& dirty);
    bool IsUnset(PropertyId id) const;
    HRESULT GetResolvedShortcut(CAnnProp& property) const;
    std::wstring ResolveSoundPath() const;

    // A locked handle is neither drawn nor found by a hit test, as both ask here. The two lock
    // bits are independent, so an annotation may still rotate when it cannot be resized.
    bool CanResize() const { return !(m_attributes.lock & kLockResize); }
    bool CanRotate() const { return !(m_attributes.lock & kLockRotate); }
    bool HasRoomForMenuButton(float scale) const;
    // Like the icon boxes and button positions below, this is in upright page coordinates. The
    // caller applies the rotation, by a transform when drawing or by turning the pointer back when
    // testing.
    PointF GetResizeHandle(float scale) const;
    PointF GetRotateHandle(float scale) const;
    RectF GetShortcutIconRect(float scale) const;
    RectF GetSoundIconRect(float scale) const;
    // `clearance` is the least distance from the page's edges, in pixels.
    std::optional<PointF> GetButtonPosition(float clearance, float scale) const;
    std::optional<PointF> GetCornerButtonPosition(float scale) const;
    // `pixels` is a size on screen. Dividing it by the scale keeps the target equally easy to hit
    // at every zoom above 0.
    RectF GetProbe(PointF centre, float pixels, float scale) const;

    // Expects a point that is rotated back but not mirrored back, since icons, handles and buttons
    // do not follow the mirroring.
    HitResult HitTestDecorations(PointF point, float scale, HitCode request) const;
    HitCode HitTestHandles(PointF point, float scale, HitCode request) const;
    bool HitTestAttachmentIcon(PointF point, float scale) const;
    bool HitTestMenuButton(PointF point, float scale) const;
    bool HitTestCornerButton(PointF point, float scale) const;

    void RotateToward(PointF pointer);
    void ResizeToward(PointF pointer, float scale, bool keepRatio, float& distance);
    RectF StretchFrameAlongDiagonal(RectF frame, PointF pointer, float& distance) const;

    void DrawAnnotationMenuButton(QDGraphicsContext& context, PointF position, float scale) const;

    bool m_keepNewId = false;
    // The first reference belongs to whoever calls `new`, so a plain counted assignment of the raw
    // pointer would leave one reference too many.
    ULONG m_references = 1;
};

// Hands the reference that a new annotation starts with to the smart pointer. Creating annotations
// here keeps the count at 1 while there is one owner.
template <class Annotation, class... Args>
CComPtr<Annotation> MakeAnnotation(Args&&... args)
{
    return CComPtr<Annotation>::Adopt(new Annotation(std::forward<Args>(args)...));
}
