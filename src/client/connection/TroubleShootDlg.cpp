#include "client/connection/TroubleShootDlg.h"

#include "SharedViewCode/SharingHelpers.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/connection/ConnectionIds.h"

namespace CorvaneClient
{

namespace
{
constexpr WindowKind kKind = WindowKind::Troubleshooting;
constexpr WPARAM kVideoTestKey = 'W';
} // namespace

CTroubleShootDlg::CTroubleShootDlg(const CMirrorDriverState* mirrorDriver, WindowsVersion windows)
    : CAutoHatchingDialog(IDD_TROUBLESHOOT), m_mirrorDriver(mirrorDriver), m_windows(std::move(windows))
{
    On<WM_DESTROY>(&CTroubleShootDlg::OnDestroy);
    OnCommand(IDC_TROUBLE_PICK_FASTEST, &CTroubleShootDlg::OnPickFastestServerClicked);
}

bool CTroubleShootDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    GetDlgItem(IDC_TROUBLE_ICON).Send(STM_SETICON, LoadIconW(nullptr, IDI_WARNING));

    const CControllerManager& manager = *g_pControllerManager;
    m_masterData.Subscribe(manager.GetMasterServerConnectionController()->GetDataModel());
    m_masterState.Subscribe(manager.GetMasterServerConnectionController()->GetStateModel());
    m_conferenceData.Subscribe(manager.GetConferenceServerConnectionController()->GetDataModel());
    m_userData.Subscribe(manager.GetMasterServerUserDataController());
    m_sharing.Subscribe(manager.GetSharingSettingsController());
    m_language.Subscribe(manager.GetLanguageController());
    m_position.Subscribe(manager.GetWindowPositionController());

    RefreshSettings();
    CenterWindow();
    manager.GetWindowPositionController()->SetSavedWindowRect(kKind, GetWindowRect(), false);
    return true;
}

void CTroubleShootDlg::OnDestroy()
{
    m_masterData.Unsubscribe();
    m_masterState.Unsubscribe();
    m_conferenceData.Unsubscribe();
    m_userData.Unsubscribe();
    m_sharing.Unsubscribe();
    m_language.Unsubscribe();
    m_position.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

// Ctrl+Shift+W shows the webcam's frame rate and resolution.
bool CTroubleShootDlg::PreTranslateMessage(MSG& message)
{
    const bool down = message.message == WM_KEYDOWN;
    if (!down && message.message != WM_KEYUP)
        return CAutoHatchingDialog::PreTranslateMessage(message);

    if (message.wParam == VK_SHIFT)
        m_shiftDown = down;
    else if (message.wParam == VK_CONTROL)
        m_controlDown = down;
    else if (message.wParam == kVideoTestKey && !down && m_shiftDown && m_controlDown)
        ShowVideoTestInfo();
    return CAutoHatchingDialog::PreTranslateMessage(message);
}

void CTroubleShootDlg::ShowVideoTestInfo()
{
    m_shiftDown = m_controlDown = false; // Their release goes to the alert.
    if (const CVideoCompressorController* video = g_pControllerManager->GetVideoCompressorController(false))
        video->GetVideoTestInfo();
}

// Every change refreshes all the boxes, so they are read first.
void CTroubleShootDlg::OnOK()
{
    const bool fullColor = IsDlgButtonChecked(IDC_TROUBLE_FULL_COLOR);
    const bool redrawHooks = IsDlgButtonChecked(IDC_TROUBLE_REDRAW_HOOKS);
    const bool removeDesktop = IsDlgButtonChecked(IDC_TROUBLE_OPTIMIZE_DESKTOP);
    const bool ink = IsDlgButtonChecked(IDC_TROUBLE_INK);
    const bool mirrorDriver = IsDlgButtonChecked(IDC_TROUBLE_MIRROR_DRIVER);
    const bool mirrorDriverIsChoice = GetDlgItem(IDC_TROUBLE_MIRROR_DRIVER).IsEnabled();
    const bool gainControl = IsDlgButtonChecked(IDC_TROUBLE_GAIN_CONTROL);
    const bool echoCancellation = IsDlgButtonChecked(IDC_TROUBLE_ECHO_CANCELLATION);
    const bool autoOpenMics = IsDlgButtonChecked(IDC_TROUBLE_AUTO_OPEN_MICS);
    const bool pickFastest = IsDlgButtonChecked(IDC_TROUBLE_PICK_FASTEST);

    const CControllerManager& manager = *g_pControllerManager;
    CSharingSettingsController& sharing = *manager.GetSharingSettingsController();
    sharing.SetFullColorEnabled(fullColor);
    sharing.SetRedrawHooksEnabled(redrawHooks);
    sharing.SetRemoveDesktopOnShare(removeDesktop);
    CControlSettingsController* meeting = manager.GetControlSettingsController(false);
    if (meeting && manager.IsLocalUserOwnerOrPresenter())
        meeting->SetEnableInk(ink);
    if (mirrorDriverIsChoice)
        sharing.SetMirrorDriverState(mirrorDriver ? MirrorDriverUse::Enabled : MirrorDriverUse::Disabled);

    CAudioInfoController& audio = *manager.GetAudioInfoController();
    audio.SetAGCEnabled(gainControl);
    audio.SetEchoCancellationEnabled(echoCancellation);
    audio.SetAutoOpenMicsCheckboxShown(autoOpenMics);

    OnCancel();
    manager.GetMasterServerUserDataController()->SetPickFastestServer(pickFastest);
}

void CTroubleShootDlg::OnCancel()
{
    g_pControllerManager->GetWindowPositionController()->HandleSetWindowVisible(kKind, false);
}

void CTroubleShootDlg::OnPickFastestServerClicked()
{
    if (IsDlgButtonChecked(IDC_TROUBLE_PICK_FASTEST))
        return;
    const std::wstring text =
        FormatLocalized({L"Caution: You have disabled fastest server selection.\n\nDisabling this option can prevent "
                         L"future %s sessions from using the fastest connection.",
                         L"context: this is a warning dialog"},
                        kProductName);
    MessageBoxW(*this, text.c_str(), kProductName, MB_ICONWARNING);
}

// The size is the layout's.
void CTroubleShootDlg::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;
    LogTrace(L"Updating CTroubleShootDlg's window position");
    SetPosition(m_position->GetStoredWindowRect(kKind).TopLeft());
    RefreshSettings();
    Show(m_position->IsStoredWindowVisible(kKind));
    LogTrace(L"Finished Updating CTroubleShootDlg's window position");
}

void CTroubleShootDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTextsAndLayout();
}

void CTroubleShootDlg::RefreshSettings()
{
    SetTextsAndLayout();
    ShowSharingOptions();
    ShowMirrorDriverOption();
    ShowPickFastestServer();
    ShowInkAndAudioOptions();
}

void CTroubleShootDlg::ShowOption(int id, bool checked, bool enabled) const
{
    CheckDlgButton(id, checked);
    GetDlgItem(id).Enable(enabled);
}

void CTroubleShootDlg::ShowPickFastestServer()
{
    ShowOption(IDC_TROUBLE_PICK_FASTEST, m_userData->GetPickFastestServer());
}

void CTroubleShootDlg::ShowSharingOptions() const
{
    ShowOption(IDC_TROUBLE_OPTIMIZE_DESKTOP, m_sharing->IsRemoveDesktopOnShare());
    ShowOption(IDC_TROUBLE_FULL_COLOR, m_sharing->IsFullColorEnabled());
    const bool hooks = AreRedrawHooksSupported(m_windows);
    ShowOption(IDC_TROUBLE_REDRAW_HOOKS, hooks && m_sharing->IsRedrawHooksEnabled(), hooks && !IsInkToolRunning());
}

void CTroubleShootDlg::ShowMirrorDriverOption() const
{
    if (!IsMirrorDriverSupported())
        return ShowOption(IDC_TROUBLE_MIRROR_DRIVER, false, false);
    const MirrorDriverUse use = m_sharing->GetMirrorDriverState();
    ShowOption(IDC_TROUBLE_MIRROR_DRIVER, use == MirrorDriverUse::Enabled || use == MirrorDriverUse::MissedPixels,
               use == MirrorDriverUse::Enabled || use == MirrorDriverUse::Disabled);
}

bool CTroubleShootDlg::IsMirrorDriverSupported() const
{
    return !IsWindowsVistaOrLater(m_windows) && (IsWindows2000OrLater(m_windows) || IsWindows98OrLater(m_windows));
}

void CTroubleShootDlg::ShowInkAndAudioOptions() const
{
    const CControllerManager& manager = *g_pControllerManager;
    const CControlSettingsController* meeting = manager.GetControlSettingsController(false);
    ShowOption(IDC_TROUBLE_INK, !meeting || meeting->GetModel().IsInkEnabled(),
               meeting && manager.IsLocalUserOwnerOrPresenter());

    IAudioInfoModel& audio = manager.GetAudioInfoController()->GetModel();
    ShowOption(IDC_TROUBLE_GAIN_CONTROL, audio.IsAGCEnabled());
    ShowOption(IDC_TROUBLE_ECHO_CANCELLATION, audio.IsEchoCancellationEnabled());
    ShowOption(IDC_TROUBLE_AUTO_OPEN_MICS, audio.IsAutoOpenMicsCheckboxShown(),
               manager.GetApplicationState() == AppState::MeetingList);
}

} // namespace CorvaneClient
