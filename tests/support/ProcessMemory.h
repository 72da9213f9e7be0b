// What this process holds privately, in bytes: the heap and everything else that it alone has committed.
#pragma once

#include "framework/Win32.h"

#include <psapi.h>

inline std::size_t GetPrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.PrivateUsage;
}
