// The textured pen: ink that is painted by several inks, one over the other.
//
// A stamp pen lays its points down one stamp apart, and the eraser takes whole stamps from it.
#pragma once

#include "annotation/objects/AnnotationInkbased.h"

class CPenInk;

class CoAnnotationFancyPen final : public CAnnotationInkbased
{
public:
    AnnotationKind GetKind() const override { return AnnotationKind::FancyPen; }
    HRESULT LoadFromXml(const TiXmlElement& element) override;
    CRect GetDirtyRect(bool withHandles, float scale) const override;
    void ContinueCreate(PointF point, UINT modifiers, CRect& dirty) override;
    void DrawNewSegment(QDGraphicsContext& context, float scale) override;
    HRESULT SetPoints(const InkPoints& points) override;
    HRESULT EraseAtPoint(CPoint centre, int radius, CRect& dirty) override;
    HRESULT EraseInQuad(const Quad& quad, CRect& dirty) override;
    HRESULT EraseInRegion(const QDRegion& region, CRect& dirty) override;

private:
    static constexpr int kStampPenType = 3;

    bool Carries(PropertyId id) const override;
    bool NeedsRasterSave(SaveMode mode) const override;
    HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) override;
    AnnotationPtr CreateStyledCopy(const InkPoints& points, bool keepStart, bool keepEnd) override;
    bool SmoothsInput() const override { return IsStampPen() || CAnnotationInkbased::SmoothsInput(); }
    void AddInputPoint(PointF point) override;

    void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) override;
    void DrawStroke(QDGraphicsContext& context, CPenInk& ink, const InkPoints& points, float scale) const;
    void DrawStamps(QDGraphicsContext& context, CPenInk& ink, const InkPoints& points, const RectF& update,
                    bool plain) const;

    bool IsStampPen() const { return m_penType == kStampPenType; }
    // Also the distance between stamps.
    float GetStampSize() const { return std::max(1.0f, GetEffectiveWidth() + static_cast<float>(m_imageSize)); }
    // Grows a rectangle made for plain ink by what stamps and outlines reach beyond it.
    CRect CoverInks(CRect dirty) const;
    CRect EraseStamps(const std::function<bool(PointF)>& isErased);

    std::vector<std::shared_ptr<CPenInk>> m_inks;
    int m_penType = 0;
    // How much larger than the stroke's width a stamp is.
    int m_imageSize = 0;
};
