// The welcome page of the audio set-up wizard.
#pragma once

#include "framework/PropertyPage.h"

namespace CorvaneClient
{

class CAudioSetupWizard1 : public CPropertyPage
{
public:
    CAudioSetupWizard1();

private:
    bool OnInitDialog() override;
    bool OnSetActive() override;
};

// Widens the sheet's Back and Next buttons when a translation of their captions would not fit.
void FitWizardButtons(const CPropertySheet& sheet);

} // namespace CorvaneClient
