// The application object: it starts the client, moves it between the application states, owns the views and windows of
// each state, and ends it. User-interface thread only. docs/application.md says which file holds what.
#pragma once

#include "client/shell/CommandLine.h"
#include "controllers/ControllerManager.h"
#include "foundation/Timerable.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "models/annotation/PointerData.h"
#include "models/application/ExitState.h"
#include "models/audio/AudioInfo.h"
#include "models/display/MonitorData.h"
#include "models/sharing/HostInfo.h"
#include "models/windows/ConferenceWindowUI.h"
#include "models/windows/WindowPosition.h"
#include "sharing/capture/CaptureServices.h"
#include "sharing/capture/MirrorDriverSystem.h"
#include "sharing/capture/WindowIntersectionWatch.h"
#include "sharing/remotecontrol/RemoteControlView.h"
#include "sharing/remotecontrol/SystemInput.h"

#include <memory>
#include <string>
#include <vector>

namespace CorvaneClient
{

struct ClientAppViews;
class CConferenceWindow;
class CPresenterWindow;
class CCorvaneCommunicationWnd;
class CDisplayInfo;
class CAudioView;
class CMirrorDriverController;
class CSharingDownloadController;
class CAnnotationIconRenderer;

class CClientApp : public CWinApp,
                   public IApplicationStateChanger,
                   public IApplicationMainWindow,
                   private CTimerable,
                   private ICaptureHost,
                   private IPresenterWindows,
                   private IPresenterPointers
{
public:
    // The arguments begin with the program's path. The monitor list must outlive the object.
    CClientApp(std::vector<std::wstring> arguments, const IMonitorList& monitors);
    ~CClientApp() override;

    // The two halves of Run, around the message loop. A refusal to start ends the process inside InitInstance.
    bool InitInstance() override;
    int ExitInstance() override;

    // Entering AppState::Exiting ends the process inside the call.
    void TriggerPossibleMajorStateChangeNow() override;
    void TriggerPossibleMajorStateChangeSafe() override;
    bool IsStateChangePending() const { return IsTimerRunning(StateChangeTimer); }

    HWND GetMainWindowHandle() const override { return CWindow(GetMainWnd()); }

    // These three need only the controller manager, so they also serve a window that is tested on its own.
    static ClientMode GetClientMode();
    static void SetClientMode(ClientMode mode);
    // Starts GDI+ unless it runs already.
    static bool LoadGdiplus();

    // Whether the menu of any tab is open.
    bool IsAnyTabMenuOpen() const override;

    // What the command line asked for.
    const std::wstring& GetServerName() const { return m_commandLine.serverName; }
    const std::wstring& GetMeetingId() const { return m_commandLine.meetingId; }
    const std::wstring& GetRemovedConferenceId() const { return m_commandLine.removedConferenceId; }
    bool IsVardelMeetingRequest() const { return m_commandLine.IsVardelMeetingRequest(); }
    bool IsFakingSlowConnection() const { return m_commandLine.slowConnection; }

    bool GetEnableRemoteControlOnStart() const { return m_enableRemoteControlOnStart; }
    void SetEnableRemoteControlOnStart(bool enable) { m_enableRemoteControlOnStart = enable; }

    // Warns of 256 colours and refuses 16. Ends the client unless the user may, and wants to, go on.
    void CheckColorDepth();

    // Starts another executable on the errand of this one. With `copy` it first replaces this executable; with `wait`
    // it waits for this process. The caller ends this client, but only when the result is true.
    [[nodiscard]] bool LaunchNewClient(const std::wstring& path, bool copy, bool wait);

    void OnHelp() override;

    // The viewer's conference windows. Null, and logged, when there is none.
    CConferenceWindow* GetFirstConferenceWindow() const;
    int GetConferenceWindowCount() const;
    bool IsFocusInConferenceWindow() const;
    // The child of the conference window with that key that holds its tab, else that of the main window.
    CWindow GetContentWindowForDisplayKey(int displayKey) const;
    // At the end of a meeting: the windows stay until the exit, but show nothing.
    void HideConferenceWindows();
    // Starts sharing from the first conference window, for a request from outside.
    void DoAutoShare();

    // ClientAppAudio.cpp. Null until voice over the computer has been offered; then until the shutdown.
    CAudioView* GetAudioView() const;
    // For a meeting whose microphones open by themselves: offers, on the next turn of the message loop, to open the
    // local user's.
    void AutoOpenMic();
    // The local user's microphone button: closes an open microphone or cancels a request, else asks to talk.
    void HandleOpenMicRequest();
    // The meeting-room product is closing this client. Any thread may ask.
    bool IsCommunicationWindowExiting() const;

private:
    enum Timer
    {
        StateChangeTimer = 0,
        PointerRemovalTimer = 1,
        VideoPopupTimer = 2,
        DeleteMasterServerViewTimer = 3,
        StalePresenterWindowsTimer = 4,
        DeleteLoaderTimer = 5,
        AudioPopupTimer = 6,
        ParticipantPopupTimer = 7,
        OpenMicOfferTimer = 8,
        TimerCount = 9
    };

    // ClientApp.cpp
    void OnTimer(int timerId) override;
    static void ShutDownGdiplus();

    // ClientAppStartup.cpp
    void ParseCommandLine();
    void DeleteCorvaneLoader(bool retryNow, bool retryLater);
    void AskForUsageStatistics();
    void CreateFindUsWindow();
    void CreateCommunicationWindow();
    void ApplyCommandLine();
    void ApplyCommandLineAutoJoin();
    void ApplyCommandLineOneTouchShare();
    void ApplyVardelRequest();
    void CheckForOtherInstances();
    void StartAutomaticAction();
    void InstallAnnotationIconRenderer();

    // ClientAppStates.cpp
    void ChangeState_Internal(AppState newState);
    void CreateData(AppState newState, AppState oldState);
    void CreateParentViews(AppState newState, AppState oldState);
    void DestroyParentViews(AppState newState, AppState oldState);
    void DestroyData(AppState newState, AppState oldState);
    void CreateGlobalViews();
    void CreateExternalStorageView();
    void CreateConferenceServerView();
    void DestroyGlobalViews();
    void CreateMasterServerView();
    void DestroyMasterServerView();
    void TryDeleteMasterServerView();
    void ResetTools();
    void CreateMeetingViews();
    void CreateBoardView();
    void CreateDeviceViews();
    void CreateViewerViews();
    void DestroyViewerViews();
    void CreatePresenterViews();
    void DestroyPresenterViews();
    void PrepareFirstMeetingEntry();
    // The proxy warning, the start of the audio and the offer to open the microphone, once a run.
    void EnterFirstMeeting();
    void EnterViewerState(AppState oldState);
    bool IsOneTouchShareMeeting() const;
    // A one-touch create or support share starts sharing as soon as the meeting has been entered.
    bool IsAutoSharePending() const;
    void EnterPresenterState();
    void OfferRemoteControl();

    // ClientAppWindows.cpp
    void CreateChildWindows(AppState newState, AppState oldState);
    void DestroyChildWindows(AppState newState, AppState oldState);
    void CreateMeetingDialogs(CWindow parent);
    void DestroyMeetingDialogs();
    void CreateMeetingRoomAudioPopup();
    void CreateVideoWindow(CWindow parent);
    void CreatePreferencesDialog(CWindow parent);
    void CreateAboutDialog(CWindow parent);
    void CreateInviteDialog(CWindow parent);
    void CreateTroubleShootDialog(CWindow parent);
    void CreateDownloadingFileDialog(CWindow parent);
    void PlaceMeetingList();
    void CreateMeetingList();
    void CreateViewerWindows();
    CRect GetFirstConferenceWindowRect() const;
    void CreateConferenceWindow(int displayKey);
    void DestroyConferenceWindows();
    void CreateConfirmExitDialog(CWindow parent);
    void CreateSaveShortcutDialog(CWindow parent);
    void CreateParticipantPopup(CWindow parent);
    void CreateCorvaneTab(CWindow parent, const CDisplayInfo& displayInfo);
    void DestroyCorvaneTabs();
    void DestroyCorvaneTab(int displayId);
    void CreatePresenterWindows();
    void CreatePresenterWindowsForDisplay(int displayId);
    void DestroyPresenterWindow(int displayId);
    void DestroyPresenterWindows();
    void HideAllPresenterWindows();
    bool HasPresenterWindowForDisplay(int displayId) const;
    CPresenterWindow* FindPresenterWindow(int displayId) const;
    std::vector<Entry> GetPresenterWindows() const override;
    void BringToForeground(HWND presenterWindow) override;
    // With kAllDisplays, those of every display.
    void DestroyPointerWindows(int displayId);
    void RemoveWaitingPointerWindows();
    void CreateTakeoverRequestDialog();
    void DestroyTakeoverRequestDialog();
    void CreateOwnerTakeOverDialog();
    void ShowOwnerTakeOver();
    HWND GetFirstTelePointer() const override;
    HWND GetMainWindowTelePointer() const override;
    int GetMainWindowKey() const;
    // For a pop-up that is about to be created again: hides it and, if it was visible, has the timer bring it back.
    bool ReopenPopupLater(WindowKind kind, Timer timer);
    void ShowDebugWindow();
    // In client mode 2 the communication window shows the pop-ups, else the tab of the main window.
    void ShowPopupAgain(WindowKind kind);

    // ClientAppCapture.cpp
    void CreateScreenCaptureViews();
    void CreateScreenCaptureView(int displayId);
    void DestroyScreenCaptureViews();
    void DestroyScreenCaptureView(int displayId);
    void HideVisiblePopups();
    void ShowHiddenPopups();
    bool CanUseRedrawHooks() const override;
    void HideClientWindows() override { HideVisiblePopups(); }
    void ShowClientWindows() override { ShowHiddenPopups(); }
    void ShowPresenterWindowBorder(bool show, int displayId) override;
    CMirrorDriverController* GetMirrorDriverController() override;
    // With the controllers of the meeting list, for the rest of the application's life.
    void CreateCaptureControllers();
    void DestroyCaptureControllers();

    // ClientAppObservers.cpp
    void UpdateExit();
    void UpdateConferenceWindowUI(ConferenceWindowHint hint, int windowKey);
    void UpdatePointerData(PointerHint hint, const PointerKey& key);
    void UpdateMonitor();
    void RemoveStalePresenterWindows();
    void UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note);
    void OnStoppedSharingDisplay(int displayId);
    void StartRegionSelection();
    void EndRegionSelection(int displayId);
    void DestroyRegionSelectionWindows();

    // ClientAppAudio.cpp
    void UpdateAudioInfo(AudioHint hint);
    void CreateAudioView();
    void StartAudio();
    void OfferToOpenMicrophone();
    void CreateAudioPopup(CWindow parent, const CDisplayInfo& displayInfo);
    void DestroyAudioPopup();

    // ClientAppTelephone.cpp
    void UpdateTelephone(AudioHint hint);

    // ClientAppShutdown.cpp
    [[noreturn]] void DoClose_Internal();
    std::wstring DescribeEndOfMeeting() const;
    void LeaveCurrentState();
    void EndUsageStatistics() const;
    void Cleanup();
    // Before the graphics layer shuts down, since the renderer holds its pictures.
    void RemoveAnnotationIconRenderer();

    OneTouchShareMode GetOneTouchShareMode() const { return m_commandLine.oneTouchShareMode; }
    IntegrationMode GetIntegrationMode() const;

    const IMonitorList& m_monitorList;
    CommandLine m_commandLine;
    bool m_enableRemoteControlOnStart = true;
    bool m_connectionDataFound = false; // in the executable, from which it is removed when the client ends
    bool m_showInvitationPending = true;
    bool m_autoSharePending = true;
    bool m_firstMeetingEntered = false;
    bool m_monitorUpdateBusy = false;
    std::unique_ptr<CWnd> m_findUsWindow;
    std::unique_ptr<CCorvaneCommunicationWnd> m_communicationWindow; // with a meeting-room integration request
    CCaptureMachine m_captureMachine;
    CMirrorDriverSystem m_mirrorDriverSystem;
    CSystemInput m_systemInput;
    std::vector<HWND> m_hiddenPopups; // by HideVisiblePopups
    std::unique_ptr<IOverlayCapture> m_overlay;
    std::unique_ptr<CControllerManager> m_manager;
    std::unique_ptr<ClientAppViews> m_views;
    std::unique_ptr<CMirrorDriverController> m_mirrorDriver;
    std::unique_ptr<CSharingDownloadController> m_sharingDownload;
    std::unique_ptr<CAnnotationIconRenderer> m_annotationIcons; // the process's, from InitInstance to Cleanup

    IExitObserver m_exit{this, &CClientApp::UpdateExit};
    IAudioInfoObserver m_audioInfo{this, &CClientApp::UpdateAudioInfo};
    IMonitorObserver m_monitors{this, &CClientApp::UpdateMonitor};
    IHostInfoObserver m_hostInfo{this, &CClientApp::UpdateHostInfo};
    IConferenceWindowUIObserver m_conferenceWindowUI{this, &CClientApp::UpdateConferenceWindowUI};
    IPointerDataObserver m_pointerData{this, &CClientApp::UpdatePointerData}; // in a meeting
    IAudioInfoObserver m_telephone{this, &CClientApp::UpdateTelephone};
};

// Set for the life of the application object. Null in a test that has none.
extern CClientApp* g_clientApp;

} // namespace CorvaneClient
