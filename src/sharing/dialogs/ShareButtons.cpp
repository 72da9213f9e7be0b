#include "sharing/dialogs/ShareButtons.h"

#include "SharedViewCode/SharingHelpers.h"
#include "controllers/ControllerManager.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "models/display/DisplayInfo.h"
#include "resources/sharing/SharingIds.h"
#include "sharing/dialogs/SharingStart.h"

namespace CorvaneClient
{
namespace
{

AppState CurrentState()
{
    return g_pControllerManager->GetApplicationState();
}

bool CanShare()
{
    return g_pControllerManager->CanShareDesktop();
}

} // namespace

CShareDesktopButton::CShareDesktopButton(const CDisplayInfo& owner) : m_owner(owner)
{
    On<WM_CREATE>(&CShareDesktopButton::OnCreate);
    On<WM_DESTROY>(&CShareDesktopButton::OnDestroy);
    On<WM_LBUTTONUP>(&CShareDesktopButton::OnLButtonUp);
}

CShareDesktopButton::~CShareDesktopButton()
{
    Unsubscribe();
}

int CShareDesktopButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CShareDesktopButton::OnCreate Failed");
        return -1;
    }
    SetImageResource(IDB_SHARE_DESKTOP);
    m_controlSettings.Subscribe(g_pControllerManager->GetControlSettingsController(false));
    if (CurrentState() == AppState::Viewer)
        m_hostInfo.Subscribe(g_pControllerManager->GetHostInfoClientController(false));
    return 0;
}

void CShareDesktopButton::OnDestroy()
{
    Unsubscribe();
}

void CShareDesktopButton::Unsubscribe()
{
    StopTimer(kRequestTimer);
    m_controlSettings.Unsubscribe();
    m_hostInfo.Unsubscribe();
}

void CShareDesktopButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    GetStatCollector()->Record(StatCategory::Sharing, "s", "DesktopShareButton");
    HandleShareDesktop();
}

// Presenting may end the viewer state, and this button with it, inside the call.
void CShareDesktopButton::HandleShareDesktop()
{
    LogTrace(L"HandleShareDesktop");
    const AppState state = CurrentState();
    if (state == AppState::Viewer && HandleTryToStartSharing())
    {
        if (CanShare())
        {
            Enable(false);
            StartTimer(kRequestTimer, kRequestPollMs, true);
            if (CHostInfoClientController* const hostInfo = g_pControllerManager->GetHostInfoClientController(false))
                hostInfo->RequestToShare();
        }
        else
            HandleStartSharingResponse(false);
    }
    else if (state == AppState::Presenter)
    {
        if (CHostInfoPresenterController* const hostInfo = g_pControllerManager->GetHostInfoPresenterController(false))
            hostInfo->HandleTryToStopSharing(m_owner.GetDisplayId(), true);
    }
    LogTrace(L"HandleShareDesktop done");
}

void CShareDesktopButton::OnHostInfoUpdate(HostInfoHint hint)
{
    if (hint != HostInfoHint::SharingRequest || !m_hostInfo.IsSubscribed())
        return;
    Enable(!m_hostInfo->IsSharingRequestPending() && CanShare());
}

void CShareDesktopButton::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint != ControlSettingsHint::Share)
        return;
    Enable(CanShare());
    StopTimer(kRequestTimer);
}

// The answer to a request may come in a way that the host information does not announce.
void CShareDesktopButton::OnTimer(int timerId)
{
    if (timerId != kRequestTimer || g_pControllerManager->IsExiting() || !IsWindow())
        return;
    const auto* hostInfo = g_pControllerManager->GetHostInfoClientController(false);
    if (hostInfo && hostInfo->GetModel().IsSharingRequestPending())
        return;
    Enable(CanShare());
    StopTimer(kRequestTimer);
}

CShareDesktopRegionButton::CShareDesktopRegionButton(const CDisplayInfo& owner) : m_owner(owner)
{
    On<WM_CREATE>(&CShareDesktopRegionButton::OnCreate);
    On<WM_DESTROY>(&CShareDesktopRegionButton::OnDestroy);
    On<WM_LBUTTONUP>(&CShareDesktopRegionButton::OnLButtonUp);
}

CShareDesktopRegionButton::~CShareDesktopRegionButton()
{
    Unsubscribe();
}

int CShareDesktopRegionButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CShareDesktopRegionButton::OnCreate Failed");
        return -1;
    }
    SetImageResource(IDB_SHARE_REGION);
    m_controlSettings.Subscribe(g_pControllerManager->GetControlSettingsController(false));
    if (CurrentState() == AppState::Presenter)
    {
        m_hostInfo.Subscribe(g_pControllerManager->GetHostInfoPresenterController(false));
        SetInactive(false);
    }
    else
    {
        LogError(L"Only the current presenter is allowed to have this button at this stage of development.");
        SetInactive(true);
    }
    return 0;
}

void CShareDesktopRegionButton::OnDestroy()
{
    Unsubscribe();
}

void CShareDesktopRegionButton::Unsubscribe()
{
    m_controlSettings.Unsubscribe();
    m_hostInfo.Unsubscribe();
}

void CShareDesktopRegionButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (CurrentState() != AppState::Presenter)
    {
        SetInactive(true);
        ReleaseClick(keys, point); // lets go of the mouse
        return;
    }
    if (!ReleaseClick(keys, point))
        return;
    GetStatCollector()->Record(StatCategory::Sharing, "s", "DesktopRegionShareButton");
    SetPressed(true);
    // A second press gives the choice up again.
    if (CHostInfoPresenterController* const hostInfo = g_pControllerManager->GetHostInfoPresenterController(false))
        hostInfo->SetDisplayOption(true, m_owner.GetDisplayId());
}

void CShareDesktopRegionButton::OnHostInfoUpdate(HostInfoHint hint, const HostInfoNote& note)
{
    if (hint == HostInfoHint::RegionSelection)
        SetPressed(note.regionSelection);
    else
        UpdateInactive();
}

void CShareDesktopRegionButton::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::Share)
        UpdateInactive();
}

void CShareDesktopRegionButton::UpdateInactive()
{
    SetInactive(CurrentState() != AppState::Presenter);
}

} // namespace CorvaneClient
