/*
 * Puts translated captions on the standard buttons of a property sheet or wizard, once the base
 * class has initialised the window.
 */
#include "controls/CorvaneModal.h"

#include "localisation/LocalizedString.h"

namespace CorvaneClient
{

bool CCorvaneModalPropertySheet::OnInitDialog()
{
    const bool result = CAutoHatchingPropertySheet::OnInitDialog();
    TranslateSheetButtons(*this);
    return result;
}

void TranslateSheetButtons(const CPropertySheet& sheet)
{
    sheet.SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    sheet.SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    sheet.SetDlgItemText(CPropertySheet::kApplyButton, LoadLocalizedString(L"Apply"));
    // A plain sheet is finished here, as the remaining buttons belong to wizards.
    if (!sheet.IsWizard())
        return;
    // The arrow is added outside the translated word, so translations must not contain it.
    sheet.SetDlgItemText(CPropertySheet::kNextButton,
                         Format(L"%s >", LoadLocalizedString(L"Next", L"context: proceed to the next settings page")));
    sheet.SetDlgItemText(CPropertySheet::kBackButton, Format(L"< %s", LoadLocalizedString(L"Back")));
    sheet.SetDlgItemText(CPropertySheet::kFinishButton, LoadLocalizedString(L"Finish"));
}

} // namespace CorvaneClient
