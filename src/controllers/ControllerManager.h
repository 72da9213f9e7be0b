// Creates and destroys the controllers in groups as the application state changes, and hands them out. It also answers
// the questions about the local user's role and rights that many windows ask. User-interface thread only.
//
//     g_pControllerManager->GetExitController()->SetExitState(ExitCode::Quit);
//
// An accessor returns null while its group does not exist; a caller that expects this passes false, to keep it out of
// the log. Include the controller's own header to use it: this one knows controllers by name only.
#pragma once

#include "controllers/ControllerGroup.h"
#include "controllers/ControllerServices.h"
#include "models/application/ApplicationState.h"

#include <atomic>
#include <cstdint>

class CLayeredDisplay;

namespace CorvaneClient
{

class CControllerManager
{
public:
    explicit CControllerManager(const ControllerServices& services) : m_services(services) {}
    ~CControllerManager();

    // The first and the last step of a change of state; between them the groups of both states exist.
    // DestroyData(AppState::None, current) is the shutdown.
    void CreateData(AppState newState, AppState oldState);
    void DestroyData(AppState newState, AppState oldState);

    AppState GetApplicationState() const { return m_applicationState.GetState(); }
    CApplicationState& GetApplicationStateModel() { return m_applicationState; }
    const CApplicationState& GetApplicationStateModel() const { return m_applicationState; }
    void TriggerPossibleMajorStateChangeNow() { m_services.stateChanger.TriggerPossibleMajorStateChangeNow(); }
    void TriggerPossibleMajorStateChangeSafe() { m_services.stateChanger.TriggerPossibleMajorStateChangeSafe(); }

    bool IsExiting() const { return m_exiting; }
    void SetExiting() { m_exiting = true; }

    HWND GetMainWindowHandle() const { return m_services.mainWindow.GetMainWindowHandle(); }
    const ISystemFunctions& GetClock() const { return m_services.clock; }
    std::function<void()> FollowTurns(std::function<void()> work) const
    {
        return m_services.followTurns(std::move(work));
    }

    // The local user's participant id.
    std::uint32_t GetMyUserId() const;
    bool IsLocalUserConferenceOwner() const;
    bool IsLocalUserPresenter() const;
    bool IsLocalUserOwnerOrPresenter() const;

    // The sharing model of the local user's role; null outside a meeting.
    const class CHostInfo* GetHostInfo() const;
    bool CanShareDesktop() const;

    // With checkSharedMonitors, also false while a shared monitor is still being prepared.
    bool CanUseAnnotationTools(bool checkSharedMonitors) const;

    // The annotation layers of a window; null outside a meeting, or when it has none and `create` is false. A change
    // of role destroys them, so ask each time.
    CLayeredDisplay* GetLayeredDisplay(int windowKey, bool create) const;
    void RemoveLayeredDisplay(int windowKey) const;

    // Whether the participant is one of the meeting's administrators.
    bool IsInConferenceInfoIdList(std::uint32_t participantId) const;
    bool IsLocalUserInConferenceInfoIdList() const { return IsInConferenceInfoIdList(GetMyUserId()); }

    // MasterServerRight bits: what the portal grants, or all of them when there is no portal.
    std::uint32_t GetMasterServerRights() const;

    // Whether there is a telephone conference for the local user to dial into. Computer audio does not count.
    bool IsAudioAvailable() const;

    template <class Controller>
    using Slot = CControllerSlot<Controller>;

    // The global group: from the first meeting list to the shutdown.
    Slot<class CExitController> GetExitController{"Exit"};
    Slot<class CAutoJoinController> GetAutoJoinController{"AutoJoin"};
    Slot<class CConferenceInfoController> GetConferenceInfoController{"ConferenceInfo"};
    Slot<class CConferenceServerConnectionController> GetConferenceServerConnectionController{
        "ConferenceServerConnection"};
    Slot<class CMasterServerConnectionController> GetMasterServerConnectionController{"MasterServerConnection"};
    Slot<class CMasterServerUserDataController> GetMasterServerUserDataController{"MasterServerUserData"};
    Slot<class CUserInfoController> GetUserInfoController{"UserInfo"};
    Slot<class CSendMessageToServerController> GetSendMessageToServerController{"SendMessageToServer"};
    Slot<class CPostMessageToServerController> GetPostMessageToServerController{"PostMessageToServer"};
    Slot<class CLogToServerController> GetLogToServerController{"LogToServer"};
    Slot<class CMonitorController> GetMonitorController{"Monitor"};
    Slot<class CSharingSettingsController> GetSharingSettingsController{"SharingSettings"};
    Slot<class CExternalCommandController> GetExternalCommandController{"ExternalCommand"};
    Slot<class CParticipantListController> GetParticipantListController{"ParticipantList"};
    Slot<class CVideoInfoController> GetVideoInfoController{"VideoInfo"};
    Slot<class CVideoSelectionCommandController> GetVideoSelectionCommandController{"VideoSelectionCommand"};
    Slot<class CAudioInfoController> GetAudioInfoController{"AudioInfo"};
    Slot<class CAudioDataController> GetAudioDataController{"AudioData"};
    Slot<class CServiceInfoController> GetServiceInfoController{"ServiceInfo"};
    Slot<class CQuelmBoardController> GetQuelmBoardController{"QuelmBoard"};
    Slot<class CWindowPositionController> GetWindowPositionController{"WindowPosition"};
    Slot<class CDelayController> GetDelayController{"Delay"};
    Slot<class CVardelIntegrationController> GetVardelIntegrationController{"VardelIntegration"};
    Slot<class CCommandLineInterpreterController> GetCommandLineInterpreterController{"CommandLineInterpreter"};
    Slot<class CProtocolDefinitionController> GetProtocolDefinitionController{"ProtocolDefinition"};
    Slot<class CProtocolDefinitionController> GetServerProtocolDefinitionController{"ServerProtocolDefinition"};
    Slot<class CAboutBoxController> GetAboutBoxController{"AboutBox"};
    Slot<class CFileTransferController> GetFileTransferController{"FileTransfer"};
    Slot<class CFileVersionController> GetFileVersionController{"FileVersion"};
    Slot<class CLanguageController> GetLanguageController{"Language"};
    Slot<class COneTouchShareController> GetOneTouchShareController{"OneTouchShare"};
    Slot<class CSimpleMessageController> GetSimpleMessageController{"SimpleMessage"};
    Slot<class CSearchHistoryController> GetSearchHistoryController{"SearchHistory"};
    Slot<class CEnableUIController> GetEnableUIController{"EnableUI"};

    // The meeting-list group.
    Slot<class CConferenceListController> GetConferenceListController{"ConferenceList"};
    Slot<class CKnockToJoinController> GetKnockToJoinController{"KnockToJoin"};

    // The conference group: for a whole meeting, whoever presents.
    Slot<class CDesktopBitmapController> GetDesktopBitmapController{"DesktopBitmap"};
    Slot<class CControlSettingsController> GetControlSettingsController{"ControlSettings"};
    Slot<class CRemoteControlController> GetRemoteControlController{"RemoteControl"};
    Slot<class CHatchingController> GetHatchingController{"Hatching"};
    Slot<class CCursorController> GetCursorController{"Cursor"};
    Slot<class CAnnotationsController> GetAnnotationsController{"Annotations"};
    Slot<class CCurrentToolController> GetCurrentToolController{"CurrentTool"};
    Slot<class CPointerDataController> GetPointerDataController{"PointerData"};
    Slot<class CRaiseHandController> GetRaiseHandController{"RaiseHand"};
    Slot<class CVideoDecompressorFrameQueueController> GetVideoDecompressorFrameQueueController{
        "VideoDecompressorFrameQueue"};
    Slot<class CVideoCompressorController> GetVideoCompressorController{"VideoCompressor"};
    Slot<class CVideoCaptureCommandController> GetVideoCaptureCommandController{"VideoCaptureCommand"};
    Slot<class CVideoDecompressorController> GetVideoDecompressorController{"VideoDecompressor"};
    Slot<class CCorvaneTabController> GetCorvaneTabController{"CorvaneTab"};
    Slot<class CCorvaneToolbarController> GetCorvaneToolbarController{"CorvaneToolbar"};
    Slot<class CLayeredDisplayController> GetLayeredDisplayController{"LayeredDisplay"};
    Slot<class CVideoWindowLayoutHighResController> GetVideoWindowLayoutHighResController{"VideoWindowLayoutHighRes"};
    Slot<class CConversationDataController> GetConversationDataController{"ConversationData"};
    Slot<class CKnockController> GetKnockController{"Knock"};
    Slot<class CNotificationController> GetNotificationController{"Notification"};

    // The viewer group.
    Slot<class CImageDecompressorController> GetImageDecompressorController{"ImageDecompressor"};
    Slot<class CHostInfoClientController> GetHostInfoClientController{"HostInfoClient"};
    Slot<class CConferenceWindowUIController> GetConferenceWindowUIController{"ConferenceWindowUI"};

    // The presenter group.
    Slot<class CImageCompressorController> GetImageCompressorController{"ImageCompressor"};
    Slot<class CHostInfoPresenterController> GetHostInfoPresenterController{"HostInfoPresenter"};

private:
    // ControllerTable.cpp
    void CreateGlobalControllers();
    void CreateConfListControllers();
    void CreateConferenceControllers();
    void CreateViewerControllers();
    void CreatePresenterControllers();

    void ForgetLastMeeting();
    void RecordMeetingStart() const;

    const ControllerServices m_services;
    CApplicationState m_applicationState;
    std::atomic<bool> m_exiting = false; // read by the connections' threads too

    // Last, and in this order, so that controllers are destroyed before anything that they use.
    CControllerGroup m_global{L"Global"};
    CControllerGroup m_meetingList{L"ConfList", CControllerGroup::Heading::NotHeaded};
    CControllerGroup m_conference{L"Conference"};
    CControllerGroup m_viewer{L"Viewer"};
    CControllerGroup m_presenter{L"Presenter"};
};

// The application's manager, for windows and views; the application sets it. Controllers use the one that built them.
extern CControllerManager* g_pControllerManager;

} // namespace CorvaneClient
