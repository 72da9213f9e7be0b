#include "client/participants/MoveParticipantsDlg.h"

#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

namespace
{
constexpr int kHalfGap = 5; // between the two buttons, either side of the middle; not scaled
} // namespace

CMoveParticipantsDlg::CMoveParticipantsDlg(CWindow parent) : CAutoHatchingDialog(IDD_MOVE_PARTICIPANTS, parent)
{
    Bind(IDC_MOVE_PARTICIPANTS_TEXT, m_question);
    Bind(IDC_MOVE_PARTICIPANTS_YES, m_yes);
    Bind(IDC_MOVE_PARTICIPANTS_NO, m_no);
    OnCommand(IDC_MOVE_PARTICIPANTS_YES, BN_CLICKED, [this] { EndDialog(IDYES); });
    OnCommand(IDC_MOVE_PARTICIPANTS_NO, BN_CLICKED, [this] { EndDialog(IDNO); });
}

bool CMoveParticipantsDlg::OnInitDialog()
{
    if (!CAutoHatchingDialog::OnInitDialog())
        return false;
    m_question.SetText(LoadLocalizedString(L"You are joining another meeting. Do you want the current participants to "
                                           L"automatically join that meeting?"));
    SetText(LoadLocalizedString(L"Join Meeting"));
    m_yes.SetText(LoadLocalizedString(L"Yes"));
    m_no.SetText(LoadLocalizedString(L"No"));
    SizeButtonToText(m_yes);
    SizeButtonToText(m_no);
    CentreButtons();
    CenterDialogOnVardelMonitor(this);
    return true;
}

// The pair meets in the middle of the dialog, whatever the lengths of the translations.
void CMoveParticipantsDlg::CentreButtons()
{
    const int middle = GetWindowRect().Width() / 2;
    const CRect yes = GetWindowRectInParent(m_yes, *this);
    const CRect no = GetWindowRectInParent(m_no, *this);
    m_yes.MoveWindow({middle - kHalfGap - yes.Width(), yes.top, middle - kHalfGap, yes.bottom});
    m_no.MoveWindow({middle + kHalfGap, no.top, middle + kHalfGap + no.Width(), no.bottom});
}

} // namespace CorvaneClient
