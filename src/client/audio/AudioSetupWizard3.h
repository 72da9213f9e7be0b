// The speakers page of the audio set-up wizard: the user picks the speakers, plays the test sound and sets the volume.
// The engine follows at once; the choice reaches the model only at Finish. The test sound never outlives the page.
#pragma once

#include "client/audio/AudioSetupWizardContext.h"
#include "client/audio/AudioVolumeSlider.h"
#include "client/controls/PngAwareStatic.h"
#include "framework/CommonControls.h"
#include "framework/Controls.h"
#include "framework/Gdi.h"
#include "framework/PropertyPage.h"

namespace CorvaneClient
{

class CAudioSetupWizard3 : public CPropertyPage
{
public:
    explicit CAudioSetupWizard3(const AudioSetupWizardContext& context);

    bool OnWizardFinish() override;

    // The test button's toggle.
    void StartTest();
    void StopTest();
    bool IsTesting() const { return m_testing; }

private:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    void OnCancel() override;

    void FillDevices();
    void SetTexts();
    void PlaceControls();
    void Leave();
    bool HasDevices() const;

    void OnCloseUp();
    void OnTestClicked();
    void OnHScroll(UINT code, int position, HWND control);
    void OnTimer(UINT id);

    const AudioSetupWizardContext& m_context;
    CComboBox m_devices;
    CStatic m_title;
    CStatic m_choose;
    CButton m_testButton;
    CStatic m_adjust;
    CAudioVolumeSlider m_volume;
    CPngAwareStatic m_quietIcon;
    CPngAwareStatic m_loudIcon;
    bool m_testing = false;
    bool m_levelTimerRunning = false;
    CFont m_titleFont;
};

} // namespace CorvaneClient
