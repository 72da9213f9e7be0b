#include "client/controls/CorvaneModal.h"

#include "localisation/LocalizedString.h"

namespace CorvaneClient
{

bool CCorvaneModalPropertySheet::OnInitDialog()
{
    const bool result = CAutoHatchingPropertySheet::OnInitDialog();
    TranslateButtons();
    return result;
}

void CCorvaneModalPropertySheet::TranslateButtons() const
{
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    SetDlgItemText(kApplyButton, LoadLocalizedString(L"Apply"));
    if (!IsWizard())
        return;
    SetDlgItemText(kNextButton,
                   Format(L"%s >", LoadLocalizedString(L"Next", L"context: proceed to the next settings page")));
    SetDlgItemText(kBackButton, Format(L"< %s", LoadLocalizedString(L"Back")));
    SetDlgItemText(kFinishButton, LoadLocalizedString(L"Finish"));
}

} // namespace CorvaneClient
