// For tests of leaks: the number of GDI objects that this process holds.
#pragma once

#include "framework/Win32.h"

inline int CountGdiObjects()
{
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(count);

    // Wine does not count, but takes a slot number of its handle table for a handle.
    int count = 0;
    for (UINT_PTR slot = 1; slot <= MAXWORD; ++slot)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0;
    return count;
}
