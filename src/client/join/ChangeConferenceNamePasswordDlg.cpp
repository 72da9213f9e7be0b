#include "client/join/ChangeConferenceNamePasswordDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/StringUtils.h"
#include "localisation/LocalizedString.h"
#include "protocol/ControlMessages.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kOuterMargin{15};
constexpr ScaledMetric kIndent{40};
constexpr ScaledMetric kRowGap{10};
constexpr ScaledMetric kColumnGap{20};
constexpr ScaledMetric kFallbackCaptionHeight{50};

struct ControlText
{
    int id;
    const wchar_t* english;
};

constexpr ControlText kTexts[] = {
    {IDC_RENAME_MEETING_GROUP, L"Meeting Information"},
    {IDC_RENAME_NAME_LABEL, L"New meeting name:"},
    {IDC_RENAME_PASSWORD_LABEL, L"New password:"},
    {IDC_RENAME_ATTENDEES_GROUP, L"Attendees"},
    {IDC_RENAME_EXPEL, L"Do you want to remove current attendees from the meeting?"},
    {IDOK, L"OK"},
    {IDCANCEL, L"Cancel"},
};
} // namespace

CChangeConferenceNamePasswordDlg::CChangeConferenceNamePasswordDlg(CWindow parent)
    : CAutoHatchingDialog(IDD_RENAME_MEETING, parent)
{
    On<WM_DESTROY>(&CChangeConferenceNamePasswordDlg::OnDestroy);
}

bool CChangeConferenceNamePasswordDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    LocalizeAndLayout();
    GetDlgItem(IDC_RENAME_NAME).SetFocus();
    CenterDialogOnVardelMonitor(*this);
    return false;
}

void CChangeConferenceNamePasswordDlg::OnDestroy()
{
    m_language.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

int CChangeConferenceNamePasswordDlg::GetCaptionHeight()
{
    return GetScaledCaptionHeight(kFallbackCaptionHeight);
}

// The edits keep their widths; everything else follows the texts.
void CChangeConferenceNamePasswordDlg::LocalizeAndLayout()
{
    SetText(LoadLocalizedString(L"Change Meeting Name and Password"));
    for (const ControlText& text : kTexts)
        SetDlgItemText(text.id, LoadLocalizedString(text.english));

    const CWindow nameLabel = GetDlgItem(IDC_RENAME_NAME_LABEL);
    const CWindow passwordLabel = GetDlgItem(IDC_RENAME_PASSWORD_LABEL);
    const CWindow nameEdit = GetDlgItem(IDC_RENAME_NAME);
    const CWindow passwordEdit = GetDlgItem(IDC_RENAME_PASSWORD);
    const CWindow expel = GetDlgItem(IDC_RENAME_EXPEL);
    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    SizeWindowToText(nameLabel, false);
    SizeWindowToText(passwordLabel, false);
    SizeWindowToTextWidth(expel); // leaves room for the box

    const int editWidth = WidthOf(nameEdit);
    const int inner = std::max({WidthOf(nameLabel) + editWidth + kIndent + kOuterMargin + kColumnGap,
                                WidthOf(passwordLabel) + editWidth + kIndent + kOuterMargin + kColumnGap,
                                WidthOf(expel) + kOuterMargin + kIndent});
    const int labelColumn = std::max(WidthOf(nameLabel), WidthOf(passwordLabel));
    const int valueLeft = kIndent + kColumnGap + labelColumn;

    int y = 3 * kRowGap;
    nameLabel.SetPosition({kIndent, y});
    nameEdit.SetPosition({valueLeft, y});
    y += HeightOf(nameLabel) + 2 * kRowGap;
    passwordLabel.SetPosition({kIndent, y});
    passwordEdit.MoveWindow({valueLeft, y, valueLeft + editWidth, y + HeightOf(nameEdit)});
    y += 2 * kRowGap + HeightOf(passwordLabel);
    GetDlgItem(IDC_RENAME_MEETING_GROUP).MoveWindow({kOuterMargin, kRowGap, kOuterMargin + inner, y});

    const int attendeesTop = y + kRowGap;
    GetDlgItem(IDC_RENAME_ATTENDEES_GROUP)
        .MoveWindow({kOuterMargin, attendeesTop, kOuterMargin + inner, attendeesTop + 2 * kRowGap + HeightOf(expel)});
    const int expelTop = attendeesTop + kRowGap * 3 / 2;
    expel.SetPosition({kIndent, expelTop});

    const int buttonTop = expelTop + 3 * kRowGap + HeightOf(expel);
    PlaceButtonsAtRight({ok, cancel}, kOuterMargin + inner, kColumnGap);
    MoveTopEdgeTo(ok, buttonTop);
    MoveTopEdgeTo(cancel, buttonTop);

    const CRect window = GetWindowRect();
    SetWindowPos(nullptr,
                 {window.TopLeft(),
                  CSize(inner + 2 * kOuterMargin, buttonTop + 2 * kRowGap + HeightOf(cancel) + GetCaptionHeight())},
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    Invalidate();
}

void CChangeConferenceNamePasswordDlg::OnOK()
{
    const std::wstring name = Trim(GetDlgItemText(IDC_RENAME_NAME));
    const std::wstring password = GetDlgItemText(IDC_RENAME_PASSWORD);
    if (name.empty())
    {
        MessageBoxW(*this, LoadLocalizedString(L"Please enter a name for the meeting.").c_str(), kProductName,
                    MB_OK | MB_ICONWARNING);
        return GetDlgItem(IDC_RENAME_NAME).SetFocus();
    }
    if (password.find(L' ') != std::wstring::npos)
    {
        MessageBoxW(*this, LoadLocalizedString(L"Please choose a password that doesn't contain spaces.").c_str(),
                    kProductName, MB_OK | MB_ICONWARNING);
        SetDlgItemText(IDC_RENAME_PASSWORD, {});
        return GetDlgItem(IDC_RENAME_PASSWORD).SetFocus();
    }

    if (IsDlgButtonChecked(IDC_RENAME_EXPEL))
        ExpelAttendees();
    g_pControllerManager->GetConferenceInfoController()->SetConferenceNamePassword(name, password, false);
    EndDialog(IDOK);
}

// The list may change while the messages go out, so it is read again for each participant.
void CChangeConferenceNamePasswordDlg::ExpelAttendees()
{
    const CControllerManager& manager = *g_pControllerManager;
    const std::uint32_t me = manager.GetUserInfoController()->GetModel().GetParticipantId();
    IParticipantListModel& participants = manager.GetParticipantListController()->GetModel();
    const std::wstring reason = LoadLocalizedString(L"The owner has removed you from the meeting");
    for (std::size_t index = 0; index < participants.GetParticipants().size(); ++index)
    {
        const std::uint32_t id = participants.GetParticipants()[index].id;
        if (id != me)
            manager.GetPostMessageToServerController()->PostMessageToServer(
                CExpelledFromConferenceMessage(id, me, reason));
    }
}

void CChangeConferenceNamePasswordDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

} // namespace CorvaneClient
