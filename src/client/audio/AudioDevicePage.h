// What the microphone and speakers pages of the audio set-up wizard have in common: a list of devices, a level meter
// that is also the volume, and the rule that the engine follows the page at once while the model hears of the choice
// only at Finish.
#pragma once

#include "client/audio/AudioSetupWizardContext.h"
#include "client/audio/AudioVolumeSlider.h"
#include "controls/PngAwareStatic.h"
#include "framework/CommonControls.h"
#include "framework/Controls.h"
#include "framework/Gdi.h"
#include "framework/PropertyPage.h"
#include "models/audio/AudioInfo.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

class CAudioInfoController;
class CLayoutColumn;

// The pictures beside the level meters.
inline constexpr int kWizardIconSize = 24;

// The bold title of the microphone and speaker pages.
HFONT CreateWizardTitleFont();

// What tells the two pages apart, in a table of the sides of the audio (AudioDevicePage.cpp).
struct AudioDevicePageSide;

class CAudioDevicePage : public CPropertyPage
{
public:
    bool OnWizardFinish() override;

protected:
    CAudioDevicePage(const AudioSetupWizardContext& context, AudioSide side);

    // The page's own texts and controls, which stand between the title and the meter.
    virtual void SetTexts() = 0;
    virtual void AddPageControls(CLayoutColumn& column) = 0;

    // The page's test of its device; leaving the page, while there are devices, ends it.
    void StartTest();
    void StopTest();
    bool IsTesting() const { return m_testing; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    void OnCancel() override;

    static CAudioInfoController& AudioInfo();
    const AudioDeviceList& Devices() const;
    bool HasDevices() const { return !Devices().empty(); }
    // The id of the device chosen in the list, if there are devices.
    std::optional<int> SelectedDevice() const;

    const AudioSetupWizardContext& m_context;
    CComboBox m_devices;
    CStatic m_title;
    CStatic m_choose;
    CAudioVolumeSlider m_volume;

private:
    // Each page's own steps.
    virtual void RunTest() = 0;
    virtual void EndTest() = 0;

    void FillDevices();
    void PlaceControls();
    void Leave();
    void OnTimer(UINT id);

    const AudioSide m_audioSide;
    const AudioDevicePageSide& m_side;
    CPngAwareStatic m_quietIcon;
    CPngAwareStatic m_loudIcon;
    CFont m_titleFont;
    bool m_levelTimerRunning = false;
    bool m_testing = false;
};

} // namespace CorvaneClient
