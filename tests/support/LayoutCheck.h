// Finds what would make a dialog look broken. Call it on each dialog, best also with longer texts and at 144 dpi:
//
//     EXPECT_THAT(FindLayoutFaults(dialog), testing::IsEmpty());
#pragma once

#include "framework/Window.h"

#include <string>
#include <vector>

// One line for each shown control, at any depth, that overlaps a sibling, reaches out of its parent, clips its label or
// caption, or still reads "NOTSET". A group box, a tab control or an empty label may lie wholly behind other controls.
// The controls with the ignored ids are passed over.
std::vector<std::string> FindLayoutFaults(CWindow window, const std::vector<int>& ignoredIds = {});
