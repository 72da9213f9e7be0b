#include "client/options/ConferenceSettingsPage.h"

#include "client/shell/ClientApp.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "controls/ToolTipRelay.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegistryNames.h"
#include "resources/options/OptionsIds.h"
#include "settings/Registry.h"
#include "sharing/dialogs/MultiMonitorDlg.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kMargin{16};
constexpr ScaledMetric kIndent{16};
constexpr VerticalMetric kGroupPadding{12};
constexpr VerticalMetric kGroupGap{10};

struct OptionText
{
    int id;
    const wchar_t* english;
    const wchar_t* context = L"";
};

constexpr OptionText kOptionTexts[] = {
    {IDC_SETTINGS_REQUEST_TO_TALK, L"Require others to request microphone",
     L"context: This appears on the Conference Settings page for Owner-level users to change whether or not meeting "
     L"participants are free to open their mics, or if they must request permission to do so."},
    {IDC_SETTINGS_DRAW, L"Allow others to &draw"},
    {IDC_SETTINGS_SHARE, L"Allow others to &share their desktop"},
    {IDC_SETTINGS_WEBCAM, L"Allow others to share their &webcams"},
    {IDC_SETTINGS_REMOTE_CONTROL, L"Allow &remote control of your desktop"},
    {IDC_SETTINGS_RAISE_HAND, L"Allow others to raise their &hand",
     L"context: This is the description beside a checkbox. Unchecking this option will prevent users from using the "
     L"'Raise Hand' feature to get other participants' attention during the meeting."},
    {IDC_SETTINGS_KNOCK, L"Allow others to &knock to join the meeting",
     L"context: This is the description beside a checkbox. Unchecking this option will prevent users from using the "
     L"'Knock to Join' feature to join the meeting."},
    {IDC_SETTINGS_CHAT, L"Allow others to use chat"},
    {IDC_SETTINGS_PRIVATE_CHAT, L"Allow others to use private chat"},
    {IDC_SETTINGS_FAST_SHARING, L"Optimize sharing speed for faster responsiveness"},
    {IDC_SETTINGS_SLOW_SHARING, L"Optimize sharing speed for lower bandwidth use"},
};

bool MayAllowRemoteControl()
{
    return g_pControllerManager->GetMasterServerRights() & kRightAllowRemoteControl;
}

std::wstring GetRemoteControlRefusal()
{
    return LoadLocalizedString(L"You do not have permission to allow remote control of your desktop.");
}

// The local user is not only in the presenter's state, but has begun to share.
bool IsLocalUserHost()
{
    const CHostInfo* hostInfo = g_pControllerManager->GetHostInfo();
    return hostInfo && hostInfo->GetPresenterId() == g_pControllerManager->GetMyUserId();
}
} // namespace

CConferenceSettingsPage::CConferenceSettingsPage() : COptionsPage(IDD_MEETING_SETTINGS_PAGE)
{
    for (const OptionText& option : kOptionTexts)
        OnCommand(option.id, &CConferenceSettingsPage::UpdateModified);
    OnCommand(IDC_SETTINGS_CHAT, &CConferenceSettingsPage::OnChatClicked);
    OnCommand(IDC_SETTINGS_REMOTE_CONTROL, &CConferenceSettingsPage::OnRemoteControlClicked);
    OnCommand(IDC_SETTINGS_SWITCH_MONITORS, &CConferenceSettingsPage::OnSwitchMonitors);
    On<WM_DESTROY>(&CConferenceSettingsPage::OnDestroy);
}

std::wstring CConferenceSettingsPage::GetLocalizedTitle() const
{
    return LoadLocalizedString(L"Meeting settings");
}

bool CConferenceSettingsPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    m_toolTip.Create(this);
    m_toolTip.Activate(true);
    m_toolTip.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);

    CControllerManager& manager = *g_pControllerManager;
    if (manager.GetApplicationState() == AppState::Presenter)
        m_capture.Subscribe(manager.GetHostInfoPresenterController()->GetScreenCaptureCommandModel());
    m_settings.Subscribe(manager.GetControlSettingsController());
    m_remoteControl.Subscribe(manager.GetRemoteControlController());
    m_conference.Subscribe(manager.GetConferenceInfoController());
    m_language.Subscribe(manager.GetLanguageController());
    RefreshControls();
    return true;
}

void CConferenceSettingsPage::OnDestroy()
{
    m_capture.Unsubscribe();
    m_settings.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_conference.Unsubscribe();
    m_language.Unsubscribe();
}

bool CConferenceSettingsPage::PreTranslateMessage(MSG& message)
{
    RelayToolTipMessage(message, m_toolTip);
    return COptionsPage::PreTranslateMessage(message);
}

// Hidden options are ticked like their models too, so that Apply leaves them as they are.
std::vector<CConferenceSettingsPage::Option> CConferenceSettingsPage::GetOptions() const
{
    const CControllerManager& manager = *g_pControllerManager;
    const bool inCharge = manager.IsLocalUserOwnerOrPresenter();
    const bool ink = m_settings->IsInkEnabled();
    const bool voice = manager.GetAudioInfoController()->GetModel().IsComputerAudioAvailable();
    const bool video = manager.GetVideoDecompressorController()->GetModel().IsVideoEnabledOnServer();
    const bool hands = manager.GetRaiseHandController()->GetModel().IsRaiseHandEnabled();
    const bool knocks = manager.GetKnockController()->GetModel().IsKnockEnabled();
    const bool chat = manager.GetConversationDataController()->GetModel().IsChatEnabledOnServer();
    const bool presenting = m_capture.IsSubscribed() && manager.IsLocalUserPresenter();
    const bool slow = presenting && m_capture->GetSlowCapture();

    return {
        {IDC_SETTINGS_REQUEST_TO_TALK, voice, inCharge, m_settings->MustRequestToTalk()},
        {IDC_SETTINGS_DRAW, true, inCharge && ink, ink && m_settings->IsAnnotateAllowed()},
        {IDC_SETTINGS_SHARE, true, inCharge, m_settings->IsShareAllowed()},
        {IDC_SETTINGS_WEBCAM, video, inCharge, m_settings->IsWebcamAllowed()},
        {IDC_SETTINGS_REMOTE_CONTROL, m_remoteControl->IsEnabledOnServer(),
         IsLocalUserHost() && MayAllowRemoteControl(), m_remoteControl->IsRunning()},
        {IDC_SETTINGS_RAISE_HAND, hands, inCharge, m_settings->IsRaiseHandAllowed()},
        {IDC_SETTINGS_KNOCK, knocks, inCharge && m_conference->IsPasswordProtected(), m_settings->IsKnockAllowed()},
        {IDC_SETTINGS_CHAT, chat, inCharge, m_settings->IsPublicChatAllowed()},
        {IDC_SETTINGS_PRIVATE_CHAT, chat, inCharge && m_settings->IsPublicChatAllowed(),
         m_settings->IsPrivateChatAllowed()},
        {IDC_SETTINGS_FAST_SHARING, presenting, true, !slow},
        {IDC_SETTINGS_SLOW_SHARING, presenting, true, slow},
    };
}

void CConferenceSettingsPage::RefreshControls()
{
    const std::vector<Option> options = GetOptions();
    for (const Option& option : options)
    {
        RefreshOption(option);
        GetDlgItem(option.id).Show(option.shown);
    }
    PlaceCheckBoxes(options);
    RefreshMonitorSelection();
    LocalizeAndLayout();
    UpdateModified();
}

void CConferenceSettingsPage::RefreshOption(const Option& option) const
{
    GetDlgItem(option.id).Enable(option.enabled);
    CheckDlgButton(option.id, option.ticked);
}

// The other options keep what the user has not applied yet.
void CConferenceSettingsPage::RefreshOptions(std::initializer_list<int> ids)
{
    for (const Option& option : GetOptions())
    {
        if (std::ranges::find(ids, option.id) != ids.end())
            RefreshOption(option);
    }
    UpdateModified();
}

// The rows close up where the server does not offer an option, the speed choice follows them, and both groups end
// below what they hold, so that no empty band opens between them. The first row never moves.
void CConferenceSettingsPage::PlaceCheckBoxes(const std::vector<Option>& options) const
{
    CRect row = GetDlgItem(IDC_SETTINGS_REQUEST_TO_TALK).GetRectInParent();
    int bottom = row.top;
    bool speedPlaced = false;
    for (const Option& option : options)
    {
        if (!option.shown)
            continue;
        const CWindow control = GetDlgItem(option.id);
        if (option.id == IDC_SETTINGS_CHAT)
        {
            row.OffsetRect(0, row.Height() / 2);
        }
        else if (option.id == IDC_SETTINGS_PRIVATE_CHAT)
        {
            row.OffsetRect(kIndent, 0);
        }
        else if (option.id == IDC_SETTINGS_FAST_SHARING || option.id == IDC_SETTINGS_SLOW_SHARING)
        {
            if (!speedPlaced)
                row.OffsetRect(0, row.Height() / 2);
            speedPlaced = true;
            const CRect current = control.GetRectInParent();
            control.MoveWindow({current.left, row.top, current.right, row.top + current.Height()});
            bottom = row.top + current.Height();
            row.OffsetRect(0, row.Height());
            continue;
        }
        control.MoveWindow(row);
        bottom = row.bottom;
        row.OffsetRect(0, row.Height());
        if (option.id == IDC_SETTINGS_PRIVATE_CHAT)
            row.OffsetRect(-kIndent, 0);
    }
    PlaceGroups(bottom);
}

void CConferenceSettingsPage::PlaceGroups(int optionsBottom) const
{
    const CWindow options = GetDlgItem(IDC_SETTINGS_OPTIONS_GROUP);
    const CWindow monitors = GetDlgItem(IDC_SETTINGS_MONITOR_GROUP);
    const CWindow switchButton = GetDlgItem(IDC_SETTINGS_SWITCH_MONITORS);
    const CRect group = options.GetRectInParent();
    options.MoveWindow({group.left, group.top, group.right, optionsBottom + kGroupPadding});

    const int shift = BottomOf(options) + kGroupGap - monitors.GetRectInParent().top;
    for (const CWindow control : {monitors, switchButton})
    {
        CRect rect = control.GetRectInParent();
        rect.OffsetRect(0, shift);
        control.MoveWindow(rect);
    }
}

// The sheet follows its parent when the chosen displays moved the meeting windows.
void CConferenceSettingsPage::OnSwitchMonitors()
{
    CMultiMonitorDlg choice(*this);
    if (choice.DoModal() == IDOK && GetParent())
        MoveWindowOntoParentMonitor(GetParent());
}

void CConferenceSettingsPage::RefreshMonitorSelection() const
{
    const bool shown = g_pControllerManager->GetMonitorController()->GetModel().GetMonitorCount() > 1 &&
                       CClientApp::GetClientMode() != ClientMode::MeetingRoom;
    for (const int id : {IDC_SETTINGS_MONITOR_GROUP, IDC_SETTINGS_SWITCH_MONITORS})
    {
        GetDlgItem(id).Show(shown);
        GetDlgItem(id).Enable(IsLocalUserHost());
    }
}

void CConferenceSettingsPage::LocalizeAndLayout()
{
    for (const OptionText& option : kOptionTexts)
    {
        SetDlgItemText(option.id, LoadLocalizedString(option.english, option.context));
        SizeWindowToTextWidth(GetDlgItem(option.id));
    }
    SetDlgItemText(IDC_SETTINGS_OPTIONS_GROUP, LoadLocalizedString(L"Options (available for owner or presenter only)"));
    SetDlgItemText(IDC_SETTINGS_MONITOR_GROUP,
                   LoadLocalizedString(L"Monitor selection (available for presenter only)"));
    SetDlgItemText(IDC_SETTINGS_SWITCH_MONITORS, LoadLocalizedString(L"Switch &Monitors..."));
    SizeButtonToText(GetDlgItem(IDC_SETTINGS_SWITCH_MONITORS));
    for (const int group : {IDC_SETTINGS_OPTIONS_GROUP, IDC_SETTINGS_MONITOR_GROUP})
        StretchTo(GetDlgItem(group), GetClientRect().Width() - kMargin);

    if (!MayAllowRemoteControl())
        m_toolTip.AddTool(GetDlgItem(IDC_SETTINGS_REMOTE_CONTROL), GetRemoteControlRefusal());
}

void CConferenceSettingsPage::UpdateModified()
{
    if (!GetParent())
        LogTrace(L"CConferenceSettingsPage::UpdateModified this->GetParent() == NULL");
    SetModified(std::ranges::any_of(
        GetOptions(), [this](const Option& option) { return IsDlgButtonChecked(option.id) != option.ticked; }));
}

void CConferenceSettingsPage::OnChatClicked()
{
    const bool chat = IsDlgButtonChecked(IDC_SETTINGS_CHAT);
    if (!chat)
        CheckDlgButton(IDC_SETTINGS_PRIVATE_CHAT, false);
    GetDlgItem(IDC_SETTINGS_PRIVATE_CHAT).Enable(chat);
    UpdateModified();
}

// The tick is also the choice for the next time that the user presents.
void CConferenceSettingsPage::OnRemoteControlClicked()
{
    if (!MayAllowRemoteControl())
    {
        CheckDlgButton(IDC_SETTINGS_REMOTE_CONTROL, false);
        g_pControllerManager->GetSimpleMessageController()->ShowErrorMessage(GetRemoteControlRefusal(),
                                                                             kProductSoftwareName);
        return;
    }

    const bool allowed = IsDlgButtonChecked(IDC_SETTINGS_REMOTE_CONTROL);
    if (g_clientApp)
        g_clientApp->SetEnableRemoteControlOnStart(allowed);
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kProduct, RegistryValue::kEnableRemoteControlOnStart, allowed);
    UpdateModified();
}

bool CConferenceSettingsPage::OnApply()
{
    COptionsPage::OnApply();
    ApplyPermissions();
    if (g_pControllerManager->IsLocalUserPresenter())
        ApplyPresenterChoices();
    return true;
}

// The controller refuses a user who is neither owner nor presenter.
void CConferenceSettingsPage::ApplyPermissions() const
{
    CControlSettingsController& settings = *g_pControllerManager->GetControlSettingsController();
    if (m_settings->IsInkEnabled())
        settings.SetAnnotateAllowed(IsDlgButtonChecked(IDC_SETTINGS_DRAW));
    settings.SetShareAllowed(IsDlgButtonChecked(IDC_SETTINGS_SHARE));
    settings.SetWebcamAllowed(IsDlgButtonChecked(IDC_SETTINGS_WEBCAM));
    settings.SetMustRequestToTalk(IsDlgButtonChecked(IDC_SETTINGS_REQUEST_TO_TALK));
    settings.SetRaiseHandAllowed(IsDlgButtonChecked(IDC_SETTINGS_RAISE_HAND));
    settings.SetKnockAllowed(IsDlgButtonChecked(IDC_SETTINGS_KNOCK));
    settings.SetPublicPrivateChat(IsDlgButtonChecked(IDC_SETTINGS_CHAT), IsDlgButtonChecked(IDC_SETTINGS_PRIVATE_CHAT));
}

void CConferenceSettingsPage::ApplyPresenterChoices() const
{
    if (CHostInfoPresenterController* presenter = g_pControllerManager->GetHostInfoPresenterController())
        presenter->SetSlowCapture(IsDlgButtonChecked(IDC_SETTINGS_SLOW_SHARING));
    if (IsDlgButtonChecked(IDC_SETTINGS_REMOTE_CONTROL) != m_remoteControl->IsRunning())
    {
        LogTrace(L"Toggling remote control");
        g_pControllerManager->GetRemoteControlController()->HandleToggleRemoteControl();
    }
}

void CConferenceSettingsPage::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    switch (hint)
    {
    case ControlSettingsHint::Share:
        return RefreshOptions({IDC_SETTINGS_SHARE});
    case ControlSettingsHint::Annotate:
    case ControlSettingsHint::Ink:
        return RefreshOptions({IDC_SETTINGS_DRAW});
    case ControlSettingsHint::Webcam:
        return RefreshOptions({IDC_SETTINGS_WEBCAM});
    case ControlSettingsHint::MustRequestToTalk:
        return RefreshOptions({IDC_SETTINGS_REQUEST_TO_TALK});
    case ControlSettingsHint::Chat:
        return RefreshOptions({IDC_SETTINGS_CHAT, IDC_SETTINGS_PRIVATE_CHAT});
    case ControlSettingsHint::RaiseHand:
        return RefreshOptions({IDC_SETTINGS_RAISE_HAND});
    case ControlSettingsHint::Knock:
        return RefreshOptions({IDC_SETTINGS_KNOCK});
    default:
        LogError(L"Unhandled Control Settings case %d in Conference Settings Page switch statement.",
                 static_cast<int>(hint));
        return UpdateModified();
    }
}

void CConferenceSettingsPage::OnRemoteControlUpdate(RemoteControlHint hint)
{
    if (hint == RemoteControlHint::State)
        RefreshOptions({IDC_SETTINGS_REMOTE_CONTROL});
}

void CConferenceSettingsPage::OnScreenCaptureCommandUpdate(ScreenCaptureHint hint, const ScreenCaptureNote& note)
{
    if (hint == ScreenCaptureHint::Command &&
        m_capture->GetCaptureCommand(note.displayId) == CaptureCommand::UpdateRate)
        RefreshOptions({IDC_SETTINGS_FAST_SHARING, IDC_SETTINGS_SLOW_SHARING});
}

void CConferenceSettingsPage::OnConferenceInfoUpdate()
{
    RefreshOptions({IDC_SETTINGS_KNOCK});
}

void CConferenceSettingsPage::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

} // namespace CorvaneClient
