// The microphone page of the audio set-up wizard: the user picks a microphone, reads a sentence into it and watches
// the level. The engine records and switches devices at once; the choice reaches the model only at Finish.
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

class CAudioSetupWizard2 : public CPropertyPage
{
public:
    explicit CAudioSetupWizard2(const AudioSetupWizardContext& context);

    bool OnWizardFinish() override;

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
    void OnHScroll(UINT code, int position, HWND control);
    void OnTimer(UINT id);

    const AudioSetupWizardContext& m_context;
    CComboBox m_devices;
    CStatic m_title;
    CStatic m_choose;
    CStatic m_read;
    CStatic m_sentence;
    CAudioVolumeSlider m_volume;
    bool m_levelTimerRunning = false;
    CPngAwareStatic m_quietIcon;
    CPngAwareStatic m_loudIcon;
    CFont m_titleFont;
};

// The pictures beside the level meters.
inline constexpr int kWizardIconSize = 24;

// The bold title of the microphone and speaker pages.
HFONT CreateWizardTitleFont();

} // namespace CorvaneClient
