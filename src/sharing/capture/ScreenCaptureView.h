// Captures one shared display of the presenter into its desktop bitmap: by grabbing the screen, by following the redraw
// hooks, or from the mirror display driver, as the capture commands of the host information say. Each tick copies what
// changed and hands it to CDesktopBitmapController::HandleBitmapChanged, from where it is compressed and sent.
//
// One exists for each shared display while the client presents. User-interface thread only.
#pragma once

#include "foundation/Region.h"
#include "foundation/Timerable.h"
#include "models/participants/ParticipantList.h"
#include "models/sharing/HostInfo.h"
#include "sharing/capture/MonitorPowerWatcher.h"
#include "sharing/codec/TimeStampedRectList.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;
class CMirrorDriverController;
class CRedrawHooksWrapper;
class ICaptureHost;
class ICaptureMachine;

class CScreenCaptureView : private CTimerable
{
public:
    enum Timer
    {
        GrabTimer = 0,
        RedrawHooksTimer = 1,
        MirrorDriverTimer = 2,
        UnhideTimer = 9
    };

    static constexpr UINT kGrabIntervalMs = 250;
    static constexpr UINT kFastIntervalMs = 50;
    static constexpr UINT kSlowIntervalMs = 500;
    static constexpr DWORD kFullRefreshMs = 5000;
    static constexpr UINT kUnhideDelayMs = 300;

    // The three must outlive the view.
    CScreenCaptureView(int displayId, CControllerManager& manager, ICaptureHost& host, const ICaptureMachine& machine);
    ~CScreenCaptureView() override;

    int GetDisplayId() const { return m_displayId; }
    bool IsTimerRunning(int timerId) const { return CTimerable::IsTimerRunning(timerId); }

    // The capture tick, which the timers call with their id.
    void TimerTicked(int timerId);

private:
    enum class Source
    {
        ScreenGrab = 0,
        RedrawHooks = 1,
        MirrorDriver = 2
    };

    struct PixelSample
    {
        int x;
        int y;
        COLORREF colour;
    };

    // Model notifications
    void OnScreenCaptureCommand(ScreenCaptureHint hint, const ScreenCaptureNote& note);
    void DispatchCaptureCommand(CaptureCommand command);
    void OnParticipantListUpdate(ParticipantListHint hint);
    void SlowDownForLaggingViewer(std::uint32_t participantId);
    void SwitchRate();

    // The tick
    void OnTimer(int timerId) override;
    void UnhideWindows();
    bool IsPresenting() const;
    bool IsCaptureAllowed() const;
    bool IsPaused() const;
    void ReportSecureDesktop();

    // Starting and stopping
    void ClearTimers();
    void EndCapture();
    void StartGrabCapture();
    void StartRedrawHooksCapture();
    void StartRedrawHooksCapture1();
    void StopRedrawHooksCapture();
    void StartMirrorDriverCapture();
    void StopMirrorDriverCapture();
    void StartOptimumCapture();
    UINT GetCaptureInterval() const;

    // The capture methods' steps
    void CaptureRedrawHooksChanges();
    bool NeedsPixelSampling() const;
    void AddMissedChangesBySampling(CRegion& region);
    void CaptureMirrorDriverChanges();

    // Copying
    void CaptureScreen(bool hideTopMostWindows);
    void CopyRects(CRegion region);
    void CopyRect(const CRect& rect);
    void GreyOutExcludedWindows(HDC bitmapDC, CPoint origin) const;
    DWORD GetRasterOperation() const;
    void ScanForLayeredWindows();

    // The mirror driver's health
    void CheckMirrorDriverHealth();
    bool IsConsoleWindowShowing() const;
    bool HasMiscapturedPixels() const;

    CRect GetDisplayRect() const;
    CaptureMethod GetCaptureMethod() const;
    bool IsPrimaryMonitor() const;
    bool IsAcetateUp() const;
    bool IsExcludedWindowRect(const CRect& rect) const;
    bool IsInExcludedWindow(CPoint point) const;
    CMirrorDriverController* GetMirrorDriver() const;

    const int m_displayId;
    CControllerManager& m_manager;
    ICaptureHost& m_host;
    const ICaptureMachine& m_machine;

    bool m_layeredWindowsSeen = false;
    Source m_source = Source::ScreenGrab;
    CRect m_hookedDisplayRect;
    bool m_usesRedrawHooks = false; // counted among the wrapper's users
    DWORD m_lastFullRefresh = 0;
    DWORD m_lastPixelCheck;
    int m_pixelCheckFailures = 0;
    int m_frameCounter = 0;
    bool m_slow = false;
    CTimeStampedRectList m_pendingRects;
    bool m_lastSecureDesktop = false;
    std::vector<PixelSample> m_samples;
    int m_sampleOffset = 0;
    bool m_hidingWindows = false; // other programs' windows are hidden until the unhide timer
    CMonitorPowerWatcher m_powerWatcher;

    // The views that capture with redraw hooks share one wrapper, which goes with the last of them.
    static std::unique_ptr<CRedrawHooksWrapper> s_redrawHooks;
    static int s_redrawHooksUsers;

    IScreenCaptureCommandObserver m_commands{this, &CScreenCaptureView::OnScreenCaptureCommand};
    IParticipantListObserver m_participants{this, &CScreenCaptureView::OnParticipantListUpdate};
};

} // namespace CorvaneClient
