// What controllers need of the application and the machine. The application hands it to the controller manager; tests
// hand in fakes (tests/support/controllers). All of it is used on the user-interface thread, and outlives the manager.
#pragma once

#include "framework/Win32.h"
#include "models/files/Download.h"

class ISystemFunctions;

namespace CorvaneClient
{

class IMonitorList;

class IApplicationStateChanger
{
public:
    virtual ~IApplicationStateChanger() = default;

    // Enters the requested state, if it is another. "Now" may destroy the caller; "Safe" waits for the message loop.
    virtual void TriggerPossibleMajorStateChangeNow() = 0;
    virtual void TriggerPossibleMajorStateChangeSafe() = 0;
};

class IApplicationMainWindow
{
public:
    virtual ~IApplicationMainWindow() = default;

    // The meeting selection dialog or the conference window; null when there is neither.
    virtual HWND GetMainWindowHandle() const = 0;
};

// Occupies the display adapter's hardware overlay, so that video players draw where screen capture can see it.
class IOverlayCapture
{
public:
    virtual ~IOverlayCapture() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
};

struct ControllerServices
{
    IApplicationStateChanger& stateChanger;
    IApplicationMainWindow& mainWindow;
    const IMonitorList& monitors;
    IOverlayCapture& overlay;
    const ISystemFunctions& clock;
    DownloadOpener openDownload; // the product's is OpenServerDownload
};

} // namespace CorvaneClient
