/*
 * Offers the recent numbers that suit the mode, filters whatever is typed or chosen down to its
 * digits, and hands the number to the audio info controller when the user dials. OnInitDialog
 * fills the list, enables the dial button by what the list put in the box, then sets the texts and
 * lays out the controls. Edits and selections both end in KeepDigitsOnly, which keeps box, caret
 * and button in step. The mode is fixed at construction, and IsOwnNumber derives from it which
 * recent list is read and written. The controller manager and its audio info controller must exist
 * throughout.
 */
#include "client/audio/PromptToDialOutDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "resources/telephone/TelephoneIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
// Not scaled.
constexpr int kLabelGap = 12;
constexpr int kEdgeGap = 16;
constexpr int kButtonRowGap = 20;
constexpr int kButtonGap = 3;
constexpr int kBottomMargin = 44;

CAudioInfoController& AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}
} // namespace

// Compares with the ASCII range, so a plus sign, blanks, brackets and the digits of other scripts
// all drop out: "+49 (30) 12" becomes "493012", and a text without digits becomes empty.
std::wstring KeepDialDigits(const std::wstring& text)
{
    std::wstring digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    return digits;
}

CPromptToDialOutDlg::CPromptToDialOutDlg(CWindow parent, DialOutMode mode)
    : CCorvaneModalDialog(IDD_PROMPT_DIAL_OUT, parent), m_mode(mode)
{
    Bind(IDC_DIAL_OUT_MESSAGE, m_message);
    Bind(IDC_DIAL_OUT_LABEL, m_label);
    Bind(IDC_DIAL_OUT_NUMBER, m_number);
    Bind(IDC_DIAL_OUT_CHANGE, m_change);
    Bind(IDOK, m_dial);
    Bind(IDCANCEL, m_close);
    OnCommand(IDC_DIAL_OUT_NUMBER, CBN_EDITCHANGE, &CPromptToDialOutDlg::OnEditChangeNumber);
    OnCommand(IDC_DIAL_OUT_NUMBER, CBN_SELCHANGE, &CPromptToDialOutDlg::OnSelChangeNumber);
    OnCommand(IDC_DIAL_OUT_CHANGE, BN_CLICKED, [] {});
    OnCommand(IDOK, BN_CLICKED, &CPromptToDialOutDlg::OnDial);
}

bool CPromptToDialOutDlg::IsOwnNumber() const
{
    return m_mode == DialOutMode::ConferenceStarted || m_mode == DialOutMode::PresenceRequested;
}

bool CPromptToDialOutDlg::OnInitDialog()
{
    if (!CCorvaneModalDialog::OnInitDialog())
        return false;
    FillRecentNumbers();
    // Setting the selection from code raises no CBN_SELCHANGE, so the button's first state has to
    // be set here, after the list is filled. With no recent numbers the box is empty and the
    // button starts disabled.
    m_dial.Enable(HasDialableNumber());
    UpdateTextsAndLayout();
    return true;
}

// The template's list sorts, but entries inserted by position keep the order of the recent list.
void CPromptToDialOutDlg::FillRecentNumbers()
{
    m_number.ResetContent();
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    const PhoneNumberList& numbers =
        IsOwnNumber() ? audio.GetRecentOwnPhoneNumbers() : audio.GetRecentParticipantPhoneNumbers();
    for (int index = 0; const std::wstring& number : numbers)
        m_number.InsertString(index++, number);
    if (!numbers.empty())
        m_number.SetCurSel(0);
}

std::wstring CPromptToDialOutDlg::GetDialDigits() const
{
    return KeepDialDigits(m_number.GetText());
}

void CPromptToDialOutDlg::UpdateTextsAndLayout()
{
    SetTexts();
    PlaceControls();
}

void CPromptToDialOutDlg::SetTexts()
{
    SetText(LoadLocalizedString(L"Join Audio Conference"));
    m_dial.SetText(LoadLocalizedString(L"Dial"));
    m_close.SetText(LoadLocalizedString(L"&Close"));
    m_change.SetText(LoadLocalizedString(L"Change..."));
    switch (m_mode)
    {
    case DialOutMode::ConferenceStarted:
        m_label.SetText(LoadLocalizedString(L"You will be phoned at:"));
        m_message.SetText(LoadLocalizedString(
            L"An audio conference has been started. Would you like the conference to phone you now?"));
        break;
    case DialOutMode::PresenceRequested:
        m_label.SetText(LoadLocalizedString(L"You will be phoned at:"));
        m_message.SetText(LoadLocalizedString(L"Your presence in the audio conference has been requested. Would you "
                                              L"like the conference to phone you now?"));
        break;
    case DialOutMode::ExternalParticipant:
        m_label.SetText(LoadLocalizedString(L"Select or enter a number to dial:"));
        m_message.SetText(LoadLocalizedString(L"The conference can dial external participants. Enter the phone number "
                                              L"of a participant you would like to join the conference.",
                                              L"context: the conference invites the participant the join"));
        break;
    }
}

// The message may wrap onto more lines in a translation: the rest moves down below it, and the dialog grows.
void CPromptToDialOutDlg::PlaceControls()
{
    // Sizes come first, because the positions below are measured from the edges of controls that
    // must already fit their texts.
    for (CWindow button : {CWindow(m_dial), CWindow(m_close), CWindow(m_change)})
        SizeButtonToText(button);
    SizeWindowToText(m_message, true);
    SizeWindowToText(m_label, true);

    const int width = GetWindowRect().Width();
    MoveTopEdgeTo(m_label, BottomOf(m_message) + kLabelGap);
    MoveTopEdgeTo(m_number, BottomOf(m_label));
    MoveTopEdgeTo(m_change, BottomOf(m_label));
    StretchTo(m_number, width - kEdgeGap);
    const int buttonTop = BottomOf(m_number) + kButtonRowGap;
    MoveTopEdgeTo(m_close, buttonTop);
    MoveTopEdgeTo(m_dial, buttonTop);
    MoveLeftEdgeTo(m_close, width - WidthOf(m_close) - kEdgeGap);
    // The close button must be in its place already, since the dial button is set against its left
    // edge. In a dialog 400 wide with buttons of 80 and 90, close starts at 400 - 80 - 16 = 304
    // and dial at 304 - 90 - 3 = 211.
    MoveLeftEdgeTo(m_dial, GetWindowRectInParent(m_close, *this).left - WidthOf(m_dial) - kButtonGap);
    m_change.Show(false);

    SetSize({GetWindowRect().Width(), BottomOf(m_dial) + kBottomMargin});
}

void CPromptToDialOutDlg::OnEditChangeNumber()
{
    const int caret = m_number.GetEditSel().start;
    KeepDigitsOnly(m_number.GetText(), caret);
}

// The field still shows the old text while the selection changes, so the chosen entry is read instead.
void CPromptToDialOutDlg::OnSelChangeNumber()
{
    const int selection = m_number.GetCurSel();
    const std::wstring text = selection >= 0 ? m_number.GetItemText(selection) : m_number.GetText();
    KeepDigitsOnly(text, static_cast<int>(text.size()));
}

// The caret moves back by the number of characters dropped in front of it, so it stays behind the
// same digit. With "12-34" and the caret at 3, one character goes before it and it lands at 2 in
// "1234"; the dial button stays off, as four digits are too few.
void CPromptToDialOutDlg::KeepDigitsOnly(const std::wstring& text, int caret)
{
    const std::wstring digits = KeepDialDigits(text);
    const int removedBeforeCaret =
        static_cast<int>(std::ranges::count_if(text.substr(0, std::clamp<std::size_t>(caret, 0, text.size())),
                                               [](wchar_t c) { return c < L'0' || c > L'9'; }));
    if (digits != m_number.GetText())
        m_number.SetText(digits);
    m_dial.Enable(digits.size() >= kMinDialDigits);
    const int position = std::clamp(caret - removedBeforeCaret, 0, static_cast<int>(digits.size()));
    m_number.SetEditSel(position, position);
}

void CPromptToDialOutDlg::OnDial()
{
    if (!HasDialableNumber())
        return;
    // Read while the dialog is still there. The list keeps the digits; the conference is asked to phone the number as
    // it stands in the box, where an entry of the list, read back from the registry, may keep its brackets and blanks.
    const std::wstring number = m_number.GetText();
    const std::uint32_t myId = g_pControllerManager->GetMyUserId();
    RememberNumber(GetDialDigits());
    EndDialog(IDOK);
    AudioInfo().SetDialOutRequest(number, myId);
    // Only the local user's own number is entered in the participant list; a number dialled for an
    // external participant must not end up under this user's id.
    if (IsOwnNumber())
        g_pControllerManager->GetParticipantListController()->SetParticipantPhoneNumber(myId, number);
}

// Puts the dialled number first and keeps the others in their order without a second copy:
// dialling B when the list is A, B, C stores B, A, C. The comparison is with the bare digits, so
// an older entry stored with brackets counts as a different number.
void CPromptToDialOutDlg::RememberNumber(const std::wstring& digits) const
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    PhoneNumberList numbers{digits};
    for (const std::wstring& number :
         IsOwnNumber() ? audio.GetRecentOwnPhoneNumbers() : audio.GetRecentParticipantPhoneNumbers())
        if (number != digits)
            numbers.push_back(number);
    if (IsOwnNumber())
        AudioInfo().SetRecentOwnPhoneNumbers(numbers);
    else
        AudioInfo().SetRecentParticipantPhoneNumbers(numbers);
}

} // namespace CorvaneClient
