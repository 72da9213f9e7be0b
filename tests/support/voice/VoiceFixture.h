// Sound devices that a test or benchmark drives itself, frame by frame, and speech to send through them.
#pragma once

#include "voice/VoiceEngine.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace Voice
{

using Samples = std::vector<std::int16_t>;

// Devices whose frames pass when the test says so, on the test's thread.
class CFakeDevices : public ISoundDevices
{
public:
    explicit CFakeDevices(std::vector<std::wstring> names = {L"Device"}) : names(std::move(names)) {}

    std::vector<std::wstring> GetNames() const override { return names; }
    std::unique_ptr<ISoundStream> Open(int index, FrameHandler handler) override;
    unsigned GetChangeCount() const override { return changes; }

    bool IsOpen() const { return m_handler != nullptr; }
    int OpenIndex() const { return m_index; }
    // One frame through the open device: recorded, or filled for playing. False while it is closed or stopped.
    bool Pass(Frame& frame);
    // The open stream ends as the core audio API ends it where the device is unplugged or its format changed: each
    // call of its client fails with AUDCLNT_E_DEVICE_INVALIDATED, and only a stream opened anew plays again.
    void Invalidate() { m_invalidated = true; }
    // The device goes, or comes back, and the system says so.
    void SetNames(std::vector<std::wstring> newNames)
    {
        names = std::move(newNames);
        ++changes;
    }

    std::vector<std::wstring> names;
    unsigned changes = 0;
    int opened = 0;
    bool refuseOpen = false;
    std::optional<int> volume = 128;

private:
    class CStream;
    FrameHandler m_handler;
    int m_index = kNoDevice;
    bool m_invalidated = false;
};

// Keeps the packets that an engine sends.
class CPacketTap : public ITransport
{
public:
    void SendPacket(Bytes packet) override
    {
        std::scoped_lock held(m_lock);
        m_packets.emplace_back(packet.begin(), packet.end());
    }
    std::vector<std::vector<std::uint8_t>> Take()
    {
        std::scoped_lock held(m_lock);
        return std::exchange(m_packets, {});
    }

private:
    std::mutex m_lock;
    std::vector<std::vector<std::uint8_t>> m_packets;
};

// An engine on fake devices, its microphone and speaker open.
struct CTestEngine
{
    explicit CTestEngine(int receiveChannels = 1, const SrtpKey& key = SrtpKey{1, 2, 3});

    // One frame of capture; the packets that it made.
    std::vector<std::vector<std::uint8_t>> Capture(const Frame& frame);
    Frame Play();

    CFakeDevices microphones;
    CFakeDevices speakers;
    CPacketTap tap;
    CVoiceEngine engine;
};

// The test speech at the engine's rate, read from the file that the build made.
const Samples& Speech();
Frame FrameAt(const Samples& samples, std::size_t frameIndex);

// Signal comparison.
double Energy(std::span<const std::int16_t> samples);
double DecibelsBetween(double energy, double reference);
// The energy of each 20 ms.
std::vector<double> Envelope(std::span<const std::int16_t> samples);
// The best correlation of the two envelopes, the second delayed by 0 to maxDelayMs; and that delay.
struct Match
{
    double correlation = 0;
    int delayMs = 0;
};
Match MatchEnvelopes(std::span<const std::int16_t> sent, std::span<const std::int16_t> received, int maxDelayMs);
// The envelopes compared a second at a time. A sound server on a busy machine drops or repeats a buffer now and then,
// and all that follows arrives that much earlier or later, which one delay for the whole cannot follow: each second of
// the sent sound is matched at a delay of its own. The first second's delay is 0 to maxDelayMs; from one second to the
// next the delay may grow by up to kGrowthMs, as where the sound ran dry, or shrink by up to kShrinkMs, as where a
// buffer was lost. Of all the ways the delay may go, the one taken matches best in all, less kChangeCost for each
// 20 ms by which the delay changes, so that other sound is not pieced together from seconds at many delays. Seconds
// without sound are left out.
struct SecondsMatch
{
    static constexpr int kGrowthMs = 500;
    static constexpr int kShrinkMs = 100;
    static constexpr double kChangeCost = 0.01;
    // A second of speech heard through a sound server matches at 0.9 or more; one in which a buffer was dropped, at
    // 0.7 to 0.8. The speech backwards and noise match no second above 0.67, the speech out of order in quarter
    // seconds two seconds of six.
    static constexpr double kRecognisable = 0.7;
    static constexpr double kMostSeconds = 2.0 / 3;

    // Whether most of the sent seconds were recognisable in what was received.
    bool IsRecognised() const;

    // Each sent second's; 0 for those of which nothing was received.
    std::vector<Match> seconds;
};
SecondsMatch MatchEnvelopesBySecond(std::span<const std::int16_t> sent, std::span<const std::int16_t> received,
                                    int maxDelayMs);
std::ostream& operator<<(std::ostream& out, const SecondsMatch& match);

} // namespace Voice
