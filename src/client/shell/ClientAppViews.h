// The views and windows that the application owns. Only the application's own files include this, so a new member
// recompiles nothing else.
#pragma once

// From start-up to shutdown
#include "SharedViewCode/ConferenceServerView.h"
#include "SharedViewCode/LanguageHelperView.h"
#include "SharedViewCode/audio/AudioView.h"
#include "SharedViewCode/storage/ExternalStorageView.h"
#include "SharedViewCode/video/USBView.h"
#include "SharedViewCode/video/VideoDSCaptureView.h"
#include "SharedViewCode/video/VideoDeviceSelectionManager.h"
#include "client/board/QuelmBoardView.h"
#include "client/shell/DebugDlg.h"
#include "client/shell/ExternalCommandView.h"
#include "client/shell/SimpleMessageView.h"

// While presenting
#include "sharing/capture/CursorView.h"
#include "sharing/capture/HatchingView.h"
#include "sharing/capture/ScreenCaptureView.h"
#include "sharing/viewer/PointerWnd.h"
#include "sharing/remotecontrol/RemoteControlView.h"

// Handing the sharing over
#include "sharing/dialogs/RegionSelectionWindow.h"
#include "sharing/dialogs/RequestSharingDlg.h"

// In the meeting list
#include "SharedViewCode/MasterServerView.h"
#include "client/join/ConferenceSelectionDlg.h"

// In a meeting
#include "client/audio/AudioPopup.h"
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConfirmExitDialog.h"
#include "client/conference/CorvaneTab.h"
#include "client/join/InviteDlg.h"
#include "client/participants/ParticipantPopup.h"
#include "client/video/VideoWindowHighRes.h"
#include "client/video/WebCamButton.h"
#include "client/presenter/PresenterWindow.h"

// Below the main window
#include "client/connection/TroubleShootDlg.h"
#include "client/options/PreferencesDialog.h"
#include "client/shell/AboutDlg.h"
#include "client/shell/DownloadingFileDlg.h"
#include "client/shell/SaveShortcutDialog.h"

#include "foundation/Log.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

struct ClientAppViews
{
    // From start-up to shutdown
    std::unique_ptr<CExternalStorageView> externalStorage;
    std::unique_ptr<CExternalCommandView> externalCommand;
    std::unique_ptr<CLanguageHelperView> language;
    std::unique_ptr<CConferenceServerView> conferenceServer;
    std::unique_ptr<CSimpleMessageView> simpleMessage;
    std::unique_ptr<DebugDlg> debugWindow;
    std::unique_ptr<CVideoDeviceSelectionManager> videoDevices;
    std::unique_ptr<CUSBView> usb;
    // From the first meeting on
    std::unique_ptr<CQuelmBoardView> boardView;
    std::unique_ptr<CVideoDSCaptureView> webcamCapture;
    std::unique_ptr<CHatchingView> hatching;
    std::unique_ptr<CCursorView> cursor; // samples only while presenting
    // Once the server offers voice over the computer
    std::unique_ptr<CAudioView> audio;

    // In the meeting list
    std::unique_ptr<CMasterServerView> masterServer;
    std::unique_ptr<IConferenceSelectionHost> conferenceSelectionHost;
    std::unique_ptr<CConferenceSelectionDlg> conferenceSelection;
    std::wstring currentServerName; // of the master server that the meeting list last logged in to

    // While presenting: one for each shared display
    std::vector<std::unique_ptr<CScreenCaptureView>> screenCaptures;
    // One for each pointer on a shared display, and the pointers whose windows go on the next tick.
    std::vector<std::unique_ptr<CPointerWnd>> pointerWindows;
    std::vector<PointerKey> pointersToRemove;
    std::unique_ptr<CRemoteControlView> remoteControl;
    std::unique_ptr<CHostAcceptTakeoverSharingRequestDlg> takeoverRequest;
    // From the first presenter state of a presenter who is not the owner, to the shutdown
    std::unique_ptr<COwnerTakeOverSharingDlg> ownerTakeOver;

    // In state 3, one for each window of the conference-window UI model; the first is the main window.
    std::vector<std::unique_ptr<CConferenceWindow>> conferenceWindows;
    // In state 4, one for each shared display; the first is the main window.
    std::vector<std::unique_ptr<CPresenterWindow>> presenterWindows;
    std::vector<std::unique_ptr<CCorvaneTab>> tabs; // one in the tab holder of each meeting window
    std::unique_ptr<CRequestSharingDlg> requestSharing;
    // While the presenter chooses a region to share, one for each shared display.
    std::vector<std::unique_ptr<CRegionSelectionWindow>> regionSelections;

    // Below the main window
    std::unique_ptr<CPreferencesDialog> preferences;
    std::unique_ptr<CAboutDlg> about;
    std::unique_ptr<CTroubleShootDlg> troubleShoot;
    std::unique_ptr<CDownloadingFileDlg> downloadingFile;
    std::unique_ptr<CConfirmExitDialog> confirmExit;     // in a meeting
    std::unique_ptr<CInviteDlg> invite;                  // in a meeting
    std::unique_ptr<CParticipantPopup> participantPopup; // in a meeting
    std::unique_ptr<CVideoWindowHighRes> videoWindow;    // in a meeting
    std::unique_ptr<CSaveShortcutDialog> saveShortcut;   // in a meeting
    std::unique_ptr<CAudioPopup> audioPopup;             // in a meeting, in the meeting-room integration
};

template <class View>
void DestroyView(std::unique_ptr<View>& view, const wchar_t* name)
{
    LogTrace(L"Destroying %s", name);
    if (!view)
        LogError(L"%s member is NULL", name);
    view.reset();
}

} // namespace CorvaneClient
