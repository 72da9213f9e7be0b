// The closed outlines of polygons.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <span>
#include <vector>

// Drops repeated points, a repetition of the first at the end included, and makes the outline run clockwise.
void CleanOutline(std::vector<PointF>& outline);

// A clockwise outline with its sides moved inward. Corners that would leave it are dropped.
std::vector<PointF> InsetOutline(std::span<const PointF> outline, float distance);
