// The microphone page of the audio set-up wizard: the user picks a microphone, reads a sentence into it and watches
// the level. The engine records and switches devices at once; the choice reaches the model only at Finish.
#pragma once

#include "client/audio/AudioDevicePage.h"

namespace CorvaneClient
{

class CAudioSetupWizard2 : public CAudioDevicePage
{
public:
    explicit CAudioSetupWizard2(const AudioSetupWizardContext& context);

private:
    void SetTexts() override;
    void AddPageControls(CLayoutColumn& column) override;
    void RunTest() override;
    void EndTest() override;

    void OnCloseUp();
    void OnHScroll(UINT code, int position, HWND control);

    CStatic m_read;
    CStatic m_sentence;
};

} // namespace CorvaneClient
