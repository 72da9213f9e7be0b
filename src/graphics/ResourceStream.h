// A read-only COM stream over a module's resource, which it does not copy: the module must outlive the stream.
// For one thread at a time.
#pragma once

#include "framework/Win32.h"

// On success `*stream` holds a reference for the caller; otherwise it is null.
HRESULT CreateResourceStream(HMODULE module, const wchar_t* name, const wchar_t* type, IStream** stream);
