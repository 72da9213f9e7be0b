// What the presenter's capture views are told to do. It is a face of CHostInfo, with observers of its own.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"

#include <cstdint>
#include <vector>

namespace CorvaneClient
{

enum class CaptureCommand
{
    None = 0, // the last command was taken
    EndCapture = 1,
    StartScreenGrab = 2,
    StartRedrawHooks = 3,
    StartMirrorDriver = 4,
    StartOptimum = 5, // the view chooses the method from the sharing settings
    UpdateRate = 6    // read GetSlowCapture again
};

// A request to capture the whole display once.
enum class CaptureScreen
{
    None = 0,
    Whole = 1,
    WholeWithoutTopMostWindows = 2
};

// One of the client's own windows that lies over a shared display. `window` and `index` identify it.
struct SharedWindow
{
    HWND window = nullptr;
    HWND parent = nullptr;
    CRect rect; // in screen coordinates
    int index = 0;
};

enum class ScreenCaptureHint
{
    Subscribed = 0,
    Command = 1,       // data: the display
    CaptureScreen = 2, // data: the display
    SlowViewer = 3     // data: the viewer
};

struct ScreenCaptureNote
{
    int displayId = kNoDisplay;
    std::uint32_t slowViewerId = 0;
};

class CHostInfo;

class CScreenCaptureCommands : public CObservable<ScreenCaptureHint, ScreenCaptureNote>
{
public:
    CaptureCommand GetCaptureCommand(int displayId) const;
    CaptureScreen GetCaptureScreen(int displayId) const;
    bool IsSlowViewerReported() const { return m_slowViewerReported; }
    const std::vector<SharedWindow>& GetSharedWindows() const { return m_sharedWindows; }

    // Whether to capture at the slow rate.
    bool GetSlowCapture() const { return m_slowCapture; }

private:
    friend class CHostInfo;

    explicit CScreenCaptureCommands(const CHostInfo& hostInfo) : m_hostInfo(hostInfo) {}

    const CHostInfo& m_hostInfo;
    std::vector<SharedWindow> m_sharedWindows;
    bool m_slowViewerReported = false;
    bool m_slowCapture = false;
};

using IScreenCaptureCommandModel = const CScreenCaptureCommands;
using IScreenCaptureCommandObserver = CObserver<CScreenCaptureCommands>;

} // namespace CorvaneClient
