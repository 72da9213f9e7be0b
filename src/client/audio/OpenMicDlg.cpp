#include "client/audio/OpenMicDlg.h"

#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{
namespace
{
constexpr int kButtonGap = 8; // not scaled
} // namespace

COpenMicDlg::COpenMicDlg(CWindow parent) : CCorvaneModal(IDD_OPEN_MIC, parent)
{
    Bind(IDC_OPEN_MIC_QUESTION, m_question);
    Bind(IDOK, m_yes);
    Bind(IDCANCEL, m_no);
}

bool COpenMicDlg::OnInitDialog()
{
    if (!CCorvaneModal::OnInitDialog())
        return false;
    m_yes.SetText(LoadLocalizedString(L"Yes"));
    m_no.SetText(LoadLocalizedString(L"No"));
    m_question.SetText(LoadLocalizedString(L"Do you want to open your microphone when you join this meeting?"));
    SetText(LoadLocalizedString(L"Open Microphone", L"context: activate(un-mute) microphone for use"));
    CentreButtons();
    return true;
}

// However long the translations, the pair stays in the middle with the same gap.
void COpenMicDlg::CentreButtons()
{
    SizeButtonToText(m_yes);
    SizeButtonToText(m_no);
    const CRect yes = GetWindowRectInParent(m_yes, *this);
    const CRect no = GetWindowRectInParent(m_no, *this);
    const int left = (GetWindowRect().Width() - yes.Width() - no.Width() - kButtonGap) / 2;
    m_yes.MoveWindow({left, yes.top, left + yes.Width(), yes.bottom});
    const int noLeft = left + yes.Width() + kButtonGap;
    m_no.MoveWindow({noLeft, no.top, noLeft + no.Width(), no.bottom});
}

} // namespace CorvaneClient
