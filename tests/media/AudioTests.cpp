/*
 * Runs the audio controllers inside a simulated client that has joined a meeting as Bob, a viewer.
 * The tests change state either through the audio controller or with participant messages, then
 * read the result from the model and from the recorded hints. Taking the hints also clears them,
 * so each check covers just what happened since the previous one. Statistics and the packet relay
 * are checked separately, the relay with a second thread that sends throughout.
 */
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "foundation/StatCollector.h"
#include "media/MediaClient.h"
#include "support/Waiting.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace CorvaneClient
{
namespace
{

struct Audio : testing::Test, CMediaClient
{
    Audio() : CMediaClient(kBob) {}

    // Enters by the participant list, as a message would, so the tests also cover the way from a
    // participant's talk state to the local audio state.
    void SetTalkState(std::uint32_t id, int requesting, int talking)
    {
        manager.GetParticipantListController()->HandleTalkStateMessage({id, requesting, talking});
    }

    // These initialise in declaration order, after the base has joined the meeting. The recorder
    // needs the model to be bound first, and hints raised while joining come too early for it.
    CAudioInfoController& audio = *manager.GetAudioInfoController();
    IAudioInfoModel& model = audio.GetModel();
    CHintRecorder<CAudioInfo> hints{model};
};

TEST_F(Audio, SelectsDevicesByIdAndByPosition)
{
    audio.SetDeviceLists({{7, L"Headset"}, {4, L"Webcam"}}, {{0, L"Speakers"}});
    audio.SelectOutputDeviceByIndex(0);
    EXPECT_EQ(model.GetLastChangedSide(), AudioSide::Output);
    audio.SelectInputDeviceByIndex(1);
    EXPECT_EQ(model.GetInputDeviceId(), 4);
    EXPECT_EQ(model.GetLastChangedSide(), AudioSide::Input);
    // One hint for each of the two selections; filling the device lists raised none.
    EXPECT_EQ(hints.Take(), std::vector(2, AudioHint::Device));

    // Device 4 is already selected, so selecting it again raises no hint, yet its name and index
    // come from the new list.
    audio.SetDeviceLists({{4, L"Renamed"}}, {});
    audio.SelectInputDevice(4);
    EXPECT_EQ(model.GetInputDeviceName(), L"Renamed");
    EXPECT_EQ(model.GetInputDeviceIndex(), 0);
    EXPECT_TRUE(hints.Take().empty());

    // The input list now has one entry, so position 1 is past its end and clears the selection
    // instead of keeping device 4.
    audio.SelectInputDeviceByIndex(1);
    EXPECT_EQ(model.GetInputDeviceId(), kNoAudioDevice);
}

// The sides share their code: neither may reach the other's device, volume range or statistics.
TEST_F(Audio, EachSideKeepsItsDeviceVolumeRangeAndStatistics)
{
    struct Case
    {
        AudioSide side;
        AudioSide other;
        int deviceId;
        // The volume is 0 when the excessive one is tried. The input rejects it and stays at 0,
        // while the output ends up at 256.
        int volumeAfterTooLoud;
        std::vector<std::string> records;
        std::string notRecorded;
    };
    const Case cases[] = {
        {AudioSide::Input, AudioSide::Output, 7, 0, {"2,ChangeInputDevice,", "2,ChangeInputVolume,0,"}, "Mute"},
        {AudioSide::Output,
         AudioSide::Input,
         3,
         256,
         {"2,ChangeOutputDevice,", "2,MuteOutputVolume,", "2,ChangeOutputVolume,0,"},
         "ChangeOutputVolume,256"},
    };
    audio.SetDeviceLists({{7, L"Headset"}}, {{3, L"Speakers"}});
    // Each side records its first change of volume a second after the last one, and then not for another second.
    clock.Advance(1000);
    // Nothing in the loop advances the clock. The output's volume 0 must still be recorded right
    // after the input's, so each side has its own one-second limit, and that same limit keeps the
    // following 256 out of the output's record.
    for (const Case& test : cases)
    {
        DestroyStatCollector();
        CreateStatCollector(true, L"AudioTests");
        // On the second turn the other side is the input, which the first turn left at device 7
        // and volume 0, so these are read afresh each time.
        const int otherDevice = model.GetDeviceId(test.other);
        const int otherVolume = model.GetVolume(test.other);
        audio.SelectDeviceByIndex(test.side, 0);
        audio.ChangeVolume(test.side, 0);
        audio.ChangeVolume(test.side, kMaxAudioVolume + 1);

        EXPECT_EQ(model.GetDeviceId(test.side), test.deviceId);
        EXPECT_EQ(model.GetDeviceName(test.side), model.GetDevices(test.side)[0].name);
        EXPECT_EQ(model.GetDeviceId(test.other), otherDevice);
        EXPECT_EQ(model.GetVolume(test.side), test.volumeAfterTooLoud);
        EXPECT_EQ(model.GetVolume(test.other), otherVolume);
        EXPECT_EQ(model.GetLastChangedSide(), test.side);

        std::string record;
        const auto& collector = dynamic_cast<CCorvaneStatCollector&>(*GetStatCollector());
        // The NUL delimiter makes getline read the whole text file, line breaks included. The path
        // comes from the collector, so this has to precede its destruction.
        std::getline(std::ifstream(std::filesystem::path(collector.GetFilePath())), record, '\0');
        DestroyStatCollector();
        for (const std::string& expected : test.records)
            EXPECT_NE(record.find(expected), record.npos) << expected << " in " << record;
        EXPECT_EQ(record.find(test.notRecorded), record.npos) << record;
    }
}

TEST_F(Audio, IgnoresAnInputVolumeOutOfRange)
{
    // The first 255 is accepted, 256 and -1 are ignored, and the last 255 changes nothing, which
    // leaves a single hint.
    for (const int volume : {255, 256, -1, 255})
        audio.ChangeInputVolume(volume);
    EXPECT_EQ(model.GetInputVolume(), 255);
    EXPECT_EQ(hints.Take(), std::vector{AudioHint::Volume});
}

TEST_F(Audio, WhatOpensAPromptComesOnceAndFromTheMessageLoop)
{
    const auto waitForHints = [&] {
        std::vector<AudioHint> taken;
        // Taking empties the recorder, so the condition has to keep what it took; a second call
        // after the wait would find nothing.
        EXPECT_TRUE(WaitUntil([&] { return !(taken = hints.Take()).empty(); }));
        return taken;
    };
    audio.HandleRequestCallMessage(CRequestCallMessage(kBob));
    audio.HandleRequestCallMessage(CRequestCallMessage(kBob));
    // Still empty straight after the calls: the hint arrives during the wait below, and the two
    // requests share one.
    EXPECT_TRUE(hints.Take().empty());
    EXPECT_EQ(waitForHints(), std::vector{AudioHint::CallRequest});

    audio.SetPhoneConferenceState(kPhoneNotConnected);
    EXPECT_TRUE(hints.Take().empty());
    EXPECT_EQ(waitForHints(), std::vector{AudioHint::PhoneConferenceState});

    // Once the prompt has been raised, later changes are reported at once, including a return to
    // the unconnected state.
    audio.SetPhoneConferenceState(1);
    audio.SetPhoneConferenceState(kPhoneNotConnected);
    EXPECT_EQ(hints.Take(), std::vector(2, AudioHint::PhoneConferenceState));
}

TEST_F(Audio, TheNinthTalkerClosesTheFloorToViewers)
{
    // Ids 10 to 18 make nine talkers. The check at the top of the loop sees zero to eight of them,
    // and the microphone may still be opened freely at eight.
    for (std::uint32_t id = 10; id < 19; ++id)
    {
        EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MicClosed);
        SetPresent(id, true);
        SetTalkState(id, 0, 1);
    }
    EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MustRequestMic);
    SetTalkState(kBob, 1, 0);
    EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MicRequested);

    // One talker leaves, which brings the others down to eight before Bob starts to talk.
    SetPresent(10, false);
    SetTalkState(kBob, 0, 1);
    EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MicOpen);

    audio.SetInputLevel(5);
    // The level belongs to an open microphone, so it must drop from 5 to 0 when Bob stops talking.
    SetTalkState(kBob, 0, 0);
    EXPECT_EQ(model.GetInputLevel(), 0);
}

TEST_F(Audio, RequestToTalkBindsNeitherThePresenterNorAnyoneAfterTheMeeting)
{
    manager.GetControlSettingsController()->HandleChangeMustRequestToTalkMessage(CChangeMustRequestToTalkMessage(true));
    audio.UpdateLocalAudioState();
    EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MustRequestMic);
    for (const AppState state : {AppState::Presenter, AppState::MeetingList})
    {
        ChangeState(state);
        audio.UpdateLocalAudioState();
        EXPECT_EQ(model.GetLocalAudioState(), LocalAudioState::MicClosed);
    }
}

TEST_F(Audio, ATelephoneConferenceIsAvailableOnceItsDetailsAreKnown)
{
    audio.SetAudioEnabledOnServer(true, AudioMode::GenericPhone);
    EXPECT_EQ(hints.Take(), (std::vector{AudioHint::Changed, AudioHint::EnabledOnServer}));
    EXPECT_FALSE(manager.IsAudioAvailable());
    audio.SetConferencePhoneDetails(true, L"555", L"1");
    EXPECT_TRUE(manager.IsAudioAvailable());
    audio.SetJoinWithAudio(false);
    EXPECT_FALSE(manager.IsAudioAvailable());
}

TEST_F(Audio, ObserversComeAndGoWhileTheEngineSends)
{
    CAudioDataController& relay = *manager.GetAudioDataController();
    // The relay hands on this very address, as the comparison below shows, so the array must
    // outlive the sending thread. Being declared later, the thread is stopped and joined first,
    // even when the assertion returns early.
    const std::uint8_t packet[] = {1, 2, 3};
    const std::jthread engine([&](std::stop_token stop) {
        for (; !stop.stop_requested(); Sleep(1))
            relay.SetSentPacket(0, packet);
    });

    for (int round = 0; round < 20; ++round)
    {
        // Declared before the observer so that it is destroyed after it; a callback may still be
        // writing here while the observer goes away.
        std::atomic<const std::uint8_t*> seen = nullptr;
        IAudioDataObserver observer([&] { seen = relay.GetModel().GetSentPacket().data.data(); });
        observer.Subscribe(&relay);
        ASSERT_TRUE(WaitUntil([&] { return seen == packet; }));
    }
}

} // namespace
} // namespace CorvaneClient
