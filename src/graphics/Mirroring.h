// Mirrors x coordinates when the user-interface language reads right to left, and changes nothing otherwise.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <span>

class QDMatrix;

bool IsUILanguageRightToLeft();

void MirrorPointsForRtl(std::span<PointF> points, float axis);

// These two mirror about the middle of the container.
void MirrorRectForRtl(RECT& rect, const RECT& container);
void MirrorRectFForRtl(RectF& rect, const RECT& container);

// The transform that exchanges the left and right edges of the bounds; the identity for left-to-right languages.
std::shared_ptr<QDMatrix> CreateLayoutMirrorMatrix(const RECT& bounds);
