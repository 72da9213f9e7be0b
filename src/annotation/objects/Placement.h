// Where an annotation lies: a rectangle whose content is first mirrored and then rotated about its centre.
// "Placed" coordinates are those before mirroring and rotation.
#pragma once

#include "annotation/PageGeometry.h"
#include "graphics/Matrix.h"

class QDGraphicsContext;
class TiXmlElement;

struct Placement
{
    RectF rect{0, 0, 640, 480};
    float rotation = 0;
    bool mirroredHorizontally = false;
    bool mirroredVertically = false;

    PointF Centre() const { return CentreOf(rect); }
    bool IsMirrored() const { return mirroredHorizontally || mirroredVertically; }

    PointF RotatePoint(PointF point) const;
    PointF UnrotatePoint(PointF point) const;
    PointF MirrorPoint(PointF point) const;
    PointF ToPage(PointF placed) const { return RotatePoint(MirrorPoint(placed)); }
    PointF FromPage(PointF page) const { return MirrorPoint(UnrotatePoint(page)); }

    // Each gives the upright box around the turned one.
    RectF RotateBox(const RectF& box) const;
    RectF ToPage(const RectF& placed) const;
    RectF FromPage(const RectF& page) const;
    Quad FromPage(Quad page) const;

    QDMatrix GetRotationMatrix() const;
    // From placed to page coordinates.
    QDMatrix GetMatrix() const;

    // Rotation and mirroring in the page format. A missing attribute clears them.
    void ReadTransform(const TiXmlElement& element, const char* name);
    std::string GetTransformText() const;
};

// Puts a matrix in front of a context's transform for as long as it lives.
class CScopedTransform
{
public:
    CScopedTransform(QDGraphicsContext& context, const QDMatrix& matrix);
    ~CScopedTransform();
    CScopedTransform(const CScopedTransform&) = delete;
    CScopedTransform& operator=(const CScopedTransform&) = delete;

private:
    QDGraphicsContext& m_context;
    QDMatrix m_previous;
};
