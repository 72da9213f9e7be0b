// The client's side of the redraw-hooks library: loads it, installs its hooks while any display is registered, and
// hands each display the changes that fell on it. One for the process, shared by the capture views that use redraw
// hooks. User-interface thread.
#pragma once

#include "foundation/Region.h"
#include "framework/Handles.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace CorvaneClient
{

// The library's entry points.
struct RedrawHooksExports
{
    using Install = int (*)(int, int, int, int);
    using Uninstall = void (*)();
    // Hands over a GlobalAlloc block of 17-byte records, which the caller frees.
    using NextUpdate = int (*)(std::uint8_t** records, int* count);

    Install installHooks = nullptr;
    Uninstall uninstallHooks = nullptr;
    NextUpdate getNextUpdate = nullptr;
};

class CRedrawHooksWrapper
{
public:
    static constexpr wchar_t kLibraryName[] = L"redrawhooks.dll";

    CRedrawHooksWrapper() = default;
    // Already bound, as a test binds them.
    explicit CRedrawHooksWrapper(const RedrawHooksExports& exports) : m_exports(exports), m_loaded(true) {}
    virtual ~CRedrawHooksWrapper();
    CRedrawHooksWrapper(const CRedrawHooksWrapper&) = delete;
    CRedrawHooksWrapper& operator=(const CRedrawHooksWrapper&) = delete;

    // Loads the library once, and only when its publisher's signature verifies.
    bool LoadRedrawHooksDLL(const std::wstring& path);
    bool IsConnected() const { return m_connected != 0; }

    // Installs the hooks with the first display. Returns whether they are installed.
    bool AddDisplay(const CRect& display);
    // Removes the first display of that rectangle, and the hooks with the last.
    void RemoveDisplay(const CRect& display);
    // Drains the library's queue into every display, and adds what has come together for this one to `region`.
    bool GetUpdates(CRegion& region, const CRect& display);

private:
    struct Display
    {
        CRect rect;
        CRegion changes;
    };

    void Distribute(std::span<const std::uint8_t> records);

    int m_connected = 0;
    RedrawHooksExports m_exports;
    bool m_loaded = false;
    CModuleHandle m_library;
    std::vector<Display> m_displays;
};

} // namespace CorvaneClient
