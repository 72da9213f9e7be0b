// What controllers need of the application and the machine. The application hands it to the controller manager; tests
// hand in fakes (tests/support/controllers). All of it is used on the user-interface thread, and outlives the manager.
#pragma once

#include "framework/Win32.h"
#include "models/files/Download.h"

#include <functional>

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

// Has a controller's work follow its models a few times a turn of the message loop, as windows follow theirs (the
// product's is FollowTurns, over CUpdateTurns): for a controller whose changes move windows, which a burst of messages
// would otherwise move at each. It returns what notes the work as due; the work runs once the thread has handled the
// messages already waiting, and never after the returned function is gone.
using TurnFollower = std::function<std::function<void()>(std::function<void()> work)>;

struct ControllerServices
{
    IApplicationStateChanger& stateChanger;
    IApplicationMainWindow& mainWindow;
    const IMonitorList& monitors;
    IOverlayCapture& overlay;
    const ISystemFunctions& clock;
    DownloadOpener openDownload; // the product's is OpenServerDownload
    TurnFollower followTurns;
};

} // namespace CorvaneClient
