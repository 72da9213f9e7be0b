// The speakers page of the audio set-up wizard: the user picks the speakers, plays the test sound and sets the volume.
// The engine follows at once; the choice reaches the model only at Finish. The test sound never outlives the page.
#pragma once

#include "client/audio/AudioDevicePage.h"

namespace CorvaneClient
{

class CAudioSetupWizard3 : public CAudioDevicePage
{
public:
    explicit CAudioSetupWizard3(const AudioSetupWizardContext& context);

private:
    void SetTexts() override;
    void AddPageControls(CLayoutColumn& column) override;
    // The test sound, which the test button toggles.
    void RunTest() override;
    void EndTest() override;
    bool OnInitDialog() override;

    void OnCloseUp();
    void OnTestClicked();
    void OnHScroll(UINT code, int position, HWND control);

    CButton m_testButton;
    CStatic m_adjust;
};

} // namespace CorvaneClient
