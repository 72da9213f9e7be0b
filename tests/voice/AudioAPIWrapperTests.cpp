/*
 * Drives the audio wrapper with fake microphones and speakers, frame by frame, so that no sound
 * card is needed. Speech passed to the microphone goes through the wrapper's engine and comes out
 * as packets in the audio-data model, where an observer collects them. The tests decrypt these
 * with a session of their own or hand them to a second wrapper, and read the frames its speakers
 * play. Most calls need a successful Init first, and sending also needs both StartSending and a
 * key. Many tests check the log too, since callers learn little more than true or false.
 */
#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "support/LogCapture.h"
#include "support/controllers/TestClient.h"
#include "voice/Rtp.h"
#include "voice/SrtpSession.h"

#include <gmock/gmock.h>

#include <thread>
#include "support/voice/VoiceFixture.h"

namespace CorvaneClient
{
namespace
{

using Voice::CFakeDevices;
using Voice::Frame;

// Its 36 characters are more than a key holds, so the tests also show that the surplus is dropped.
const std::wstring kKeyText = L"0123456789abcdefghijklmnopqrstuvwxyz";

// What the wrapper hands to the audio-data model for sending.
struct SentPackets
{
    explicit SentPackets(const CAudioData& model) { observer.Subscribe(model); }

    // Runs inside the model's notice. It copies the bytes out, so that the collected packets do
    // not depend on what the model holds later.
    void OnUpdate(AudioDataHint hint)
    {
        if (hint != AudioDataHint::Sent)
            return;
        const AudioPacket& packet = observer->GetSentPacket();
        sourceIds.push_back(packet.sourceId);
        packets.emplace_back(packet.data.begin(), packet.data.end());
    }

    std::vector<std::uint32_t> sourceIds;
    std::vector<std::vector<std::uint8_t>> packets;
    // Declared last, so it is destroyed before the vectors that OnUpdate fills. It keeps a pointer
    // to this object, which therefore has to stay where it is.
    CAudioDataObserver observer{this, &SentPackets::OnUpdate};
};

struct AudioWrapper : testing::Test
{
    // Opens device 0 of both kinds. The error text is checked as well as the result, so a test
    // that expects a failure calls wrapper.Init itself.
    bool Init()
    {
        std::wstring error;
        const bool initialised = wrapper.Init(AudioOptType::SoundQuality, 0, 0, error);
        EXPECT_EQ(error, L"");
        return initialised;
    }

    // Each call begins the speech again at its first frame, so two calls with the same count feed
    // the same sound.
    void Speak(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            Frame frame = Voice::FrameAt(Voice::Speech(), i);
            microphones.Pass(frame);
        }
    }

    // The order of these members matters: the wrapper is built from the client's manager and the
    // devices, and is destroyed before them.
    CTestClient client;
    CFakeDevices microphones{{L"Headset", L"Webcam"}};
    CFakeDevices speakers{{L"Speakers"}};
    CAudioAPIWrapper wrapper{client.manager, {microphones, speakers}};
    SentPackets sent{client.manager.GetAudioDataController()->GetModel()};
};

TEST_F(AudioWrapper, StartsWithoutSoundDevicesAndSaysSo)
{
    CFakeDevices none(std::vector<std::wstring>{});
    CAudioAPIWrapper deaf(client.manager, {none, none});
    std::wstring error;
    // Missing devices do not make Init fail; they show only in the checks and in the calls that
    // need a device. A key is still accepted, unlike before Init.
    ASSERT_TRUE(deaf.Init(AudioOptType::SoundQuality, 0, 0, error));
    EXPECT_FALSE(deaf.CheckRecordingDevices());
    EXPECT_FALSE(deaf.CheckPlayoutDevices());
    EXPECT_EQ(deaf.GetRecordingDevice(), Voice::kNoDevice);
    EXPECT_FALSE(deaf.StartSending());
    EXPECT_FALSE(deaf.AddSource(5));
    EXPECT_TRUE(deaf.EnableEncryption(kKeyText));
}

TEST_F(AudioWrapper, OpensBothDevicesAtInitialisation)
{
    // Begins before Init, since the expected lines are written during it. The matcher below allows
    // further lines and any order.
    const CLogCapture log;
    ASSERT_TRUE(Init());
    std::vector<std::wstring> steps;
    for (const CLogCapture::Entry& entry : log.Entries())
        steps.push_back(entry.text);
    EXPECT_THAT(steps, testing::IsSupersetOf(
                           {L"About to call GIPSVE_Init", L"GIPS initialization succeeded", L"GIPSVE_Init done"}));
    EXPECT_TRUE(microphones.IsOpen());
    EXPECT_TRUE(speakers.IsOpen());
    EXPECT_EQ(wrapper.GetNumRecordingDevices(), 2);
    EXPECT_EQ(wrapper.GetRecordingDeviceName(1), L"Webcam");
    // With two microphones, index 2 is the first one past the end.
    EXPECT_EQ(wrapper.GetRecordingDeviceName(2), std::nullopt);
    EXPECT_EQ(wrapper.GetPlayoutDeviceName(0), L"Speakers");
    EXPECT_EQ(wrapper.FindRecordingDevice(L"Webcam"), 1);
    // Names are matched with their case.
    EXPECT_EQ(wrapper.FindRecordingDevice(L"webcam"), std::nullopt);
}

// The failed opening is remembered, and closing the microphone after it warns of it.
TEST_F(AudioWrapper, FailsToStartWhenTheMicrophoneWillNotOpen)
{
    const CLogCapture log;
    // Set before Init, which opens the microphone as part of its work.
    microphones.refuseOpen = true;
    std::wstring error;
    EXPECT_FALSE(wrapper.Init(AudioOptType::SoundQuality, 0, 0, error));
    EXPECT_EQ(error, L"Failed to open microphone after creating the sending channel. "
                     L"[10002 - Cannot open sound card for recording]");
    EXPECT_FALSE(wrapper.IsInitialised());
    EXPECT_TRUE(log.Contains(L"Trying to close mic internally while it is available. But CRASH may happen since "
                             L"previous opening failed due to [10002 - Cannot open sound card for recording]"));
}

TEST_F(AudioWrapper, RefusesASecondInitialisation)
{
    ASSERT_TRUE(Init());
    std::wstring error;
    // The refusal leaves the first initialisation alone: the wrapper stays initialised and its
    // microphone open.
    EXPECT_FALSE(wrapper.Init(AudioOptType::SoundQuality, 0, 0, error));
    EXPECT_EQ(error, L"Audio API wrapper object already initialized");
    EXPECT_TRUE(wrapper.IsInitialised());
    EXPECT_TRUE(microphones.IsOpen());
}

TEST_F(AudioWrapper, DoesNothingWithoutAnEngine)
{
    // The calls give the same refusal before Init as after CloseAll, so a caller need not track
    // whether the engine exists.
    EXPECT_FALSE(wrapper.StartSending());
    EXPECT_FALSE(wrapper.AddSource(1));
    EXPECT_FALSE(wrapper.EnableEncryption(kKeyText));
    EXPECT_FALSE(wrapper.SetSoundDevices(0, 0));
    EXPECT_EQ(wrapper.GetMicVolume(), std::nullopt);
    ASSERT_TRUE(Init());
    EXPECT_TRUE(wrapper.CloseAll());
    EXPECT_FALSE(microphones.IsOpen());
    EXPECT_FALSE(wrapper.AddSource(1));
}

TEST_F(AudioWrapper, ClosesWhileTheNetworkDeliversPackets)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.AddSource(3));
    std::atomic<bool> stop = false;
    std::atomic<int> delivered = 0;
    // The thread ignores what MixAudioPacket returns, because the closing may fall before, during
    // or after any one call.
    std::thread network([&] {
        const std::vector<std::uint8_t> packet(60, 0x80);
        while (!stop)
        {
            wrapper.MixAudioPacket(3, packet);
            ++delivered;
        }
    });
    // Waits for 100 deliveries, so that the thread is certainly in its loop when CloseAll runs.
    while (delivered < 100)
        std::this_thread::yield();
    // An EXPECT and not an ASSERT: returning here would destroy a thread that is not yet joined,
    // which ends the process.
    EXPECT_TRUE(wrapper.CloseAll());
    // Source 3 was bound before, yet closing took its channel away. The thread goes on calling too
    // until stop is set, so calls after the closing are exercised from both threads.
    EXPECT_FALSE(wrapper.MixAudioPacket(3, std::vector<std::uint8_t>(60, 0x80)));
    stop = true;
    network.join();
}

TEST_F(AudioWrapper, SendsOnlyWhileTalkingAndOnlyEncrypted)
{
    constexpr std::uint32_t kMe = 7;
    // The participant ID becomes the source ID of each packet sent, which is checked further down.
    client.manager.GetUserInfoController()->SetParticipantId(kMe);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.StartSending());
    Speak(100);
    EXPECT_TRUE(sent.packets.empty()) << "nothing leaves before the key is there";

    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    Speak(100);
    ASSERT_FALSE(sent.packets.empty());
    // Comparing with a list of the same length filled with kMe checks every packet at once.
    EXPECT_EQ(sent.sourceIds, std::vector<std::uint32_t>(sent.sourceIds.size(), kMe)) << "each names its sender";

    // The key is the text's first 30 bytes.
    Voice::SrtpKey key;
    std::copy_n(kKeyText.begin(), key.size(), key.begin());
    Voice::CSrtpSession reader(Voice::CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(reader.Open(key));
    // Each packet is taken by value, because Unprotect works on the packet in place.
    for (std::vector<std::uint8_t> packet : sent.packets)
        EXPECT_TRUE(reader.Unprotect(packet));

    ASSERT_TRUE(wrapper.StopSending());
    // Drops what was sent before the stop, so that only packets made afterwards could fail the
    // check.
    sent.packets.clear();
    Speak(100);
    EXPECT_TRUE(sent.packets.empty());
    EXPECT_GT(wrapper.GetSpeechInputLevel(), 0) << "the input level is still read";
}

TEST_F(AudioWrapper, PadsAShortKeyWithZeros)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(L"short"));
    // The second call reports success but changes nothing: the packet below still opens with the
    // key made from the first text.
    EXPECT_TRUE(wrapper.EnableEncryption(L"another key, which is not taken"));
    ASSERT_TRUE(wrapper.StartSending());
    Speak(100);
    ASSERT_FALSE(sent.packets.empty());
    // The elements after the five letters are initialised to zero, which is the padding expected
    // of the wrapper.
    Voice::SrtpKey key{'s', 'h', 'o', 'r', 't'};
    Voice::CSrtpSession reader(Voice::CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(reader.Open(key));
    EXPECT_TRUE(reader.Unprotect(sent.packets.front()));
}

TEST_F(AudioWrapper, SendsNothingWhileTheWizardRuns)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.StartSending());
    // The wizard holds packets back although sending is on and the key is set. Clearing the flag
    // is enough to resume; StartSending is not called again.
    client.manager.GetAudioInfoController()->SetAudioWizardRunning(true);
    Speak(100);
    EXPECT_TRUE(sent.packets.empty());
    client.manager.GetAudioInfoController()->SetAudioWizardRunning(false);
    Speak(100);
    EXPECT_FALSE(sent.packets.empty());
}

TEST_F(AudioWrapper, StartsANewStreamEachTimeSendingStarts)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    Voice::SrtpKey key;
    std::copy_n(kKeyText.begin(), key.size(), key.begin());
    // One reader serves all three talks, so a new stream must be readable without opening the
    // session again.
    Voice::CSrtpSession reader(Voice::CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(reader.Open(key));
    std::set<std::uint32_t> streams;
    for (int talk = 0; talk < 3; ++talk)
    {
        wrapper.StartSending();
        wrapper.StartSending(); // already on: the same stream
        Speak(60);
        wrapper.StopSending();
        // Takes the packets and leaves the list empty, so that each talk looks only at its own.
        for (std::vector<std::uint8_t> packet : std::exchange(sent.packets, {}))
        {
            ASSERT_TRUE(reader.Unprotect(packet));
            // The SSRC in the RTP header identifies the stream. Repeats fall together in the set,
            // so three talks with one stream each give a size of 3.
            streams.insert(Voice::RtpHeader::Read(packet)->ssrc);
        }
    }
    EXPECT_EQ(streams.size(), 3u);
}

// For a participant who joins: a new stream under the same key, which a new receiver reads from its first packet.
TEST_F(AudioWrapper, RekeyingGoesOnSendingUnderTheSameKey)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.StartSending());
    Speak(60);
    ASSERT_FALSE(sent.packets.empty());
    // The header can be read without the key, as SRTP encrypts only the payload.
    const std::uint32_t before = Voice::RtpHeader::Read(sent.packets.back())->ssrc;

    // Started after the set-up, so that only lines written by the rekeying are counted.
    const CLogCapture log;
    wrapper.RekeySrtp();
    EXPECT_EQ(log.Count(L"SRTP"), 0) << "each channel loses its key before it gets the new one";
    sent.packets.clear();
    Speak(60);
    ASSERT_FALSE(sent.packets.empty());
    Voice::SrtpKey key;
    std::copy_n(kKeyText.begin(), key.size(), key.begin());
    // This session has seen none of the earlier packets, just like the receiver of somebody who
    // has now joined.
    Voice::CSrtpSession joiner(Voice::CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(joiner.Open(key));
    for (std::vector<std::uint8_t> packet : sent.packets)
    {
        ASSERT_TRUE(joiner.Unprotect(packet));
        EXPECT_NE(Voice::RtpHeader::Read(packet)->ssrc, before);
    }
}

TEST_F(AudioWrapper, BindsNineSourcesAndReusesAFreedChannel)
{
    ASSERT_TRUE(Init());
    // Nine sources take every receive channel. Adding source 4 again succeeds without needing
    // another one, while source 10 is refused until source 4 is removed.
    for (std::uint32_t source = 1; source <= 9; ++source)
        ASSERT_TRUE(wrapper.AddSource(source));
    EXPECT_TRUE(wrapper.AddSource(4)) << "already bound";
    CLogCapture log;
    EXPECT_FALSE(wrapper.AddSource(10));
    EXPECT_EQ(log.Count(L"No more audio receive channel available"), 1);
    EXPECT_TRUE(wrapper.RemoveSource(4));
    EXPECT_FALSE(wrapper.HasSource(4));
    EXPECT_TRUE(wrapper.AddSource(10));
    EXPECT_TRUE(wrapper.HasSource(10));
    // The removal fails the second time. A count of 1 below also shows that the first, successful
    // removal logged nothing.
    EXPECT_FALSE(wrapper.RemoveSource(4));
    EXPECT_EQ(log.Count(L"Failed to locate receive channel for the source ID 4 to remove"), 1);
}

TEST_F(AudioWrapper, DropsPacketsOfUnknownSourcesAndGarbage)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    const std::vector<std::uint8_t> garbage(40, 0x80);
    CLogCapture log;
    // Two different refusals: here no channel belongs to source 3, while after AddSource the
    // channel exists but the packet itself is rejected.
    EXPECT_FALSE(wrapper.MixAudioPacket(3, garbage));
    EXPECT_EQ(log.Count(L"Failed to locate receive channel for the source ID 3 to mix audio packet"), 1);
    ASSERT_TRUE(wrapper.AddSource(3));
    EXPECT_FALSE(wrapper.MixAudioPacket(3, garbage));

    // A burst of them writes a few lines, and the next second says how many were left out.
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(wrapper.MixAudioPacket(i % 2 ? 3 : 4, garbage));
    // Both lines end so.
    EXPECT_LE(log.Count(L"to mix audio packet"), static_cast<int>(CAudioAPIWrapper::kMostMixLinesPerSecond));
    // Moves the test clock by a whole throttle period. The next failure then starts a new period
    // and first reports how many lines were suppressed.
    client.clock.Advance(CLogThrottle::kPeriodMs);
    EXPECT_FALSE(wrapper.MixAudioPacket(3, garbage));
    EXPECT_EQ(log.Count(L"lines like the next were left out of the log"), 1);
}

// Two clients: what one says, the other plays; a test file in between silences the meeting.
TEST_F(AudioWrapper, PlaysWhatAnotherClientSaysExceptDuringATestFile)
{
    // The second client has its own manager and devices, so the two wrappers share nothing but the
    // packets that the test carries across.
    CTestClient otherClient;
    CFakeDevices otherMicrophones, otherSpeakers;
    CAudioAPIWrapper other(otherClient.manager, {otherMicrophones, otherSpeakers});
    std::wstring error;
    ASSERT_TRUE(other.Init(AudioOptType::Bandwidth, 0, 0, error));
    ASSERT_TRUE(other.EnableEncryption(kKeyText));
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.StartSending());
    // Source 2 is the name under which the test delivers the packets; it need not match the
    // sender's own ID.
    ASSERT_TRUE(other.AddSource(2));

    // Moves both clients on together: one frame into the microphone, any finished packets across,
    // one frame out of the other's speakers. The result is the summed energy of what was played,
    // so 0 means silence throughout.
    const auto talk = [&](int frames) {
        double energy = 0;
        for (int i = 0; i < frames; ++i)
        {
            Frame frame = Voice::FrameAt(Voice::Speech(), i);
            microphones.Pass(frame);
            for (const auto& packet : std::exchange(sent.packets, {}))
                EXPECT_TRUE(other.MixAudioPacket(2, packet));
            Frame played{};
            otherSpeakers.Pass(played);
            energy += Voice::Energy(played);
        }
        return energy;
    };
    EXPECT_GT(talk(200), 0);

    ASSERT_TRUE(other.PlayFile(L"voice-speech.wav", Voice::FileFormat::Wave, 1.0f, 0, 0));
    EXPECT_TRUE(other.IsPlayingFile());
    // The energy is not compared here, since the file's own sound would count in it. The loop
    // still expects every packet to be accepted while the file plays.
    talk(100);
    EXPECT_FALSE(other.PlayFile(L"voice-speech.wav", Voice::FileFormat::Wave, 1.0f, 0, 0))
        << "one test sound at a time";
    EXPECT_TRUE(other.IsPlayingFile());
    Frame played{};
    otherSpeakers.Pass(played);
    EXPECT_GT(Voice::Energy(played), 0) << "the first one plays on";
    ASSERT_TRUE(other.StopPlayingFile());
    EXPECT_GT(talk(200), 0);
}

TEST_F(AudioWrapper, KeepsTheMeetingAudibleWhenATestFileFails)
{
    ASSERT_TRUE(Init());
    // A missing file, a format outside the known ones and a start one hour in (3600000 ms). Only
    // the beginning of each line, with its error code, is compared.
    const struct
    {
        const wchar_t* file;
        Voice::FileFormat format;
        int startMs;
        const wchar_t* logged;
    } cases[] = {
        {L"no such file.wav", Voice::FileFormat::Wave, 0, L"Failed playfile. [8016 - "},
        {L"voice-speech.wav", static_cast<Voice::FileFormat>(2), 0, L"Failed playfile. [8003 - "},
        {L"voice-speech.wav", Voice::FileFormat::Wave, 3600000, L"Failed playfile. [8016 - "},
    };
    for (const auto& test : cases)
    {
        // A new capture for each case, so that the expected count of 1 belongs to that case alone.
        const CLogCapture log;
        EXPECT_FALSE(wrapper.PlayFile(test.file, test.format, 1.0f, test.startMs, 0));
        EXPECT_EQ(log.Count(test.logged), 1) << test.logged;
        EXPECT_FALSE(wrapper.IsPlayingFile());
    }
    EXPECT_TRUE(wrapper.AddSource(7));
    // Choosing the devices opens them again, so the refusal takes effect at the next line. After
    // it a valid file cannot be played either, and the wrapper must not report it as playing.
    speakers.refuseOpen = true;
    EXPECT_FALSE(wrapper.SetSoundDevices(0, 0));
    EXPECT_FALSE(wrapper.PlayFile(L"voice-speech.wav", Voice::FileFormat::Wave, 1.0f, 0, 0));
    EXPECT_FALSE(wrapper.IsPlayingFile());
}

// A test sound takes none of the talkers' channels, and plays at its scaling.
TEST_F(AudioWrapper, PlaysATestSoundOnAChannelOfItsOwnAtItsScaling)
{
    ASSERT_TRUE(Init());
    // All nine talkers' channels are taken first, so the test sound can only play if it has one
    // apart from them.
    for (std::uint32_t source = 1; source <= 9; ++source)
        ASSERT_TRUE(wrapper.AddSource(source));
    const auto play = [&](float scaling) {
        EXPECT_TRUE(wrapper.PlayFile(L"voice-speech.wav", Voice::FileFormat::Wave, scaling, 0, 0));
        double energy = 0;
        for (int i = 0; i < 100; ++i)
        {
            Frame played{};
            speakers.Pass(played);
            energy += Voice::Energy(played);
        }
        EXPECT_TRUE(wrapper.StopPlayingFile());
        return energy;
    };
    const double full = play(1.0f);
    ASSERT_GT(full, 0);
    // Energy goes with the square of the amplitude: a scaling of 0.5 gives 0.5 * 0.5 = 0.25 of it.
    EXPECT_NEAR(play(0.5f) / full, 0.25, 0.02);
    for (std::uint32_t source = 1; source <= 9; ++source)
        EXPECT_TRUE(wrapper.HasSource(source));
    // Still full after two test sounds: the channel they used is not handed to a talker.
    EXPECT_FALSE(wrapper.AddSource(10));
}

// The speakers may go while the set-up wizard plays its test sound, and come back.
TEST_F(AudioWrapper, StoppingATestFileWithoutSpeakersLeavesTheMeetingAudibleWhenTheyReturn)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.AddSource(7));
    ASSERT_TRUE(wrapper.PlayFile(L"voice-speech.wav", Voice::FileFormat::Wave, 1.0f, 0, 0));
    // Emptying the list stands for unplugging the speakers; the names are kept so that the same
    // ones can return.
    const std::vector<std::wstring> names = std::exchange(speakers.names, {});
    ASSERT_FALSE(wrapper.CheckPlayoutDevices());
    // The result is not checked: with the speakers gone, what counts is that the file no longer
    // plays afterwards.
    wrapper.StopPlayingFile();
    EXPECT_FALSE(wrapper.IsPlayingFile());

    speakers.names = names;
    ASSERT_TRUE(wrapper.CheckPlayoutDevices());
    const std::vector<std::uint8_t> garbage(40, 0x80);
    EXPECT_FALSE(wrapper.MixAudioPacket(7, garbage)) << "reaches the engine, which refuses it";
}

TEST_F(AudioWrapper, SetsVolumesOnlyWithinRange)
{
    ASSERT_TRUE(Init());
    // The nearest values outside the range 0 to 255. The microphone must keep its 128, so a bad
    // value is refused and not clamped.
    for (const int volume : {256, -1})
    {
        EXPECT_FALSE(wrapper.SetMicVolume(volume));
        EXPECT_FALSE(wrapper.SetSpeakerVolume(volume));
    }
    EXPECT_EQ(microphones.volume, 128);
    EXPECT_TRUE(wrapper.SetMicVolume(255));
    EXPECT_TRUE(wrapper.SetSpeakerVolume(0));
    EXPECT_EQ(wrapper.GetMicVolume(), 255);
    EXPECT_EQ(wrapper.GetSpeakerVolume(), 0);
}

// The meters and sliders poll them: a getter that keeps failing logs again only after another one has failed.
TEST_F(AudioWrapper, LogsAFailingGetterOnceUntilAnotherOneFails)
{
    // Without a volume the fake microphone still opens, but each query of its volume fails.
    microphones.volume.reset();
    ASSERT_TRUE(Init());
    CLogCapture log;
    for (int poll = 0; poll < 5; ++poll)
        EXPECT_EQ(wrapper.GetMicVolume(), std::nullopt);
    EXPECT_EQ(log.Count(L"Failed to get mic volume. [8030 - Sound Card Failure]"), 1);

    microphones.refuseOpen = true;
    // True although the microphone stays closed. Speakers that refuse to open make the same call
    // return false, as the test of failing files shows.
    EXPECT_TRUE(wrapper.SetSoundDevices(0, 0));
    ASSERT_FALSE(microphones.IsOpen());
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(wrapper.GetSpeechInputLevel(), 0);
    EXPECT_EQ(wrapper.GetSpeakerVolume(), 128);
    // Logged a second time because the input level failed in between. The successful speaker
    // volume just before would not have brought that about.
    EXPECT_EQ(wrapper.GetMicVolume(), std::nullopt);
    EXPECT_EQ(log.Count(L"Failed to get speech input level. [10002 - Cannot open sound card for recording]"), 1);
    EXPECT_EQ(log.Count(L"Failed to get mic volume."), 2) << "a success in between does not count";
}

// The model names devices by index: a check leaves both devices open on the index they had, whichever device now has
// it, and the next choice of devices moves them.
TEST_F(AudioWrapper, ADeviceCheckKeepsBothDevicesOpenOnTheirIndexes)
{
    ASSERT_TRUE(Init());
    ASSERT_TRUE(wrapper.EnableEncryption(kKeyText));
    ASSERT_TRUE(wrapper.StartSending());
    // The microphone's index comes first, then the speaker's.
    EXPECT_TRUE(wrapper.SetSoundDevices(1, 0));
    EXPECT_EQ(microphones.OpenIndex(), 1);

    // The new headset goes to the front and shifts the others. Index 1 was the webcam and is now
    // the headset; speaker index 0 now means the USB headset.
    microphones.names = {L"USB headset", L"Headset", L"Webcam"};
    speakers.names = {L"USB headset", L"Speakers"};
    EXPECT_TRUE(wrapper.CheckRecordingDevices());
    EXPECT_TRUE(wrapper.CheckPlayoutDevices());
    EXPECT_EQ(microphones.OpenIndex(), 1);
    EXPECT_EQ(speakers.OpenIndex(), 0);
    // The check must not interrupt sending: packets go on without another StartSending.
    sent.packets.clear();
    Speak(100);
    EXPECT_FALSE(sent.packets.empty());

    microphones.names = {L"Webcam"};
    // True because there is still a microphone. The webcam, chosen at first, is now at index 0,
    // but the check does not look for it by name.
    EXPECT_TRUE(wrapper.CheckRecordingDevices());
    EXPECT_FALSE(microphones.IsOpen()) << "nothing has index 1 any more";
    EXPECT_TRUE(wrapper.SetSoundDevices(0, 0));
    EXPECT_EQ(microphones.OpenIndex(), 0);

    microphones.names.clear();
    EXPECT_FALSE(wrapper.CheckRecordingDevices());
    EXPECT_FALSE(wrapper.StartSending());
}

// Silence is detected and not sent, on every channel; noise suppression 5, echo cancellation 3 with a residual
// suppressor of mode 0 at 28 dB, gain control 1. Switching echo cancellation or gain control keeps its mode.
TEST_F(AudioWrapper, SetsUpTheVoiceProcessingOfEveryChannel)
{
    ASSERT_TRUE(Init());
    // A reference to the wrapper's own engine, so the later queries see what the wrapper's
    // switches have changed.
    const Voice::CVoiceEngine& engine = *wrapper.GetVoiceEngine();
    const Voice::VadStatus vad{.enabled = true, .mode = 1, .disableDtx = false};
    EXPECT_EQ(engine.GetSendVADStatus(), vad);
    // One receive channel for each of the nine sources that can be bound.
    for (int channel = 0; channel < 9; ++channel)
        EXPECT_EQ(engine.GetReceiveVADStatus(channel), vad) << channel;
    EXPECT_EQ(engine.GetNSStatus(), (Voice::ProcessingStatus{true, static_cast<Voice::NoiseMode>(5)}));
    EXPECT_EQ(engine.GetECStatus(), (Voice::ProcessingStatus{true, static_cast<Voice::EchoMode>(3)}));
    EXPECT_EQ(engine.GetEchoSuppressor(), std::pair(0, 28));
    EXPECT_EQ(engine.GetAGCStatus(), (Voice::ProcessingStatus{true, static_cast<Voice::GainMode>(1)}));

    EXPECT_TRUE(wrapper.SetEchoCancellation(false));
    EXPECT_TRUE(wrapper.SetAutomaticGainControl(false));
    EXPECT_EQ(engine.GetECStatus(), (Voice::ProcessingStatus{false, static_cast<Voice::EchoMode>(3)}));
    EXPECT_EQ(engine.GetAGCStatus(), (Voice::ProcessingStatus{false, static_cast<Voice::GainMode>(1)}));
}

TEST_F(AudioWrapper, TunesTheCodecAndTheVoiceProcessing)
{
    ASSERT_TRUE(Init());
    CLogCapture log;
    EXPECT_TRUE(wrapper.OptimizeIsac(AudioOptType::Bandwidth));
    EXPECT_TRUE(wrapper.OptimizeIsac(AudioOptType::SoundQuality));
    // A value outside the two known ones is accepted and logs neither line, so both counts stay at
    // 1.
    EXPECT_TRUE(wrapper.OptimizeIsac(static_cast<AudioOptType>(2)));
    EXPECT_EQ(log.Count(L"Adjusted ISAC to optimize bandwidth"), 1);
    EXPECT_EQ(log.Count(L"Adjusted ISAC to optimize quality"), 1);
    EXPECT_TRUE(wrapper.SetEchoCancellation(false));
    EXPECT_FALSE(wrapper.IsEchoCancellationOn());
    EXPECT_TRUE(wrapper.SetAutomaticGainControl(false));
    EXPECT_FALSE(wrapper.IsAutomaticGainControlOn());
}

// The meeting's choice of bandwidth counts also for a microphone that is plugged in later: the choice given at the
// start, and one that the server sends while there is no microphone.
TEST_F(AudioWrapper, SendsAtTheMeetingsRateFromAMicrophonePluggedInLater)
{
    // The choice at the start, then one made while there is no microphone. Both cases end with
    // Bandwidth, so the same limit holds for both.
    const std::pair<AudioOptType, std::optional<AudioOptType>> cases[] = {
        {AudioOptType::Bandwidth, std::nullopt},
        {AudioOptType::SoundQuality, AudioOptType::Bandwidth},
    };
    for (const auto& [atStart, meanwhile] : cases)
    {
        CTestClient meeting;
        CFakeDevices microphone(std::vector<std::wstring>{});
        CFakeDevices speaker;
        CAudioAPIWrapper engine(meeting.manager, {microphone, speaker});
        SentPackets packets(meeting.manager.GetAudioDataController()->GetModel());
        std::wstring error;
        ASSERT_TRUE(engine.Init(atStart, 0, 0, error));
        if (meanwhile)
        {
            // The call reports failure, yet the choice must be kept for the microphone that comes
            // later.
            EXPECT_FALSE(engine.OptimizeIsac(*meanwhile)) << "there is no microphone yet";
        }

        microphone.names = {L"Headset"};
        // The check only finds the new microphone; SetSoundDevices then opens it, which has to
        // happen before sending can start.
        ASSERT_TRUE(engine.CheckRecordingDevices());
        ASSERT_TRUE(engine.SetSoundDevices(0, 0));
        ASSERT_TRUE(engine.EnableEncryption(kKeyText));
        ASSERT_TRUE(engine.StartSending());
        for (int i = 0; i < 600; ++i)
        {
            Frame frame = Voice::FrameAt(Voice::Speech(), i);
            microphone.Pass(frame);
        }
        ASSERT_GE(packets.packets.size(), 5u);

        // 10000 bit/s for 60 ms, with a margin; 20000 bit/s would give 150 bytes, iSAC's own 32000 bit/s 240.
        constexpr std::size_t kRtpAndSrtp = 12 + 4;
        // 10000 * 60 / 1000 = 600 bits, or 75 bytes, and half as much again gives 112 in whole
        // numbers. That stays below the 150 bytes of the higher rate, so the limit tells the two
        // apart.
        constexpr std::size_t kMostPayload = 10000 * 60 / 1000 / 8 * 3 / 2;
        std::size_t total = 0;
        for (const std::vector<std::uint8_t>& packet : packets.packets)
            total += packet.size() - kRtpAndSrtp;
        // The average is compared, as single packets vary in size with the speech.
        EXPECT_LE(total / packets.packets.size(), kMostPayload) << "with " << static_cast<int>(atStart) << " first";
    }
}

TEST(AudioErrorText, NamesTheKnownCodes)
{
    // Known codes have a text of their own. Of the others, 8075 is referred to the engine's
    // document and -5 is called undefined, but both still show their number.
    const std::pair<Voice::Error, const wchar_t*> cases[] = {
        {Voice::Error::None, L"[-1 - No error]"},
        {Voice::Error::AlreadyPlaying, L"[8020 - VE is Already Playing]"},
        {Voice::Error::CannotOpenRecording, L"[10002 - Cannot open sound card for recording]"},
        {Voice::Error::SrtpFailure,
         L"[8075 - Please refer to GIPS VoiceEngine document for details of this error code]"},
        {static_cast<Voice::Error>(-5), L"[-5 - Undefined in GIP VoiceEngine document]"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(CAudioAPIWrapper::GetErrorText(error), text);
}

} // namespace
} // namespace CorvaneClient
