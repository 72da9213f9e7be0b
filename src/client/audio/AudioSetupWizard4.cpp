/*
 * Shows the closing texts and, on Finish, passes the finish on to the pages before it. Those pages
 * hold their choices until then, so this page has to be the last in the sheet. Back stays
 * available, so the user can return and change a choice before anything is stored.
 */
#include "client/audio/AudioSetupWizard4.h"

#include "controls/Layout.h"
#include "framework/PropertySheet.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{
namespace
{
constexpr float kTextSpacing = 10;
} // namespace

CAudioSetupWizard4::CAudioSetupWizard4() : CPropertyPage(IDD_AUDIO_WIZARD_DONE) {}

bool CAudioSetupWizard4::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const std::pair<int, std::wstring> texts[] = {
        {IDC_WIZARD_DONE_TEXT1, LoadLocalizedString(L"You have now completed the Audio Setup Wizard.")},
        {IDC_WIZARD_DONE_TEXT2, LoadLocalizedString(L"If you have trouble with your microphone and speakers in the "
                                                    L"future, or if you change your audio settings in another "
                                                    L"application, run this Wizard again.",
                                                    L"context: need to run the settings wizard")},
        {IDC_WIZARD_DONE_TEXT3,
         FormatLocalized(L"You can access the Audio Setup Wizard from the %s Menu > Options > Audio Settings tab.",
                         kProductName)},
        {IDC_WIZARD_DONE_TEXT4, LoadLocalizedString(L"To close the wizard, click Finish.")}};
    CLayoutColumn column;
    // All the texts share one spacing, so unlike the welcome page this needs no index into a
    // table.
    for (const auto& [id, text] : texts)
    {
        SetDlgItemText(id, text);
        column.AddWindow(GetDlgItem(id), kTextSpacing, false, AutoSize::WrappedText);
    }
    column.SetOriginFromFirstItem(true);
    return true;
}

bool CAudioSetupWizard4::OnSetActive()
{
    // Set on each activation, because the sheet's buttons still have the state of the page before.
    // PSWIZB_FINISH puts Finish where Next was.
    if (const CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

// The pages before this one keep their choices until here, so that a cancelled wizard changes nothing.
bool CAudioSetupWizard4::OnWizardFinish()
{
    // The loop stops short of the last page, which is this one; including it would make this
    // method call itself without end. In the full wizard of four pages it visits indexes 0 to 2,
    // and in one of two pages just index 0. The pages' return values are not used, so no page can
    // hold back the finish.
    if (const CPropertySheet* sheet = GetSheet())
        for (int index = 0; index < sheet->GetPageCount() - 1; ++index)
            if (CPropertyPage* page = sheet->GetPage(index))
                page->OnWizardFinish();
    return CPropertyPage::OnWizardFinish();
}

} // namespace CorvaneClient
