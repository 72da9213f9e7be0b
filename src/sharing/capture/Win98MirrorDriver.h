// Windows 98 and ME have no mirror driver; a hook library in the system folder reports where the screen changed, and
// the changed part is copied from the screen into the surface. User-interface thread.
#pragma once

#include "framework/Handles.h"
#include "sharing/capture/MirrorDriverScreenCapture.h"

#include <cstdint>

namespace CorvaneClient
{

// The hook library's entry points.
struct ScreenHookExports
{
    struct ChangeRect
    {
        std::int16_t left;
        std::int16_t top;
        std::int16_t right;
        std::int16_t bottom;
    };
    using Hook = std::int32_t (*)();                                // a handle, negative on failure
    using Unhook = void (*)(std::int32_t);                          // the handle
    using GetChanges = std::int32_t (*)(std::int32_t, ChangeRect*); // non-zero for a change

    Hook hookDdi = nullptr;
    Unhook unhookDdi = nullptr;
    GetChanges getScreenChanges = nullptr;
};

class CWin98MirrorDriver : public CMirrorDriverScreenCapture
{
public:
    // Loads the library from the system folder, and only when its publisher's signature verifies.
    CWin98MirrorDriver() = default;
    // Already bound, as a test binds them.
    explicit CWin98MirrorDriver(const ScreenHookExports& exports) : m_exports(exports) {}
    ~CWin98MirrorDriver() override;

    bool GetQuelmMirrorDriverInfo() override;
    bool ConnectWithQuelmMirrorDriver() override;
    void Disconnect() override;
    bool CaptureRectangleChanges(HBITMAP& bitmap, CRect& rect, bool wholeFrame) override;
    CSize GetSurfaceSize() const override { return {m_width, m_height}; }

private:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;
    static constexpr int kDefaultBytesPerPixel = 3;

    bool LoadHookLibrary();
    bool SetupBitmap();

    CModuleHandle m_library;
    ScreenHookExports m_exports;
    std::int32_t m_hook = -1;
    std::unique_ptr<CAutoCompatibleDC> m_memoryDC;
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    int m_bytesPerPixel = kDefaultBytesPerPixel;
    ScreenHookExports::ChangeRect m_lastChange{};
};

} // namespace CorvaneClient
