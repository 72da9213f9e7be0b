#include "voice/LoopedSound.h"
#include "voice/Rtp.h"
#include "voice/SrtpSession.h"
#include "support/voice/VoiceFixture.h"

#include <fstream>
#include <random>
#include <set>

namespace Voice
{
namespace
{

constexpr SrtpKey kKey{1, 2, 3};
constexpr SrtpKey kOtherKey{9, 9, 9};
constexpr int kMaxDelayMs = 400;

// Each captured frame's packets go to the listeners' channels at once; the listener plays a frame at the same time.
struct Call
{
    // What the listener played, in step with the speech.
    Samples Run(const Samples& speech, int frames, const std::function<void(std::vector<std::uint8_t>&)>& onWire = {})
    {
        Samples played;
        for (int i = 0; i < frames; ++i)
        {
            for (std::vector<std::uint8_t>& packet : talker.Capture(FrameAt(speech, i)))
            {
                if (onWire)
                    onWire(packet);
                if (!packet.empty())
                    listener.engine.ReceivedRTPPacket(0, packet);
            }
            const Frame frame = listener.Play();
            played.insert(played.end(), frame.begin(), frame.end());
        }
        return played;
    }

    CTestEngine talker;
    CTestEngine listener;
};

TEST(VoiceEngine, CarriesSpeechRecognisablyToAnotherEngine)
{
    ASSERT_FALSE(Speech().empty()) << "the test speech is missing";
    Call call;
    const Samples played = call.Run(Speech(), 500);
    const Match match = MatchEnvelopes(Speech(), played, kMaxDelayMs);
    EXPECT_GT(match.correlation, 0.85);
    EXPECT_GE(match.delayMs, 60) << "a packet holds 60 ms";
    EXPECT_LE(match.delayMs, 150);
}

TEST(VoiceEngine, SendsNothingDuringSilence)
{
    Call call;
    std::size_t packets = 0;
    const Samples silence(kSampleRate * 2, 0);
    call.Run(silence, 200, [&](std::vector<std::uint8_t>&) { ++packets; });
    EXPECT_EQ(packets, 0u);
    call.Run(Speech(), 200, [&](std::vector<std::uint8_t>&) { ++packets; });
    EXPECT_GT(packets, 10u);
}

// Without voice detection, or with discontinuous transmission off, silence is sent like speech.
TEST(VoiceEngine, SendsSilenceOnlyWhenToldNotToDetectIt)
{
    for (const VadStatus vad : {VadStatus{false, 1, false}, VadStatus{true, 1, true}})
    {
        CTestEngine engine;
        ASSERT_EQ(engine.engine.SetSendVADStatus(vad), Error::None);
        std::size_t packets = 0;
        for (int frame = 0; frame < 60; ++frame)
            packets += engine.Capture(Frame{}).size();
        EXPECT_EQ(packets, 10u) << vad.enabled;
    }
    CTestEngine engine;
    EXPECT_EQ(engine.engine.SetSendVADStatus({true, 4, false}), Error::InvalidArgument);
    EXPECT_EQ(engine.engine.SetReceiveVADStatus(1, {true, 1, false}), Error::InvalidChannel);
    EXPECT_EQ(engine.engine.SetNSStatus(true, static_cast<NoiseMode>(7)), Error::InvalidArgument);
    EXPECT_EQ(engine.engine.SetECStatus(true, EchoMode::Canceller, 0, 61), Error::InvalidArgument);
    EXPECT_EQ(engine.engine.GetSendVADStatus(), (VadStatus{true, 1, false})) << "a refused status changes nothing";
}

TEST(VoiceEngine, SendsOnlyEncryptedAndAuthenticatedPackets)
{
    CTestEngine talker;
    std::vector<std::vector<std::uint8_t>> wire;
    for (int i = 0; i < 200; ++i)
        for (auto& packet : talker.Capture(FrameAt(Speech(), i)))
            wire.push_back(packet);
    ASSERT_GT(wire.size(), 10u);

    CSrtpSession verifier(CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(verifier.Open(kKey));
    for (std::vector<std::uint8_t>& packet : wire)
    {
        std::vector<std::uint8_t> tampered = packet;
        tampered.back() ^= 1;
        EXPECT_FALSE(verifier.Unprotect(tampered));
        std::vector<std::uint8_t> plain = packet;
        ASSERT_TRUE(verifier.Unprotect(plain));
        EXPECT_EQ(plain.size() + 4, packet.size()) << "a tag of 4 bytes";
        EXPECT_FALSE(std::equal(plain.begin() + RtpHeader::kSize, plain.end(), packet.begin() + RtpHeader::kSize));
        const auto header = RtpHeader::Read(plain);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->payloadType, kIsacPayloadType);
    }
}

TEST(VoiceEngine, SendsNothingWithoutAKey)
{
    CFakeDevices microphones, speakers;
    CPacketTap tap;
    CVoiceEngine engine({microphones, speakers}, tap, 1);
    ASSERT_EQ(engine.SetSoundDevices(0, 0), Error::None);
    ASSERT_EQ(engine.StartSend(), Error::None);
    for (int i = 0; i < 200; ++i)
    {
        Frame frame = FrameAt(Speech(), i);
        microphones.Pass(frame);
    }
    EXPECT_TRUE(tap.Take().empty());
    EXPECT_GT(engine.GetSpeechInputLevel(), 0) << "it still records";
}

TEST(VoiceEngine, PlaysSilenceForAWrongKey)
{
    Call call{CTestEngine(1, kKey), CTestEngine(1, kOtherKey)};
    int refused = 0;
    Samples played;
    for (int i = 0; i < 300; ++i)
    {
        for (const auto& packet : call.talker.Capture(FrameAt(Speech(), i)))
            refused += call.listener.engine.ReceivedRTPPacket(0, packet) == Error::SrtpFailure;
        const Frame frame = call.listener.Play();
        played.insert(played.end(), frame.begin(), frame.end());
    }
    EXPECT_GT(refused, 10);
    EXPECT_EQ(Energy(played), 0);
    EXPECT_EQ(call.listener.engine.GetSpeechOutputLevel(), 0);
}

TEST(VoiceEngine, MixesNineTalkersAsTheSumOfEach)
{
    constexpr int kTalkers = 9;
    constexpr int kFrames = 300;
    CTestEngine mixer(kTalkers);
    std::vector<std::unique_ptr<CTestEngine>> talkers, alone;
    for (int i = 0; i < kTalkers; ++i)
    {
        talkers.push_back(std::make_unique<CTestEngine>());
        talkers.back()->engine.SetAGCStatus(false, GainMode::Unchanged);
        alone.push_back(std::make_unique<CTestEngine>());
    }
    std::vector<Samples> each(kTalkers);
    Samples mixed;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (int t = 0; t < kTalkers; ++t)
        {
            // Each talker is a third as loud, and further into the speech.
            Frame spoken = FrameAt(Speech(), frame + 37 * t);
            for (std::int16_t& sample : spoken)
                sample = static_cast<std::int16_t>(sample / 3);
            for (const auto& packet : talkers[t]->Capture(spoken))
            {
                ASSERT_EQ(mixer.engine.ReceivedRTPPacket(t, packet), Error::None);
                ASSERT_EQ(alone[t]->engine.ReceivedRTPPacket(0, packet), Error::None);
            }
            const Frame played = alone[t]->Play();
            each[t].insert(each[t].end(), played.begin(), played.end());
        }
        const Frame played = mixer.Play();
        mixed.insert(mixed.end(), played.begin(), played.end());
    }
    for (int t = 0; t < kTalkers; ++t)
        EXPECT_GT(Energy(each[t]), 1000) << "talker " << t;
    std::size_t differences = 0;
    for (std::size_t i = 0; i < mixed.size(); ++i)
    {
        int sum = 0;
        for (const Samples& one : each)
            sum += one[i];
        differences += mixed[i] != std::clamp(sum, -32768, 32767);
    }
    EXPECT_EQ(differences, 0u);
}

// Where runs of exact silence of 10 ms or more start in what was heard, from its first loud frame to its last: a voice,
// and the concealment of a missing one, never falls that still. Before the first, the talker may well have sent
// silence: the voice detector can open on a breath that the noise suppressor then takes out.
std::vector<std::size_t> SilentRuns(std::span<const std::int16_t> heard)
{
    constexpr std::size_t kShortest = kFrameSamples;
    auto first = heard.end();
    auto last = heard.begin();
    for (std::size_t at = 0; at + kFrameSamples <= heard.size(); at += kFrameSamples)
        if (Energy(heard.subspan(at, kFrameSamples)) > 1e5)
        {
            if (first == heard.end())
                first = heard.begin() + at;
            last = heard.begin() + at + kFrameSamples;
        }
    std::vector<std::size_t> runs;
    std::size_t run = 0;
    for (auto at = first; at < last; ++at)
    {
        run = *at == 0 ? run + 1 : 0;
        if (run == kShortest)
            runs.push_back(static_cast<std::size_t>(at - heard.begin()) + 1 - kShortest);
    }
    return runs;
}

TEST(VoiceEngine, GoesOnSpeakingThroughLossAndReordering)
{
    Call clean;
    const Samples reference = clean.Run(Speech(), 500);

    Call lossy;
    std::mt19937 random(7);
    std::bernoulli_distribution lose(0.05), swap(0.05);
    std::vector<std::uint8_t> held;
    int lost = 0, swapped = 0;
    const Samples played = lossy.Run(Speech(), 500, [&](std::vector<std::uint8_t>& packet) {
        if (lose(random))
        {
            packet.clear();
            ++lost;
        }
        else if (held.empty() && swap(random))
        {
            held = std::exchange(packet, {});
            ++swapped;
        }
        else if (!held.empty())
        {
            lossy.listener.engine.ReceivedRTPPacket(0, packet);
            packet = std::exchange(held, {});
        }
    });
    ASSERT_GT(lost, 0);
    ASSERT_GT(swapped, 0);
    EXPECT_GT(MatchEnvelopes(Speech(), played, kMaxDelayMs).correlation, 0.75);

    // Where the clean call speaks, the lossy one is never silent for a whole packet.
    for (std::size_t at = 0; at + kPacketSamples <= played.size(); at += kPacketSamples)
    {
        const std::span<const std::int16_t> window(&played[at], kPacketSamples);
        if (Energy(std::span(&reference[at], kPacketSamples)) > 1e5)
        {
            EXPECT_GT(Energy(window), 0) << "at " << at / 16 << " ms";
        }
    }
    // Nor for a moment, up to the speech's first pause, at 3.2 s: what was lost is concealed.
    for (const std::size_t at : SilentRuns(std::span(played).first(3 * kSampleRate)))
        ADD_FAILURE() << "silent at " << at * 1000 / kSampleRate << " ms";
}

// Talk spurts after pauses long enough for the listener to lose track of the talker, each packet on its way for a
// random 0 to 40 ms, in order, as the talker's and the listener's sound threads and the network make it.
TEST(VoiceEngine, PlaysEachTalkSpurtWithoutGapsUnderOrdinaryJitter)
{
    constexpr int kSpurts = 8;
    constexpr int kPauseFrames = 150;
    constexpr int kSpurtFrames = 300;
    constexpr int kMaxJitterFrames = 4;
    CTestEngine talker, listener;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> delay(0, kMaxJitterFrames);
    std::vector<std::pair<int, std::vector<std::uint8_t>>> inFlight;
    int lastArrival = 0, frame = 0;
    const auto run = [&](int frames, bool speaking) {
        Samples played;
        for (int i = 0; i < frames; ++i, ++frame)
        {
            for (auto& packet : talker.Capture(speaking ? FrameAt(Speech(), i) : Frame{}))
            {
                lastArrival = std::max(lastArrival, frame + delay(random));
                inFlight.emplace_back(lastArrival, std::move(packet));
            }
            while (!inFlight.empty() && inFlight.front().first <= frame)
            {
                listener.engine.ReceivedRTPPacket(0, inFlight.front().second);
                inFlight.erase(inFlight.begin());
            }
            const Frame out = listener.Play();
            played.insert(played.end(), out.begin(), out.end());
        }
        return played;
    };
    std::size_t gaps = 0;
    for (int spurt = 0; spurt < kSpurts; ++spurt)
    {
        run(kPauseFrames, false);
        Samples heard = run(kSpurtFrames, true);
        const Samples tail = run(kPauseFrames / 3, false);
        heard.insert(heard.end(), tail.begin(), tail.end());
        const std::vector<std::size_t> runs = SilentRuns(heard);
        for (const std::size_t at : runs)
            ADD_FAILURE() << "spurt " << spurt << ": silent at " << at * 1000 / kSampleRate << " ms";
        gaps += runs.size();
        EXPECT_GT(MatchEnvelopes(Speech(), heard, kMaxDelayMs).correlation, 0.85) << "spurt " << spurt;
    }
    EXPECT_EQ(gaps, 0u);
}

// Talk spurts, each after a pause in which the listener loses track of the talker, and in each one packet, the third,
// late by so many frames. For each spurt: how many frames the listener stayed silent after its first packet came.
std::vector<int> StartHolds(std::initializer_list<int> lateFrames)
{
    constexpr int kPauseFrames = 50;
    constexpr int kSpurtFrames = 60;
    constexpr int kTrailingFrames = 20;
    constexpr int kLatePacket = 2;
    // Into the first words, so that the spurt's first packet is loud.
    constexpr int kSpeechFrame = 20;
    CTestEngine talker, listener;
    std::vector<int> holds;
    for (const int late : lateFrames)
    {
        for (int i = 0; i < kPauseFrames; ++i)
        {
            talker.Capture(Frame{});
            listener.Play();
        }
        std::optional<std::pair<int, std::vector<std::uint8_t>>> delayed;
        int packets = 0;
        std::optional<int> firstCame, firstHeard;
        for (int i = 0; i < kSpurtFrames + kTrailingFrames; ++i)
        {
            for (auto& packet : talker.Capture(i < kSpurtFrames ? FrameAt(Speech(), kSpeechFrame + i) : Frame{}))
            {
                if (packets++ == kLatePacket)
                    delayed.emplace(i + late, std::move(packet));
                else
                {
                    listener.engine.ReceivedRTPPacket(0, packet);
                    firstCame = firstCame.value_or(i);
                }
            }
            if (delayed && delayed->first <= i)
            {
                listener.engine.ReceivedRTPPacket(0, delayed->second);
                delayed.reset();
            }
            const bool heard = Energy(listener.Play()) > 0;
            if (firstCame && !firstHeard && heard)
                firstHeard = i;
        }
        holds.push_back(firstCame && firstHeard ? *firstHeard - *firstCame : -1);
    }
    return holds;
}

// A talker's first spurt waits two frames, as long as the packets of two clients on one machine needed; each later one
// as long as the latest packet of the talker's last spurts came after its turn, up to one packet's length.
TEST(VoiceEngine, HoldsEachTalkSpurtBackAsLongAsTheTalkersLastSpurtsNeeded)
{
    // The decoder's first frame of a stream is silent, and comes on top of the first spurt's hold.
    constexpr int kFirstSpurt = 2 + 1;
    EXPECT_EQ(StartHolds({0, 0, 3, 0, 9, 0}), (std::vector<int>{kFirstSpurt, 0, 0, 3, 3, 6}));
}

// A speaker whose thread is late plays fewer frames than the talker sends; the listener drops what it cannot play in
// time instead of falling ever further behind.
TEST(VoiceEngine, CatchesUpWhenTheSpeakerFallsBehind)
{
    CTestEngine talker;
    CTestEngine listener;
    Samples played;
    int captured = 0;
    auto capture = [&](const Frame& frame) {
        for (const std::vector<std::uint8_t>& packet : talker.Capture(frame))
            listener.engine.ReceivedRTPPacket(0, packet);
        // Two frames are played for three sent.
        if (++captured % 3 != 0)
        {
            const Frame out = listener.Play();
            played.insert(played.end(), out.begin(), out.end());
        }
    };
    for (int i = 0; i < 500; ++i)
        capture(FrameAt(Speech(), i));
    const std::size_t speechEnd = played.size();
    for (int i = 0; i < 300; ++i)
        capture(Frame{});

    // What was still to play when the talker stopped is a bounded delay, not the third of the speech that was late.
    std::size_t lastSound = 0;
    for (std::size_t at = 0; at + kFrameSamples <= played.size(); at += kFrameSamples)
        if (Energy(std::span(&played[at], kFrameSamples)) > 1e5)
            lastSound = at + kFrameSamples;
    EXPECT_GT(lastSound, speechEnd) << "the end of the speech is heard";
    EXPECT_LT((static_cast<double>(lastSound) - speechEnd) / kSampleRate * 1000, 500) << "ms still to play";
}

TEST(VoiceEngine, RefusesGarbageAndPlaysOn)
{
    Call call;
    std::mt19937 random(11);
    std::vector<std::uint8_t> previous;
    const auto garbage = [&](std::vector<std::uint8_t>& packet) {
        std::vector<std::vector<std::uint8_t>> bad = {{}, {0x80}, std::vector<std::uint8_t>(5000, 0x80)};
        std::vector<std::uint8_t> noise(1 + random() % 300);
        for (std::uint8_t& byte : noise)
            byte = static_cast<std::uint8_t>(random());
        bad.push_back(noise);
        bad.emplace_back(packet.begin(), packet.begin() + packet.size() / 2);
        std::vector<std::uint8_t> flipped = packet;
        flipped[RtpHeader::kSize] ^= 0xFF;
        bad.push_back(flipped);
        if (!previous.empty())
            bad.push_back(previous); // a replay
        for (const auto& one : bad)
            EXPECT_NE(call.listener.engine.ReceivedRTPPacket(0, one), Error::None);
        previous = packet;
    };
    const Samples played = call.Run(Speech(), 500, garbage);
    EXPECT_GT(MatchEnvelopes(Speech(), played, kMaxDelayMs).correlation, 0.85);
}

TEST(VoiceEngine, AcceptsANewStreamOnAChannelAfterARestart)
{
    Call call;
    std::set<std::uint32_t> streams;
    CSrtpSession reader(CSrtpSession::Direction::Inbound);
    ASSERT_TRUE(reader.Open(kKey));
    const auto note = [&](std::vector<std::uint8_t>& packet) {
        std::vector<std::uint8_t> plain = packet;
        ASSERT_TRUE(reader.Unprotect(plain));
        streams.insert(RtpHeader::Read(plain)->ssrc);
    };
    call.Run(Speech(), 150, note);
    call.talker.engine.RestartSendStream();
    const Samples played = call.Run(Speech(), 500, note);
    EXPECT_EQ(streams.size(), 2u);
    EXPECT_GT(MatchEnvelopes(Speech(), played, kMaxDelayMs).correlation, 0.85);
}

TEST(VoiceEngine, StartsWithoutSoundDevices)
{
    CFakeDevices microphones(std::vector<std::wstring>{}), speakers(std::vector<std::wstring>{});
    CPacketTap tap;
    CVoiceEngine engine({microphones, speakers}, tap, 9);
    EXPECT_FALSE(engine.GetMicrophone().Refresh());
    EXPECT_FALSE(engine.GetSpeaker().Refresh());
    EXPECT_EQ(engine.SetSoundDevices(kNoDevice, kNoDevice), Error::None);
    EXPECT_EQ(engine.StartSend(), Error::CannotOpenRecording);
    EXPECT_EQ(engine.EnableSRTPReceive(8, kKey), Error::None);
    EXPECT_EQ(engine.EnableSRTPReceive(9, kKey), Error::InvalidChannel);
    // A key is replaced only after the channel's has been taken away.
    EXPECT_EQ(engine.EnableSRTPReceive(8, kKey), Error::SrtpAlreadyEnabled);
    EXPECT_EQ(engine.EnableSRTPSend(kKey), Error::None);
    EXPECT_EQ(engine.EnableSRTPSend(kKey), Error::SrtpAlreadyEnabled);
    EXPECT_EQ(engine.DisableSRTPSend(), Error::None);
    EXPECT_EQ(engine.EnableSRTPSend(kKey), Error::None);
    EXPECT_EQ(engine.GetSpeechInputLevel(), 0);
    EXPECT_EQ(engine.GetSpeechOutputLevel(), 0);
}

TEST(VoiceEngine, ReportsADeviceThatWillNotOpen)
{
    CFakeDevices microphones, speakers;
    speakers.refuseOpen = microphones.refuseOpen = true;
    CPacketTap tap;
    CVoiceEngine engine({microphones, speakers}, tap, 1);
    EXPECT_EQ(engine.SetSoundDevices(0, 0), Error::SoundCardFailure);
    EXPECT_EQ(engine.StartSend(), Error::CannotOpenRecording);
}

TEST(VoiceEngine, KeepsTheChosenDeviceByNameWhenTheListChanges)
{
    CFakeDevices microphones({L"Headset", L"Webcam"}), speakers;
    CPacketTap tap;
    CVoiceEngine engine({microphones, speakers}, tap, 1);
    engine.SetSoundDevices(1, 0);
    ASSERT_EQ(engine.StartSend(), Error::None);
    microphones.names = {L"Webcam"};
    EXPECT_TRUE(engine.GetMicrophone().Refresh());
    EXPECT_EQ(engine.GetMicrophone().GetIndex(), 0);
    EXPECT_TRUE(engine.GetMicrophone().IsOpen());
    microphones.names = {L"Headset"};
    EXPECT_TRUE(engine.GetMicrophone().Refresh());
    EXPECT_EQ(engine.GetMicrophone().GetIndex(), kNoDevice);
    EXPECT_FALSE(microphones.IsOpen());
}

// A stream that the system ended, as the core audio API ends one whose device was unplugged or changed, is no reason
// to say that the microphone sends already, or that the speaker plays: each is opened anew, and says that it changed.
TEST(VoiceEngine, OpensAnewADeviceThatStopped)
{
    CTestEngine talker;
    Frame frame{};
    EXPECT_FALSE(talker.engine.GetMicrophone().HasChanged());
    talker.microphones.Invalidate();
    talker.speakers.Invalidate();
    EXPECT_TRUE(talker.engine.GetMicrophone().HasChanged());
    EXPECT_TRUE(talker.engine.GetSpeaker().HasChanged());
    ASSERT_FALSE(talker.microphones.Pass(frame));

    EXPECT_EQ(talker.engine.StartSend(), Error::None);
    EXPECT_TRUE(talker.microphones.Pass(frame));
    const int channel = talker.engine.CreateChannel();
    EXPECT_EQ(talker.engine.StartPlayout(channel), Error::None);
    EXPECT_TRUE(talker.speakers.Pass(frame));
    EXPECT_FALSE(talker.engine.GetMicrophone().HasChanged());
    EXPECT_FALSE(talker.engine.GetSpeaker().HasChanged());

    // The system tells of another device, or a new default: the list is to be read again.
    talker.speakers.SetNames({L"Headset", L"Device"});
    EXPECT_TRUE(talker.engine.GetSpeaker().HasChanged());
    talker.engine.GetSpeaker().Refresh();
    EXPECT_FALSE(talker.engine.GetSpeaker().HasChanged());
}

TEST(VoiceEngine, ReportsSpeechLevelsFromZeroToNine)
{
    Call call;
    call.Run(Samples(kSampleRate, 0), 50);
    EXPECT_EQ(call.talker.engine.GetSpeechInputLevel(), 0);
    EXPECT_EQ(call.listener.engine.GetSpeechOutputLevel(), 0);

    Samples loud(kSampleRate);
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = static_cast<std::int16_t>(i % 2 ? 32000 : -32000);
    CTestEngine engine;
    engine.engine.SetAGCStatus(false, GainMode::Unchanged);
    for (int i = 0; i < 20; ++i)
        engine.Capture(FrameAt(loud, i));
    EXPECT_GE(engine.engine.GetSpeechInputLevel(), 1);
    EXPECT_LE(engine.engine.GetSpeechInputLevel(), 9);
}

std::vector<std::uint8_t> WaveFile(int rate, int channels, const Samples& samples)
{
    const auto put = [](std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    put(file, 36 + dataBytes, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, channels, 2);
    put(file, rate, 4);
    put(file, rate * channels * 2, 4);
    put(file, channels * 2, 2);
    put(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(file, dataBytes, 4);
    for (const std::int16_t sample : samples)
        put(file, static_cast<std::uint16_t>(sample), 2);
    return file;
}

TEST(VoiceEngine, PlaysAWaveFileInALoop)
{
    // A tenth of a second of a 400 Hz tone at 8 kHz in stereo.
    Samples tone;
    for (int i = 0; i < 800; ++i)
    {
        const auto sample = static_cast<std::int16_t>(10000 * std::sin(2 * 3.14159265 * 400 * i / 8000));
        tone.insert(tone.end(), {sample, sample});
    }
    const std::wstring path = L"voice-tone.wav";
    {
        const std::vector<std::uint8_t> bytes = WaveFile(8000, 2, tone);
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    CTestEngine engine;
    const int channel = engine.engine.CreateChannel();
    EXPECT_EQ(channel, 1) << "after the receive channel";
    ASSERT_EQ(engine.engine.StartPlayout(channel), Error::None);
    ASSERT_EQ(engine.engine.StartPlayingFileLocally(channel, path, FileFormat::Wave, 1, 0, 0), Error::None);
    EXPECT_EQ(engine.engine.StartPlayingFileLocally(channel, path, FileFormat::Wave, 1, 0, 0), Error::AlreadyPlaying);
    Samples played;
    for (int i = 0; i < 50; ++i) // five times the file's length
    {
        const Frame frame = engine.Play();
        played.insert(played.end(), frame.begin(), frame.end());
    }
    const double expected = 10000.0 * 10000 / 2;
    for (int loop = 0; loop < 5; ++loop)
        EXPECT_NEAR(Energy(std::span(played).subspan(loop * 1600 + 100, 1400)), expected, expected / 5);
    EXPECT_EQ(engine.engine.StopPlayingFileLocally(channel), Error::None);
    EXPECT_EQ(Energy(engine.Play()), 0);
    EXPECT_EQ(engine.engine.DeleteChannel(channel), Error::None);
    EXPECT_EQ(engine.engine.StartPlayout(channel), Error::InvalidChannel);
    DeleteFileW(path.c_str());
}

TEST(VoiceEngine, RefusesFilesThatAreNotWaveSound)
{
    const std::wstring path = L"voice-bad.wav";
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
        WaveFile(8000, 3, Samples(30)),
        WaveFile(8000, 1, {}),
    };
    CTestEngine engine;
    const int channel = engine.engine.CreateChannel();
    for (const auto& bytes : files)
    {
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(engine.engine.StartPlayingFileLocally(channel, path, FileFormat::Wave, 1, 0, 0), Error::BadFile);
    }
    EXPECT_EQ(engine.engine.StartPlayingFileLocally(channel, L"no such file.wav", FileFormat::Wave, 1, 0, 0),
              Error::BadFile);
    DeleteFileW(path.c_str());
}

} // namespace
} // namespace Voice
