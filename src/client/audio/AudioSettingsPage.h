// The "Audio Settings" page of the options: the speakers and microphone, the codec's tuning (the owner's choice), and
// the sounds of participants joining and leaving. It shows the audio information and hands the user's choices to
// its controller on Apply. What the meeting's audio does not offer (no voice over IP, joined without audio) it hides.
#pragma once

#include "controls/OptionsPage.h"
#include "controls/PngAwareStatic.h"
#include "framework/Controls.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"

namespace CorvaneClient
{

class CAudioSettingsPage : public COptionsPage
{
public:
    CAudioSettingsPage();

    std::wstring GetLocalizedTitle() const override;
    // Sets the controls from the model and compares them with it.
    void RefreshControls() override;
    bool OnApply() override;

private:
    bool OnInitDialog() override;
    void OnDestroy();

    void InitControls();
    void SetTexts();
    const CComboBox& DeviceList(AudioSide side) const;
    // The position of the device chosen in the side's list; -1 when the side has none, and the list only says so.
    int GetChosenDeviceIndex(AudioSide side) const;
    // Whether the list shows the side's device as the model holds it.
    bool IsDeviceChosen(AudioSide side) const;
    void ShowDevices();
    void ShowChosenDevice(AudioSide side);
    void ShowDeviceControls(bool shown);
    void PlaceControls();
    // Whether the device and tuning controls show: voice over IP, which the user joined.
    bool AreDevicesShown() const;
    bool IsLowBandwidthChosen() const;

    void UpdateModified();
    void OnJoinLeaveSounds();
    void OnAudioSetupWizard();

    void OnAudioInfoUpdate(AudioHint hint);
    void OnLanguageUpdate(LanguageHint hint);

    CComboBox m_speakers;
    CComboBox m_microphones;
    CPngAwareStatic m_speakerIcon;
    CPngAwareStatic m_microphoneIcon;
    CButton m_lowBandwidth;
    CButton m_highQuality;
    CButton m_optimizationGroup;
    CButton m_deviceGroup;
    CStatic m_speakersLabel;
    CStatic m_microphonesLabel;
    CButton m_wizardButton;
    CButton m_notificationGroup;
    CButton m_joinLeaveSounds;

    IAudioInfoObserver m_audioInfo{this, &CAudioSettingsPage::OnAudioInfoUpdate};
    ILanguageObserver m_language{this, &CAudioSettingsPage::OnLanguageUpdate};
};

} // namespace CorvaneClient
