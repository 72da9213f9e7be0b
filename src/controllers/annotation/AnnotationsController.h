// All that is done with ink in a meeting: applies what the others draw and erase, shows and hides the presenter's
// acetates, and has a meeting room capture the screen before its ink goes. Nothing but that request is posted from
// here: the conference-server view sends what the model's hints announce.
#pragma once

#include <set>

#include "controllers/Controller.h"
#include "controllers/annotation/AnnotationReplay.h"
#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "models/annotation/Annotations.h"
#include "models/annotation/CurrentTool.h"
#include "models/application/ExitState.h"
#include "models/board/QuelmBoard.h"
#include "models/meeting/UserInfo.h"
#include "models/sharing/HostInfo.h"
#include "foundation/LogThrottle.h"

class CLayeredDisplay;

namespace CorvaneClient
{

class CAnnotationsController : public CController<CAnnotations>, public CTimerable
{
public:
    static constexpr int kRemovalTimer = 0;
    static constexpr int kUnblockTimer = 1;

    explicit CAnnotationsController(CControllerManager& manager);

    // The application calls these as it enters and leaves a role. Entering drops every acetate and layered display, so
    // it comes before the role's windows are created. A meeting room's acetates are Aware where others' are None.
    void SubscribeToHostInfoClient();
    void UnsubscribeFromHostInfoClient();
    void SubscribeToHostInfoPresenter(bool meetingRoom);
    void UnsubscribeFromHostInfoPresenter();

    // From the conference-server view.
    void ProcessAnnotationMessage(const CAnnotationMessage& message);
    void HandleEraseMessage(const CEraseMessage& message);
    void SetAcetateState(AcetateType type, int windowKey);
    void HandleDoAutoCapture(int windowKey);

    // While the window is switching, showing and hiding wait for it. Hiding and clearing take kAllWindows.
    void DoShowAcetate(int windowKey);
    void DoHideAceatete(int windowKey);
    void HandleHideAcetate(int windowKey);
    void ClearAcetate(int windowKey);

    // An acetate that came up for others' ink shows without taking the foreground: the presenter may be typing
    // elsewhere. The presenter's own pen on the display takes it as before.
    bool IsAcetateForReceivedInk(int windowKey) const { return m_acetatesForReceivedInk.contains(windowKey); }

    // The presenter window reports that it starts to show or hide its acetate, and None when it has finished.
    void ResumeBlockedAcetateAction(AcetateSwitch switching, int windowKey);

    // Asks the meeting room that owns the meeting to capture the annotated screen. False when nothing was sent.
    bool HandleSendOutDoAutoCapture(bool includeAware, int windowKey);

    // For the meeting room, while it captures. The block ends by itself after five seconds.
    void SetBlockingSharingUpdates(bool blocking);
    void StopBlockingSharingUpdates();

    // Whether the local user is drawing, or erasing. Both take kAllWindows.
    bool IsDrawingInProgress(int windowKey) const;
    bool IsEditInProgress(int windowKey) const;

    // At each press: AwareAreaHit::windowFlag. Without it, a viewer's stroke over an aware area is shown for longer.
    void SetStreamWindowFlag(bool flag, int inputStreamId) { m_streamWindowFlags[inputStreamId] = flag; }

    // An erasure for the board service, in screen coordinates.
    std::wstring BuildEraseXml(const SEraseData& erase, int windowKey) const;

    // For the layered displays.
    CPageModel& GetAcetateForWindow(int windowKey) { return GetPageModel(windowKey); }
    CPageController& GetPageControllerForWindow(int windowKey) { return GetPageController(windowKey); }
    using CAnnotations::AddAnnotation;
    using CAnnotations::AddErase;
    using CAnnotations::BeginStroke;
    using CAnnotations::ContinueStroke;
    using CAnnotations::EndStroke;

    void OnTimer(int timerId) override;

private:
    // Over an aware area the presenter's application takes the ink, so a viewer shows its own copy only until the
    // picture has caught up.
    struct PendingRemoval
    {
        CDeadline deadline;
        int annotationId;
        int windowKey;
    };

    bool IsPresenting() const;
    bool IsSwitching(int windowKey) const { return GetAcetateSwitching(windowKey) != AcetateSwitch::None; }
    std::vector<CLayeredDisplay*> GetLayeredDisplays(int windowKey) const;
    std::vector<int> GetSharedDisplayIds() const;
    void EnterRole();
    void LeaveRole();
    bool MayAnnotate(std::uint32_t senderId) const;
    void ShowAcetateForReceivedInk(int windowKey);
    bool MayRequestAutoCapture() const;
    void ScheduleAnnotationRemoval(const SNewAnnotationData& added, int windowKey);
    void RemoveExpiredAnnotations();
    void FitAcetateToAwareAreas(int displayId);

    void UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note);
    void UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note);
    void UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update);
    void UpdateExit();
    void UpdateQuelmBoard(QuelmBoardHint hint);
    void UpdateUserInfo();

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a server may ask for a capture at every message
    CAnnotationReplay m_replay;
    bool m_meetingRoomPresenter = false;
    std::map<int, bool> m_streamWindowFlags;
    std::set<int> m_acetatesForReceivedInk;
    std::vector<PendingRemoval> m_pendingRemovals;

    IHostInfoObserver m_hostInfo{this, &CAnnotationsController::UpdateHostInfo};
    IAnnotationsObserver m_annotations{this, &CAnnotationsController::UpdateAnnotations};
    ICurrentToolObserver m_currentTool{this, &CAnnotationsController::UpdateCurrentTool};
    IExitObserver m_exit{this, &CAnnotationsController::UpdateExit};
    IQuelmBoardObserver m_board{this, &CAnnotationsController::UpdateQuelmBoard};
    IUserInfoObserver m_userInfo{this, &CAnnotationsController::UpdateUserInfo};
};

} // namespace CorvaneClient
