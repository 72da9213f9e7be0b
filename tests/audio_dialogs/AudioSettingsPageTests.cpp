// The audio page of the options, as the meeting's options sheet shows it.
#include "audio_dialogs/AudioDialogsClient.h"
#include "client/options/PreferencesDialog.h"
#include "controllers/windows/WindowPositionController.h"
#include "resources/audio/AudioSetupIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::IsEmpty;

constexpr int kAudioPage = 1;
// Everything on the page that disappears when the computer's own audio is not in use. The box for
// join and leave sounds is left out because it stays visible.
const int kDeviceControls[] = {IDC_AUDIO_SPEAKERS,           IDC_AUDIO_MICROPHONES,       IDC_AUDIO_WIZARD,
                               IDC_AUDIO_SPEAKERS_LABEL,     IDC_AUDIO_MICROPHONES_LABEL, IDC_AUDIO_SPEAKER_ICON,
                               IDC_AUDIO_MICROPHONE_ICON,    IDC_AUDIO_LOW_BANDWIDTH,     IDC_AUDIO_HIGH_QUALITY,
                               IDC_AUDIO_OPTIMIZATION_GROUP, IDC_AUDIO_DEVICE_GROUP};

// Starts each test with microphone 1 and speaker 0 chosen. The two differ, so a page that mixed up
// the sides would fail.
struct AudioSettings : testing::Test
{
    explicit AudioSettings(std::uint32_t me = kBob, AudioMode mode = AudioMode::Computer) : client(me, mode)
    {
        // Microphones come first, then speakers. The ids equal the positions in the lists, so the
        // tests can compare a combo box index and a device id with the same number.
        client.audio.SetDeviceLists({{0, L"Microphone"}, {1, L"Headset"}}, {{0, L"Speakers"}, {1, L"Headphones"}});
        client.audio.SelectInputDevice(1);
        client.audio.SelectOutputDevice(0);
    }

    // Each call replaces the sheet, which destroys the one before it. The returned page belongs to
    // the sheet, so its handle is of use only until the next call or the end of the test.
    CWindow Open()
    {
        sheet = std::make_unique<CPreferencesDialog>();
        EXPECT_TRUE(sheet->Create(nullptr));
        client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Preferences, true);
        sheet->SetActivePage(kAudioPage);
        return sheet->GetActivePage()->Handle();
    }
    bool IsApplyEnabled() const { return sheet->GetDlgItem(CPropertySheet::kApplyButton).IsEnabled(); }

    CAudioDialogsClient client;
    const CAudioInfo& model = client.audioModel;
    // Declared last so that it is destroyed first, while the client whose data it shows still
    // exists.
    std::unique_ptr<CPreferencesDialog> sheet;
};

TEST_F(AudioSettings, ShowsTheChosenDevicesAndAppliesOnlyChanges)
{
    const CWindow page = Open();
    const CWindow speakers = FindControl(page, IDC_AUDIO_SPEAKERS);
    const CWindow microphones = FindControl(page, IDC_AUDIO_MICROPHONES);
    EXPECT_EQ(speakers.Send(CB_GETCURSEL), 0);
    EXPECT_EQ(microphones.Send(CB_GETCURSEL), 1);
    SaveScreenshot(*sheet, L"audio-settings");
    EXPECT_THAT(FindLayoutFaults(page), IsEmpty());

    // Picking the item that is already selected is no change, so Apply stays grey.
    ChooseItem(speakers, 0);
    EXPECT_FALSE(IsApplyEnabled());
    ChooseItem(speakers, 1);
    EXPECT_TRUE(IsApplyEnabled());
    // The sounds' box only compares itself.
    ClickControl(page, IDC_AUDIO_JOIN_LEAVE_SOUNDS);
    ClickControl(page, IDC_AUDIO_JOIN_LEAVE_SOUNDS);
    // The second click restores the box, and that alone turns Apply off, although the speaker list
    // still shows 1 against the stored 0.
    EXPECT_FALSE(IsApplyEnabled());

    // Picking item 1 again makes the speaker list report its difference from the stored 0, so OK
    // has a change to apply. The microphone was not touched and stays at 1.
    ChooseItem(speakers, 1);
    ClickControl(*sheet, IDOK);
    EXPECT_EQ(model.GetOutputDeviceId(), 1);
    EXPECT_EQ(model.GetInputDeviceId(), 1);
}

TEST_F(AudioSettings, FollowsADeviceChosenElsewhereWhileOpen)
{
    const CWindow page = Open();
    client.audio.SelectInputDevice(0);
    EXPECT_EQ(FindControl(page, IDC_AUDIO_MICROPHONES).Send(CB_GETCURSEL), 0);
    // The change goes through the controller, not the page, because Bob is not the owner and finds
    // these buttons disabled. Both buttons have to follow, one on and the other off.
    client.audio.SetAudioOptType(AudioOptType::Bandwidth);
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_AUDIO_LOW_BANDWIDTH));
    EXPECT_FALSE(page.IsDlgButtonChecked(IDC_AUDIO_HIGH_QUALITY));
}

TEST_F(AudioSettings, AParticipantSeesTheTuningButOnlyTheOwnerChangesIt)
{
    const CWindow page = Open();
    EXPECT_TRUE(FindControl(page, IDC_AUDIO_HIGH_QUALITY).IsVisible());
    EXPECT_FALSE(FindControl(page, IDC_AUDIO_HIGH_QUALITY).IsEnabled());
    // OK from a participant must leave the tuning at its starting value, which nothing in this
    // test sets.
    ClickControl(*sheet, IDOK);
    EXPECT_EQ(model.GetAudioOptType(), AudioOptType::SoundQuality);
}

// The same devices as in the base fixture, but with Ann, the meeting's owner, as the local user.
struct AudioSettingsOfOwner : AudioSettings
{
    AudioSettingsOfOwner() : AudioSettings(kAnn) {}
};

TEST_F(AudioSettingsOfOwner, ChoosesTheTuning)
{
    const CWindow page = Open();
    ClickControl(page, IDC_AUDIO_LOW_BANDWIDTH);
    EXPECT_TRUE(IsApplyEnabled());
    ClickControl(*sheet, IDOK);
    EXPECT_EQ(model.GetAudioOptType(), AudioOptType::Bandwidth);
}

// A computer without sound devices has each list say so, and the page counts that as no change.
TEST_F(AudioSettings, SaysWhenTheComputerHasNoSoundDevice)
{
    // Empty lists replace those of the fixture before the page is built, so the devices chosen
    // there no longer exist.
    client.audio.SetDeviceLists({}, {});
    const CWindow page = Open();
    SaveScreenshot(*sheet, L"audio-settings-no-device");
    EXPECT_THAT(FindLayoutFaults(page), IsEmpty());
    EXPECT_EQ(FindControl(page, IDC_AUDIO_SPEAKERS).GetText(), L"No speaker found");
    EXPECT_EQ(FindControl(page, IDC_AUDIO_MICROPHONES).GetText(), L"No microphone found");
    EXPECT_FALSE(IsApplyEnabled());

    // Changing the sounds' box gives OK something to apply. The text in each device list is a
    // message, so its position must not be stored as a device, and both indexes stay at -1.
    ClickControl(page, IDC_AUDIO_JOIN_LEAVE_SOUNDS);
    ClickControl(*sheet, IDOK);
    EXPECT_EQ(model.GetDeviceIndex(AudioSide::Input), -1);
    EXPECT_EQ(model.GetDeviceIndex(AudioSide::Output), -1);
}

// Audio off, a telephone bridge, or joining without audio leave only the sounds' box; applying then keeps the devices.
TEST_F(AudioSettings, WithoutComputerAudioOnlyTheSoundsRemainAndTheDevicesStay)
{
    // The changes run in this order on one client, each starting from the state the round before
    // left behind.
    const std::function<void()> withoutComputerAudio[] = {
        [&] { client.audio.SetAudioEnabledOnServer(false, AudioMode::Computer); },
        [&] { client.audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge); },
        [&] {
            // Computer audio has to come back first, as the round before left the voice bridge on;
            // otherwise the controls would be hidden for that reason and not for joining without
            // audio.
            client.audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
            client.audio.SetJoinWithAudio(false);
        },
    };
    for (const auto& change : withoutComputerAudio)
    {
        change();
        // The expected value is worked out before the click. Each round stores its flip, so the
        // next one starts from the opposite setting.
        const bool sound = !model.GetMakeSoundForParticipantEvents();
        const CWindow page = Open();
        for (const int id : kDeviceControls)
            EXPECT_FALSE(FindControl(page, id).IsVisible()) << id;
        EXPECT_TRUE(FindControl(page, IDC_AUDIO_JOIN_LEAVE_SOUNDS).IsVisible());
        ClickControl(page, IDC_AUDIO_JOIN_LEAVE_SOUNDS);
        ClickControl(*sheet, IDOK);
        EXPECT_EQ(model.GetInputDeviceId(), 1);
        EXPECT_EQ(model.GetOutputDeviceId(), 0);
        EXPECT_EQ(model.GetMakeSoundForParticipantEvents(), sound);
        // Takes back the refusal to join with audio, so that it cannot leak into another round.
        client.audio.SetJoinWithAudio(true);
    }
}

} // namespace
} // namespace CorvaneClient
