// The last page of the audio set-up wizard. Its Finish stores the choices of the pages before it.
#pragma once

#include "framework/PropertyPage.h"

namespace CorvaneClient
{

class CAudioSetupWizard4 : public CPropertyPage
{
public:
    CAudioSetupWizard4();

    bool OnWizardFinish() override;

private:
    bool OnInitDialog() override;
    bool OnSetActive() override;
};

} // namespace CorvaneClient
