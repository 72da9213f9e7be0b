// WebRTC's processing of the microphone's sound: echo cancellation against what the speaker plays, noise suppression
// and gain control. The speaker's and the microphone's threads call it; it takes its own lock.
#pragma once

#include "voice/VoiceTypes.h"

#include <memory>
#include <mutex>

namespace webrtc
{
class AudioBuffer;
class EchoCanceller3;
class NoiseSuppressor;
} // namespace webrtc

namespace Voice
{

class CSpeechProcessor
{
public:
    CSpeechProcessor();
    ~CSpeechProcessor();

    void SetEchoCancellation(bool enable);
    // Low, Moderate, High or VeryHigh.
    void SetNoiseSuppression(bool enable, NoiseMode level);
    // AdaptiveAnalog, AdaptiveDigital or FixedDigital. The analogue mode would steer the microphone's volume, which is
    // the user's: its advice is not taken.
    void SetGainControl(bool enable, GainMode mode);

    // What the speaker is about to play.
    void AnalyzeRender(const Frame& frame);
    // In place.
    void ProcessCapture(Frame& frame);

private:
    void ResetEchoCanceller();
    void ResetGainControl();

    std::mutex m_lock;
    bool m_echoCancellation = true;
    bool m_noiseSuppression = true;
    NoiseMode m_noiseLevel = NoiseMode::Moderate;
    bool m_gainControl = true;
    GainMode m_gainMode = GainMode::AdaptiveDigital;
    std::unique_ptr<webrtc::EchoCanceller3> m_echoCanceller;
    std::unique_ptr<webrtc::NoiseSuppressor> m_noiseSuppressor;
    std::unique_ptr<webrtc::AudioBuffer> m_render;
    std::unique_ptr<webrtc::AudioBuffer> m_capture;
    void* m_gain = nullptr;
};

} // namespace Voice
