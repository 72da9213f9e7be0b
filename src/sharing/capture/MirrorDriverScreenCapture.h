// A back end of the mirror-driver capture: the source of the changed parts of the primary screen, and the surface (a
// bottom-up DIB section) into which it copies them. User-interface thread.
#pragma once

#include "framework/Gdi.h"
#include "framework/Geometry.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

class CMirrorDriverScreenCapture
{
public:
    CMirrorDriverScreenCapture() = default;
    virtual ~CMirrorDriverScreenCapture();
    CMirrorDriverScreenCapture(const CMirrorDriverScreenCapture&) = delete;
    CMirrorDriverScreenCapture& operator=(const CMirrorDriverScreenCapture&) = delete;

    // Finds the driver, or loads what stands in for it.
    virtual bool GetQuelmMirrorDriverInfo() = 0;
    virtual bool ConnectWithQuelmMirrorDriver() = 0;
    virtual void Disconnect() = 0;
    virtual void ReleaseWithoutDetaching() {}
    // The next change (or with `wholeFrame` the whole screen), copied into the surface.
    virtual bool CaptureRectangleChanges(HBITMAP& bitmap, CRect& rect, bool wholeFrame) = 0;
    virtual CSize GetSurfaceSize() const = 0;
    // Has the source draw its whole frame afresh.
    virtual void Refresh() {}

    bool IsInfoFound() const { return m_infoFound; }
    bool IsConnected() const { return m_connected; }
    HBITMAP GetSurface() const { return m_surface; }
    const BITMAPINFO* GetSurfaceInfo() const;
    void* GetSurfaceBits() const { return m_bits; }

protected:
    // The header of a bottom-up surface, with the system palette as its colour table at 8 bits.
    void SetupBitmapInfo(int width, int height, int bytesPerPixel);
    bool CreateSurface(HDC reference);
    void FreeSurface();
    bool HasBitmapInfo() const { return !m_bitmapInfo.empty(); }
    const BITMAPINFOHEADER& GetHeader() const;

    bool m_infoFound = false;
    bool m_connected = false;

private:
    std::vector<std::uint8_t> m_bitmapInfo; // header and room for 256 colours
    CBitmap m_surface;
    void* m_bits = nullptr;
};

} // namespace CorvaneClient
