// The thread library imports GetTickCount64, which Windows XP lacks. Defining its import slot here removes the import.
#include "framework/Win32.h"

#include <atomic>

#ifndef _WIN64
namespace
{
/// Extends the 32-bit count, which is right as long as two calls are less than 49 days apart.
ULONGLONG WINAPI ExtendedTickCount()
{
    static constinit std::atomic<ULONGLONG> latest = 0;
    ULONGLONG known = latest.load();
    ULONGLONG now;
    do
        now = known + static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(known));
    while (!latest.compare_exchange_weak(known, now));
    return now;
}
} // namespace

extern "C"
{
    ULONGLONG(WINAPI* g_getTickCount64)() asm("__imp__GetTickCount64@0") = ExtendedTickCount;
}
#endif
