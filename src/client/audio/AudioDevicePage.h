// What the microphone and speakers pages of the audio set-up wizard have in common: a list of devices, a level meter
// that is also the volume, and the rule that the engine follows the page at once while the model hears of the choice
// only at Finish.
#pragma once

#include "client/audio/AudioSetupWizardContext.h"
#include "client/audio/AudioVolumeSlider.h"
#include "client/controls/PngAwareStatic.h"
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

// The controls that both pages have, by their ids in each page's template.
struct AudioDevicePageControls
{
    UINT dialog;
    UINT devices;
    UINT title;
    UINT choose;
    UINT volume;
    UINT quietIcon;
    UINT loudIcon;
    UINT quietImage;
    UINT loudImage;
};

class CAudioDevicePage : public CPropertyPage
{
public:
    bool OnWizardFinish() override;

protected:
    CAudioDevicePage(const AudioSetupWizardContext& context, const AudioDevicePageControls& controls);

    // The side of the audio that this page sets up.
    virtual const AudioDeviceList& Devices() const = 0;
    virtual int ChosenDeviceIndex() const = 0;
    // Negative where none was ever stored.
    virtual int StoredVolume() const = 0;
    virtual int DefaultVolume() const = 0;
    virtual std::wstring NoDeviceText() const = 0;
    // Called with an engine only.
    virtual int EngineLevel() const = 0;
    virtual void StoreChoice(int deviceIndex, int volume) const = 0;
    virtual void StoreNoDevice() const = 0;

    // The page's own texts and controls, which stand between the title and the meter.
    virtual void SetTexts() = 0;
    virtual void AddPageControls(CLayoutColumn& column) = 0;
    // Each page's own steps on being shown and on being left, while there are devices.
    virtual void OnShown() {}
    virtual void OnLeaving() {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    void OnCancel() override;

    static CAudioInfoController& AudioInfo();
    bool HasDevices() const { return !Devices().empty(); }
    // The id of the device chosen in the list, if there are devices.
    std::optional<int> SelectedDevice() const;

    const AudioSetupWizardContext& m_context;
    CComboBox m_devices;
    CStatic m_title;
    CStatic m_choose;
    CAudioVolumeSlider m_volume;

private:
    void FillDevices();
    void PlaceControls();
    void Leave();
    void OnTimer(UINT id);

    UINT m_quietImage;
    UINT m_loudImage;
    CPngAwareStatic m_quietIcon;
    CPngAwareStatic m_loudIcon;
    CFont m_titleFont;
    bool m_levelTimerRunning = false;
};

} // namespace CorvaneClient
