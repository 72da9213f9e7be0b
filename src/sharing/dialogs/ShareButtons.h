// The two tool buttons with which sharing starts and is steered, on the tab and the toolbar of a window. They watch the
// control settings and the host information to enable or grey themselves. User-interface thread only.
#pragma once

#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "foundation/Timerable.h"
#include "models/meeting/ControlSettings.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

class CDisplayInfo;

// A viewer asks to present with it, or presents at once when nothing stands in the way; the presenter stops sharing
// the button's display.
class CShareDesktopButton : public CTextIconButton, private CTimerable
{
public:
    static constexpr int kRequestTimer = 0;
    static constexpr UINT kRequestPollMs = 100;

    // The display information stays the owner's.
    explicit CShareDesktopButton(const CDisplayInfo& owner);
    ~CShareDesktopButton() override;

    void HandleShareDesktop();

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void OnTimer(int timerId) override;
    void OnHostInfoUpdate(HostInfoHint hint);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void Unsubscribe();

    const CDisplayInfo& m_owner;
    CFollowingObserver<CHostInfo> m_hostInfo{this, &CShareDesktopButton::OnHostInfoUpdate};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CShareDesktopButton::OnControlSettingsUpdate};
};

// The presenter switches the choice of a region to share on and off with it; it looks pressed while the choice runs.
class CShareDesktopRegionButton : public CTextIconButton
{
public:
    explicit CShareDesktopRegionButton(const CDisplayInfo& owner);
    ~CShareDesktopRegionButton() override;

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void OnHostInfoUpdate(HostInfoHint hint, const HostInfoNote& note);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void UpdateInactive();
    void Unsubscribe();

    const CDisplayInfo& m_owner;
    IHostInfoObserver m_hostInfo{this, &CShareDesktopRegionButton::OnHostInfoUpdate};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CShareDesktopRegionButton::OnControlSettingsUpdate};
};

} // namespace CorvaneClient
