// Makes the neat shape that takes the place of a freehand stroke.
#pragma once

#include "annotation/Annotation4Base.h"

// The shape has the ink's colour, width, dash and source. Null, and the ink should stay, when the points resemble no
// shape, or one that cannot be built: a straight line can be built only for a highlighter.
AnnotationPtr CreateRecognizedShape(IAnnotation4Base* ink, const InkPoints& points);
