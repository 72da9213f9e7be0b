// The client binds gdiplus.dll at its first call rather than at start-up, so it has to load the library itself before
// the graphics layer starts. Systems older than Windows XP lack it; the server can then leave a copy in this
// version's data folder.
#pragma once

#include "framework/Win32.h"

#include <functional>
#include <string>

namespace CorvaneClient
{

inline constexpr wchar_t kGdiplusLibrary[] = L"gdiplus.dll";

struct GdiplusSources
{
    std::function<HMODULE(const std::wstring& nameOrPath)> load;
    std::function<std::wstring()> dataFolder; // ends in a backslash
    std::function<bool(const std::wstring& path)> isTrusted;
    std::function<void(const std::wstring& path)> discard;
};

// The system's copy, or else the one in the data folder; null when neither loads. The copy in the data folder came
// from the server over plain HTTP, and is code that the client would run: it is loaded only when the system's own maker
// signed it, and one that is missing or fails the check is discarded, so that it is never loaded and a sound copy
// may be downloaded in its place. The library stays loaded for the life of the process, since the bound calls point
// into it. Calls from the user-interface thread only.
HMODULE LoadGdiplusLibrary(const GdiplusSources& sources);

// Loads from the system folder, and looks in this version's data folder; the check is IsSignedBySystemVendor.
GdiplusSources SystemGdiplusSources();

} // namespace CorvaneClient
