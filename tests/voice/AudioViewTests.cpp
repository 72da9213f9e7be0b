#include "SharedViewCode/audio/AudioView.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "framework/Handles.h"
#include "protocol/AudioMessages.h"
#include "protocol/LifecycleMessages.h"
#include "support/LogCapture.h"
#include "support/TemporaryLanguage.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"
#include "support/voice/VoiceFixture.h"
#include "voice/Rtp.h"
#include "voice/SrtpSession.h"

#include <functional>

namespace CorvaneClient
{
namespace
{

using Voice::CFakeDevices;

constexpr std::uint32_t kAnn = 1; // the owner
constexpr std::uint32_t kBob = 2; // the local user
constexpr int kFirstRemoteId = 10;
const std::wstring kKeyText = L"0123456789abcdefghijklmnopqrstuvwxyz";

// A wizard that the test finishes or cancels; what it does meanwhile is the test's too.
struct FakeWizard : IAudioWizard
{
    FakeWizard(bool finish, std::function<void()> during) : finish(finish), during(std::move(during)) {}
    bool Run() override
    {
        if (during)
            during();
        return finish;
    }
    void Focus() override {}
    void RequestCancel() override { cancelRequested = true; }
    void Abort() override {}

    bool finish;
    std::function<void()> during;
    bool cancelRequested = false;
};

struct AudioViewTest : testing::Test
{
    AudioViewTest()
    {
        client.JoinMeeting(kBob, kAnn);
        for (const std::uint32_t id : {kAnn, kBob})
            SetPresent(id);
        audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
        audio.SetAudioKeyText(kKeyText);
        // The speaker part has run, so that remote talkers prompt nothing.
        audio.SetAudioOutputWizardRun(true);
    }

    std::unique_ptr<CAudioView> MakeView()
    {
        auto view = std::make_unique<CAudioView>(
            client.manager,
            [this](CAudioView&, AudioWizardType type) -> std::unique_ptr<IAudioWizard> {
                wizardTypes.push_back(type);
                return std::make_unique<FakeWizard>(wizardFinishes, duringWizard);
            },
            Voice::SoundSystem{microphones, speakers});
        return view;
    }

    void SetPresent(std::uint32_t id)
    {
        CParticipantMessage message;
        message.userId = id;
        message.present = true;
        message.userName = L"User " + std::to_wstring(id);
        client.manager.GetParticipantListController()->HandleParticipantMessage(message);
    }

    void SetTalking(std::uint32_t id, bool talking)
    {
        client.manager.GetParticipantListController()->HandleTalkStateMessage(
            CChangeTalkStateMessage(id, 0, talking ? 1 : 0));
    }

    // Frames of speech into the open microphone; the packets that left.
    size_t Speak(int frames = 50)
    {
        sentCount = 0;
        for (int i = 0; i < frames; ++i)
        {
            Voice::Frame frame = Voice::FrameAt(Voice::Speech(), i);
            microphones.Pass(frame);
        }
        return sentCount;
    }

    void OnAudioData(AudioDataHint hint)
    {
        if (hint != AudioDataHint::Sent)
            return;
        ++sentCount;
        const AudioPacket& packet = sent->GetSentPacket();
        lastSent.assign(packet.data.begin(), packet.data.end());
    }

    CTestClient client;
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    const CAudioInfo& model = audio.GetModel();
    CFakeDevices microphones{{L"Headset", L"Webcam", L"Line in"}};
    CFakeDevices speakers{{L"Speakers"}};
    std::vector<AudioWizardType> wizardTypes;
    bool wizardFinishes = true;
    std::function<void()> duringWizard;
    size_t sentCount = 0;
    std::vector<std::uint8_t> lastSent;
    CAudioDataObserver sent{this, &AudioViewTest::OnAudioData};
};

TEST_F(AudioViewTest, SendsOnlyWhileTheLocalUserTalks)
{
    audio.SetAudioInputWizardRun(true);
    const auto view = MakeView();
    sent.Subscribe(client.manager.GetAudioDataController()->GetModel());
    view->StartAudio();
    EXPECT_EQ(Speak(), 0u) << "nothing is sent at the start";

    SetTalking(kBob, true);
    EXPECT_GT(Speak(), 0u);
    SetTalking(kBob, false);
    EXPECT_EQ(Speak(), 0u);
}

// A server that gives no key: the voice goes on, under a key of zeros.
TEST_F(AudioViewTest, WithoutTheMeetingsKeyTheVoiceIsSentUnderAKeyOfZeros)
{
    audio.SetAudioInputWizardRun(true);
    audio.SetAudioKeyText(L"");
    const auto view = MakeView();
    sent.Subscribe(client.manager.GetAudioDataController()->GetModel());
    view->StartAudio();
    SetTalking(kBob, true);
    ASSERT_GT(Speak(), 0u);
    Voice::CSrtpSession reader(Voice::CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(reader.Open(Voice::SrtpKey{}));
    EXPECT_TRUE(reader.Unprotect(lastSent));
}

TEST_F(AudioViewTest, PublishesTheDevicesAndKeepsTheChoiceByName)
{
    audio.SetInputDeviceName(L"Webcam");
    const auto view = MakeView();
    ASSERT_EQ(model.GetInputDeviceCount(), 3);
    view->StartAudio();
    EXPECT_EQ(model.GetInputDeviceName(), L"Webcam");
    audio.ChangeInputVolume(90);

    // Unplugged: the first device stands in, at the default volume.
    microphones.names = {L"Headset", L"Line in"};
    view->RefreshDevices();
    EXPECT_EQ(model.GetInputDeviceName(), L"Headset");
    EXPECT_EQ(model.GetInputVolume(), 200);
    EXPECT_EQ(microphones.OpenIndex(), 0);

    // Back, at another place in the list.
    microphones.names = {L"Line in", L"Headset", L"Webcam"};
    view->RefreshDevices();
    EXPECT_EQ(model.GetInputDeviceName(), L"Webcam");
    EXPECT_EQ(model.GetInputDeviceIndex(), 2);
    EXPECT_EQ(microphones.OpenIndex(), 2);
}

// A headset with a microphone and earphones, first in both lists, goes and comes back while the local user talks.
// Its place in the lists stays the same, so the model's choice does not change: the devices must change all the same.
TEST_F(AudioViewTest, IsHeardAndHearsWhileAHeadsetIsUnpluggedAndPluggedInAgain)
{
    audio.SetAudioInputWizardRun(true);
    microphones.names = {L"Headset", L"Webcam"};
    speakers.names = {L"Headset", L"Speakers"};
    const auto view = MakeView();
    sent.Subscribe(client.manager.GetAudioDataController()->GetModel());
    view->StartAudio();
    SetTalking(kBob, true);
    ASSERT_GT(Speak(), 0u);

    const struct
    {
        std::vector<std::wstring> microphones, speakers;
        std::wstring input, output;
    } changes[] = {
        {{L"Webcam"}, {L"Speakers"}, L"Webcam", L"Speakers"},
        {{L"Headset", L"Webcam"}, {L"Headset", L"Speakers"}, L"Headset", L"Headset"},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.input);
        microphones.names = change.microphones;
        speakers.names = change.speakers;
        audio.SetDeviceListStatus(false);
        EXPECT_EQ(model.GetInputDeviceName(), change.input);
        EXPECT_EQ(model.GetDeviceName(AudioSide::Output), change.output);
        EXPECT_EQ(microphones.OpenIndex(), 0);
        EXPECT_GT(Speak(), 0u);
        Voice::Frame played{};
        EXPECT_TRUE(speakers.Pass(played));
        EXPECT_EQ(speakers.OpenIndex(), 0);
    }
}

// The core audio API ends a stream whose device was unplugged, or whose format was changed in the system's settings,
// and tells of no such change through the window's messages. The microphone and the speaker were left stopped for the
// rest of the meeting: each is opened anew, on the device that is back, or the one that stands in for it meanwhile.
TEST_F(AudioViewTest, OpensAnewASoundDeviceThatStopped)
{
    audio.SetAudioInputWizardRun(true);
    microphones.SetNames({L"Headset", L"Webcam"});
    speakers.SetNames({L"Headset", L"Speakers"});
    const auto view = MakeView();
    sent.Subscribe(client.manager.GetAudioDataController()->GetModel());
    view->StartAudio();
    SetTalking(kBob, true);
    ASSERT_GT(Speak(), 0u);
    const auto heard = [&] {
        Voice::Frame played{};
        return speakers.Pass(played);
    };
    const auto bothWork = [&] { return heard() && Speak() > 0; };
    const auto onDevices = [&](const std::wstring& microphone, const std::wstring& speaker) {
        return bothWork() && microphones.names[microphones.OpenIndex()] == microphone &&
               speakers.names[speakers.OpenIndex()] == speaker;
    };

    // A format changed: the same devices, stopped.
    microphones.Invalidate();
    speakers.Invalidate();
    ASSERT_FALSE(bothWork());
    EXPECT_TRUE(WaitUntil([&] { return onDevices(L"Headset", L"Headset"); }));

    // Unplugged: the other devices stand in; plugged back in, the headset is taken again.
    microphones.Invalidate();
    speakers.Invalidate();
    microphones.SetNames({L"Webcam"});
    speakers.SetNames({L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return onDevices(L"Webcam", L"Speakers"); }));
    microphones.SetNames({L"Headset", L"Webcam"});
    speakers.SetNames({L"Headset", L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return onDevices(L"Headset", L"Headset"); }));

    // A new default comes first in the lists: the devices in use go on, and the new ones are offered.
    microphones.SetNames({L"Bluetooth", L"Headset", L"Webcam"});
    speakers.SetNames({L"Bluetooth", L"Headset", L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return model.GetInputDeviceCount() == 3 && model.GetOutputDeviceCount() == 3; }));
    EXPECT_TRUE(onDevices(L"Headset", L"Headset"));
    EXPECT_EQ(model.GetInputDeviceIndex(), 1);
}

// While the chosen speakers are missing, the system's default stands in, and a new default takes its place, unless the
// user chose another meanwhile; the chosen ones come back with their device.
TEST_F(AudioViewTest, WhileTheChoiceIsMissingTheSystemsDefaultStandsIn)
{
    speakers.SetNames({L"Headset", L"Speakers"});
    const auto view = MakeView();
    view->StartAudio();
    const auto playsOn = [&](const std::wstring& name) {
        Voice::Frame played{};
        return model.GetDeviceName(AudioSide::Output) == name && speakers.Pass(played) &&
               speakers.names[speakers.OpenIndex()] == name;
    };
    ASSERT_TRUE(playsOn(L"Headset"));

    speakers.Invalidate();
    speakers.SetNames({L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return playsOn(L"Speakers"); }));
    speakers.SetNames({L"Bluetooth", L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return playsOn(L"Bluetooth"); })) << "the new default was not taken";

    audio.SelectOutputDeviceByIndex(1);
    speakers.SetNames({L"Earphones", L"Bluetooth", L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return model.GetOutputDeviceCount() == 3; }));
    EXPECT_TRUE(playsOn(L"Speakers")) << "the user's own choice gave way to the default";

    speakers.SetNames({L"Headset", L"Earphones", L"Bluetooth", L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return playsOn(L"Headset"); }));
}

// With no device left, the model has none, and the audio window says so.
TEST_F(AudioViewTest, WithTheLastDeviceGoneTheModelHasNone)
{
    const auto view = MakeView();
    view->StartAudio();
    ASSERT_EQ(model.GetOutputDeviceId(), 0);
    speakers.Invalidate();
    speakers.SetNames({});
    microphones.Invalidate();
    microphones.SetNames({});
    EXPECT_TRUE(WaitUntil(
        [&] { return model.GetOutputDeviceId() == kNoAudioDevice && model.GetInputDeviceId() == kNoAudioDevice; }));
    EXPECT_FALSE(speakers.IsOpen());
    EXPECT_FALSE(microphones.IsOpen());

    speakers.SetNames({L"Speakers"});
    EXPECT_TRUE(WaitUntil([&] { return model.GetOutputDeviceId() == 0 && speakers.IsOpen(); }));
}

TEST_F(AudioViewTest, GoesOnWithoutAnySoundDevice)
{
    microphones.names.clear();
    speakers.names.clear();
    const auto view = MakeView();
    view->StartAudio();
    EXPECT_EQ(model.GetInputDeviceId(), kNoAudioDevice);
    SetTalking(kBob, true);
    EXPECT_FALSE(view->GetWrapper().IsSending());
    client.manager.GetAudioDataController()->SetReceivedPacket(kAnn, std::vector<std::uint8_t>(40, 0x80));
    EXPECT_FALSE(view->GetWrapper().HasSource(kAnn));
}

// The first packet of a talker binds a channel; a tenth talker waits until one of nine stops.
TEST_F(AudioViewTest, BindsTalkersToTheNineChannels)
{
    const auto view = MakeView();
    view->StartAudio();
    CAudioDataController& data = *client.manager.GetAudioDataController();
    const std::vector<std::uint8_t> packet(40, 0x80);
    for (std::uint32_t id = kFirstRemoteId; id < kFirstRemoteId + 10; ++id)
    {
        SetPresent(id);
        SetTalking(id, true);
        data.SetReceivedPacket(id, packet);
    }
    for (std::uint32_t id = kFirstRemoteId; id < kFirstRemoteId + 9; ++id)
        EXPECT_TRUE(view->GetWrapper().HasSource(id)) << id;
    const std::uint32_t tenth = kFirstRemoteId + 9;
    EXPECT_FALSE(view->GetWrapper().HasSource(tenth));

    SetTalking(kFirstRemoteId, false);
    EXPECT_FALSE(view->GetWrapper().HasSource(kFirstRemoteId));
    data.SetReceivedPacket(tenth, packet);
    EXPECT_TRUE(view->GetWrapper().HasSource(tenth));
}

// A downloaded translation is no format to trust: one that wants other arguments gives way to the English text.
TEST_F(AudioViewTest, PromptsInEnglishWhereTheTranslationWantsOtherArguments)
{
    const CTemporaryLanguage german(L"\"%s has opened his or her microphone. \\n\\nEnsure your speakers are configured "
                                    L"properly.\" = \"%s%s%s%s%s%s%s%s\";\n");
    ASSERT_TRUE(german.IsInUse());
    audio.SetAudioOutputWizardRun(false);
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kAnn, true);
    const CSimpleMessage& messages = client.manager.GetSimpleMessageController()->GetModel();
    ASSERT_TRUE(WaitUntil([&] { return !messages.GetMessage().text.empty(); }));
    EXPECT_EQ(messages.GetMessage().text,
              L"User 1 has opened his or her microphone. \n\nEnsure your speakers are configured properly.");
}

// The prompt names the talker as the windows show the name: a direction control that the name opens is closed before
// the prompt's own words, which it would otherwise turn around.
TEST_F(AudioViewTest, TheTalkersNameInThePromptClosesItsDirectionControls)
{
    audio.SetAudioOutputWizardRun(false);
    const auto view = MakeView();
    view->StartAudio();
    CParticipantMessage message;
    message.userId = kAnn;
    message.present = true;
    message.userName = L"Sally \u202Eyrros";
    client.manager.GetParticipantListController()->HandleParticipantMessage(message);
    SetTalking(kAnn, true);
    const CSimpleMessage& messages = client.manager.GetSimpleMessageController()->GetModel();
    ASSERT_TRUE(WaitUntil([&] { return !messages.GetMessage().text.empty(); }));
    EXPECT_EQ(messages.GetMessage().text, L"Sally \u202Eyrros\u202C has opened his or her microphone. \n\nEnsure your "
                                          L"speakers are configured properly.");
}

TEST_F(AudioViewTest, PlaysNothingWhileTheWizardRuns)
{
    const auto view = MakeView();
    view->StartAudio();
    audio.SetAudioWizardRunning(true);
    client.manager.GetAudioDataController()->SetReceivedPacket(kAnn, std::vector<std::uint8_t>(40, 0x80));
    EXPECT_FALSE(view->GetWrapper().HasSource(kAnn));
}

// Before the microphone has been set up, the first talk runs the wizard, then sends. The talk state comes in a
// server's message, whose handling must not wait for the modal wizard.
TEST_F(AudioViewTest, RunsTheMicrophoneWizardBeforeTheFirstSending)
{
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kBob, true);
    EXPECT_TRUE(wizardTypes.empty()) << "the wizard opened inside the handling of the talk state";
    ASSERT_TRUE(WaitUntil([&] { return !wizardTypes.empty(); }));
    ASSERT_EQ(wizardTypes, std::vector{AudioWizardType::Microphone});
    EXPECT_TRUE(model.GetAudioInputWizardRun());
    EXPECT_FALSE(model.IsAudioWizardRunning());
    EXPECT_TRUE(view->GetWrapper().IsSending());

    SetTalking(kBob, false);
    SetTalking(kBob, true);
    EXPECT_TRUE(view->GetWrapper().IsSending());
    EXPECT_FALSE(WaitUntil([&] { return wizardTypes.size() > 1; }, std::chrono::milliseconds(200))) << "once is enough";
}

// A server that repeats the talk state opens one wizard, not one for each message.
TEST_F(AudioViewTest, RepeatedTalkStatesBeforeTheSetUpOpenOneWizard)
{
    const auto view = MakeView();
    view->StartAudio();
    for (int i = 0; i < 20; ++i)
    {
        SetTalking(kBob, true);
        SetTalking(kBob, false);
    }
    SetTalking(kBob, true);
    ASSERT_TRUE(WaitUntil([&] { return view->GetWrapper().IsSending(); }));
    EXPECT_EQ(wizardTypes.size(), 1u);
}

// Opened inside another modal window's loop, the wizard would keep that window from returning until it closed.
TEST_F(AudioViewTest, TheMicrophoneWizardWaitsForAnOpenModalWindowToClose)
{
    const CScopedHandle<HWND, DestroyWindow> main(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    client.mainWindow = main.Get();
    EnableWindow(main.Get(), FALSE);
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kBob, true);
    EXPECT_FALSE(WaitUntil([&] { return !wizardTypes.empty(); }, std::chrono::milliseconds(700)));

    EnableWindow(main.Get(), TRUE);
    ASSERT_TRUE(WaitUntil([&] { return !wizardTypes.empty(); }));
    EXPECT_TRUE(view->GetWrapper().IsSending());
}

TEST_F(AudioViewTest, RunsTheFullWizardWhenNeitherPartHasRun)
{
    audio.SetAudioOutputWizardRun(false);
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kBob, true);
    ASSERT_TRUE(WaitUntil([&] { return !wizardTypes.empty(); }));
    ASSERT_EQ(wizardTypes, std::vector{AudioWizardType::Full});
    EXPECT_TRUE(model.GetAudioOutputWizardRun());
}

TEST_F(AudioViewTest, DoesNotSendWhenTheMicrophoneClosedDuringTheWizard)
{
    duringWizard = [this] { SetTalking(kBob, false); };
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kBob, true);
    ASSERT_TRUE(WaitUntil([&] { return !wizardTypes.empty(); }));
    ASSERT_EQ(wizardTypes.size(), 1u);
    EXPECT_FALSE(view->GetWrapper().IsSending());
}

TEST_F(AudioViewTest, ACancelledWizardPutsTheEngineBackToTheModel)
{
    audio.SetInputDeviceName(L"Webcam");
    const auto view = MakeView();
    view->StartAudio();
    wizardFinishes = false;
    duringWizard = [&] { view->GetWrapper().SetSoundDevices(2, 0); };
    view->LaunchWizard(AudioWizardType::Full, false, false);
    EXPECT_EQ(microphones.OpenIndex(), 1);
}

TEST_F(AudioViewTest, InTheMeetingRoomMarksTheWizardRunInsteadOfRunningIt)
{
    client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    const auto view = MakeView();
    view->StartAudio();
    SetTalking(kBob, true);
    EXPECT_TRUE(wizardTypes.empty());
    EXPECT_TRUE(model.GetAudioInputWizardRun());
    EXPECT_TRUE(view->GetWrapper().IsSending());
}

TEST_F(AudioViewTest, ANewDeviceListOpensTheFullWizardOnlyWhenTheCountsChanged)
{
    audio.SetAudioInputWizardRun(true);
    const auto view = MakeView();
    view->StartAudio();
    audio.SetDeviceListStatus(false);
    EXPECT_TRUE(model.GetDeviceListStatus());
    ASSERT_FALSE(WaitUntil([&] { return !wizardTypes.empty(); }, std::chrono::milliseconds(800)));

    microphones.names.pop_back();
    audio.SetDeviceListStatus(false);
    ASSERT_TRUE(WaitUntil([&] { return !wizardTypes.empty(); }));
    EXPECT_EQ(wizardTypes[0], AudioWizardType::Full);
}

TEST_F(AudioViewTest, FollowsTheModelsVolumesAndSwitches)
{
    const auto view = MakeView();
    view->StartAudio();
    audio.ChangeInputVolume(77);
    EXPECT_EQ(view->GetWrapper().GetMicVolume(), 77);
    audio.SetEchoCancellationEnabled(false);
    EXPECT_FALSE(view->GetWrapper().IsEchoCancellationOn());
    audio.SetAGCEnabled(false);
    EXPECT_FALSE(view->GetWrapper().IsAutomaticGainControlOn());
}

} // namespace
} // namespace CorvaneClient
