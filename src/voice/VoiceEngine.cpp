#include "voice/VoiceEngine.h"

#include "voice/LevelMeter.h"
#include "voice/LoopedSound.h"
#include "voice/ReceiveChannel.h"
#include "voice/SendChannel.h"
#include "voice/SpeechProcessor.h"

#include <limits>

namespace Voice
{

CVoiceEngine::CVoiceEngine(SoundSystem sound, ITransport& transport, int receiveChannels)
    : m_transport(transport), m_processor(std::make_unique<CSpeechProcessor>()),
      m_sendChannel(std::make_unique<CSendChannel>()), m_inputLevel(std::make_unique<CLevelMeter>()),
      m_outputLevel(std::make_unique<CLevelMeter>()),
      m_microphone(sound.microphones, [this](Frame& frame) { OnFrameRecorded(frame); }),
      m_speaker(sound.speakers, [this](Frame& frame) { OnFrameWanted(frame); })
{
    for (int i = 0; i < receiveChannels; ++i)
        m_receiveChannels.push_back(std::make_unique<CReceiveChannel>());
    m_microphone.Refresh();
    m_speaker.Refresh();
}

CVoiceEngine::~CVoiceEngine()
{
    m_microphone.Close();
    m_speaker.Close();
}

Error CVoiceEngine::SetSoundDevices(int recording, int playout)
{
    m_microphone.Select(recording);
    m_speaker.Select(playout);
    m_inputLevel->Clear();
    m_outputLevel->Clear();
    if (playout != kNoDevice && !m_speaker.Open())
        return Error::SoundCardFailure;
    if (recording != kNoDevice && m_microphone.GetIndex() == kNoDevice)
        return Error::CannotOpenRecording;
    return Error::None;
}

Error CVoiceEngine::StartSend()
{
    if (m_microphone.IsOpen())
        return Error::AlreadySending;
    return m_microphone.Open() ? Error::None : Error::CannotOpenRecording;
}

void CVoiceEngine::StopSend()
{
    m_microphone.Close();
    m_inputLevel->Clear();
}

std::vector<CodecInfo> CVoiceEngine::GetCodecs() const
{
    return {{kIsacPayloadType, "ISAC", kSampleRate, kPacketSamples, 1, CSendChannel::kDefaultBitRate}};
}

CodecInfo CVoiceEngine::GetSendCodec() const
{
    CodecInfo codec = GetCodecs().front();
    codec.rate = m_sendChannel->GetBitRate();
    return codec;
}

Error CVoiceEngine::SetSendCodec(const CodecInfo& codec)
{
    const CodecInfo isac = GetCodecs().front();
    if (codec.name != isac.name || codec.frequency != isac.frequency || codec.packetSize != isac.packetSize ||
        codec.channels != isac.channels)
        return Error::InvalidCodec;
    m_sendChannel->SetBitRate(codec.rate);
    return Error::None;
}

void CVoiceEngine::RestartSendStream()
{
    m_sendChannel->Restart();
}

Error CVoiceEngine::EnableSRTPSend(const SrtpKey& key)
{
    return m_sendChannel->EnableSrtp(key);
}

CReceiveChannel* CVoiceEngine::FindChannel(int channel) const
{
    return channel >= 0 && channel < GetReceiveChannelCount() ? m_receiveChannels[channel].get() : nullptr;
}

Error CVoiceEngine::EnableSRTPReceive(int channel, const SrtpKey& key)
{
    CReceiveChannel* receiver = FindChannel(channel);
    return receiver ? receiver->EnableSrtp(key) : Error::InvalidChannel;
}

Error CVoiceEngine::DisableSRTPSend()
{
    m_sendChannel->DisableSrtp();
    return Error::None;
}

Error CVoiceEngine::DisableSRTPReceive(int channel)
{
    CReceiveChannel* receiver = FindChannel(channel);
    if (!receiver)
        return Error::InvalidChannel;
    receiver->DisableSrtp();
    return Error::None;
}

Error CVoiceEngine::StartPlayout(int channel)
{
    CReceiveChannel* receiver = FindChannel(channel);
    if (!receiver)
        return Error::InvalidChannel;
    receiver->Start();
    return Error::None;
}

Error CVoiceEngine::StopPlayout(int channel)
{
    CReceiveChannel* receiver = FindChannel(channel);
    if (!receiver)
        return Error::InvalidChannel;
    receiver->Stop();
    return Error::None;
}

Error CVoiceEngine::ReceivedRTPPacket(int channel, Bytes packet)
{
    CReceiveChannel* receiver = FindChannel(channel);
    return receiver ? receiver->Receive(packet) : Error::InvalidChannel;
}

void CVoiceEngine::SetEchoCancellation(bool enable)
{
    m_processor->SetEchoCancellation(enable);
}

void CVoiceEngine::SetGainControl(bool enable)
{
    m_processor->SetGainControl(enable);
}

int CVoiceEngine::GetSpeechInputLevel() const
{
    return m_microphone.IsOpen() ? m_inputLevel->GetLevel() : 0;
}

int CVoiceEngine::GetSpeechOutputLevel() const
{
    return m_speaker.IsOpen() ? m_outputLevel->GetLevel() : 0;
}

Error CVoiceEngine::StartPlayingFileLocally(const std::wstring& path)
{
    std::unique_ptr<CLoopedSound> sound = CLoopedSound::Load(path);
    if (!sound)
        return Error::BadFile;
    {
        std::scoped_lock held(m_fileLock);
        if (m_file)
            return Error::AlreadyPlaying;
        m_file = std::move(sound);
    }
    if (m_speaker.Open())
        return Error::None;
    StopPlayingFileLocally();
    return Error::SoundCardFailure;
}

void CVoiceEngine::StopPlayingFileLocally()
{
    std::unique_ptr<CLoopedSound> sound;
    std::scoped_lock held(m_fileLock);
    sound = std::move(m_file);
}

void CVoiceEngine::OnFrameRecorded(Frame& frame)
{
    m_processor->ProcessCapture(frame);
    m_inputLevel->Update(frame);
    const std::vector<std::uint8_t> packet = m_sendChannel->Encode(frame);
    if (!packet.empty())
        m_transport.SendPacket(packet);
}

void CVoiceEngine::OnFrameWanted(Frame& frame)
{
    std::array<std::int32_t, kFrameSamples> mix{};
    for (const std::unique_ptr<CReceiveChannel>& channel : m_receiveChannels)
        channel->MixInto(mix);
    {
        std::scoped_lock held(m_fileLock);
        if (m_file)
        {
            Frame sound;
            m_file->ReadFrame(sound);
            std::transform(mix.begin(), mix.end(), sound.begin(), mix.begin(), std::plus<>());
        }
    }
    std::transform(mix.begin(), mix.end(), frame.begin(), [](std::int32_t sum) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, std::numeric_limits<std::int16_t>::min(),
                                                                  std::numeric_limits<std::int16_t>::max()));
    });
    m_outputLevel->Update(frame);
    m_processor->AnalyzeRender(frame);
}

} // namespace Voice
