// A workload of real screens: the pictures that the capture hands over one after another, and what changed in each.
#pragma once

#include "foundation/OSBitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace CorvaneClient
{
struct Workload
{
    std::string name;
    // The first picture is a key frame. A workload of one picture measures it again and again.
    std::vector<std::shared_ptr<COSBitmap>> frames;
    // Top-down; for the first picture the whole screen.
    std::vector<std::vector<CRect>> changes;
};
} // namespace CorvaneClient
