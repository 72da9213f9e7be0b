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

    // The test button's toggle.
    void StartTest();
    void StopTest();

private:
    const AudioDeviceList& Devices() const override;
    int ChosenDeviceIndex() const override;
    int StoredVolume() const override;
    int DefaultVolume() const override;
    std::wstring NoDeviceText() const override;
    int EngineLevel() const override;
    void StoreChoice(int deviceIndex, int volume) const override;
    void StoreNoDevice() const override;
    void SetTexts() override;
    void AddPageControls(CLayoutColumn& column) override;
    void OnLeaving() override;
    bool OnInitDialog() override;

    void OnCloseUp();
    void OnTestClicked();
    void OnHScroll(UINT code, int position, HWND control);

    CButton m_testButton;
    CStatic m_adjust;
    bool m_testing = false;
};

} // namespace CorvaneClient
