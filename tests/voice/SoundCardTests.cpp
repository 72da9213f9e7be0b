// Two clients on the desktop's sound server: the test plays speech into the line that one client's microphone
// records, and records what the other client's speakers play. Each test runs through the wave functions and through
// the core audio API.
#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "controllers/audio/AudioDataController.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"
#include "support/voice/VoiceFixture.h"

#include <iostream>
#include <limits>

namespace CorvaneClient
{
namespace
{

using namespace Voice;

constexpr std::uint32_t kTalker = 2;
// Longer than the pauses of the speech.
constexpr std::size_t kQuietSamples = kSampleRate;
// A count of samples not reached yet.
constexpr std::size_t kNotYet = std::numeric_limits<std::size_t>::max() / 2;
const std::wstring kKeyText = L"the meeting's key";

int IndexOf(const ISoundDevices& devices, const std::wstring& name)
{
    const std::vector<std::wstring> names = devices.GetNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? kNoDevice : static_cast<int>(found - names.begin());
}

// Frames of one device, kept or given under a lock.
class CRecording
{
public:
    void Add(const Frame& frame)
    {
        std::scoped_lock held(m_lock);
        m_samples.insert(m_samples.end(), frame.begin(), frame.end());
    }
    std::size_t Size() const
    {
        std::scoped_lock held(m_lock);
        return m_samples.size();
    }
    // Whether the last `length` samples are silent, and all came after the first `from`.
    bool QuietSince(std::size_t from, std::size_t length) const
    {
        std::scoped_lock held(m_lock);
        return m_samples.size() >= from + length &&
               std::all_of(m_samples.end() - length, m_samples.end(), [](std::int16_t sample) { return sample == 0; });
    }
    Samples Take()
    {
        std::scoped_lock held(m_lock);
        return std::exchange(m_samples, {});
    }

private:
    mutable std::mutex m_lock;
    Samples m_samples;
};

struct Client
{
    Client(SoundSystem sound, int microphone, int speaker) : wrapper(client.manager, sound)
    {
        std::wstring error;
        EXPECT_TRUE(wrapper.Init(AudioOptType::SoundQuality, microphone, speaker, error)) << error;
        EXPECT_TRUE(wrapper.EnableEncryption(kKeyText));
    }

    CTestClient client;
    CAudioAPIWrapper wrapper;
};

struct SoundApi
{
    const char* name;
    SoundSystem (*get)();
};

std::ostream& operator<<(std::ostream& out, const SoundApi& api)
{
    return out << api.name;
}

const SoundApi kWave{"Wave", GetWaveSoundSystem};
const SoundApi kCoreAudio{"CoreAudio", GetCoreAudioSoundSystem};

struct SoundCard : testing::TestWithParam<SoundApi>
{
    void SetUp() override
    {
        ASSERT_FALSE(Speech().empty());
        ASSERT_NE(line, kNoDevice) << "the desktop has no sound server";
        ASSERT_NE(microphone, kNoDevice);
        ASSERT_NE(speakers, kNoDevice);
        ASSERT_NE(speakersMonitor, kNoDevice);
        ASSERT_TRUE(listener.wrapper.AddSource(kTalker));
        talkerPackets.Subscribe(talker.client.manager.GetAudioDataController()->GetModel());
    }

    void OnTalkerPacket(AudioDataHint hint)
    {
        if (hint == AudioDataHint::Sent)
            listener.wrapper.MixAudioPacket(kTalker, talkerPackets->GetSentPacket().data);
    }

    // Plays the speech into the line, and gives what the listener's speakers played meanwhile and until they were
    // quiet after it. On a busy machine the sound server drops buffers on the way, and what follows comes that much
    // later: how much later is not known beforehand.
    Samples SpeakAndRecord()
    {
        CRecording heard;
        std::atomic<std::size_t> played = 0;
        std::atomic<std::size_t> heardWhenPlayed = kNotYet;
        const std::unique_ptr<ISoundStream> recorder =
            sound.microphones.Open(speakersMonitor, [&](Frame& frame) { heard.Add(frame); });
        // The recording runs before anything is played, so that none of it can come too early.
        EXPECT_TRUE(WaitUntil([&] { return heard.Size() > 0; }));
        const std::unique_ptr<ISoundStream> player = sound.speakers.Open(line, [&](Frame& frame) {
            const std::size_t index = played++;
            const bool speaking = index * kFrameSamples < Speech().size();
            frame = speaking ? FrameAt(Speech(), index) : Frame{};
            if (!speaking && heardWhenPlayed == kNotYet)
                heardWhenPlayed = heard.Size();
        });
        EXPECT_TRUE(recorder && player);
        EXPECT_TRUE(WaitUntil([&] { return heard.QuietSince(heardWhenPlayed, kQuietSamples); }));
        return heard.Take();
    }

    const SoundSystem sound = GetParam().get();
    const int line = IndexOf(sound.speakers, L"Line");
    const int speakers = IndexOf(sound.speakers, L"Speakers");
    const int microphone = IndexOf(sound.microphones, L"Microphone");
    const int speakersMonitor = IndexOf(sound.microphones, L"Monitor of Speakers");
    Client talker{sound, microphone, kNoDevice};
    Client listener{sound, microphone, speakers};
    CAudioDataObserver talkerPackets{this, &SoundCard::OnTalkerPacket};
};

TEST_P(SoundCard, CarriesSpeechFromOneClientToAnotherOnlyWhileTalking)
{
    const Samples silent = SpeakAndRecord();
    EXPECT_EQ(Energy(silent), 0) << "the talker is not talking";

    ASSERT_TRUE(talker.wrapper.StartSending());
    const Samples heard = SpeakAndRecord();
    const SecondsMatch match = MatchEnvelopesBySecond(Speech(), heard, 1000);
    EXPECT_TRUE(match.IsRecognised()) << match;
    // Devices that play and record on, where none came or went, are no reason to read the lists again.
    EXPECT_FALSE(talker.wrapper.HaveDevicesChanged());
    EXPECT_FALSE(listener.wrapper.HaveDevicesChanged());
    RecordProperty("DelayMs", match.seconds.empty() ? 0 : match.seconds.front().delayMs);
    std::cout << "The speech arrived, " << match << "\n";
}

TEST_P(SoundCard, NamesEveryDeviceOnce)
{
    for (const ISoundDevices* devices : {&sound.microphones, &sound.speakers})
    {
        const std::vector<std::wstring> names = devices->GetNames();
        const std::set<std::wstring> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), names.size());
        EXPECT_EQ(devices->GetNames(), names) << "the same names on every reading";
    }
}

TEST_P(SoundCard, ReadsAndSetsTheSpeakerVolume)
{
    ASSERT_TRUE(listener.wrapper.SetSpeakerVolume(100));
    const std::optional<int> volume = listener.wrapper.GetSpeakerVolume();
    ASSERT_TRUE(volume);
    EXPECT_NEAR(*volume, 100, 1);
}

INSTANTIATE_TEST_SUITE_P(, SoundCard, testing::Values(kWave, kCoreAudio),
                         [](const auto& api) { return std::string(api.param.name); });

// A device chosen through one keeps its name and its place through the other, so that the choice that the settings
// hold finds it again whichever the system takes.
TEST(SoundSystems, ListTheSameDevicesInTheSameOrder)
{
    const SoundSystem wave = GetWaveSoundSystem();
    const SoundSystem coreAudio = GetCoreAudioSoundSystem();
    ASSERT_FALSE(wave.speakers.GetNames().empty()) << "the desktop has no sound server";
    EXPECT_EQ(coreAudio.microphones.GetNames(), wave.microphones.GetNames());
    EXPECT_EQ(coreAudio.speakers.GetNames(), wave.speakers.GetNames());
}

TEST(SoundSystems, TakeTheCoreAudioApiFromVistaOnAndTheWaveFunctionsBefore)
{
    const struct
    {
        WindowsVersion windows;
        ISoundDevices& expected;
        const wchar_t* logged;
    } cases[] = {
        {{VER_PLATFORM_WIN32_NT, 5, 1, 2600, L"Service Pack 3"}, GetWaveSoundSystem().speakers, L"waveIn and waveOut"},
        {{VER_PLATFORM_WIN32_NT, 6, 0, 6002}, GetCoreAudioSoundSystem().speakers, L"core audio API"},
        {{VER_PLATFORM_WIN32_NT, 10, 0, 19045}, GetCoreAudioSoundSystem().speakers, L"core audio API"},
    };
    ASSERT_TRUE(HasCoreAudio()) << "Wine has the core audio API";
    for (const auto& [windows, expected, logged] : cases)
    {
        const CLogCapture log;
        EXPECT_EQ(&GetSoundSystem(windows).speakers, &expected) << windows.major << "." << windows.minor;
        EXPECT_TRUE(log.Contains(logged)) << windows.major << "." << windows.minor;
    }
}

} // namespace
} // namespace CorvaneClient
