// A whole set of real controllers, with a fake application, machine and server around it. It starts in the meeting
// list. A test may have several; the oldest is g_pControllerManager.
#pragma once

#include "controllers/ControllerManager.h"
#include "controls/UpdateTurns.h"
#include "models/display/MonitorList.h"
#include "support/ManualClock.h"
#include "support/controllers/FakeDownloads.h"
#include "support/controllers/FakeServer.h"

namespace CorvaneClient
{

// One primary monitor of 1920 by 1080 at first. After a change, have the monitor controller refresh.
struct CFakeMonitors : IMonitorList
{
    static constexpr int kTaskBarHeight = 40;

    CFakeMonitors() { Add({0, 0, 1920, 1080}); }

    MonitorInfo& Add(const CRect& rect);

    std::vector<MonitorInfo> EnumerateMonitors() const override { return list; }
    std::vector<std::wstring> GetMirrorDeviceNames() const override { return mirrorNames; }

    std::vector<MonitorInfo> list;
    std::vector<std::wstring> mirrorNames;
};

struct CFakeOverlay : IOverlayCapture
{
    void Start() override { running = true; }
    void Stop() override { running = false; }

    bool running = false;
};

class CTestClient : private IApplicationStateChanger, private IApplicationMainWindow
{
public:
    explicit CTestClient(CFakeMonitors initialMonitors = {});
    ~CTestClient() override;

    // As the application does it, less the windows and views.
    void ChangeState(AppState newState);
    void JoinMeeting(std::uint32_t userId, std::uint32_t ownerId, AppState state = AppState::Viewer);
    // As the server announces a participant who comes, or goes where present is false.
    void AnnounceParticipant(std::uint32_t id, const std::wstring& name, bool present = true);

    // Makes this client g_pControllerManager, for the windows that a test is about to use.
    void MakeCurrent() { g_pControllerManager = &manager; }

    // A requested state is entered at once for "Now"; for "Safe" this is set, and the test enters it.
    bool stateChangePending = false;
    HWND mainWindow = nullptr;
    CManualClock clock;
    CFakeMonitors monitors;
    CFakeOverlay overlay;
    CFakeServer server;
    CFakeDownloads downloads;
    CControllerManager manager{{*this, *this, monitors, overlay, clock, downloads.GetOpener(), FollowTurns}};

private:
    void TriggerPossibleMajorStateChangeNow() override;
    void TriggerPossibleMajorStateChangeSafe() override { stateChangePending = true; }
    HWND GetMainWindowHandle() const override { return mainWindow; }
};

} // namespace CorvaneClient
