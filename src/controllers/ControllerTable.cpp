// The controllers of each group, in the order of their creation: a controller may use, from its constructor to its
// destructor, every one that stands above it.
#include "controllers/ControllerManager.h"

// Application
#include "controllers/application/AboutBoxController.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/CommandLineInterpreterController.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"

// Servers
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/server/ServiceInfoController.h"

// Meeting
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/SearchHistoryController.h"
#include "controllers/meeting/UserInfoController.h"

// Displays and windows
#include "controllers/display/MonitorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"

// Sharing
#include "controllers/sharing/DelayController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/ImageCompressorController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/SharingSettingsController.h"

// Remote control
#include "controllers/remotecontrol/RemoteControlController.h"

// Annotation
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/CursorController.h"
#include "controllers/annotation/LayeredDisplayController.h"
#include "controllers/annotation/PointerDataController.h"

// The board
#include "controllers/board/QuelmBoardController.h"

// Participants and chat
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"

// Audio
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"

// Video
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoDecompressorFrameQueueController.h"
#include "controllers/video/VideoInfoController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"

// Files
#include "controllers/files/FileTransferController.h"
#include "controllers/files/FileVersionController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CControllerManager::CreateGlobalControllers()
{
    // The application and its servers
    m_global.Add(GetExitController);
    m_global.Add(GetAutoJoinController);
    m_global.Add(GetConferenceInfoController, *this);
    m_global.Add(GetConferenceServerConnectionController, *this);
    m_global.Add(GetMasterServerConnectionController);
    m_global.Add(GetMasterServerUserDataController);
    m_global.Add(GetUserInfoController);
    m_global.Add(GetSendMessageToServerController);
    m_global.Add(GetPostMessageToServerController);
    m_global.Add(GetLogToServerController);

    // Monitors and sharing settings
    auto& monitors = m_global.Add(GetMonitorController, m_services.monitors, m_services.overlay, *GetExitController());
    monitors.CheckMonitors();
    GetStatCollector()->Record(StatCategory::Application, "si", "NumberOfMonitors",
                               monitors.GetModel().GetMonitorCount());
    m_global.Add(GetSharingSettingsController);

    // Other programs
    m_global.Add(GetExternalCommandController);

    // Participants
    m_global.Add(GetParticipantListController, *this);

    // Video devices
    m_global.Add(GetVideoInfoController);
    m_global.Add(GetVideoSelectionCommandController);

    // Audio
    m_global.Add(GetAudioInfoController, *this);
    m_global.Add(GetAudioDataController);

    // The account and the board
    m_global.Add(GetServiceInfoController);
    m_global.Add(GetQuelmBoardController, *this);

    // Window positions
    m_global.Add(GetWindowPositionController, *this);

    // Delay
    m_global.Add(GetDelayController, *this);

    // Integration and debug commands
    m_global.Add(GetVardelIntegrationController);
    m_global.Add(GetCommandLineInterpreterController, *this);

    // What both sides support
    m_global.Add(GetProtocolDefinitionController).FillClientDefinition();
    m_global.Add(GetServerProtocolDefinitionController);
    m_global.Add(GetAboutBoxController, *this);

    // Files
    m_global.Add(GetFileTransferController, m_services.openDownload);
    m_global.Add(GetFileVersionController, *this);

    // The user interface
    m_global.Add(GetLanguageController);
    m_global.Add(GetOneTouchShareController, *this);
    m_global.Add(GetSimpleMessageController);
    m_global.Add(GetSearchHistoryController, GetClock());
    m_global.Add(GetEnableUIController);
}

void CControllerManager::CreateConfListControllers()
{
    m_meetingList.Add(GetConferenceListController);
    m_meetingList.NoteDestruction(L"DestroyConfListControllers", nullptr);
    m_meetingList.Add(GetKnockToJoinController, *this);
    m_meetingList.NoteDestruction(L"DestroyKnockeToJoinControllers", nullptr);
}

void CControllerManager::CreateConferenceControllers()
{
    // The shared desktop
    m_conference.Add(GetDesktopBitmapController);

    // Permissions
    m_conference.Add(GetControlSettingsController, *this);

    // Remote control
    m_conference.Add(GetRemoteControlController, *this);

    // Hatching
    m_conference.Add(GetHatchingController, *this);

    // The cursor
    m_conference.Add(GetCursorController, *this);

    // Annotations, tools and pointers
    m_conference.Add(GetAnnotationsController, *this);
    m_conference.Add(GetCurrentToolController, *this);
    m_conference.Add(GetPointerDataController, *this);

    // Raised hands
    m_conference.Add(GetRaiseHandController, *this).QueryRaiseHandEnabledOnServer();

    // Video streams
    m_conference.Add(GetVideoDecompressorFrameQueueController);
    m_conference.Add(GetVideoCompressorController, *this);
    m_conference.Add(GetVideoCaptureCommandController);
    m_conference.Add(GetVideoDecompressorController, *this);

    // The tab and the toolbar
    m_conference.Add(GetCorvaneTabController, *this);
    m_conference.Add(GetCorvaneToolbarController, *this);

    // Layers over the shared desktop
    m_conference.Add(GetLayeredDisplayController, *this);

    // The video window
    m_conference.Add(GetVideoWindowLayoutHighResController, *this);

    // Chat, knocks and notifications
    m_conference.Add(GetConversationDataController, *this);
    m_conference.Add(GetKnockController, *this);
    m_conference.Add(GetNotificationController, *this);
}

void CControllerManager::CreateViewerControllers()
{
    GetLayeredDisplayController()->RemoveAllLayeredDisplays();

    // The presenter's desktop
    m_viewer.Add(GetImageDecompressorController, *this);
    m_viewer.Add(GetHostInfoClientController, *this);

    // Conference windows
    m_viewer.Add(GetConferenceWindowUIController, GetMonitorController()->GetModel(), *this);
}

void CControllerManager::CreatePresenterControllers()
{
    GetLayeredDisplayController()->RemoveAllLayeredDisplays();

    // The local desktop
    m_presenter.Add(GetImageCompressorController, *this);
    m_presenter.NoteDestruction(nullptr, L"Destroyed ImageCompressorController");
    m_presenter.Add(GetHostInfoPresenterController, *this);
    m_presenter.NoteDestruction(nullptr, L"Destroyed HostInfoPresenterController");
}

} // namespace CorvaneClient
