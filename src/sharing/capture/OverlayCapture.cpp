#include "sharing/capture/OverlayCapture.h"

#include "foundation/Log.h"

namespace CorvaneClient
{
namespace
{

constexpr RECT kOverlayRect{0, 0, 1, 1};
constexpr int kFallbackFormat = 8;

struct FormatEntry
{
    DWORD fourCC; // zero for an RGB format
    DWORD bits;
    DWORD red;
    DWORD green;
    DWORD blue;
};

constexpr FormatEntry kFormats[COverlayCapture::kFormatCount] = {
    {MAKEFOURCC('Y', 'V', '1', '2'), 0, 0, 0, 0},
    {MAKEFOURCC('I', '4', '2', '0'), 0, 0, 0, 0},
    {MAKEFOURCC('I', 'Y', 'U', 'V'), 0, 0, 0, 0},
    {MAKEFOURCC('Y', 'U', 'Y', '2'), 0, 0, 0, 0},
    {MAKEFOURCC('U', 'Y', 'V', 'Y'), 0, 0, 0, 0},
    {0, 16, 0x001F, 0x03E0, 0x7C00},
    {0, 16, 0x7C00, 0x03E0, 0x001F},
    {0, 16, 0x001F, 0x07E0, 0xF800},
    {0, 16, 0xF800, 0x07E0, 0x001F},
    {0, 24, 0x0000FF, 0x00FF00, 0xFF0000},
    {0, 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000},
    {0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF},
};

} // namespace

COverlayCapture::COverlayCapture() : COverlayCapture(MakeDirectDrawOverlay()) {}

COverlayCapture::COverlayCapture(std::unique_ptr<IDirectDrawOverlay> overlay) : m_overlay(std::move(overlay)) {}

COverlayCapture::~COverlayCapture()
{
    StopTimer(kStepTimer);
    ReleaseAll();
}

DDPIXELFORMAT COverlayCapture::GetPixelFormat(int index)
{
    const FormatEntry& entry = kFormats[index >= 0 && index < kFormatCount ? index : kFallbackFormat];
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    if (entry.fourCC)
    {
        format.dwFlags = DDPF_FOURCC;
        format.dwFourCC = entry.fourCC;
        return format;
    }
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = entry.bits;
    format.dwRBitMask = entry.red;
    format.dwGBitMask = entry.green;
    format.dwBBitMask = entry.blue;
    return format;
}

void COverlayCapture::Start()
{
    ReleaseAll();
    m_step = Step::CreateDirectDraw;
    m_formatIndex = 0;
    StartTimer(kStepTimer, kStepIntervalMs, true);
    RunStep();
}

void COverlayCapture::Stop()
{
    m_step = Step::CreateDirectDraw;
    StopTimer(kStepTimer);
    ReleaseAll();
}

void COverlayCapture::OnTimer(int timerId)
{
    if (timerId == kStepTimer)
        RunStep();
}

// Each step that succeeds goes on to the next at once; one that fails waits for the next tick.
void COverlayCapture::RunStep()
{
    for (;;)
    {
        switch (m_step)
        {
        case Step::CreateDirectDraw:
            if (!CreateDirectDraw())
                return;
            m_step = Step::CheckOverlaySupport;
            break;
        case Step::CheckOverlaySupport:
            if (!CheckOverlaySupport())
                return;
            m_step = Step::CreatePrimarySurface;
            break;
        case Step::CreatePrimarySurface:
            if (!m_overlay->CreatePrimarySurface())
                return;
            m_step = Step::CreateOverlaySurface;
            break;
        case Step::CreateOverlaySurface:
            if (!CreateOverlaySurface())
                return;
            m_step = Step::Show;
            break;
        case Step::Show:
            if (!Show())
                return;
            m_step = Step::Done;
            StopTimer(kStepTimer);
            return;
        case Step::Done:
            return;
        }
    }
}

bool COverlayCapture::CreateDirectDraw()
{
    m_overlay->Release();
    if (!m_overlay->LoadDirectDraw())
    {
        StopTimer(kStepTimer); // there never will be an overlay
        return false;
    }
    m_capabilities = {};
    m_capabilities.dwSize = sizeof m_capabilities;
    return m_overlay->Create(m_capabilities);
}

bool COverlayCapture::CheckOverlaySupport() const
{
    return (m_capabilities.dwCaps & DDCAPS_OVERLAY) != 0;
}

// The remembered format first, then every format in order; the first that works is remembered.
bool COverlayCapture::CreateOverlaySurface()
{
    bool created = m_overlay->CreateOverlaySurface(GetPixelFormat(m_formatIndex));
    for (int index = 0; !created && index < kFormatCount; ++index)
    {
        created = m_overlay->CreateOverlaySurface(GetPixelFormat(index));
        if (created)
            m_formatIndex = index;
    }
    if (!created || !m_overlay->GetBackBuffer())
    {
        ReleaseAll();
        m_step = Step::CreateDirectDraw;
        return false;
    }
    m_effects = {};
    m_effects.dwSize = sizeof m_effects;
    return true;
}

bool COverlayCapture::Show()
{
    if (!m_overlay->TestCooperativeLevel())
        return false;
    m_overlay->PrepareBackBuffer();
    m_overlayFlags = DDOVER_SHOW;
    RECT destination = kOverlayRect;
    return m_overlay->ShowOverlay(destination, m_overlayFlags, m_effects);
}

void COverlayCapture::ReleaseAll()
{
    m_overlay->Release();
}

} // namespace CorvaneClient
