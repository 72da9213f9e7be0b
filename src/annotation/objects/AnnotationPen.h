// Ink of the ordinary pen.
#pragma once

#include "annotation/objects/AnnotationInkbased.h"

class CoAnnotationPen final : public CAnnotationInkbased
{
public:
    AnnotationKind GetKind() const override { return AnnotationKind::Pen; }
    void DrawNewSegment(QDGraphicsContext& context, float scale) override;

private:
    HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) override;
    void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) override;
    // `edge` is how much wider the soft edge is than the stroke, and how much thinner its core; 0 for none.
    void DrawRun(QDGraphicsContext& context, std::span<const PointF> run, float edge, LineEnd start, LineEnd end) const;
};
