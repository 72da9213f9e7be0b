// The program's icon resources. A missing one gives a null handle or the size 0 by 0.
#pragma once

#include "framework/Geometry.h"
#include "framework/Handles.h"

namespace CorvaneClient
{

// At the size that it was drawn in; the first, if it has several.
CIconHandle LoadIconResource(UINT id);
CIconHandle LoadIconResourceAtSize(UINT id, int size);

CSize GetIconResourceSize(UINT id);
CSize GetIconSize(HICON icon);

} // namespace CorvaneClient
