// How a layered display reports what is drawn and erased on it.
//
// `remote` is set for what came from another participant, which must not be sent out again. The annotations are lent
// for the call; keep an AnnotationPtr to hold one. A callback must not destroy the display.
#pragma once

#include "annotation/Annotation4Base.h"

#include <span>

class IAnnotationCallbackLD
{
public:
    virtual ~IAnnotationCallbackLD() = default;

    // A live stroke has begun, has grown by more than ten points, or is about to join the page.
    virtual void StrokeStarted(IAnnotation4Base& stroke, bool remote, int stream) = 0;
    virtual void StrokeExtended(IAnnotation4Base& stroke, bool remote, int stream) = 0;
    virtual void StrokeEnded(IAnnotation4Base& stroke, bool remote, int stream) = 0;
    virtual void AnnotationAdded(const CRect& bounds, IAnnotation4Base& annotation, bool remote, int pageId,
                                 int stream) = 0;

    // A piece of the eraser's path, which starts where the last piece ended; or, with `circleAndTap`, a loop whose
    // inside was erased.
    virtual void PointsErased(std::span<const PointF> points, int radius, bool circleAndTap, bool remote) = 0;
};
