// Ink of the ordinary pen.
#pragma once

#include "annotation/objects/AnnotationInkbased.h"

#include <memory>
#include <optional>

class QDPen;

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
    // The pen of the core or of the soft edge, for a piece of a run. An end that is null meets another piece.
    std::unique_ptr<QDPen> MakeRunPen(bool core, float edge, std::optional<LineEnd> start,
                                      std::optional<LineEnd> end) const;
};
