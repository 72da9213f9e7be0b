// A presenter who shares the first display, with the presenter's frame window over it.
#pragma once

#include "client/presenter/PresenterWindow.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "support/controllers/TestClient.h"

#include <memory>
#include <optional>

namespace CorvaneClient
{

struct PresentingDisplay
{
    // `recorded` is a shared area that the presenter's last session left; without one the whole display is shared.
    explicit PresentingDisplay(std::optional<CRect> recorded = {}, CFakeMonitors monitors = {}) : client(monitors)
    {
        client.MakeCurrent();
        client.JoinMeeting(1, 2, AppState::Presenter);
        client.manager.GetMonitorController()->SetSharedMonitor(0);
        if (recorded)
            Host().StartSharingDisplay({*recorded, 32, 0});
        window = std::make_unique<CPresenterWindow>(0, CPresenterWindow::Services{});
        EXPECT_TRUE(window->Create());
        client.mainWindow = *window;
    }
    ~PresentingDisplay() { window.reset(); }

    CHostInfoPresenterController& Host() { return *client.manager.GetHostInfoPresenterController(); }
    CRect Shared() { return Host().GetModel().GetSharedRect(0); }

    void Press(CPoint screen) { window->Send(WM_LBUTTONDOWN, MK_LBUTTON, ToClient(screen)); }
    void MoveTo(CPoint screen) { window->Send(WM_MOUSEMOVE, MK_LBUTTON, ToClient(screen)); }
    void Release(CPoint screen) { window->Send(WM_LBUTTONUP, 0, ToClient(screen)); }
    LPARAM ToClient(CPoint screen)
    {
        const CPoint point = window->ScreenToClient(screen);
        return MAKELPARAM(point.x, point.y);
    }
    void Drag(CPoint from, CPoint to)
    {
        Press(from);
        MoveTo(to);
        Release(to);
    }

    CTestClient client;
    std::unique_ptr<CPresenterWindow> window;
};

} // namespace CorvaneClient
