// The audio set-up wizard on devices that the test drives, and once on the desktop's own sound server.
#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "SharedViewCode/audio/AudioView.h"
#include "audio_dialogs/AudioDialogsClient.h"
#include "client/audio/AudioSetupWizard.h"
#include "client/audio/AudioVolumeSlider.h"
#include "client/audio/TestSound.h"
#include "foundation/Files.h"
#include "resources/audio/AudioSetupIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/ScratchFolder.h"
#include "support/WindowDriver.h"
#include "support/voice/VoiceFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace CorvaneClient
{
namespace
{

using testing::IsEmpty;
// Every script below picks out the wizard by this title, so it has to equal the caption that the
// sheet shows.
constexpr wchar_t kTitle[] = L"Audio Setup Wizard";

// The wizard as the meeting's audio view runs it, on the view's engine.
struct Wizard : testing::Test
{
    explicit Wizard(Voice::SoundSystem sound) : sound(sound) {}
    // The delegating call names both fakes before their constructors have run, so nothing may read
    // their contents at this point. A derived fixture that wants another sound system uses the
    // constructor above instead.
    Wizard() : Wizard({microphones, speakers}) {}

    // The view starts the engine and lists the devices.
    void SetUp() override
    {
        // The view is made here and not in a constructor, because a derived fixture's constructor
        // still has to change the fakes first. WizardWithoutDevices empties the device names that
        // way.
        view.emplace(client.manager, nullptr, sound);
        ASSERT_TRUE(wrapper().IsInitialised());
        // Device 0 is the starting choice on both sides, so a test that picks device 1 can tell a
        // stored choice from an untouched one. With no names there is no index to select.
        client.audio.SelectInputDevice(microphones.names.empty() ? kNoAudioDevice : 0);
        client.audio.SelectOutputDevice(speakers.names.empty() ? kNoAudioDevice : 0);
    }

    // Valid only once SetUp has filled the view.
    CAudioAPIWrapper& wrapper() { return view->GetWrapper(); }

    // The sheet is asked anew on each call, since the current page changes with every Next. A
    // handle taken before Next belongs to the page that was left.
    static CWindow Page(CWindow sheet) { return reinterpret_cast<HWND>(sheet.Send(PSM_GETCURRENTPAGEHWND)); }
    static void Next(CWindow sheet) { ClickControl(sheet, CPropertySheet::kNextButton); }
    static void Finish(CWindow sheet) { ClickControl(sheet, CPropertySheet::kFinishButton); }
    static void Look(CWindow sheet, const std::wstring& name)
    {
        SaveScreenshot(sheet, name);
        // The failure text copies the name character by character into a narrow string, which
        // keeps it readable as long as the names are plain ASCII.
        EXPECT_THAT(FindLayoutFaults(sheet), IsEmpty()) << std::string(name.begin(), name.end());
    }

    Voice::CFakeDevices microphones{{L"Built-in Microphone", L"Headset Microphone"}};
    Voice::CFakeDevices speakers{{L"Speakers", L"Headphones"}};
    CAudioDialogsClient client;
    // A const view into the client's own model, so it must be declared after the client. Tests
    // read through it and make changes only through the client or the wizard.
    const CAudioInfo& model = client.audioModel;
    const Voice::SoundSystem sound;
    // Declared last and so destroyed first, while the client and the fake devices that it was
    // built on still exist.
    std::optional<CAudioView> view;
};

// The numbers differ step by step: the drag gives the engine 90, the key afterwards moves the
// thumb to 91, and 91 is what the model holds at the end. The stored volume therefore comes from
// the thumb and not from the last value the engine was given.
TEST_F(Wizard, TheMicrophoneWizardStoresOnlyTheMicrophone)
{
    CModalScript script;
    // The steps are set before Run, because Run returns only when the wizard has closed.
    // Everything that touches an open page has to happen inside this handler.
    script.When(kTitle, [&](CWindow sheet) {
        const CWindow page = Page(sheet);
        EXPECT_TRUE(FindControl(page, IDC_WIZARD_MIC_LIST));
        EXPECT_TRUE(wrapper().IsSending());
        Look(sheet, L"wizard-microphone");
        ChooseItem(FindControl(page, IDC_WIZARD_MIC_LIST), 1);
        // The close-up notification is sent by hand after the choice, and the wizard has to have
        // opened the second microphone by the time the send returns.
        page.Send(WM_COMMAND, MAKEWPARAM(IDC_WIZARD_MIC_LIST, CBN_CLOSEUP),
                  FindControl(page, IDC_WIZARD_MIC_LIST).Handle());
        EXPECT_EQ(microphones.OpenIndex(), 1);

        // Keys move the thumb only; a drag changes the engine's volume at once.
        const CWindow slider = FindControl(page, IDC_WIZARD_MIC_VOLUME);
        // Remembered because the starting volume is the engine's own; the check after the key
        // compares with it and assumes no number.
        const int before = *wrapper().GetMicVolume();
        PressKey(slider, VK_RIGHT);
        EXPECT_EQ(*wrapper().GetMicVolume(), before);
        // TBM_SETPOS moves the thumb without telling the parent, so the scroll message that a real
        // drag would produce follows separately.
        slider.Send(TBM_SETPOS, TRUE, 90);
        page.Send(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 90), slider.Handle());
        EXPECT_EQ(*wrapper().GetMicVolume(), 90);
        PressKey(slider, VK_RIGHT);

        Next(sheet);
        // Nobody had opened the microphone before the wizard, so leaving its page ends the sending
        // that the page had begun.
        EXPECT_FALSE(wrapper().IsSending());
        // The engine already uses device 1, but the model keeps 0 until Finish.
        EXPECT_EQ(model.GetInputDeviceId(), 0);
        Look(sheet, L"wizard-done");
        Finish(sheet);
    });
    CAudioSetupWizard wizard(*view, AudioWizardType::Microphone);
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(model.GetInputDeviceId(), 1);
    EXPECT_EQ(model.GetInputVolume(), 91);
    // A microphone wizard has no speaker page, so the output volume must still be the mark for a
    // volume that was never set.
    EXPECT_EQ(model.GetOutputVolume(), kAudioVolumeNotSet);
}

// The counterpart of the test above: there Next ends the sending, here it must go on because the
// microphone was open before the wizard came up. The wizard must not switch off what it did not
// switch on.
TEST_F(Wizard, LeavingTheMicrophonePageKeepsAnOpenMicrophoneSending)
{
    client.SetTalking(kBob, 1);
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        Next(sheet);
        EXPECT_TRUE(wrapper().IsSending());
        // The server closes the microphone before the wizard ends.
        client.SetTalking(kBob, 0);
        Finish(sheet);
    });
    CAudioSetupWizard(*view, AudioWizardType::Microphone).Run();
    // Sending was on when the wizard started, yet it must be off now. Restoring the state
    // remembered from the start would open a microphone that was closed in the meantime.
    EXPECT_FALSE(wrapper().IsSending());
}

TEST_F(Wizard, TheSpeakerTestStopsForOtherSpeakersAndWithThePage)
{
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        const CWindow page = Page(sheet);
        const CWindow test = FindControl(page, IDC_WIZARD_SPEAKER_TEST);
        const CWindow list = FindControl(page, IDC_WIZARD_SPEAKER_LIST);
        // The notification alone, without a new choice, so that the test can close the list with
        // the same speakers still selected.
        const auto closeUp = [&] {
            page.Send(WM_COMMAND, MAKEWPARAM(IDC_WIZARD_SPEAKER_LIST, CBN_CLOSEUP), list.Handle());
        };
        Look(sheet, L"wizard-speakers");
        Click(test);
        EXPECT_EQ(test.GetText(), L"Click to Stop Test");
        EXPECT_TRUE(wrapper().IsPlayingFile());
        // Closing the list on the same device is no change, so the sound must play on. Only the
        // next close-up, with item 1 chosen, stops it and puts the button's first text back.
        closeUp();
        EXPECT_TRUE(wrapper().IsPlayingFile());
        ChooseItem(list, 1);
        closeUp();
        EXPECT_FALSE(wrapper().IsPlayingFile());
        EXPECT_EQ(test.GetText(), L"Click to Test Speakers");
        EXPECT_EQ(speakers.OpenIndex(), 1);

        // The test is started a second time so that leaving the page has a playing sound to stop.
        Click(test);
        // In contrast to the microphone's slider, a key here is expected to reach the engine at
        // once, and End goes to the maximum.
        PressKey(FindControl(page, IDC_WIZARD_SPEAKER_VOLUME), VK_END);
        EXPECT_EQ(*wrapper().GetSpeakerVolume(), kMaxAudioVolume);
        Next(sheet);
        EXPECT_FALSE(wrapper().IsPlayingFile());
        Finish(sheet);
    });
    EXPECT_TRUE(CAudioSetupWizard(*view, AudioWizardType::Speakers).Run());
    EXPECT_EQ(model.GetOutputDeviceId(), 1);
    EXPECT_EQ(model.GetOutputVolume(), kMaxAudioVolume);
    EXPECT_EQ(model.GetInputVolume(), kAudioVolumeNotSet);
}

// Both lists are moved to device 1 and the test sound is started before Cancel, so there is
// something to undo on each page. The model must still name device 0 twice, and the engine must
// neither send nor play.
TEST_F(Wizard, CancellingChangesNothingInTheModel)
{
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        Look(sheet, L"wizard-welcome");
        Next(sheet);
        ChooseItem(FindControl(Page(sheet), IDC_WIZARD_MIC_LIST), 1);
        Next(sheet);
        ChooseItem(FindControl(Page(sheet), IDC_WIZARD_SPEAKER_LIST), 1);
        Click(FindControl(Page(sheet), IDC_WIZARD_SPEAKER_TEST));
        ClickControl(sheet, IDCANCEL);
    });
    EXPECT_FALSE(CAudioSetupWizard(*view, AudioWizardType::Full).Run());
    EXPECT_EQ(model.GetInputDeviceId(), 0);
    EXPECT_EQ(model.GetOutputDeviceId(), 0);
    EXPECT_FALSE(wrapper().IsSending());
    EXPECT_FALSE(wrapper().IsPlayingFile());
}

// Every page stays on the work area of the monitor that shows it; CI runs this suite on a small screen at 96 and 144
// dpi too.
TEST_F(Wizard, EveryPageFitsTheWorkArea)
{
    // Kept outside the handler so that the number of pages can be checked after the wizard has
    // closed.
    std::vector<std::wstring> seen;
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // A failed assertion in here leaves only the handler and not the whole test.
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(sheet.Handle(), MONITOR_DEFAULTTONEAREST), &monitor));
        const CRect area(monitor.rcWork);
        // The limit of ten ends the walk even if Next never becomes hidden or disabled.
        while (Page(sheet) && seen.size() < 10)
        {
            const std::wstring name = L"wizard-fits-" + std::to_wstring(seen.size() + 1);
            seen.push_back(name);
            const CRect rect = sheet.GetWindowRect();
            EXPECT_TRUE(area.Contains(rect))
                << "page " << seen.size() << " at " << rect.left << "," << rect.top << " to " << rect.right << ","
                << rect.bottom << " on a work area of " << area.Width() << " by " << area.Height();
            SaveScreenshot(sheet, name);
            // The last page is recognised by its Next button, which is hidden or disabled there.
            // The page is measured before this check, so the last one is covered too.
            const CWindow next = sheet.GetDlgItem(CPropertySheet::kNextButton);
            if (!next.IsVisible() || !next.IsEnabled())
                break;
            Next(sheet);
        }
        // Closes the sheet from whichever page the walk ended on, since Run would otherwise not
        // return.
        ClickControl(sheet, IDCANCEL);
    });
    CAudioSetupWizard(*view, AudioWizardType::Full).Run();
    // Guards against a walk that stopped early and so measured too little: the full wizard has a
    // welcome page, one page for each kind of device and a closing page.
    EXPECT_GE(seen.size(), 4u);
}

struct WizardWithoutDevices : Wizard
{
    // Runs after the base constructor but before SetUp, so the view finds empty lists from its
    // first look.
    WizardWithoutDevices()
    {
        microphones.names.clear();
        speakers.names.clear();
    }
};

TEST_F(WizardWithoutDevices, SaysSoAndSelectsNoDevice)
{
    // The model is first given one device on each side, which is selected, and then the lists are
    // emptied. The wizard thus starts after a device was chosen and went away, and finishing it
    // must leave no device selected.
    client.audio.SetDeviceLists({{0, L"Gone"}}, {{0, L"Gone"}});
    client.audio.SelectInputDevice(0);
    client.audio.SelectOutputDevice(0);
    client.audio.SetDeviceLists({}, {});
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        // The first Next leaves the welcome page. Having no device does not block the way: each
        // page lets the user go on, and Finish still counts as success.
        Next(sheet);
        EXPECT_EQ(FindControl(Page(sheet), IDC_WIZARD_MIC_LIST).GetText(), L"No microphone found");
        EXPECT_FALSE(FindControl(Page(sheet), IDC_WIZARD_MIC_VOLUME).IsEnabled());
        Next(sheet);
        EXPECT_EQ(FindControl(Page(sheet), IDC_WIZARD_SPEAKER_LIST).GetText(), L"No speaker found");
        EXPECT_FALSE(FindControl(Page(sheet), IDC_WIZARD_SPEAKER_TEST).IsEnabled());
        Look(sheet, L"wizard-no-speakers");
        Next(sheet);
        Finish(sheet);
    });
    EXPECT_TRUE(CAudioSetupWizard(*view, AudioWizardType::Full).Run());
    EXPECT_EQ(model.GetInputDeviceId(), kNoAudioDevice);
    EXPECT_EQ(model.GetOutputDeviceId(), kNoAudioDevice);
}

// The size alone decides whether an existing file is kept. A file of the right length with other
// bytes stays as it is, while a file of five bytes is written again in full.
TEST(TestSound, IsWrittenOnceWholeAndAgainWhenItsSizeDiffers)
{
    const CScratchFolder folder; // named outside the ANSI code page
    const std::vector<std::uint8_t>& sound = GetTestSound();
    const std::wstring path = EnsureTestSoundIn(folder.Path());
    ASSERT_EQ(path, folder / L"TestSnd.wav");
    EXPECT_EQ(GetFileSize(path), std::ssize(sound));

    // Sevens in the right number make a file that differs from the sound in content only, so a
    // second write would show.
    std::vector<std::uint8_t> sameSize(sound.size(), 7);
    std::ofstream(std::filesystem::path(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(sameSize.data()), std::ssize(sameSize));
    // A folder with a closing backslash has to lead to the same file as one without.
    EnsureTestSoundIn(folder.Path() + L"\\");
    std::vector<std::uint8_t> content;
    ReadFileToBuffer(path, content);
    EXPECT_EQ(content, sameSize);

    folder.Write(L"TestSnd.wav", "short");
    EnsureTestSoundIn(folder.Path());
    ReadFileToBuffer(path, content);
    EXPECT_EQ(content, sound);
    // The folder does not exist, and the empty path is how the caller learns that there is no file
    // to play.
    EXPECT_EQ(EnsureTestSoundIn(folder / L"missing"), L"");
}

// On the desktop's own sound server: the whole wizard, with the test sound played through the real speakers.
struct WizardOnSoundServer : Wizard
{
    // Passes the real sound system, so the two fakes of the base stay unused here.
    WizardOnSoundServer() : Wizard(Voice::GetWaveSoundSystem()) {}

    // Replaces the base's SetUp without calling it, because device 0 need not be the right one on
    // a real machine. The model takes the devices that the engine itself reports after both checks
    // succeed.
    void SetUp() override
    {
        view.emplace(client.manager, nullptr, sound);
        ASSERT_TRUE(wrapper().CheckRecordingDevices() && wrapper().CheckPlayoutDevices());
        client.audio.SelectInputDevice(wrapper().GetRecordingDevice());
        client.audio.SelectOutputDevice(wrapper().GetPlayoutDevice());
    }
};

TEST_F(WizardOnSoundServer, PlaysTheTestSoundAndShowsItsLevel)
{
    CModalScript script;
    script.When(kTitle, [&](CWindow sheet) {
        // The first Next passes the welcome page and the second the microphone page, which leads
        // to the speakers.
        Next(sheet);
        Next(sheet);
        const CWindow page = Page(sheet);
        Click(FindControl(page, IDC_WIZARD_SPEAKER_TEST));
        // The wizard runs in this process, so its own slider object can be reached through the
        // window handle. The cast gives null if the control is not of that class.
        const auto* const meter =
            dynamic_cast<CAudioVolumeSlider*>(CWnd::FromHandle(FindControl(page, IDC_WIZARD_SPEAKER_VOLUME).Handle()));
        ASSERT_NE(meter, nullptr) << "the level shows on the segment meter";
        // The level follows the sound with a delay, so the test waits for the first lit segment
        // instead of reading the meter once.
        EXPECT_TRUE(WaitUntil([&] { return meter->GetLitSegments() > 0; }));
        Look(sheet, L"wizard-speakers-playing");
        Next(sheet);
        Finish(sheet);
    });
    EXPECT_TRUE(CAudioSetupWizard(*view, AudioWizardType::Full).Run());
    EXPECT_FALSE(wrapper().IsPlayingFile());
}

} // namespace
} // namespace CorvaneClient
