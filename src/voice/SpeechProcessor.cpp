/*
 * Cleans the microphone's frames in a fixed order, echo first, then noise, then gain, each step
 * with its own switch. The speaker's frames pass through only to teach the echo canceller what may
 * come back. One lock covers both paths and the settings, so a processing object is not replaced
 * while a frame is inside it.
 */
#include "voice/SpeechProcessor.h"

#include "voice/WebRtc.h"

#include <stdexcept>

namespace Voice
{
namespace
{

constexpr int kChannels = 1;
constexpr std::int32_t kMinMicLevel = 0;
constexpr std::int32_t kMaxMicLevel = 255;
// The gain control's defaults: a target of -3 dBFS, 9 dB of compression, and the limiter on.
constexpr webrtc::WebRtcAgcConfig kGainConfig{3, 9, 1};
constexpr int kGainBands = 11;

// Input, processing and output share one rate and channel count, so the buffer does not resample
// or mix.
std::unique_ptr<webrtc::AudioBuffer> MakeBuffer()
{
    return std::make_unique<webrtc::AudioBuffer>(kSampleRate, kChannels, kSampleRate, kChannels, kSampleRate,
                                                 kChannels);
}

webrtc::NsConfig NoiseConfig(NoiseMode level)
{
    using Level = webrtc::NsConfig::SuppressionLevel;
    switch (level)
    {
    case NoiseMode::Low:
        return {Level::k6dB};
    case NoiseMode::High:
        return {Level::k18dB};
    case NoiseMode::VeryHigh:
        return {Level::k21dB};
    // Moderate, and whatever else is not listed, gets 12 dB.
    default:
        return {Level::k12dB};
    }
}

std::int16_t GainAlgorithm(GainMode mode)
{
    switch (mode)
    {
    case GainMode::AdaptiveAnalog:
        return webrtc::kAgcModeAdaptiveAnalog;
    case GainMode::FixedDigital:
        return webrtc::kAgcModeFixedDigital;
    default:
        return webrtc::kAgcModeAdaptiveDigital;
    }
}

const webrtc::StreamConfig& StreamFormat()
{
    static const webrtc::StreamConfig format(kSampleRate, kChannels);
    return format;
}

} // namespace

// The noise level has its default before the suppressor is built from it, because it is declared
// earlier in the class.
CSpeechProcessor::CSpeechProcessor()
    : m_noiseSuppressor(std::make_unique<webrtc::NoiseSuppressor>(NoiseConfig(m_noiseLevel), kSampleRate, kChannels)),
      m_render(MakeBuffer()), m_capture(MakeBuffer()), m_gain(webrtc::WebRtcAgc_Create())
{
    // The destructor will not run after this, but there is no gain control to free, and the other
    // members free themselves.
    if (!m_gain)
        throw std::runtime_error("no gain control");
    ResetEchoCanceller();
    ResetGainControl();
}

CSpeechProcessor::~CSpeechProcessor()
{
    webrtc::WebRtcAgc_Free(m_gain);
}

void CSpeechProcessor::ResetEchoCanceller()
{
    m_echoCanceller = std::make_unique<webrtc::EchoCanceller3>(webrtc::EchoCanceller3Config{}, std::nullopt,
                                                               kSampleRate, kChannels, kChannels);
}

// Initialising discards the gain control's state, so the configuration has to be set again after
// it.
void CSpeechProcessor::ResetGainControl()
{
    webrtc::WebRtcAgc_Init(m_gain, kMinMicLevel, kMaxMicLevel, GainAlgorithm(m_gainMode), kSampleRate);
    webrtc::WebRtcAgc_set_config(m_gain, kGainConfig);
}

void CSpeechProcessor::SetEchoCancellation(bool enable)
{
    std::scoped_lock held(m_lock);
    // Only a change from off to on resets. Enabling it twice keeps what was learnt.
    if (enable && !m_echoCancellation)
        ResetEchoCanceller(); // what it learnt of the echo path may be stale
    m_echoCancellation = enable;
}

void CSpeechProcessor::SetNoiseSuppression(bool enable, NoiseMode level)
{
    std::scoped_lock held(m_lock);
    // The level is fixed when a suppressor is built, so a new level needs a new one, which has to
    // learn the noise again. Switching on or off alone keeps the old one.
    if (level != m_noiseLevel)
        m_noiseSuppressor = std::make_unique<webrtc::NoiseSuppressor>(NoiseConfig(level), kSampleRate, kChannels);
    m_noiseLevel = level;
    m_noiseSuppression = enable;
}

void CSpeechProcessor::SetGainControl(bool enable, GainMode mode)
{
    std::scoped_lock held(m_lock);
    if (mode != m_gainMode)
    {
        // Stored first, since ResetGainControl reads the mode from the member.
        m_gainMode = mode;
        ResetGainControl();
    }
    m_gainControl = enable;
}

void CSpeechProcessor::AnalyzeRender(const Frame& frame)
{
    std::scoped_lock held(m_lock);
    if (!m_echoCancellation)
        return;
    m_render->CopyFrom(frame.data(), StreamFormat());
    m_echoCanceller->AnalyzeRender(m_render.get());
}

void CSpeechProcessor::ProcessCapture(Frame& frame)
{
    std::scoped_lock held(m_lock);
    m_capture->CopyFrom(frame.data(), StreamFormat());
    if (m_echoCancellation)
    {
        // The canceller has to see the untouched capture before it removes the echo. The false
        // tells it that the echo path's gain has not changed.
        m_echoCanceller->AnalyzeCapture(m_capture.get());
        m_echoCanceller->ProcessCapture(m_capture.get(), false);
    }
    if (m_noiseSuppression)
    {
        // Noise is estimated from sound already freed of echo, so that the echo is not learnt as
        // noise.
        m_noiseSuppressor->Analyze(*m_capture);
        m_noiseSuppressor->Process(m_capture.get());
    }
    m_capture->CopyTo(StreamFormat(), frame.data());

    if (!m_gainControl)
        return;
    // The gain control works on the 16-bit samples, in place and as a single band, hence after the
    // copy back. The microphone level goes in as 0, and the level it suggests is dropped.
    std::int16_t* bands[] = {frame.data()};
    std::int32_t micLevel = 0;
    std::uint8_t saturated = 0;
    std::int32_t gains[kGainBands] = {};
    // If the analysis fails there are no gains to apply, and the frame stays as the earlier steps
    // left it.
    if (webrtc::WebRtcAgc_Analyze(m_gain, bands, 1, frame.size(), 0, &micLevel, 0, &saturated, gains) == 0)
        webrtc::WebRtcAgc_Process(m_gain, gains, bands, 1, bands);
}

} // namespace Voice
