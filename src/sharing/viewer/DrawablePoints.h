// Where ink may go on a shared display: not into the presenter's hatched areas, and, where the display has areas of
// an interactive board, only into those. Points are in desktop coordinates.
#pragma once

#include "foundation/Region.h"

namespace CorvaneClient
{

bool IsPointDrawable(CPoint point, bool checkHatching, int displayId);

// Also within `region`, unless it is empty.
bool IsPointInDrawableRegion(CPoint point, bool checkHatching, int displayId, const CRegion& region);

} // namespace CorvaneClient
