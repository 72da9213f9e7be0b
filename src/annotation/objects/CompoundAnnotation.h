// An annotation made of others. The children lie in the compound's placed coordinates: its mirroring and rotation come
// on top of their own.
#pragma once

#include "annotation/objects/AnnotationBase.h"
#include "annotation/objects/DragCreation.h"

class CCompoundAnnotation : public CAnnotationBase
{
public:
    HRESULT GetProperty(CAnnProp& property) override;
    HRESULT LoadFromXml(const TiXmlElement& element) override;

    void SetCorners(float left, float top, float right, float bottom) override;
    void Offset(float dx, float dy) override;
    HitCode Click(PointF point) override;
    HRESULT DragHandle(HitCode handle, float scale, CPoint pointer, bool keepRatio, float& distance) override;

    void BeginCreate(PointF point) override;
    void ContinueCreate(PointF point, UINT modifiers, CRect& dirty) override;
    void EndCreate(PointF point) override;

protected:
    explicit CCompoundAnnotation(const ISystemFunctions& clock);

    // The widest reach of a child's stroke beyond its rectangle.
    void ComputeStrokeMargin();
    void ComputeBoundsFromChildren();
    // E_FAIL, with the record indeterminate, when the children disagree.
    HRESULT GetCommonChildProperty(CAnnProp& property) const;
    // Each is written with the compound's rotation added, as it is seen.
    HRESULT SaveChildren(SaveMode mode, IQuelmXMLWriter& writer);
    AnnotationPtr FindChildAt(PointF point, float scale, HitCode request, AnnotationKind kind, HitCode& result) const;

    RectF InflateForStroke(const RectF& rect) const override { return Grown(rect, m_strokeMargin + kGroupPad); }

    // From the bottom to the top.
    AnnotationArray m_children;

private:
    static constexpr float kGroupPad = 10;

    void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) override;
    RectF DeflateForStroke(const RectF& rect) const override { return Grown(rect, -m_strokeMargin - kGroupPad); }
    Gdiplus::SizeF GetMinimumSize() const override { return {5, 5}; }
    void FitChildrenToRect(const RectF& rect);

    HitResult HitTestShortcutIcon(PointF point, float scale, HitCode request) const override;
    HitResult HitTestSoundIcon(PointF point, float scale, HitCode request) const override;
    HitCode HitTestBody(PointF point, float scale, HitCode request) const override;
    HitResult HitTestChildIcons(HitCode icon, PointF point, float scale, HitCode request) const;
    bool HitTestChildren(PointF point, float scale, HitCode request) const;

    float m_strokeMargin = 0;
    CDragCreation m_drag;
};
