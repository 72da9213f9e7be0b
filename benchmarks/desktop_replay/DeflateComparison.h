// How the frames' run-length streams deflate with zlib and with libdeflate, at the screen codec's level.
#pragma once

#include "desktop_codec/RealScreens.h"

namespace CorvaneClient
{
void CompareDeflation(const std::vector<Workload>& workloads);
}
