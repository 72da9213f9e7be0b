/*
 * Shows the audio options and stores them when the user applies. InitControls loads the texts and
 * values from the audio model and then places the controls; it runs at the start, on a refresh and
 * when a language is loaded. Until OnApply the user's choices live in the controls alone, and
 * UpdateModified compares them with the model to tell whether there is something to apply. Notices
 * about a device or the optimisation type come back into the controls through OnAudioInfoUpdate.
 */
#include "client/audio/AudioSettingsPage.h"

#include "SharedViewCode/audio/AudioView.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/audio/AudioSetupIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
// Not scaled.
constexpr int kLabelToList = 4;
// From the page's right edge to the right end of the lists and the wizard button.
constexpr int kListMargin = 32;
// The same for the group boxes, which end 16 pixels further right than the lists.
constexpr int kGroupMargin = 16;
// The pictures' size; the template's boxes are larger.
constexpr ScaledMetric kIconSize{16};

// The speakers come first: Apply stores them first.
constexpr AudioSide kSides[] = {AudioSide::Output, AudioSide::Input};

// The one entry of a side's list when the computer has no such device, as the wizard and the device menus say it.
const wchar_t* NoDeviceText(AudioSide side)
{
    return side == AudioSide::Input ? L"No microphone found" : L"No speaker found";
}

// The result is used without a test, so the page may be used only while the controller manager
// exists.
CAudioInfoController& AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}
} // namespace

CAudioSettingsPage::CAudioSettingsPage() : COptionsPage(IDD_AUDIO_SETTINGS_PAGE)
{
    Bind(IDC_AUDIO_SPEAKERS, m_speakers);
    Bind(IDC_AUDIO_MICROPHONES, m_microphones);
    Bind(IDC_AUDIO_SPEAKER_ICON, m_speakerIcon);
    Bind(IDC_AUDIO_MICROPHONE_ICON, m_microphoneIcon);
    Bind(IDC_AUDIO_LOW_BANDWIDTH, m_lowBandwidth);
    Bind(IDC_AUDIO_HIGH_QUALITY, m_highQuality);
    Bind(IDC_AUDIO_OPTIMIZATION_GROUP, m_optimizationGroup);
    Bind(IDC_AUDIO_DEVICE_GROUP, m_deviceGroup);
    Bind(IDC_AUDIO_SPEAKERS_LABEL, m_speakersLabel);
    Bind(IDC_AUDIO_MICROPHONES_LABEL, m_microphonesLabel);
    Bind(IDC_AUDIO_WIZARD, m_wizardButton);
    Bind(IDC_AUDIO_NOTIFICATION_GROUP, m_notificationGroup);
    Bind(IDC_AUDIO_JOIN_LEAVE_SOUNDS, m_joinLeaveSounds);

    On<WM_DESTROY>(&CAudioSettingsPage::OnDestroy);
    for (const int list : {IDC_AUDIO_SPEAKERS, IDC_AUDIO_MICROPHONES})
        OnCommand(list, CBN_CLOSEUP, &CAudioSettingsPage::UpdateModified);
    for (const int radio : {IDC_AUDIO_LOW_BANDWIDTH, IDC_AUDIO_HIGH_QUALITY})
        OnCommand(radio, BN_CLICKED, &CAudioSettingsPage::UpdateModified);
    OnCommand(IDC_AUDIO_JOIN_LEAVE_SOUNDS, BN_CLICKED, &CAudioSettingsPage::OnJoinLeaveSounds);
    OnCommand(IDC_AUDIO_WIZARD, BN_CLICKED, &CAudioSettingsPage::OnAudioSetupWizard);
}

std::wstring CAudioSettingsPage::GetLocalizedTitle() const
{
    return LoadLocalizedString(L"Audio Settings");
}

bool CAudioSettingsPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    // Filled before the subscriptions, so that the first notice finds complete controls.
    InitControls();
    m_audioInfo.Subscribe(g_pControllerManager->GetAudioInfoController());
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return true;
}

void CAudioSettingsPage::OnDestroy()
{
    m_audioInfo.Unsubscribe();
    m_language.Unsubscribe();
}

// Reloading puts the model's values over choices not yet applied, so the modified state is worked
// out afterwards.
void CAudioSettingsPage::RefreshControls()
{
    InitControls();
    UpdateModified();
}

// Needs both voice over the computer and joining with audio. InitControls, the wizard button and
// OnApply all ask here, so that lists which are hidden, and perhaps never filled, are not stored.
bool CAudioSettingsPage::AreDevicesShown() const
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    return audio.IsComputerAudioAvailable() && audio.GetJoinWithAudio();
}

void CAudioSettingsPage::InitControls()
{
    // The texts come first because PlaceControls measures them.
    SetTexts();
    if (AreDevicesShown())
        ShowDevices();
    ShowDeviceControls(AreDevicesShown());
    m_notificationGroup.Show(true);
    m_joinLeaveSounds.Show(true);
    m_joinLeaveSounds.SetCheck(AudioInfo().GetModel().GetMakeSoundForParticipantEvents());
    PlaceControls();
}

void CAudioSettingsPage::SetTexts()
{
    m_deviceGroup.SetText(LoadLocalizedString(L"Audio device settings"));
    m_speakersLabel.SetText(LoadLocalizedString(L"&Speakers:"));
    m_microphonesLabel.SetText(LoadLocalizedString(L"&Microphone:"));
    m_wizardButton.SetText(LoadLocalizedString(L"&Audio Setup Wizard..."));
    m_optimizationGroup.SetText(LoadLocalizedString(L"Audio optimization settings (available for owner only)"));
    m_lowBandwidth.SetText(LoadLocalizedString(L"Optimize for low bandwidth"));
    m_highQuality.SetText(LoadLocalizedString(L"Optimize for high audio quality"));
    m_joinLeaveSounds.SetText(LoadLocalizedString(
        L"Sounds when users join/leave", L"context: option to enable/disable audio alerts for user join/leave"));
    m_notificationGroup.SetText(LoadLocalizedString(L"Audio notification options"));
}

const CComboBox& CAudioSettingsPage::DeviceList(AudioSide side) const
{
    return side == AudioSide::Input ? m_microphones : m_speakers;
}

// Gives -1 for no device. An empty side still has its notice selected in row 0, and passing on
// that 0 would name a device that is not there.
int CAudioSettingsPage::GetChosenDeviceIndex(AudioSide side) const
{
    return AudioInfo().GetModel().GetDevices(side).empty() ? -1 : DeviceList(side).GetCurSel();
}

bool CAudioSettingsPage::IsDeviceChosen(AudioSide side) const
{
    // With the model at index 1, a list at row 2 gives false, and going back to row 1 gives true
    // again. Without devices the -1 matches only a model index of -1.
    return GetChosenDeviceIndex(side) == AudioInfo().GetModel().GetDeviceIndex(side);
}

void CAudioSettingsPage::ShowDevices()
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    for (const AudioSide side : kSides)
    {
        const CComboBox& list = DeviceList(side);
        // This method runs again on each reload, so without emptying the list the rows would pile
        // up.
        list.ResetContent();
        // Rows are added in the model's order, because a row's position is later used as the
        // device index.
        for (const AudioDevice& device : audio.GetDevices(side))
            list.AddString(device.name);
        if (audio.GetDevices(side).empty())
            list.AddString(LoadLocalizedString(NoDeviceText(side)));
        ShowChosenDevice(side);
    }

    m_speakerIcon.SetImageId(IDB_SETTINGS_SPEAKER);
    m_microphoneIcon.SetImageId(IDB_SETTINGS_MICROPHONE);
    for (CPngAwareStatic* icon : {&m_speakerIcon, &m_microphoneIcon})
        icon->SetImageSize({kIconSize, kIconSize});

    // Any type but SoundQuality counts as low bandwidth. UpdateModified makes the same test, so a
    // freshly filled page compares as unchanged.
    const bool lowBandwidth = audio.GetAudioOptType() != AudioOptType::SoundQuality;
    m_lowBandwidth.SetCheck(lowBandwidth);
    m_highQuality.SetCheck(!lowBandwidth);
    // Others can see the setting but not change it, so their radio buttons keep the model's type.
    const bool owner = g_pControllerManager->IsLocalUserConferenceOwner();
    for (CWindow control : {CWindow(m_optimizationGroup), CWindow(m_lowBandwidth), CWindow(m_highQuality)})
        control.Enable(owner);
}

void CAudioSettingsPage::ShowChosenDevice(AudioSide side)
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    // Row 0 is the notice when there are no devices. Otherwise an index of -1 leaves the list
    // without a selection.
    DeviceList(side).SetCurSel(audio.GetDevices(side).empty() ? 0 : audio.GetDeviceIndex(side));
}

void CAudioSettingsPage::ShowDeviceControls(bool shown)
{
    for (CWindow control :
         {CWindow(m_optimizationGroup), CWindow(m_lowBandwidth), CWindow(m_highQuality), CWindow(m_speakerIcon),
          CWindow(m_microphoneIcon), CWindow(m_speakers), CWindow(m_microphones), CWindow(m_deviceGroup),
          CWindow(m_wizardButton), CWindow(m_speakersLabel), CWindow(m_microphonesLabel)})
        control.Show(shown);
}

// Translations may be longer: the lists start after the longer label, and everything reaches to the page's edge.
void CAudioSettingsPage::PlaceControls()
{
    SizeButtonToText(m_wizardButton);
    SizeWindowToTextWidth(m_lowBandwidth);
    SizeWindowToTextWidth(m_highQuality);
    SizeWindowToTextWidth(m_joinLeaveSounds);
    // Both labels get their final width before their right edges are read for listLeft.
    SizeWindowToText(m_speakersLabel, false);
    SizeWindowToText(m_microphonesLabel, false);
    for (CWindow icon : {CWindow(m_speakerIcon), CWindow(m_microphoneIcon)})
        icon.SetSize({kIconSize, kIconSize});

    const int width = GetWindowRect().Width();
    // One left edge for both lists: labels that end at 90 and 110 give 114.
    const int listLeft = std::max(RightOf(m_speakersLabel), RightOf(m_microphonesLabel)) + kLabelToList;
    for (CWindow list : {CWindow(m_speakers), CWindow(m_microphones)})
    {
        const CRect rect = GetWindowRectInParent(list, *this);
        // The third value is a right edge in the page's coordinates, not a width: on a page 400
        // wide the lists end at 368. Top and bottom stay as the template has them.
        list.MoveWindow({listLeft, rect.top, width - kListMargin, rect.bottom});
    }
    for (CWindow group : {CWindow(m_optimizationGroup), CWindow(m_deviceGroup), CWindow(m_notificationGroup)})
        StretchTo(group, width - kGroupMargin);
    // Comes after SizeButtonToText, since the button's left end depends on its new width.
    MoveRightEdgeTo(m_wizardButton, width - kListMargin);
}

// Looks at the high-quality button alone, so anything but a checked one means low bandwidth.
// Without voice over the computer the answer is false, whatever the buttons hold.
bool CAudioSettingsPage::IsLowBandwidthChosen() const
{
    return AudioInfo().GetModel().IsComputerAudioAvailable() && !m_highQuality.IsChecked();
}

void CAudioSettingsPage::UpdateModified()
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    const bool lowBandwidth = IsLowBandwidthChosen();
    // Without voice over the computer the device part counts as unchanged, and the join and leave
    // sounds alone decide. Otherwise both devices and the optimisation type must match the model,
    // so undoing a choice by hand clears the modified state again.
    const bool unchanged =
        !audio.IsComputerAudioAvailable() || (IsDeviceChosen(AudioSide::Output) && IsDeviceChosen(AudioSide::Input) &&
                                              lowBandwidth == (audio.GetAudioOptType() != AudioOptType::SoundQuality));
    SetModified(!unchanged || audio.GetMakeSoundForParticipantEvents() != m_joinLeaveSounds.IsChecked());
}

void CAudioSettingsPage::OnJoinLeaveSounds()
{
    SetModified(m_joinLeaveSounds.IsChecked() != AudioInfo().GetModel().GetMakeSoundForParticipantEvents());
}

// The full wizard, with the device lists read afresh; without voice over the computer there is nothing to set up.
void CAudioSettingsPage::OnAudioSetupWizard()
{
    if (!AreDevicesShown())
        return;
    // Without an application object or an audio view the click does nothing.
    if (CAudioView* const view = g_clientApp ? g_clientApp->GetAudioView() : nullptr)
        view->LaunchWizard(AudioWizardType::Full, false, true);
}

// Hidden controls hold nothing that the user chose, so they would only take the devices away.
bool CAudioSettingsPage::OnApply()
{
    CAudioInfoController& audio = AudioInfo();
    if (AreDevicesShown())
    {
        // A Device notice that comes back during this loop resets the list of the changed side
        // only, so the microphone chosen here is still in its list after the speakers are stored.
        for (const AudioSide side : kSides)
            audio.SelectDeviceByIndex(side, GetChosenDeviceIndex(side));
        audio.SetAudioOptType(IsLowBandwidthChosen() ? AudioOptType::Bandwidth : AudioOptType::SoundQuality);
    }
    // Stored even when the device controls are hidden, because InitControls shows this check box
    // in either case.
    audio.SetMakeSoundForParticipantEvents(m_joinLeaveSounds.IsChecked());
    return COptionsPage::OnApply();
}

void CAudioSettingsPage::OnAudioInfoUpdate(AudioHint hint)
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    if (hint == AudioHint::Device)
        ShowChosenDevice(audio.GetLastChangedSide());
    else if (hint == AudioHint::OptType)
    {
        // Setting one radio button from code does not clear the other, so both are set.
        const bool lowBandwidth = audio.GetAudioOptType() != AudioOptType::SoundQuality;
        m_highQuality.SetCheck(!lowBandwidth);
        m_lowBandwidth.SetCheck(lowBandwidth);
    }
}

void CAudioSettingsPage::OnLanguageUpdate(LanguageHint hint)
{
    // Longer or shorter labels move the lists, so the whole page is set up again and not just its
    // texts.
    if (hint == LanguageHint::Loaded)
        InitControls();
}

} // namespace CorvaneClient
