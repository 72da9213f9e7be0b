/*
 * Fills the welcome page with its localized instructions and stacks them in one column, each
 * wrapped to its text. While it initialises, the page also widens the sheet's Back and Next
 * buttons if needed, and on each activation it sets which of them can be used.
 */
#include "client/audio/AudioSetupWizard1.h"

#include "controls/ControlSizing.h"
#include "controls/Layout.h"
#include "framework/PropertySheet.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{
namespace
{
// Not scaled.
constexpr int kCaptionPadding = 20;
constexpr int kMinButtonWidth = 85;
// One entry for each text in OnInitDialog, in the same order; a text added there needs an entry
// here, or the index runs past the end.
constexpr float kTextSpacing[] = {10, 10, 0, 10, 10};
} // namespace

CAudioSetupWizard1::CAudioSetupWizard1() : CPropertyPage(IDD_AUDIO_WIZARD_WELCOME) {}

void FitWizardButtons(const CPropertySheet& sheet)
{
    const std::pair<int, std::wstring> buttons[] = {
        {CPropertySheet::kNextButton, LoadLocalizedString(L"Next", L"context: proceed to the next settings page")},
        {CPropertySheet::kBackButton, LoadLocalizedString(L"Back")}};
    for (const auto& [id, caption] : buttons)
    {
        const CWindow button = sheet.GetDlgItem(id);
        // The padding keeps a caption from touching the button's edges: a caption of 60 in a
        // button 75 wide counts as 80 and is resized, while one of 50 counts as 70 and leaves the
        // button as it is.
        if (button && GetTextWidthInWindow(caption, button) + kCaptionPadding >= button.GetWindowRect().Width())
            SizeButtonToTextWithMinWidth(button, kMinButtonWidth);
    }
}

bool CAudioSetupWizard1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const std::pair<int, std::wstring> texts[] = {
        {IDC_WIZARD_WELCOME_TEXT1,
         LoadLocalizedString(L"This wizard helps you verify that your microphone and speakers are working properly.")},
        {IDC_WIZARD_WELCOME_TEXT2, LoadLocalizedString(L"Before continuing:")},
        {IDC_WIZARD_WELCOME_TEXT3, LoadLocalizedString(L"1. Close all other programs that play or record sounds.")},
        {IDC_WIZARD_WELCOME_TEXT4,
         LoadLocalizedString(L"2. Make sure your microphone and speakers are plugged in and turned on.")},
        {IDC_WIZARD_WELCOME_TEXT5, LoadLocalizedString(L"To continue, click Next.")}};
    CLayoutColumn column;
    for (int index = 0; const auto& [id, text] : texts)
    {
        SetDlgItemText(id, text);
        column.AddWindow(GetDlgItem(id), kTextSpacing[index++], false, AutoSize::WrappedText);
    }
    if (const CPropertySheet* sheet = GetSheet())
        FitWizardButtons(*sheet);
    // Comes after the loop, since the origin is taken from the first window added.
    column.SetOriginFromFirstItem(true);
    return true;
}

bool CAudioSetupWizard1::OnSetActive()
{
    // The buttons belong to the sheet and keep the state that the last page gave them, so it is
    // set again on each activation. Next alone leaves Back disabled, as nothing precedes this
    // page.
    if (const CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

} // namespace CorvaneClient
