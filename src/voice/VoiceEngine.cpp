/*
 * Joins the sound devices, the processing and the channels into one engine. Recorded frames go
 * through the processor, the input meter and the send channel to the transport; wanted frames are
 * mixed from the receive and file channels, metered and shown to the echo canceller. Both run on
 * the devices' threads, while the other calls set things up. File channels are shared between
 * these threads under m_fileLock, which must not be held while a device is opened or closed.
 */
#include "voice/VoiceEngine.h"

#include "voice/LevelMeter.h"
#include "voice/LoopedSound.h"
#include "voice/ReceiveChannel.h"
#include "voice/SendChannel.h"
#include "voice/SpeechProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Voice
{

namespace
{

constexpr int kMaxVadMode = 3;
constexpr int kMaxFileChannels = 2;
constexpr float kMaxFileScaling = 10;
constexpr int kMaxSuppressorMode = 2;
constexpr int kMaxSuppressorAttenuationDb = 60;

bool IsValid(const VadStatus& status)
{
    return status.mode >= 0 && status.mode <= kMaxVadMode;
}

// Takes the modes to be numbered from 0 without gaps, with `last` the highest.
template <class Mode>
bool IsValidMode(Mode mode, Mode last)
{
    return static_cast<int>(mode) >= 0 && static_cast<int>(mode) <= static_cast<int>(last);
}

// Unchanged keeps the mode that was set.
template <class Mode>
Mode Resolve(Mode mode, Mode current)
{
    return mode == Mode::Unchanged ? current : mode;
}

// Reduces the modes a caller may choose to the levels the processor knows: Conference becomes
// High, and what is not listed becomes Moderate.
NoiseMode NoiseLevel(NoiseMode mode)
{
    switch (mode)
    {
    case NoiseMode::Conference:
        return NoiseMode::High;
    case NoiseMode::Low:
    case NoiseMode::High:
    case NoiseMode::VeryHigh:
        return mode;
    default:
        return NoiseMode::Moderate;
    }
}

GainMode GainAlgorithm(GainMode mode)
{
    return mode == GainMode::AdaptiveAnalog || mode == GainMode::FixedDigital ? mode : GainMode::AdaptiveDigital;
}

} // namespace

CVoiceEngine::CVoiceEngine(SoundSystem sound, ITransport& transport, int receiveChannels)
    : m_transport(transport), m_processor(std::make_unique<CSpeechProcessor>()),
      m_sendChannel(std::make_unique<CSendChannel>()), m_inputLevel(std::make_unique<CLevelMeter>()),
      m_outputLevel(std::make_unique<CLevelMeter>()),
      m_microphone(sound.microphones, [this](Frame& frame) { OnFrameRecorded(frame); }),
      m_speaker(sound.speakers, [this](Frame& frame) { OnFrameWanted(frame); })
{
    for (int i = 0; i < receiveChannels; ++i)
        m_receiveChannels.push_back(std::make_unique<CReceiveChannel>());
    // One entry for each receive channel, under the same index.
    m_receiveVad.assign(receiveChannels, VadStatus{});
    m_microphone.Refresh();
    m_speaker.Refresh();
}

CVoiceEngine::~CVoiceEngine()
{
    // The handlers use the engine's other members. Closing waits for a running handler, so none is
    // called once the members are destroyed.
    m_microphone.Close();
    m_speaker.Close();
}

// Both devices are closed even if the choice is the same, so sending ends here and needs StartSend
// again. The speaker is opened at once, the microphone only by StartSend.
Error CVoiceEngine::SetSoundDevices(int recording, int playout)
{
    m_microphone.Select(recording);
    m_speaker.Select(playout);
    // Cleared after the devices are closed, so that no late frame sets a level again.
    m_inputLevel->Clear();
    m_outputLevel->Clear();
    if (playout != kNoDevice && !m_speaker.Open())
        return Error::SoundCardFailure;
    // Select turns an index that is not in the list into kNoDevice. For the speaker, Open has
    // already failed in that case.
    if (recording != kNoDevice && m_microphone.GetIndex() == kNoDevice)
        return Error::CannotOpenRecording;
    return Error::None;
}

Error CVoiceEngine::StartSend()
{
    // A microphone that stopped by itself does not count as sending, and Open replaces it.
    if (m_microphone.IsOpen() && !m_microphone.HasStopped())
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

// The rate is not compared but brought into range: a codec with 64000 is accepted, and
// GetSendCodec then tells 32000.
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

// Receive channels have the numbers from 0 up to their count, and file channels those from there
// on. Null therefore means a file channel or no channel at all.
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

// Only a file channel opens the speaker here; a receive channel is just started.
Error CVoiceEngine::StartPlayout(int channel)
{
    CReceiveChannel* receiver = FindChannel(channel);
    if (!receiver)
    {
        {
            std::scoped_lock held(m_fileLock);
            if (!FindFileChannel(channel))
                return Error::InvalidChannel;
        }
        // Opened without the lock: replacing a stopped stream waits for its handler, and
        // OnFrameWanted takes the same lock, so holding it could block both threads for good.
        if (!m_speaker.Open())
            return Error::SoundCardFailure;
        std::scoped_lock held(m_fileLock);
        // Looks the channel up again, since it may have been deleted while the lock was free.
        return SetFilePlayout(channel, true);
    }
    receiver->Start();
    return Error::None;
}

Error CVoiceEngine::StopPlayout(int channel)
{
    CReceiveChannel* receiver = FindChannel(channel);
    if (!receiver)
    {
        std::scoped_lock held(m_fileLock);
        return SetFilePlayout(channel, false);
    }
    receiver->Stop();
    return Error::None;
}

// The caller holds m_fileLock, and the pointer is good only as long as it does, since
// DeleteChannel may erase the entry afterwards.
CVoiceEngine::FileChannel* CVoiceEngine::FindFileChannel(int channel)
{
    const auto found = m_fileChannels.find(channel);
    return found == m_fileChannels.end() ? nullptr : &found->second;
}

// Needs m_fileLock held. The flag is separate from the sound, so a channel may be started before
// it has a file.
Error CVoiceEngine::SetFilePlayout(int channel, bool playing)
{
    FileChannel* file = FindFileChannel(channel);
    if (!file)
        return Error::InvalidChannel;
    file->playing = playing;
    return Error::None;
}

// Gives the lowest free number after the receive channels, or -1 when there are already two file
// channels. With 4 receive channels the first gets 4 and the second 5; once 4 is deleted, it is
// given out again.
int CVoiceEngine::CreateChannel()
{
    std::scoped_lock held(m_fileLock);
    if (std::ssize(m_fileChannels) >= kMaxFileChannels)
        return -1;
    int channel = GetReceiveChannelCount();
    while (m_fileChannels.contains(channel))
        ++channel;
    m_fileChannels.emplace(channel, FileChannel{});
    return channel;
}

Error CVoiceEngine::DeleteChannel(int channel)
{
    // Locals are destroyed in reverse order, so this has to be declared before the lock for the
    // speaker's thread not to wait while the sound is freed.
    std::unique_ptr<CLoopedSound> sound; // freed after the lock
    std::scoped_lock held(m_fileLock);
    FileChannel* file = FindFileChannel(channel);
    if (!file)
        return Error::InvalidChannel;
    sound = std::move(file->sound);
    m_fileChannels.erase(channel);
    return Error::None;
}

Error CVoiceEngine::ReceivedRTPPacket(int channel, Bytes packet)
{
    CReceiveChannel* receiver = FindChannel(channel);
    return receiver ? receiver->Receive(packet) : Error::InvalidChannel;
}

Error CVoiceEngine::SetSendVADStatus(const VadStatus& status)
{
    if (!IsValid(status))
        return Error::InvalidArgument;
    m_sendChannel->SetVad(status);
    return Error::None;
}

Error CVoiceEngine::SetReceiveVADStatus(int channel, const VadStatus& status)
{
    if (!FindChannel(channel))
        return Error::InvalidChannel;
    if (!IsValid(status))
        return Error::InvalidArgument;
    // Kept for GetReceiveVADStatus; the receive channel itself is not told.
    m_receiveVad[channel] = status;
    return Error::None;
}

VadStatus CVoiceEngine::GetSendVADStatus() const
{
    return m_sendChannel->GetVad();
}

std::optional<VadStatus> CVoiceEngine::GetReceiveVADStatus(int channel) const
{
    return FindChannel(channel) ? std::optional(m_receiveVad[channel]) : std::nullopt;
}

Error CVoiceEngine::SetNSStatus(bool enable, NoiseMode mode)
{
    if (!IsValidMode(mode, NoiseMode::VeryHigh))
        return Error::InvalidArgument;
    // The mode is kept as the caller chose it, and only the processor gets the reduced level:
    // after Conference, GetNSStatus still tells Conference while High is in use.
    m_noise = {enable, Resolve(mode, m_noise.mode)};
    m_processor->SetNoiseSuppression(enable, NoiseLevel(m_noise.mode));
    return Error::None;
}

// All arguments are checked before anything is stored, so a refused call changes nothing. The
// processor gets only the switch; the mode and the suppressor's values are kept for the getters.
Error CVoiceEngine::SetECStatus(bool enable, EchoMode mode, int suppressorMode, int suppressorAttenuationDb)
{
    if (!IsValidMode(mode, EchoMode::Mobile) || suppressorMode < 0 || suppressorMode > kMaxSuppressorMode ||
        suppressorAttenuationDb < 0 || suppressorAttenuationDb > kMaxSuppressorAttenuationDb)
        return Error::InvalidArgument;
    m_echo = {enable, Resolve(mode, m_echo.mode)};
    m_echoSuppressor = {suppressorMode, suppressorAttenuationDb};
    m_processor->SetEchoCancellation(enable);
    return Error::None;
}

Error CVoiceEngine::SetAGCStatus(bool enable, GainMode mode)
{
    if (!IsValidMode(mode, GainMode::FixedDigital))
        return Error::InvalidArgument;
    // Unchanged is resolved against the mode kept here, so switching off and on with it brings
    // back the earlier choice.
    m_gain = {enable, Resolve(mode, m_gain.mode)};
    m_processor->SetGainControl(enable, GainAlgorithm(m_gain.mode));
    return Error::None;
}

ProcessingStatus<NoiseMode> CVoiceEngine::GetNSStatus() const
{
    return m_noise;
}

ProcessingStatus<EchoMode> CVoiceEngine::GetECStatus() const
{
    return m_echo;
}

std::pair<int, int> CVoiceEngine::GetEchoSuppressor() const
{
    return m_echoSuppressor;
}

ProcessingStatus<GainMode> CVoiceEngine::GetAGCStatus() const
{
    return m_gain;
}

int CVoiceEngine::GetSpeechInputLevel() const
{
    // A device that stopped by itself is still open, so its meter is read until it is closed.
    return m_microphone.IsOpen() ? m_inputLevel->GetLevel() : 0;
}

int CVoiceEngine::GetSpeechOutputLevel() const
{
    return m_speaker.IsOpen() ? m_outputLevel->GetLevel() : 0;
}

// The sound is heard once the channel is also started with StartPlayout; the two calls may come in
// either order.
Error CVoiceEngine::StartPlayingFileLocally(int channel, const std::wstring& path, FileFormat format, float scaling,
                                            int startMs, int stopMs)
{
    // The scaling's range is written as a negated test so that NaN, for which each comparison is
    // false, is refused too.
    if (format != FileFormat::Wave || !(scaling >= 0 && scaling <= kMaxFileScaling) || startMs < 0 || stopMs < 0)
        return Error::InvalidArgument;
    {
        // A first look, to refuse a wrong or busy channel without reading the file.
        std::scoped_lock held(m_fileLock);
        const FileChannel* file = FindFileChannel(channel);
        if (!file)
            return Error::InvalidChannel;
        if (file->sound)
            return Error::AlreadyPlaying;
    }
    // Loaded without the lock, which the speaker's thread needs for each frame; reading a file
    // meanwhile could make the sound stutter.
    std::unique_ptr<CLoopedSound> sound = CLoopedSound::Load(path, startMs, stopMs);
    if (!sound)
        return Error::BadFile;
    // The channel may have been deleted or given a sound during the loading, so both checks are
    // made again.
    std::scoped_lock held(m_fileLock);
    FileChannel* file = FindFileChannel(channel);
    if (!file)
        return Error::InvalidChannel;
    if (file->sound)
        return Error::AlreadyPlaying;
    // Set under the same lock as the sound, so that no frame is mixed with the scaling of an
    // earlier file.
    file->scaling = scaling;
    file->sound = std::move(sound);
    return Error::None;
}

// Succeeds also when no file is set. The playing flag stays, so a file given later to a started
// channel is heard at once.
Error CVoiceEngine::StopPlayingFileLocally(int channel)
{
    std::unique_ptr<CLoopedSound> sound; // freed after the lock
    std::scoped_lock held(m_fileLock);
    FileChannel* file = FindFileChannel(channel);
    if (!file)
        return Error::InvalidChannel;
    sound = std::move(file->sound);
    return Error::None;
}

// Runs on the microphone's thread. The processor changes the frame in place, so the meter and the
// encoder both get the processed sound.
void CVoiceEngine::OnFrameRecorded(Frame& frame)
{
    m_processor->ProcessCapture(frame);
    m_inputLevel->Update(frame);
    const std::vector<std::uint8_t> packet = m_sendChannel->Encode(frame);
    // Empty is the usual case while a packet is still being filled, and also during silence or
    // without a key.
    if (!packet.empty())
        m_transport.SendPacket(packet);
}

// Runs on the speaker's thread, and has to fill the frame before the device plays it.
void CVoiceEngine::OnFrameWanted(Frame& frame)
{
    // Starts at zero, so with no channel playing the frame is silence. The 32-bit sums leave room
    // for samples beyond 16 bits until the end.
    std::array<std::int32_t, kFrameSamples> mix{};
    for (const std::unique_ptr<CReceiveChannel>& channel : m_receiveChannels)
        channel->MixInto(mix);
    {
        std::scoped_lock held(m_fileLock);
        for (auto& [channel, file] : m_fileChannels)
        {
            // A stopped channel's sound is not read, so it does not move on meanwhile.
            if (!file.playing || !file.sound)
                continue;
            Frame sound;
            file.sound->ReadFrame(sound);
            std::transform(mix.begin(), mix.end(), sound.begin(), mix.begin(),
                           [&](std::int32_t sum, std::int16_t sample) {
                               // With the scaling at most 10, one sample adds no more than 327680
                               // either way.
                               return sum + static_cast<std::int32_t>(std::lround(sample * file.scaling));
                           });
        }
    }
    // Clipped only once everything is added, so that loud parts of opposite sign can still cancel
    // out. A sample of 30000 scaled by 2 makes 60000, and alone would be played as 32767.
    std::transform(mix.begin(), mix.end(), frame.begin(), [](std::int32_t sum) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, std::numeric_limits<std::int16_t>::min(),
                                                                  std::numeric_limits<std::int16_t>::max()));
    });
    m_outputLevel->Update(frame);
    // Comes last because the echo canceller has to know the sound as it is played, mixed and
    // clipped.
    m_processor->AnalyzeRender(frame);
}

} // namespace Voice
