// Reduces a freehand stroke to its corners.
#pragma once

#include "annotation/AnnotationTypes.h"

// Keeps the first point, the last, and those at which a run ends. A run goes on while it is straight, or while it
// turns gently and has not grown too long.
//
// The cosine is that of the angle between the way back and the way on: -1 is straight ahead, 1 a reversal. A gentle
// turn has at most `cosineLimit`. A run may span `toleranceFraction` (0 to 1) of the reference size, for which (0, 0)
// means the stroke's own. E_INVALIDARG, with no corners, for a limit or fraction out of range.
HRESULT SimplifyStroke(const InkPoints& points, std::vector<PointF>& corners, Gdiplus::SizeF referenceSize,
                       float cosineLimit, float toleranceFraction);
