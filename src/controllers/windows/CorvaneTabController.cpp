#include "controllers/windows/CorvaneTabController.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "foundation/Log.h"
#include "protocol/AnnotationMessages.h"

namespace CorvaneClient
{

namespace
{

constexpr int kMaxTabDistance = SHRT_MAX; // no screen is longer

bool IsPossible(const TabPlacement& placement)
{
    const bool edgesMeet = (IsHorizontalEdge(placement.edge) && IsVerticalEdge(placement.distanceEdge)) ||
                           (IsVerticalEdge(placement.edge) && IsHorizontalEdge(placement.distanceEdge));
    return edgesMeet && placement.distance >= 0 && placement.distance <= kMaxTabDistance;
}

} // namespace

CCorvaneTabController::CCorvaneTabController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond)
{
    m_video.Subscribe(manager.GetVideoDecompressorController());
    UpdateVideo(VideoDecompressorHint::EnabledOnServer);
    SetElementShown(TabElement::AudioButton, IsAudioOn());

    // The server may allow or forbid raising hands at any time during the meeting.
    m_raiseHand.Subscribe(manager.GetRaiseHandController(), NotifyNow::Yes);
}

void CCorvaneTabController::BeginViewerTabs(IHostInfoModel& hostInfo)
{
    m_conferenceWindows.Subscribe(m_manager.GetConferenceWindowUIController());
    m_hostInfo.Subscribe(hostInfo);
    ClearTabData();
    SetTabMovable(false);
}

void CCorvaneTabController::EndViewerTabs()
{
    m_conferenceWindows.Unsubscribe();
    m_hostInfo.Unsubscribe();
}

void CCorvaneTabController::BeginPresenterTabs()
{
    ClearTabData();
    SetTabMovable(true);
}

bool CCorvaneTabController::SetUpForMeetingWindow()
{
    SetElementShown(TabElement::ExtraButton, false);
    switch (m_manager.GetApplicationStateModel().GetClientMode())
    {
    case ClientMode::Normal:
    case ClientMode::NoAudio:
        SetTabShown(true);
        if (IsAudioOn())
            return true;
        HideAudioElements();
        return false;
    case ClientMode::MeetingRoom:
        SetTabShown(false);
        return true;
    }
    LogError(L"There should be no other client modes at this point, but still caught an unhandled client mode.");
    return true;
}

void CCorvaneTabController::HandleInitializeTab(int windowId)
{
    InitializeTab(windowId);

    // A window that is opened during the sharing has had its display from the start.
    if (m_conferenceWindows.IsSubscribed())
        UpdateConferenceWindows(ConferenceWindowHint::DisplayId, windowId);
}

void CCorvaneTabController::SetParentRect(const CRect& rect, bool reset, int windowId)
{
    SetScaleToWindow(IsPictureFitted());
    CCorvaneTabData::SetParentRect(rect, reset, windowId);
}

void CCorvaneTabController::SetTabMovable(bool movable)
{
    SetScaleToWindow(IsPictureFitted());
    CCorvaneTabData::SetTabMovable(movable);
}

void CCorvaneTabController::TogglePanel(int windowId)
{
    if (IsAudioOn())
        SetPanelShown(!IsPanelShown(windowId), windowId);
}

void CCorvaneTabController::HideAudioElements()
{
    SetElementShown(TabElement::AudioButton, false);
    SetPanelShown(false, kAllWindows);
}

void CCorvaneTabController::HandleTabMoveMessage(const CTabMoveMessage& message)
{
    if (!m_hostInfo.IsSubscribed() || m_manager.GetApplicationState() == AppState::Presenter)
        return;
    const TabPlacement placement{TabEdge{message.edge}, TabEdge{message.closestEdge}, message.distance};
    if (!IsPossible(placement))
    {
        m_throttledTrace.Log(LogLevel::Warning, L"Ignored a tab move to edge %d, %d from edge %d", message.edge,
                             message.distance, message.closestEdge);
        return;
    }
    SetDisplayPlacement(placement, m_hostInfo->GetSharedRect(message.displayId), message.displayId);
}

// Off while the server does not offer audio, or the user joined without it.
bool CCorvaneTabController::IsAudioOn() const
{
    return m_manager.GetAudioInfoController()->GetModel().IsAudioActive();
}

// There is one answer for all tabs, so the first window decides.
bool CCorvaneTabController::IsPictureFitted() const
{
    const CConferenceWindowUIController* windows = m_manager.GetConferenceWindowUIController(false);
    return windows && m_manager.GetApplicationState() == AppState::Viewer && windows->GetModel().IsFitToWindow(0);
}

void CCorvaneTabController::UpdateConferenceWindows(ConferenceWindowHint hint, int key)
{
    if (hint == ConferenceWindowHint::DisplayId)
        SetWindowDisplay(m_conferenceWindows->GetWindowDisplayId(key), key);
    else if (hint == ConferenceWindowHint::FitToWindow)
        SetTabMovable(!IsPictureFitted());
}

void CCorvaneTabController::UpdateHostInfo(HostInfoHint hint)
{
    if (hint != HostInfoHint::HostId)
        return;
    const std::vector<SharedDisplay> displays = m_hostInfo->GetDisplays();
    for (const SharedDisplay& display : displays)
        SetDisplayRect(display.sharedRect, display.displayId);
}

void CCorvaneTabController::UpdateRaiseHand(RaiseHandHint hint)
{
    if (hint == RaiseHandHint::EnabledSet)
        SetElementShown(TabElement::RaiseHandButton, m_raiseHand->IsRaiseHandEnabled());
}

void CCorvaneTabController::UpdateVideo(VideoDecompressorHint hint)
{
    if (hint == VideoDecompressorHint::EnabledOnServer)
        SetElementShown(TabElement::VideoButton, m_video->IsVideoEnabledOnServer());
}

} // namespace CorvaneClient
