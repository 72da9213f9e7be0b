// The overlay capture's DirectDraw calls on this computer. "ddraw.dll" is loaded on first use and stays loaded.
#include "framework/Handles.h"
#include "foundation/LibrarySearch.h"
#include "sharing/capture/OverlayCapture.h"

namespace CorvaneClient
{
namespace
{

using DirectDrawCreateExFunction = HRESULT(WINAPI*)(GUID*, void**, REFIID, IUnknown*);

constexpr DWORD kOverlayDescriptionFlags =
    DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;
constexpr DWORD kOverlayCapabilities = DDSCAPS_OVERLAY | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr COLORREF kBackgroundColour = RGB(0, 0, 0);

template <class Interface>
void ReleaseInterface(Interface*& object)
{
    if (object)
        std::exchange(object, nullptr)->Release();
}

class CDirectDrawOverlay : public IDirectDrawOverlay
{
public:
    ~CDirectDrawOverlay() override { Release(); }

    bool LoadDirectDraw() override
    {
        if (!m_library)
            m_library = LoadSystemLibrary(L"ddraw.dll");
        return m_library != nullptr;
    }

    bool Create(DDCAPS& capabilities) override
    {
        const auto create = GetExport<DirectDrawCreateExFunction>(m_library, "DirectDrawCreateEx");
        if (!create || FAILED(create(nullptr, reinterpret_cast<void**>(&m_directDraw), IID_IDirectDraw7, nullptr)))
            return false;
        return SUCCEEDED(m_directDraw->GetCaps(&capabilities, nullptr));
    }

    bool CreatePrimarySurface() override
    {
        if (FAILED(m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)))
            return false;
        DDSURFACEDESC2 description{};
        description.dwSize = sizeof description;
        description.dwFlags = DDSD_CAPS;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ReleaseInterface(m_primary);
        return SUCCEEDED(m_directDraw->CreateSurface(&description, &m_primary, nullptr));
    }

    bool CreateOverlaySurface(const DDPIXELFORMAT& format) override
    {
        DDSURFACEDESC2 description{};
        description.dwSize = sizeof description;
        description.dwFlags = kOverlayDescriptionFlags;
        description.dwWidth = 1;
        description.dwHeight = 1;
        description.dwBackBufferCount = 1;
        description.ddsCaps.dwCaps = kOverlayCapabilities;
        description.ddpfPixelFormat = format;
        ReleaseInterface(m_overlay);
        return SUCCEEDED(m_directDraw->CreateSurface(&description, &m_overlay, nullptr));
    }

    bool GetBackBuffer() override
    {
        DDSCAPS2 capabilities{};
        capabilities.dwCaps = DDSCAPS_BACKBUFFER;
        return SUCCEEDED(m_overlay->GetAttachedSurface(&capabilities, &m_backBuffer));
    }

    bool TestCooperativeLevel() override { return SUCCEEDED(m_directDraw->TestCooperativeLevel()); }

    void PrepareBackBuffer() override
    {
        HDC dc = nullptr;
        if (FAILED(m_backBuffer->GetDC(&dc)))
            return;
        SetTextColor(dc, kTextColour);
        SetBkColor(dc, kBackgroundColour);
        m_backBuffer->ReleaseDC(dc);
    }

    bool ShowOverlay(const RECT& destination, DWORD flags, DDOVERLAYFX& effects) override
    {
        RECT target = destination;
        return SUCCEEDED(m_overlay->UpdateOverlay(nullptr, m_primary, &target, flags, &effects));
    }

    void Release() override
    {
        // GetAttachedSurface counted a reference of the back buffer.
        ReleaseInterface(m_backBuffer);
        ReleaseInterface(m_overlay);
        ReleaseInterface(m_primary);
        ReleaseInterface(m_directDraw);
    }

private:
    HMODULE m_library = nullptr;
    IDirectDraw7* m_directDraw = nullptr;
    IDirectDrawSurface7* m_primary = nullptr;
    IDirectDrawSurface7* m_overlay = nullptr;
    IDirectDrawSurface7* m_backBuffer = nullptr;
};

} // namespace

std::unique_ptr<IDirectDrawOverlay> MakeDirectDrawOverlay()
{
    return std::make_unique<CDirectDrawOverlay>();
}

} // namespace CorvaneClient
