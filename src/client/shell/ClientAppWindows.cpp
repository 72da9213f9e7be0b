// The top-level windows of each state, and the dialogs and pop-ups that hang below the first of them.
#include "client/shell/ClientApp.h"
#include "sharing/capture/SharingDownloadController.h"

#include "client/conference/ToolButton.h"
#include "client/shell/ClientAppViews.h"
#include "client/audio/AudioButton.h"

#include "client/conference/MenuButton.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/participants/ParticipantButton.h"
#include "client/participants/RaiseHandButton.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/StatCollector.h"
#include "sharing/dialogs/ShareButtons.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"

namespace CorvaneClient
{
namespace
{
constexpr int kFirstConferenceWindowKey = 0;

class CMeetingListHost : public IConferenceSelectionHost
{
public:
    CMeetingListHost(const CClientApp& app, std::wstring& currentServerName)
        : m_app(app), m_currentServerName(currentServerName)
    {
    }

    bool LoadGdiplus() override { return CClientApp::LoadGdiplus(); }
    std::wstring GetRemovedConferenceId() const override { return m_app.GetRemovedConferenceId(); }
    void SetCurrentServerName(const std::wstring& name) override { m_currentServerName = name; }

private:
    const CClientApp& m_app;
    std::wstring& m_currentServerName;
};
} // namespace

// The meeting list is the main window until the client enters a meeting.
void CClientApp::CreateMeetingList()
{
    m_views->conferenceSelectionHost = std::make_unique<CMeetingListHost>(*this, m_views->currentServerName);
    m_views->conferenceSelection = std::make_unique<CConferenceSelectionDlg>(*m_views->conferenceSelectionHost);
    if (m_views->conferenceSelection->Create())
        SetMainWnd(m_views->conferenceSelection.get());
    else
        LogError(L"Error: CConferenceSelectionDlg::OnCreate Failed");
}

void CClientApp::CreateChildWindows(AppState newState, AppState oldState)
{
    LogTrace(L"CreateChildWindows %d -> %d", oldState, newState);
    if (newState == AppState::Viewer && !m_views->conferenceWindows.empty())
    {
        const CConferenceWindow& first = *m_views->conferenceWindows.front();
        CreateCorvaneTab(first.GetTabHolder(), first.GetDisplayInfo());
        m_views->requestSharing = std::make_unique<CRequestSharingDlg>();
        m_views->requestSharing->Create(GetMainWnd());
    }
    if (newState == AppState::Presenter)
    {
        for (const auto& window : m_views->presenterWindows)
        {
            LogTrace(L"Creating CorvaneTab for displayid: %d", window->GetDisplayId());
            CreateCorvaneTab(window->GetTabHolder(), window->GetDisplayInfo());
            window->ShowTab(true);
        }
    }
    if (IsMeetingState(newState))
    {
        CreateMeetingDialogs(GetMainWnd());
    }
    else
    {
        CreateAboutDialog(GetMainWnd());
        CreateTroubleShootDialog(GetMainWnd());
        CreateDownloadingFileDialog(GetMainWnd());
    }

    if (GetClientMode() != ClientMode::MeetingRoom)
        return;
    if (m_communicationWindow && newState == AppState::MeetingList)
        m_communicationWindow->EnterConfListMode();
    else if (m_communicationWindow && newState == AppState::Viewer)
        m_communicationWindow->EnterViewingMode();
    else if (m_communicationWindow && newState == AppState::Presenter)
        m_communicationWindow->EnterPresenterMode();
    if (IsMeetingState(newState))
        CreateMeetingRoomAudioPopup();
}

// The dialogs and pop-ups of a meeting state hang below the state's first window, and go with it.
void CClientApp::CreateMeetingDialogs(CWindow parent)
{
    CreatePreferencesDialog(parent);
    CreateInviteDialog(parent);
    CreateAboutDialog(parent);
    CreateTroubleShootDialog(parent);
    CreateParticipantPopup(parent);
    CreateVideoWindow(parent);
    CreateDownloadingFileDialog(parent);
    CreateConfirmExitDialog(parent);
    CreateSaveShortcutDialog(parent);
}

void CClientApp::DestroyMeetingDialogs()
{
    DestroyView(m_views->preferences, L"PreferencesWindow");
    DestroyView(m_views->about, L"About Dialog");
    DestroyView(m_views->troubleShoot, L"TroubleShootDialog");
    DestroyView(m_views->participantPopup, L"ParticipantPopup");
    DestroyView(m_views->videoWindow, L"VideoWindow");
    DestroyView(m_views->invite, L"InviteDialog");
    DestroyView(m_views->downloadingFile, L"DownloadingFileDlg");
    DestroyView(m_views->confirmExit, L"ConfirmExitDialog");
    DestroyView(m_views->saveShortcut, L"SaveShortcutDialog");
}

// In client mode 2 the meeting-room product places the audio window, so it is not in the tab.
void CClientApp::CreateMeetingRoomAudioPopup()
{
    if (const auto* main = dynamic_cast<const CConferenceWindowBase*>(GetMainWnd()))
        CreateAudioPopup(GetMainWnd(), main->GetDisplayInfo());
}

void CClientApp::DestroyChildWindows(AppState newState, AppState oldState)
{
    LogTrace(L"DestroyChildWindows %d -> %d", oldState, newState);
    if (oldState == AppState::None)
        return;

    if (IsMeetingState(oldState))
    {
        DestroyCorvaneTabs();
        DestroyMeetingDialogs();
        DestroyAudioPopup();
    }
    else
    {
        DestroyView(m_views->about, L"About Dialog");
        DestroyView(m_views->troubleShoot, L"TroubleShootDialog");
        DestroyView(m_views->downloadingFile, L"DownloadingFileDlg");
    }

    // The new state is stored by now, so what the window says on leaving follows its rules.
    if (GetClientMode() != ClientMode::MeetingRoom || !m_communicationWindow)
        return;
    if (oldState == AppState::MeetingList)
        m_communicationWindow->LeaveConfListMode();
    else if (oldState == AppState::Viewer)
        m_communicationWindow->LeaveViewingMode();
    else if (oldState == AppState::Presenter)
        m_communicationWindow->LeavePresenterMode();
}

void CClientApp::CreateCorvaneTab(CWindow parent, const CDisplayInfo& displayInfo)
{
    if (GetClientMode() == ClientMode::MeetingRoom)
        return;
    auto tab = std::make_unique<CCorvaneTab>(parent, displayInfo);
    tab->SetButton(TabElement::MenuButton, std::make_unique<CMenuButton>(displayInfo));
    tab->SetButton(TabElement::RaiseHandButton, std::make_unique<CRaiseHandButton>(&displayInfo));
    tab->SetButton(TabElement::ParticipantsButton, std::make_unique<CParticipantButton>(&displayInfo));
    tab->SetButton(TabElement::VideoButton, std::make_unique<CWebCamButton>(displayInfo));
    tab->SetButton(TabElement::PointerButton, std::make_unique<CToolButton>(displayInfo, CToolButton::Kind::Pointer));
    tab->SetButton(TabElement::ToolButton, std::make_unique<CToolButton>(displayInfo, CToolButton::Kind::Pen));
    tab->SetButton(TabElement::AudioButton, std::make_unique<CAudioButton>(displayInfo));
    auto audioWindow = std::make_unique<CAudioWindow>(&displayInfo);
    if (audioWindow->CreateIn(*tab))
        tab->SetAudioWindow(std::move(audioWindow));
    LogTrace(L"CreateCorvaneTab parent %d display id: %d tab pointer: %d", reinterpret_cast<INT_PTR>(parent.Handle()),
             displayInfo.GetDisplayId(), reinterpret_cast<INT_PTR>(tab.get()));
    tab->SetButton(TabElement::ShareDesktopButton, std::make_unique<CShareDesktopButton>(displayInfo));
    tab->SetButton(TabElement::ShareRegionButton, std::make_unique<CShareDesktopRegionButton>(displayInfo));
    m_views->tabs.push_back(std::move(tab));
    m_manager->GetCurrentToolController()->RefreshTool(displayInfo.GetWindowKey());
}

void CClientApp::DestroyCorvaneTabs()
{
    if (m_views->tabs.empty() || GetClientMode() == ClientMode::MeetingRoom)
        return;
    LogTrace(L"Destroying Corvane Tab(s).");
    m_views->tabs.clear();
}

void CClientApp::DestroyCorvaneTab(int displayId)
{
    if (m_views->tabs.empty() || GetClientMode() == ClientMode::MeetingRoom)
        return;
    LogTrace(L"Destroying Corvane Tab %d.", displayId);
    const auto found = std::ranges::find(m_views->tabs, displayId, &CCorvaneTab::GetWindowId);
    if (found != m_views->tabs.end())
        m_views->tabs.erase(found);
}

void CClientApp::CreateConfirmExitDialog(CWindow parent)
{
    m_views->confirmExit = std::make_unique<CConfirmExitDialog>(CConfirmExitDialog::Use::Modeless, parent);
    m_views->confirmExit->Create(parent);
}

// Under the meeting window of the state's first display, whose display it takes for its notices.
void CClientApp::CreateParticipantPopup(CWindow parent)
{
    const auto* meetingWindow = dynamic_cast<const CConferenceWindowBase*>(GetMainWnd());
    if (!meetingWindow)
        return LogError(L"No meeting window to own the participant pop-up");
    const bool reopen = ReopenPopupLater(WindowKind::ParticipantPopup, ParticipantPopupTimer);
    m_views->participantPopup = std::make_unique<CParticipantPopup>(&meetingWindow->GetDisplayInfo());
    if (!m_views->participantPopup->Create(parent, GetClientMode()))
    {
        m_views->participantPopup.reset();
        if (reopen)
            StopTimer(ParticipantPopupTimer);
    }
}

// Hidden; one that was shown in the last state is shown again once the state's windows exist.
void CClientApp::CreateVideoWindow(CWindow parent)
{
    const bool reopen = ReopenPopupLater(WindowKind::VideoPopup, VideoPopupTimer);
    m_views->videoWindow = std::make_unique<CVideoWindowHighRes>();
    if (!m_views->videoWindow->Create(parent, GetClientMode() == ClientMode::MeetingRoom))
    {
        LogError(L"Error: CVideoWindowHighRes::OnCreate Failed");
        m_views->videoWindow.reset();
        if (reopen)
            StopTimer(VideoPopupTimer);
    }
}

void CClientApp::CreateSaveShortcutDialog(CWindow parent)
{
    m_views->saveShortcut = std::make_unique<CSaveShortcutDialog>(parent);
    m_views->saveShortcut->Create();
}

void CClientApp::CreatePreferencesDialog(CWindow parent)
{
    m_views->preferences = std::make_unique<CPreferencesDialog>();
    if (m_views->preferences->Create(parent))
        return;
    LogError(L"Error: CPreferencesDialog::OnCreate Failed");
    m_views->preferences.reset();
}

void CClientApp::CreateAboutDialog(CWindow parent)
{
    m_views->about = std::make_unique<CAboutDlg>();
    m_views->about->Create(parent);
}

void CClientApp::CreateInviteDialog(CWindow parent)
{
    m_views->invite = std::make_unique<CInviteDlg>(parent);
    m_views->invite->Create(parent);
}

void CClientApp::CreateDownloadingFileDialog(CWindow parent)
{
    m_views->downloadingFile = std::make_unique<CDownloadingFileDlg>(
        m_sharingDownload ? &m_sharingDownload->GetSharingDownloadModel() : nullptr);
    m_views->downloadingFile->Create(parent);
}

void CClientApp::CreateTroubleShootDialog(CWindow parent)
{
    m_views->troubleShoot = std::make_unique<CTroubleShootDlg>();
    m_views->troubleShoot->Create(parent);
}

void CClientApp::PlaceMeetingList()
{
    if (GetIntegrationMode() == IntegrationMode::Join)
    {
        LogTrace(L"Moving Vardel Join window to current monitor");
        CWindowPositionController& positions = *m_manager->GetWindowPositionController();
        const bool maximized = positions.GetModel().IsStoredWindowMaximized(WindowKind::ConferenceList);
        positions.MoveWindowToMonitor(WindowKind::ConferenceList, m_commandLine.monitorIndex, maximized);
        positions.HandleSetWindowVisible(WindowKind::ConferenceList, true);
        LogTrace(L"Finished Moving Vardel Join window to current monitor");
    }
    m_manager->GetMonitorController()->SetCurrentMonitor(m_commandLine.monitorIndex);
}

// The model's notice of the new window creates it, before the controller returns.
void CClientApp::CreateViewerWindows()
{
    m_manager->GetCorvaneTabController()->SetTabShown(false);
    CConferenceWindowUIController& windows = *m_manager->GetConferenceWindowUIController();
    windows.HandleCreateConferenceWindowAtRect(GetFirstConferenceWindowRect());
    CConferenceWindow* first = GetFirstConferenceWindow();
    if (!first)
        return;
    SetMainWnd(first);

    if (IsAutoSharePending() || GetClientMode() == ClientMode::MeetingRoom)
        return;
    LogTrace(L"Not Vardel mode, so showing lobby screen");
    if (m_manager->GetWindowPositionController()->GetModel().IsStoredWindowMaximized(WindowKind::Conference))
        first->ShowWindow(SW_SHOWMAXIMIZED);
    else
        windows.SetDisplayViewFlag(first->GetDisplayId(), true);
}

void CClientApp::CreateConferenceWindow(int displayKey)
{
    auto window = std::make_unique<CConferenceWindow>(displayKey);
    const CRect rect = m_manager->GetConferenceWindowUIController()->GetModel().GetWindowRect(displayKey);
    if (!window->Create(rect, GetClientMode()))
        return LogError(L"Error: CConferenceWindow::OnCreate Failed");
    // The first window's tab comes with the dialogs of the state.
    if (!m_views->conferenceWindows.empty())
        CreateCorvaneTab(window->GetTabHolder(), window->GetDisplayInfo());
    m_views->conferenceWindows.push_back(std::move(window));
}

void CClientApp::DestroyConferenceWindows()
{
    const bool fullScreen = m_manager->GetConferenceWindowUIController()->GetModel().IsFullScreen(0);
    while (!m_views->conferenceWindows.empty())
    {
        std::unique_ptr<CConferenceWindow> window = std::move(m_views->conferenceWindows.front());
        m_views->conferenceWindows.erase(m_views->conferenceWindows.begin());
        if (!fullScreen)
            window->SavePosition();
        if (GetMainWnd() == window.get())
            SetMainWnd(nullptr);
    }
    m_views->requestSharing.reset();
}

CConferenceWindow* CClientApp::GetFirstConferenceWindow() const
{
    if (m_views->conferenceWindows.empty())
    {
        LogError(L"Unable to get first conference window; returning NULL");
        return nullptr;
    }
    return m_views->conferenceWindows.front().get();
}

int CClientApp::GetConferenceWindowCount() const
{
    return static_cast<int>(m_views->conferenceWindows.size());
}

bool CClientApp::IsFocusInConferenceWindow() const
{
    const HWND focus = GetFocus();
    return std::ranges::any_of(m_views->conferenceWindows,
                               [focus](const auto& window) { return window->IsSelfOrChild(focus); });
}

CWindow CClientApp::GetContentWindowForDisplayKey(int displayKey) const
{
    for (const auto& window : m_views->conferenceWindows)
    {
        if (window->GetDisplayInfo().GetWindowKey() == displayKey)
            return window->GetTabHolder();
    }
    if (const auto* main = dynamic_cast<const CConferenceWindowBase*>(GetMainWnd()))
        return main->GetTabHolder();
    return {};
}

void CClientApp::HideConferenceWindows()
{
    for (const auto& window : m_views->conferenceWindows)
        window->HideChildWindows();
}

void CClientApp::DoAutoShare()
{
    if (m_views->conferenceWindows.empty())
        return LogTrace(L"DoAutoShare: No conference windows available");
    m_views->conferenceWindows.front()->AutoShareDesktop();
}

CRect CClientApp::GetFirstConferenceWindowRect() const
{
    if (GetClientMode() != ClientMode::MeetingRoom)
        return m_manager->GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::Conference);

    IMonitorModel& monitors = m_manager->GetMonitorController()->GetModel();
    if (monitors.IsCurrentMonitorValid())
        return monitors.GetCurrentMonitorRect();
    LogError(L"Got Null rect from MonitorData; using the primary monitor");
    return monitors.GetMonitorRect(monitors.GetPrimaryMonitor());
}

// The windows take the sharing package's download in hand, and start sharing when it is there.
void CClientApp::CreatePresenterWindows()
{
    m_views->remoteControl =
        std::make_unique<CRemoteControlView>(*m_manager, m_systemInput, static_cast<IPresenterPointers&>(*this));
    m_manager->GetCorvaneTabController()->SetTabShown(false);
    m_manager->GetMonitorController()->StartOverlayCapture();
    for (const int displayId : m_manager->GetMonitorController()->GetModel().GetSharedMonitors())
    {
        auto window = std::make_unique<CPresenterWindow>(
            displayId, CPresenterWindow::Services{m_sharingDownload.get(), static_cast<IPresenterWindows*>(this)});
        if (!window->Create())
        {
            LogError(L"Error: CPresenterWindow::OnCreate Failed");
            continue;
        }
        m_views->presenterWindows.push_back(std::move(window));
        if (m_views->presenterWindows.size() == 1)
            SetMainWnd(m_views->presenterWindows.front().get());
    }
    // Owned by the presenter window: the viewer's window, the main one until now, is about to go, and would take it.
    CreateTakeoverRequestDialog();
    m_manager->GetMonitorController()->ResetSharedMonitors();
}

// A display that becomes shared while presenting gets its capture view, its window and its tab.
void CClientApp::CreatePresenterWindowsForDisplay(int displayId)
{
    LogTrace(L"CreatePresenterWindowsForDisplay attempting to add presenter window display: %d", displayId);
    CreateScreenCaptureView(displayId);
    if (HasPresenterWindowForDisplay(displayId))
        return;
    auto window = std::make_unique<CPresenterWindow>(
        displayId, CPresenterWindow::Services{m_sharingDownload.get(), static_cast<IPresenterWindows*>(this)});
    if (!window->Create())
        return LogError(L"Error: CPresenterWindow::OnCreate Failed");
    CPresenterWindow& added = *window;
    m_views->presenterWindows.push_back(std::move(window));
    LogTrace(L"CreatePresenterWindowsForDisplay added presenter window display: %d", displayId);
    CreateCorvaneTab(added.GetTabHolder(), added.GetDisplayInfo());
    added.ShowTab(true);
}

// While another display stays shared; the last one goes with the state. The first window owns the dialogs of the
// state, which Windows would destroy with it, so they move to the next.
void CClientApp::DestroyPresenterWindow(int displayId)
{
    auto& windows = m_views->presenterWindows;
    const auto found =
        std::ranges::find_if(windows, [&](const auto& window) { return window->GetDisplayId() == displayId; });
    if (found == windows.end())
        return;
    LogTrace(L"DestroyPresenterWindow display id: %d", displayId);
    DestroyCorvaneTab(displayId);
    const bool wasFirst = found == windows.begin();
    const bool wasMain = GetMainWnd() == found->get();
    const std::unique_ptr<CPresenterWindow> removed = std::move(*found);
    windows.erase(found);
    LogTrace(L"DestroyPresenterWindow after removal %d presenterwindows left %d tabs left", windows.size(),
             m_views->tabs.size());
    if (wasFirst)
    {
        DestroyTakeoverRequestDialog();
        DestroyMeetingDialogs();
        DestroyAudioPopup();
    }
    if (wasMain)
        SetMainWnd(windows.empty() ? nullptr : windows.front().get());
    if (windows.empty())
        return;

    // The key hooks tell the main window of the presenter's own input.
    if (CRemoteControlController* remoteControl = m_manager->GetRemoteControlController(false);
        wasMain && remoteControl && remoteControl->GetModel().IsRunning())
        remoteControl->ResetKeyHooks();
    if (!wasFirst)
        return;
    CreateTakeoverRequestDialog();
    CreateMeetingDialogs(GetMainWnd());
    if (GetClientMode() == ClientMode::MeetingRoom)
        CreateMeetingRoomAudioPopup();
}

void CClientApp::DestroyPresenterWindows()
{
    DestroyRegionSelectionWindows();
    while (!m_views->presenterWindows.empty())
    {
        std::unique_ptr<CPresenterWindow> window = std::move(m_views->presenterWindows.front());
        m_views->presenterWindows.erase(m_views->presenterWindows.begin());
        if (GetMainWnd() == window.get())
            SetMainWnd(nullptr);
    }
    DestroyTakeoverRequestDialog();
    DestroyScreenCaptureViews();
    DestroyPointerWindows(kAllDisplays);
    m_views->remoteControl.reset();
    m_manager->GetMonitorController()->StopOverlayCapture();
    // A later share starts from what its user chooses, not from what was shared before.
    m_manager->GetMonitorController()->ClearSharedMonitors();
}

// Before the viewer's windows come, so that the presenter's do not cover them until they go.
void CClientApp::HideAllPresenterWindows()
{
    for (const auto& window : m_views->presenterWindows)
        window->ShowWindow(SW_HIDE);
}

CPresenterWindow* CClientApp::FindPresenterWindow(int displayId) const
{
    for (const auto& window : m_views->presenterWindows)
        if (window->GetDisplayId() == displayId)
            return window.get();
    return nullptr;
}

bool CClientApp::HasPresenterWindowForDisplay(int displayId) const
{
    return FindPresenterWindow(displayId) != nullptr;
}

std::vector<IPresenterWindows::Entry> CClientApp::GetPresenterWindows() const
{
    std::vector<Entry> entries;
    for (const auto& window : m_views->presenterWindows)
        entries.push_back({window->Handle(), window->GetDisplayId()});
    return entries;
}

bool CClientApp::IsAnyTabMenuOpen() const
{
    return m_views && std::ranges::any_of(m_views->tabs, [](const auto& tab) { return tab->IsMenuOpen(); });
}

void CClientApp::BringToForeground(HWND presenterWindow)
{
    for (const auto& window : m_views->presenterWindows)
        if (window->Handle() == presenterWindow)
            window->ReassertTopMost();
}

void CClientApp::DestroyPointerWindows(int displayId)
{
    std::erase_if(m_views->pointerWindows, [displayId](const std::unique_ptr<CPointerWnd>& window) {
        if (!SelectsDisplay(displayId, window->GetKey().displayId))
            return false;
        window->DestroyWindow();
        return true;
    });
}

void CClientApp::RemoveWaitingPointerWindows()
{
    std::vector<std::unique_ptr<CPointerWnd>>& windows = m_views->pointerWindows;
    for (const PointerKey& key : std::exchange(m_views->pointersToRemove, {}))
    {
        const auto found = std::ranges::find(windows, key, [](const auto& window) { return window->GetKey(); });
        if (found == windows.end())
            continue;
        (*found)->DestroyWindow();
        windows.erase(found);
    }
}

void CClientApp::CreateTakeoverRequestDialog()
{
    DestroyTakeoverRequestDialog();
    m_views->takeoverRequest = std::make_unique<CHostAcceptTakeoverSharingRequestDlg>();
    m_views->takeoverRequest->Create(GetMainWnd());
}

void CClientApp::DestroyTakeoverRequestDialog()
{
    m_views->takeoverRequest.reset();
}

// Under the board view's window once there is one, so that it is not tied to a presenter window.
void CClientApp::CreateOwnerTakeOverDialog()
{
    if (m_views->ownerTakeOver || m_manager->GetApplicationState() != AppState::Presenter ||
        m_manager->IsLocalUserConferenceOwner())
        return;
    m_views->ownerTakeOver = std::make_unique<COwnerTakeOverSharingDlg>();
    m_views->ownerTakeOver->Create();
}

// Centred on the first shared area, or on the main window when nothing is shared yet.
void CClientApp::ShowOwnerTakeOver()
{
    const CConferenceInfoController* const conference = m_manager->GetConferenceInfoController(false);
    const std::uint32_t ownerId = conference ? conference->GetModel().GetOwnerID() : 0;
    if (ownerId == 0 || m_manager->GetApplicationState() != AppState::Presenter || !m_views->ownerTakeOver ||
        m_hostInfo->GetPendingHostId() != ownerId)
        return;

    const CHostInfo* const hostInfo = m_manager->GetHostInfo();
    CRect area = hostInfo ? hostInfo->GetFirstSharedRect() : CRect();
    if (area == CRect())
        area = CWindow(GetMainWnd()).GetWindowRect();
    const CWindow notice = *m_views->ownerTakeOver;
    const CRect client = notice.GetClientRect();
    const CPoint topLeft(area.left + (area.Width() - client.Width()) / 2,
                         area.top + (area.Height() - client.Height()) / 2);
    ::SetWindowPos(notice, HWND_TOPMOST, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    notice.RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW);
    GetStatCollector()->Record(StatCategory::Sharing, "s", "SharingRequestOwnerForce");
}

HWND CClientApp::GetFirstTelePointer() const
{
    if (!m_views || m_views->presenterWindows.empty())
        return nullptr;
    return m_views->presenterWindows.front()->GetTelePointer();
}

HWND CClientApp::GetMainWindowTelePointer() const
{
    if (!m_views)
        return nullptr;
    for (const auto& window : m_views->presenterWindows)
        if (GetMainWnd() == window.get())
            return window->GetTelePointer();
    return nullptr;
}

int CClientApp::GetMainWindowKey() const
{
    const bool presenting = m_manager->GetApplicationState() == AppState::Presenter;
    return presenting ? m_manager->GetMonitorController()->GetModel().GetSharedMonitor() : kFirstConferenceWindowKey;
}

bool CClientApp::ReopenPopupLater(WindowKind kind, Timer timer)
{
    CWindowPositionController& positions = *m_manager->GetWindowPositionController();
    if (!positions.GetModel().IsStoredWindowVisible(kind))
        return false;
    positions.HandleSetWindowVisible(kind, false);
    StartTimer(timer, 0, false);
    return true;
}

void CClientApp::ShowDebugWindow()
{
    m_views->debugWindow = std::make_unique<DebugDlg>();
    m_views->debugWindow->Create();
}

} // namespace CorvaneClient
