// For files and windows that another process is about to let go of. It blocks the calling thread.
#pragma once

#include "framework/Win32.h"

namespace CorvaneClient
{

// Calls attempt(0), attempt(1)... until one returns true, ten times at most, and sleeps after each failure.
template <class Attempt>
bool Retry(DWORD pauseMs, Attempt attempt)
{
    constexpr int kAttempts = 10;
    for (int number = 0; number < kAttempts; ++number)
    {
        if (attempt(number))
            return true;
        Sleep(pauseMs);
    }
    return false;
}

} // namespace CorvaneClient
