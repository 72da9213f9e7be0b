// Holds the display adapter's hardware overlay while the local user presents: a one-pixel overlay surface shown at
// the primary display's top-left pixel, so that video players cannot take the overlay and draw where screen capture
// does not see. Each step of the set-up is retried once a second until it succeeds. User-interface thread.
#pragma once

#include "controllers/ControllerServices.h"
#include "foundation/Timerable.h"

#include <ddraw.h>

#include <memory>

namespace CorvaneClient
{

// The DirectDraw calls of the set-up. The product passes CDirectDrawOverlay; a test passes an adapter of its own.
class IDirectDrawOverlay
{
public:
    virtual ~IDirectDrawOverlay() = default;

    // False when there is no "ddraw.dll" at all.
    virtual bool LoadDirectDraw() = 0;
    // Creates the DirectDraw object of the default display and reads the driver's capabilities.
    virtual bool Create(DDCAPS& capabilities) = 0;
    // The normal cooperative level, and the primary surface.
    virtual bool CreatePrimarySurface() = 0;
    virtual bool CreateOverlaySurface(const DDPIXELFORMAT& format) = 0;
    virtual bool GetBackBuffer() = 0;
    virtual bool TestCooperativeLevel() = 0;
    // Gives the back buffer white text on black.
    virtual void PrepareBackBuffer() = 0;
    virtual bool ShowOverlay(const RECT& destination, DWORD flags, DDOVERLAYFX& effects) = 0;
    virtual void Release() = 0;
};

class COverlayCapture : public IOverlayCapture, private CTimerable
{
public:
    enum class Step
    {
        CreateDirectDraw = 0,
        CheckOverlaySupport = 1,
        CreatePrimarySurface = 2,
        CreateOverlaySurface = 3,
        Show = 4,
        Done = 5
    };

    static constexpr int kStepTimer = 0;
    static constexpr UINT kStepIntervalMs = 1000;
    static constexpr int kFormatCount = 13;

    // The product's.
    COverlayCapture();
    explicit COverlayCapture(std::unique_ptr<IDirectDrawOverlay> overlay);
    ~COverlayCapture() override;

    void Start() override;
    void Stop() override;

    Step GetStep() const { return m_step; }
    int GetFormatIndex() const { return m_formatIndex; }
    bool IsTicking() const { return IsTimerRunning(kStepTimer); }

    // The overlay's pixel format by index; an unknown index gives that of index 8.
    static DDPIXELFORMAT GetPixelFormat(int index);

private:
    void OnTimer(int timerId) override;
    void RunStep();
    bool CreateDirectDraw();
    bool CheckOverlaySupport() const;
    bool CreateOverlaySurface();
    bool Show();
    void ReleaseAll();

    std::unique_ptr<IDirectDrawOverlay> m_overlay;
    DDCAPS m_capabilities{};
    DDOVERLAYFX m_effects{};
    DWORD m_overlayFlags = 0;
    int m_formatIndex = 0;
    Step m_step = Step::CreateDirectDraw;
};

// DirectDraw of this computer.
std::unique_ptr<IDirectDrawOverlay> MakeDirectDrawOverlay();

} // namespace CorvaneClient
