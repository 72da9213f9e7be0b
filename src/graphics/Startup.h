// Starts and stops GDI+ for the whole process. Call both on the user-interface thread.
#pragma once

#include "framework/Win32.h"

// True between a successful QDStartup and QDShutdown. Painting code that can do without the layer tests it.
bool QDStarted();

// Call before the first object of the layer is made. On E_FAIL the token is 0 and the layer must not be used.
[[nodiscard]] HRESULT QDStartup(ULONG_PTR& token);

// Call after the last object of the layer is gone.
HRESULT QDShutdown(ULONG_PTR token);

// Has `release` called at every QDShutdown from now on, before GDI+ stops, latest first: for the caches of a higher
// layer that keep objects of this one.
void QDAtShutdown(void (*release)());
