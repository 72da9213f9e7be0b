// Small rules that several parts of the client share.
#pragma once

#include "framework/Geometry.h"

// Keeps a replayed pointer position within the shared area: from one pixel before its left and top edges to three
// pixels before its right and bottom edges. An empty rectangle does not limit the point.
CPoint ClampPointIntoRect(CPoint point, const CRect& rect);
