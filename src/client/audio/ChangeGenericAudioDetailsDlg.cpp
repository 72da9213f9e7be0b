#include "client/audio/ChangeGenericAudioDetailsDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/telephone/TelephoneIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kLabelToEdit{20};
constexpr ScaledMetric kGap{10};
constexpr ScaledMetric kRowGap{8};
// Below the group box's title.
constexpr int kFirstRowExtra = 10; // not scaled

CAudioInfoController& AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}

void MoveTo(CWindow control, int left, int top)
{
    MoveLeftEdgeTo(control, left);
    MoveTopEdgeTo(control, top);
}
} // namespace

CChangeGenericAudioDetailsDlg::CChangeGenericAudioDetailsDlg(CWindow parent)
    : CCorvaneModalDialog(IDD_CHANGE_GENERIC_AUDIO, parent)
{
    Bind(IDC_GENERIC_AUDIO_SHARE, m_share);
    Bind(IDC_GENERIC_AUDIO_NUMBER, m_numberEdit);
    Bind(IDC_GENERIC_AUDIO_CODE, m_codeEdit);
    Bind(IDC_GENERIC_AUDIO_NUMBER_LABEL, m_numberLabel);
    Bind(IDC_GENERIC_AUDIO_CODE_LABEL, m_codeLabel);
    Bind(IDC_GENERIC_AUDIO_GROUP, m_group);
    Bind(IDC_GENERIC_AUDIO_NUMBER, m_number);
    Bind(IDC_GENERIC_AUDIO_CODE, m_code);
    Bind(IDC_GENERIC_AUDIO_SHARE, m_shared);
    Bind(IDOK, m_ok);
    Bind(IDCANCEL, m_cancel);
    OnCommand(IDC_GENERIC_AUDIO_SHARE, BN_CLICKED, &CChangeGenericAudioDetailsDlg::OnShareClicked);
    OnCommand(IDOK, &CChangeGenericAudioDetailsDlg::OnBnClickedOk);
}

bool CChangeGenericAudioDetailsDlg::OnInitDialog()
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    m_shared = audio.IsConferenceGenericPhoneSet();
    m_number = audio.GetConferenceGenericPhoneNumber();
    m_code = audio.GetConferenceGenericPasscode();
    if (!CCorvaneModalDialog::OnInitDialog())
        return false;
    CenterDialogOnVardelMonitor(*this);
    UpdateTextsAndLayout();
    EnableEdits();
    return true;
}

void CChangeGenericAudioDetailsDlg::UpdateTextsAndLayout()
{
    SetTexts();
    PlaceControls();
}

void CChangeGenericAudioDetailsDlg::SetTexts()
{
    const std::wstring title = LoadLocalizedString(L"Set Voice Bridge Details");
    SetText(title);
    m_group.SetText(title);
    m_numberLabel.SetText(LoadLocalizedString(L"Voice Bridge:  ", L"context: space at end is deliberate in English to "
                                                                  L"separate these words from the voice bridge "
                                                                  L"details that come after this string"));
    m_codeLabel.SetText(LoadLocalizedString(L"Voice Bridge Code:  ", L"context: space at end is deliberate for spacing "
                                                                     L"between this word, and the conference code that "
                                                                     L"follows it"));
    m_share.SetText(LoadLocalizedString(L"Share Voice Bridge details with other users"));
    m_ok.SetText(LoadLocalizedString(L"OK"));
    m_cancel.SetText(LoadLocalizedString(L"Cancel"));
}

// Three rows in the group box, which grows with the longest; the edits keep their widths at its right edge.
void CChangeGenericAudioDetailsDlg::PlaceControls()
{
    SizeWindowToText(m_numberLabel, false);
    SizeWindowToText(m_codeLabel, false);
    SizeWindowToTextWidth(m_share); // with room for its mark
    SizeButtonToText(m_ok);
    SizeButtonToText(m_cancel);

    const int g = kGap;
    const int firstRowOffset = kGap + kFirstRowExtra;
    const int width = std::max({WidthOf(m_numberLabel) + WidthOf(m_numberEdit) + kLabelToEdit, WidthOf(m_share),
                                WidthOf(m_codeLabel) + WidthOf(m_codeEdit) + kLabelToEdit});
    const int rowHeight = std::max({HeightOf(m_numberLabel), HeightOf(m_numberEdit), HeightOf(m_codeEdit)});
    const CRect group(g, g, g + width + 2 * g, g + 2 * kRowGap + 3 * rowHeight + firstRowOffset + g);
    m_group.MoveWindow(group);

    const CWindow rows[][2] = {{m_share, {}}, {m_numberLabel, m_numberEdit}, {m_codeLabel, m_codeEdit}};
    int rowTop = firstRowOffset + g;
    for (const auto& [label, edit] : rows)
    {
        MoveTo(label, 2 * g, rowTop + (rowHeight - HeightOf(label)) / 2 - 2);
        if (edit)
            MoveTo(edit, group.right - g - WidthOf(edit), rowTop);
        rowTop += rowHeight + kRowGap;
    }

    MoveTo(m_cancel, group.right - WidthOf(m_cancel), group.bottom + g);
    MoveTo(m_ok, GetWindowRectInParent(m_cancel, *this).left - g - WidthOf(m_ok), group.bottom + g);
    SetClientSize(*this, {group.right + g, group.bottom + g + HeightOf(m_ok) + g});
}

void CChangeGenericAudioDetailsDlg::OnShareClicked()
{
    ReadControls();
    EnableEdits();
}

void CChangeGenericAudioDetailsDlg::EnableEdits()
{
    m_numberEdit.Enable(m_shared);
    m_codeEdit.Enable(m_shared);
}

void CChangeGenericAudioDetailsDlg::OnBnClickedOk()
{
    ReadControls();
    AudioInfo().SetConferencePhoneDetails(m_shared, m_number, m_code);
    EndDialog(IDOK);
}

} // namespace CorvaneClient
