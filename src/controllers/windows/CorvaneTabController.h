// Changes the tabs. The presenter drags their own; a viewer's follow the presenter's while the picture is fitted to
// the window, and can be dragged otherwise.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "models/participants/RaiseHand.h"
#include "models/sharing/HostInfo.h"
#include "models/video/VideoDecompressor.h"
#include "models/windows/ConferenceWindowUI.h"
#include "models/windows/CorvaneTabData.h"

namespace CorvaneClient
{

class CTabMoveMessage;

class CCorvaneTabController : public CController<CCorvaneTabData>
{
public:
    explicit CCorvaneTabController(CControllerManager& manager);

    using CCorvaneTabData::DragTo;
    using CCorvaneTabData::EndDrag;
    using CCorvaneTabData::NotifyTabChanged;
    using CCorvaneTabData::RemoveDisplay;
    using CCorvaneTabData::RemoveWindow;
    using CCorvaneTabData::SetCompactPanel;
    using CCorvaneTabData::SetDoubleLineGrip;
    using CCorvaneTabData::SetElementShown;
    using CCorvaneTabData::SetGlobalToolTipPoint;
    using CCorvaneTabData::SetMenuButtonLength;
    using CCorvaneTabData::SetPanelContentLength;
    using CCorvaneTabData::SetPanelShown;
    using CCorvaneTabData::SetShareDesktopButtonLength;
    using CCorvaneTabData::SetShareRegionButtonLength;
    using CCorvaneTabData::SetTabShown;
    using CCorvaneTabData::SetToolButtonsShown;
    using CCorvaneTabData::StartDrag;

    // The application calls these when it creates and destroys the views of a state, before it creates the windows.
    void BeginViewerTabs(IHostInfoModel& hostInfo);
    void EndViewerTabs();
    void BeginPresenterTabs();

    // What a meeting window, the viewer's or a presenter's, makes of the tabs when it is created: never the extra
    // button; in the normal client mode the tabs show, without the audio button or any audio panel while audio is
    // off (disabled on the server, or the user joined without it); integrated with the meeting-room product they do
    // not show. False when it hid the audio elements, so that the window hides its own audio controls too.
    bool SetUpForMeetingWindow();

    // Called by a tab window when it is created.
    void HandleInitializeTab(int windowId);

    // The parent's client rectangle. `reset` sends the tab back to the place of a new one.
    void SetParentRect(const CRect& rect, bool reset, int windowId);
    void SetTabMovable(bool movable);

    // Opens or closes the window's audio panel; does nothing while audio is off.
    void TogglePanel(int windowId);

    // While audio is off no tab shows the audio button or an audio panel.
    void HideAudioElements();

    // As if the user had clicked the button; the button, which observes the model, does the rest.
    void ActivateAudioButton(int windowId) { NotifyObservers(Hint::AudioButtonActivated, windowId); }
    void ActivateVideoButton(int windowId) { NotifyObservers(Hint::VideoButtonActivated, windowId); }
    void ActivateParticipantsButton(int windowId) { NotifyObservers(Hint::ParticipantsButtonActivated, windowId); }

    // Where the presenter's tab is. Ignored while the local user presents.
    void HandleTabMoveMessage(const CTabMoveMessage& message);

    void DumpTabData(std::vector<std::wstring>& lines) const { CCorvaneTabData::DumpTabData(lines); }

private:
    bool IsAudioOn() const;
    bool IsPictureFitted() const;
    void UpdateConferenceWindows(ConferenceWindowHint hint, int key);
    void UpdateHostInfo(HostInfoHint hint);
    void UpdateRaiseHand(RaiseHandHint hint);
    void UpdateVideo(VideoDecompressorHint hint);

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a presenter may move a tab where it cannot stand at every message
    IConferenceWindowUIObserver m_conferenceWindows{this, &CCorvaneTabController::UpdateConferenceWindows};
    IHostInfoObserver m_hostInfo{this, &CCorvaneTabController::UpdateHostInfo};
    IRaiseHandObserver m_raiseHand{this, &CCorvaneTabController::UpdateRaiseHand};
    IVideoDecompressorObserver m_video{this, &CCorvaneTabController::UpdateVideo};
};

} // namespace CorvaneClient
