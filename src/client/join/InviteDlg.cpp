/*
 * Shows how others can reach the running meeting and hands a ready invitation to the e-mail
 * program. What it displays is read from the controllers' models, and the subscriptions made in
 * OnInitDialog refresh the fields when a model changes. Showing, hiding and moving take a detour:
 * the dialog reports the wish to the window position controller, and OnWindowPositionUpdate
 * applies what is stored there. The layout is computed from the widths of the translated texts and
 * so runs again when a language has been loaded.
 */
#include "client/join/InviteDlg.h"

#include "client/join/InvitationEmail.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "foundation/Url.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/common/CommonIds.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
constexpr WindowKind kKind = WindowKind::Invite;
constexpr int kLabelToValueGap = 6;
constexpr int kGroupMargin = 16;
constexpr int kButtonGap = 8;
constexpr int kLinkGap = 10;

constexpr int kLabels[] = {IDC_INVITE_URL_LABEL,   IDC_INVITE_SERVER_LABEL, IDC_INVITE_NAME_LABEL,
                           IDC_INVITE_OWNER_LABEL, IDC_INVITE_BRIDGE_LABEL, IDC_INVITE_BRIDGE_CODE_LABEL};
constexpr int kValues[] = {IDC_INVITE_URL,   IDC_INVITE_SERVER, IDC_INVITE_NAME,
                           IDC_INVITE_OWNER, IDC_INVITE_BRIDGE, IDC_INVITE_BRIDGE_CODE};
// Label and value of both rows, so that UpdateVoiceBridgeFields can show or hide them together.
constexpr int kBridgeControls[] = {IDC_INVITE_BRIDGE_LABEL, IDC_INVITE_BRIDGE, IDC_INVITE_BRIDGE_CODE_LABEL,
                                   IDC_INVITE_BRIDGE_CODE};

struct ControlText
{
    int id;
    const wchar_t* english;
    const wchar_t* context = L"";
};

// The texts that need no arguments. The description is set separately in Localize because the
// product's name is formatted into it.
constexpr ControlText kTexts[] = {
    {IDC_INVITE_GROUP, L"Invite Participant"},
    {IDC_INVITE_URL_LABEL, L"Meeting URL:"},
    {IDC_INVITE_MEETING_GROUP, L"Meeting Information"},
    {IDC_INVITE_SERVER_LABEL, L"Server name:"},
    {IDC_INVITE_NAME_LABEL, L"Meeting name:"},
    {IDC_INVITE_OWNER_LABEL, L"Meeting owner:"},
    {IDCANCEL, L"&Close"},
    {IDC_INVITE_EMAIL, L"&E-mail"},
    {IDC_INVITE_INCLUDE_PASSWORD, L"Include &password in e-mail"},
    {IDC_INVITE_VIEW_PASSWORD, L"(click here to view password)"},
    {IDC_INVITE_BRIDGE_CODE_LABEL, L"Voice Bridge Code:  ",
     L"context: space at end is deliberate for spacing between this word, and the conference code that follows it"},
    {IDC_INVITE_BRIDGE_LABEL, L"Voice Bridge:  ",
     L"context: space at end is deliberate in English to separate these words from the voice bridge details that "
     L"come after this string"},
};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CWindowPositionController& Positions()
{
    return *Manager().GetWindowPositionController();
}

IConferenceInfoModel& Meeting()
{
    return Manager().GetConferenceInfoController()->GetModel();
}

// The master server that the client went through; the meeting link's server once that connection is gone.
std::wstring GetServerText()
{
    IMasterServerConnectionDataModel& master = Manager().GetMasterServerConnectionController()->GetDataModel();
    // An empty name means that there is no connection to take the server from, so host and port
    // are parsed from the join link instead.
    if (!master.GetConnectedServerName().empty())
        return FormatServerAddress(master.GetConnectedServerName(), master.GetConnectedServerPort());
    std::wstring host, meetingId, page;
    int port = 0;
    ParseHttpUrl(Meeting().GetJoinLink(), host, port, meetingId, page);
    return FormatServerAddress(host, port);
}
} // namespace

CInviteDlg::CInviteDlg(CWindow parent) : CAutoHatchingDialog(IDD_INVITE, parent)
{
    Bind(IDC_INVITE_PICTURE, m_invitePicture);
    Bind(IDC_INVITE_MEETING_PICTURE, m_meetingPicture);
    Bind(IDC_INVITE_VIEW_PASSWORD, m_passwordLink);
    On<WM_MOVE>(&CInviteDlg::OnMove);
    On<WM_DESTROY>(&CInviteDlg::OnDestroy);
    OnCommand(IDC_INVITE_EMAIL, &CInviteDlg::OnEmail);
    OnCommand(IDC_INVITE_VIEW_PASSWORD, STN_CLICKED, &CInviteDlg::OnViewPassword);
    // Enter on the link does the same as a click, so the password can also be reached from the
    // keyboard.
    OnMessage(kEnterOnLinkMessage, [this] {
        OnViewPassword();
        return LRESULT{0};
    });
}

bool CInviteDlg::Create(CWindow parent)
{
    // The stored state is set to hidden before the window exists. OnInitDialog subscribes with an
    // immediate notification, and a leftover "visible" would show the dialog before its fields are
    // filled.
    Positions().HandleSetWindowVisible(kKind, false);
    return CAutoHatchingDialog::Create(parent);
}

bool CInviteDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    // The link uses the dialog's own font with an underline. It is set before LocalizeAndLayout,
    // which measures the link's text to size it.
    LOGFONTW font = GetLogFont(GetFont());
    font.lfUnderline = TRUE;
    m_passwordLink.SetLinkFont(CFont(CreateFontIndirectW(&font)));

    // NotifyNow::Yes asks for an update at once, so the handlers must cope with a dialog whose
    // fields are not filled yet. The lines below then set every field once, whatever those updates
    // did.
    m_windowPosition.Subscribe(Manager().GetWindowPositionController(), NotifyNow::Yes);
    m_conferenceInfo.Subscribe(Manager().GetConferenceInfoController(), NotifyNow::Yes);
    m_participants.Subscribe(Manager().GetParticipantListController(), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(), NotifyNow::Yes);
    m_audioInfo.Subscribe(Manager().GetAudioInfoController(), NotifyNow::Yes);
    LocalizeAndLayout();

    SetDlgItemText(IDC_INVITE_SERVER, GetServerText());
    SetDlgItemText(IDC_INVITE_URL, Meeting().GetJoinLink());
    SetDlgItemText(IDC_INVITE_NAME, Meeting().GetShownConferenceName());
    UpdateOwnerName();
    UpdatePasswordChoice(true);
    m_meetingPicture.SetImageId(IDB_LOGO);
    m_invitePicture.SetImageId(IDB_JOIN_PICTURE);
    UpdateVoiceBridgeFields();
    // Comes last, so that the rectangle saved is the one the layout arrived at and not the
    // template's.
    Positions().SetSavedWindowRect(kKind, GetWindowRect(), false);
    return true;
}

void CInviteDlg::OnDestroy()
{
    // The subscriptions end before the base class handles the destruction, so that no update
    // reaches controls that are going away.
    m_windowPosition.Unsubscribe();
    m_conferenceInfo.Unsubscribe();
    m_participants.Unsubscribe();
    m_language.Unsubscribe();
    m_audioInfo.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

void CInviteDlg::Localize() const
{
    SetText(LoadLocalizedString(L"Invite Participant"));
    SetDlgItemText(
        IDC_INVITE_DESCRIPTION,
        FormatLocalized(L"Click E-mail to create an invitation that includes a hyperlink that brings the invitee "
                        L"directly to your meeting. If you don't have access to e-mail, convey the %s Meeting URL to "
                        L"the invitee.",
                        kProductName));
    for (const ControlText& text : kTexts)
        SetDlgItemText(text.id, LoadLocalizedString(text.english, text.context));
}

// The order matters: texts first, then the controls sized to them, then the value column behind
// the widest label, then the right edge, and at the end the groups, buttons and window that depend
// on that edge.
void CInviteDlg::LocalizeAndLayout()
{
    Localize();
    const CWindow close = GetDlgItem(IDCANCEL);
    const CWindow email = GetDlgItem(IDC_INVITE_EMAIL);
    const CWindow include = GetDlgItem(IDC_INVITE_INCLUDE_PASSWORD);
    const CWindow description = GetDlgItem(IDC_INVITE_DESCRIPTION);
    SizeButtonToText(close);
    SizeButtonToText(email);
    SizeWindowToTextWidth(include);
    SizeWindowToText(m_passwordLink, false);
    std::vector<CWindow> labels;
    for (const int id : kLabels)
    {
        labels.push_back(GetDlgItem(id));
        SizeWindowToText(labels.back(), false);
    }

    // The values share one left edge. If the labels end at 80, 110 and 95, the values start at 110
    // + 6 = 116.
    int valueLeft = 0;
    for (const CWindow label : labels)
        valueLeft = std::max(valueLeft, RightOf(label));
    valueLeft += kLabelToValueGap;
    for (const int id : kValues)
        MoveLeftEdgeTo(GetDlgItem(id), valueLeft);

    int right = std::max(RightOf(GetDlgItem(IDC_INVITE_URL)), RightOf(description));
    // On a small screen at a high resolution the template is wider than the monitor: the values, which scroll, and
    // the description, which wraps, give up the width that the monitor lacks.
    const int frame = GetWindowRect().Width() - GetClientRect().Width();
    // The largest right edge with which the whole window still fits. With a work area of 800 and a
    // frame of 6 it is 800 - 6 - 32 = 762; the client width set below is then 762 + 32 = 794, and
    // the frame brings it back to 800.
    const int widest = GetWorkAreaOfPoint(GetWindowRect().CenterPoint()).Width() - frame - 2 * kGroupMargin;
    if (right > widest)
    {
        // With very long labels the limit could lie left of the values. The lower bound keeps them
        // a positive width, even if the window then becomes wider than the monitor.
        right = std::max(widest, valueLeft + kLabelToValueGap);
        for (const int id : kValues)
            StretchTo(GetDlgItem(id), right);
    }
    StretchTo(description, right);
    for (const int group : {IDC_INVITE_GROUP, IDC_INVITE_MEETING_GROUP})
        StretchTo(GetDlgItem(group), right + kGroupMargin);
    // Close is placed first, because E-mail takes its position from the new left edge of Close.
    MoveRightEdgeTo(close, right + kGroupMargin);
    MoveRightEdgeTo(email, close.GetRectInParent().left - kButtonGap);
    MoveLeftEdgeTo(m_passwordLink, RightOf(include) + kLinkGap);
    SetClientSize(*this, {right + 2 * kGroupMargin, GetClientRect().Height()});

    // The new size is reported at once; otherwise the next OnWindowPositionUpdate would move the
    // window back to the old rectangle.
    Positions().HandleSetWindowPos(kKind, GetWindowRect(), false);
}

// All three conditions must hold. The answer can change during the meeting, for example with a new
// owner, so it is asked again at each use and not stored.
bool CInviteDlg::CanShowPassword()
{
    return Meeting().IsPasswordProtected() && !Manager().IsLocalUserInConferenceInfoIdList() &&
           !Manager().GetUserInfoController()->GetModel().IsKnockingToJoin();
}

// A user who may give the password away gets the box ticked; `tick` says whether to tick it again now.
void CInviteDlg::UpdatePasswordChoice(bool tick) const
{
    const bool may = CanShowPassword();
    // A user who may not give the password away loses the tick whatever the argument says. One who
    // may keeps their own choice when tick is false, so a box they cleared stays cleared.
    if (tick || !may)
        CheckDlgButton(IDC_INVITE_INCLUDE_PASSWORD, may);
    m_passwordLink.Show(may);
    GetDlgItem(IDC_INVITE_INCLUDE_PASSWORD).Enable(may);
}

void CInviteDlg::UpdateOwnerName() const
{
    const CParticipantEntry owner =
        Manager().GetParticipantListController()->GetModel().FindParticipant(Meeting().GetOwnerID());
    SetDlgItemText(IDC_INVITE_OWNER, owner.shownName);
}

// The bridge's rows show while its details are shared: the service's telephone conference's number, or the one that
// the owner arranged. A kind of audio that this client does not know leaves them as they are.
void CInviteDlg::UpdateVoiceBridgeFields() const
{
    IAudioInfoModel& audio = Manager().GetAudioInfoController()->GetModel();
    const AudioMode mode = audio.GetAudioMode();
    // The details count as shared only if the model says so, in voice bridge mode too. When they
    // are not shared the number stays empty, which hides the rows below.
    const bool shared = mode != AudioMode::Computer && audio.IsConferenceGenericPhoneSet();
    std::wstring number;
    std::wstring code;
    if (shared && mode == AudioMode::GenericPhone)
    {
        number = Trim(audio.GetConferenceGenericPhoneNumber());
        code = Trim(audio.GetConferenceGenericPasscode());
    }
    else if (shared && mode == AudioMode::VoiceBridge)
    {
        number = Trim(audio.GetVoiceBridgeNumber());
        code = Trim(audio.GetVoiceBridgeCode());
    }
    else if (shared)
    {
        return;
    }

    // All four controls follow the number first; the code's label and value are then hidden again
    // if there is a number but no code.
    for (const int id : kBridgeControls)
        GetDlgItem(id).Show(!number.empty());
    if (number.empty())
        return;
    SetDlgItemText(IDC_INVITE_BRIDGE, number);
    SetDlgItemText(IDC_INVITE_BRIDGE_CODE, code);
    GetDlgItem(IDC_INVITE_BRIDGE_CODE_LABEL).Show(!code.empty());
    GetDlgItem(IDC_INVITE_BRIDGE_CODE).Show(!code.empty());
}

void CInviteDlg::OnEmail()
{
    // The right to share is checked again at the click, since the tick alone may date from before
    // a change.
    const bool includePassword = IsDlgButtonChecked(IDC_INVITE_INCLUDE_PASSWORD) && CanShowPassword();
    const std::wstring language = Manager().GetLanguageController()->GetModel().GetLanguageName();
    const InvitationEmail email = BuildInvitationEmail(includePassword, IsInvitationInEnglish(language));
    Manager().GetExternalCommandController()->EmailInvite(email.address, email.subject, email.body);
    // Hides the window by way of the stored state; the dialog itself lives on and can be shown
    // again.
    Positions().HandleSetWindowVisible(kKind, false);
}

void CInviteDlg::OnViewPassword()
{
    // Both the click and the Enter key end up here, so this one test covers them.
    if (!CanShowPassword())
        return;
    const std::wstring text =
        Format(L"%s %s", LoadLocalizedString(L"Meeting password: ", L"context: space at end is deliberate"),
               Meeting().GetPassword());
    const AlertPtr alert =
        CreateInformationAlertWithErrorCode(*this, LoadLocalizedString(L"Password"), text, LoadLocalizedString(L"OK"));
    alert->DoModal();
}

void CInviteDlg::OnCancel()
{
    // The base class is not called, so closing destroys nothing: the subscriptions go on and the
    // fields are up to date when the dialog is shown again.
    Positions().HandleSetWindowVisible(kKind, false);
}

void CInviteDlg::OnMove()
{
    Default();
    // Moves made by OnWindowPositionUpdate pass through here as well and report the rectangle that
    // the controller has already stored.
    Positions().HandleSetWindowPos(kKind, GetWindowRect(), IsZoomed());
}

void CInviteDlg::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;
    // Hiding comes before the move and showing after it, so that the user does not see the window
    // jump to its place. A window that is already visible is not shown a second time.
    const bool visible = m_windowPosition->IsStoredWindowVisible(kKind);
    if (!visible)
        Show(false);
    MoveWindow(m_windowPosition->GetStoredWindowRect(kKind));
    if (visible && !IsVisible())
        Show();
}

void CInviteDlg::OnConferenceInfoUpdate(ConferenceInfoHint hint)
{
    switch (hint)
    {
    // A change of owner can alter who may share the password, but it must not tick a box again
    // that the user has cleared. The other hints do tick it afresh.
    case ConferenceInfoHint::OwnerId:
        UpdateOwnerName();
        UpdatePasswordChoice(false);
        break;
    case ConferenceInfoHint::Administrators:
        UpdatePasswordChoice(true);
        break;
    default:
        UpdatePasswordChoice(true);
        SetDlgItemText(IDC_INVITE_NAME, Meeting().GetShownConferenceName());
        SetDlgItemText(IDC_INVITE_URL, Meeting().GetJoinLink());
        break;
    }
}

void CInviteDlg::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    // A rename comes as an update of the owner's record.
    const bool named = hint == ParticipantListHint::Added || hint == ParticipantListHint::Updated;
    // The owner's id can be known before their record is in the list, so an added participant
    // counts as well as an updated one. Changes to other participants do not concern this dialog.
    if (named && change.participantId == Meeting().GetOwnerID())
        UpdateOwnerName();
}

void CInviteDlg::OnLanguageUpdate(LanguageHint hint)
{
    // New texts have new widths, so setting them is not enough and the whole layout is computed
    // again.
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

void CInviteDlg::OnAudioInfoUpdate(AudioHint hint)
{
    switch (hint)
    {
    // These hints need no telling apart, because UpdateVoiceBridgeFields reads mode, number and
    // code anew from the model. The remaining audio hints leave the rows as they are.
    case AudioHint::EnabledOnServer:
    case AudioHint::VoiceBridge:
    case AudioHint::PhoneConferenceState:
    case AudioHint::RecentOwnPhoneNumbers:
    case AudioHint::ConferencePhoneDetails:
        UpdateVoiceBridgeFields();
        break;
    default:
        break;
    }
}

} // namespace CorvaneClient
