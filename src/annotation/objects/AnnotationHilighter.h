// Ink that tints what lies under it without covering it. It has no dashes or line ends, and a fixed opacity.
#pragma once

#include "annotation/objects/AnnotationInkbased.h"

class CoAnnotationHilighter final : public CAnnotationInkbased
{
public:
    CoAnnotationHilighter();

    AnnotationKind GetKind() const override { return AnnotationKind::Highlighter; }
    void DrawNewSegment(QDGraphicsContext& context, float scale) override;

private:
    bool Carries(PropertyId id) const override;
    HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) override;
    void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) override;
    std::unique_ptr<QDPen> MakePen(bool plain, float scale) const;
};
