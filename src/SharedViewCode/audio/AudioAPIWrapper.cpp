#include "SharedViewCode/audio/AudioAPIWrapper.h"

#include "SharedViewCode/audio/GIPSTransport.h"
#include "controllers/ControllerManager.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "registrations/ProductConstants.h"
#include "voice/VoiceEngine.h"

namespace CorvaneClient
{
namespace
{

using Voice::Error;

constexpr int kSendChannel = 0; // as the log names it
constexpr int kQualityBitRate = 20000;
constexpr int kBandwidthBitRate = 10000;
constexpr int kIsacPacketSamples = 960;
constexpr wchar_t kPreferredCodecName[] = L"ISAC";
// The voice processing that every channel starts with: silence is detected, and not sent.
constexpr Voice::VadStatus kSilenceSuppression{.enabled = true, .mode = 1, .disableDtx = false};
constexpr Voice::NoiseMode kNoiseSuppression = Voice::NoiseMode::High;
constexpr Voice::EchoMode kEchoCancellation = Voice::EchoMode::Canceller;
constexpr int kEchoSuppressorMode = 0;
constexpr int kEchoSuppressorAttenuationDb = 28;
constexpr Voice::GainMode kGainControl = Voice::GainMode::Default;

// The key text's first bytes, in the ANSI code page, as master key and salt; a shorter text is padded with zeros.
Voice::SrtpKey KeyFromText(const std::wstring& text)
{
    Voice::SrtpKey key{};
    if (text.empty())
        return key;
    std::string narrow(text.size() * 2, '\0');
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                           static_cast<int>(narrow.size()), nullptr, nullptr);
    std::copy_n(narrow.data(), std::clamp<int>(length, 0, static_cast<int>(key.size())), key.data());
    return key;
}

// Logs a step of the rekeying that failed, after which the rekeying stops.
bool RekeyStep(Error error, const wchar_t* failure, int channel)
{
    if (error == Error::None)
        return true;
    LogError(failure, channel, static_cast<int>(error));
    return false;
}

} // namespace

CAudioAPIWrapper::CAudioAPIWrapper(CControllerManager& manager, Voice::SoundSystem sound)
    : m_manager(manager), m_sound(sound), m_mixTrace(manager.GetClock(), kMostMixLinesPerSecond)
{
}

CAudioAPIWrapper::~CAudioAPIWrapper()
{
    CloseAll();
}

std::wstring CAudioAPIWrapper::GetErrorText(Error error)
{
    const int code = static_cast<int>(error);
    const wchar_t* text = code > 0 ? L"[%d - Please refer to GIPS VoiceEngine document for details of this error code]"
                                   : L"[%d - Undefined in GIP VoiceEngine document]";
    switch (error)
    {
    case Error::None:
        text = L"[%d - No error]";
        break;
    case Error::AlreadySending:
        text = L"[%d - VE is Already Sending]";
        break;
    case Error::AlreadyPlaying:
        text = L"[%d - VE is Already Playing]";
        break;
    case Error::SoundCardFailure:
        text = L"[%d - Sound Card Failure]";
        break;
    case Error::CannotOpenRecording:
        text = L"[%d - Cannot open sound card for recording]";
        break;
    default:
        break;
    }
    return Format(text, code);
}

bool CAudioAPIWrapper::Fail(std::wstring& errorText, const std::wstring& text)
{
    errorText = text;
    LogError(L"%s", text);
    LogError(L"ERROR in initializing GIPS, error = %s", text);
    CloseAll();
    return false;
}

bool CAudioAPIWrapper::Init(AudioOptType type, int recordingIndex, int playoutIndex, std::wstring& errorText)
{
    if (m_pVoiceEngine)
    {
        errorText = L"Audio API wrapper object already initialized";
        LogError(L"%s", errorText);
        return false;
    }
    m_pTransport = std::make_unique<CGIPSTransport>(*this, m_manager);
    LogTrace(L"About to call GIPSVE_Init");
    try
    {
        m_pVoiceEngine = std::make_unique<Voice::CVoiceEngine>(m_sound, *m_pTransport, kMaxSimultaneousTalkers);
    }
    catch (const Voice::CChannelError& error)
    {
        m_pTransport.reset();
        return Fail(errorText, Format(error.IsSendChannel() ? L"Failed to create audio send channel. %s"
                                                            : L"Failed to create audio receive channel. %s",
                                      GetErrorText(error.GetCode())));
    }
    catch (const std::exception& error)
    {
        LogError(L"The voice engine could not start: %S", error.what());
        m_pTransport.reset();
        errorText = L"Failed to create GIPS Voice Engine object";
        LogError(L"%s", errorText);
        return false;
    }
    LogTrace(L"GIPS initialization succeeded");
    LogTrace(L"GIPSVE_Init done");
    m_freeChannels.assign(m_pVoiceEngine->GetReceiveChannelCount(), true);

    CheckRecordingDevices();
    CheckPlayoutDevices();
    if (!SetUpChannels(errorText))
        return false;
    std::optional<Voice::CodecInfo> codec = FindPreferredCodec();
    if (!codec)
        return Fail(errorText, L"Failed to locate preferred audio codec");
    // Also without a microphone, so that one that is plugged in later sends at the meeting's rate.
    TuneCodec(*codec, type);
    if (const Error error = m_pVoiceEngine->SetSendCodec(*codec); error != Error::None)
        return Fail(errorText, Format(L"Failed to set codec for sending. %s", GetErrorText(error)));
    if (!SetUpVoiceProcessing(errorText))
        return false;
    const Error devices = m_pVoiceEngine->SetSoundDevices(m_bRecordingAvail ? recordingIndex : Voice::kNoDevice,
                                                          m_bPlayoutAvail ? playoutIndex : Voice::kNoDevice);
    if (devices != Error::None)
        return Fail(errorText, Format(L"Failed to set sound devices. %s", GetErrorText(devices)));
    if (m_bRecordingAvail && !OpenMicInternally())
        return Fail(errorText,
                    L"Failed to open microphone after creating the sending channel. " + GetErrorText(m_openMicError));
    return true;
}

// Silence suppression on the send channel, then on each receive channel in turn.
bool CAudioAPIWrapper::SetUpChannels(std::wstring& errorText)
{
    constexpr wchar_t kFailure[] = L"Failed to enable silence suppression. %s";
    if (const Error error = m_pVoiceEngine->SetSendVADStatus(kSilenceSuppression); error != Error::None)
        return Fail(errorText, Format(kFailure, GetErrorText(error)));
    for (int channel = 0; channel < m_pVoiceEngine->GetReceiveChannelCount(); ++channel)
    {
        if (const Error error = m_pVoiceEngine->SetReceiveVADStatus(channel, kSilenceSuppression); error != Error::None)
            return Fail(errorText, Format(kFailure, GetErrorText(error)));
    }
    return true;
}

// Noise suppression, echo cancellation and gain control, in that order.
bool CAudioAPIWrapper::SetUpVoiceProcessing(std::wstring& errorText)
{
    if (const Error error = m_pVoiceEngine->SetNSStatus(true, kNoiseSuppression); error != Error::None)
        return Fail(errorText, Format(L"Failed to enable and set noise suppression level. %s", GetErrorText(error)));
    if (const Error error =
            m_pVoiceEngine->SetECStatus(true, kEchoCancellation, kEchoSuppressorMode, kEchoSuppressorAttenuationDb);
        error != Error::None)
        return Fail(errorText, Format(L"Failed to enable acoustic echo cancellation. %s", GetErrorText(error)));
    if (const Error error = m_pVoiceEngine->SetAGCStatus(true, kGainControl); error != Error::None)
        return Fail(errorText, Format(L"Failed to enable automatic gain control. %s", GetErrorText(error)));
    return true;
}

bool CAudioAPIWrapper::CloseAll()
{
    if (!m_pVoiceEngine)
        return false;
    CloseMicInternally();
    m_bSending = false;
    {
        // From here on, a packet that arrives on the network's thread finds no speaker and leaves the engine alone.
        std::scoped_lock held(m_lock);
        StopPlayout();
        m_sourceChannels.clear();
        m_freeChannels.clear();
        m_bPlayingFile = false;
        m_bPlayoutAvail = false;
    }
    m_nFileChannel = kNoChannel;
    // Ends the engine's threads, which call the transport, before the transport goes.
    m_pVoiceEngine.reset();
    m_pTransport.reset();
    m_bRecordingAvail = false;
    m_bSrtpEnabled = false;
    m_srtpKey = {};
    m_lastGetterFailure = Getter::None;
    return true;
}

bool CAudioAPIWrapper::StartSending()
{
    if (!m_bRecordingAvail)
        return false;
    if (!m_bSending)
        m_pVoiceEngine->RestartSendStream();
    m_bSending = true;
    return true;
}

bool CAudioAPIWrapper::StopSending()
{
    if (!m_bRecordingAvail)
        return false;
    m_bSending = false;
    return true;
}

bool CAudioAPIWrapper::OpenMicInternally()
{
    if (!m_bRecordingAvail)
        return false;
    m_bMicOpen = true;
    m_openMicError = m_pVoiceEngine->StartSend();
    if (m_openMicError == Error::AlreadySending)
        m_openMicError = Error::None;
    if (m_openMicError != Error::None)
        LogError(L"Failed to open mic internally. %s.", GetErrorText(m_openMicError));
    return m_openMicError == Error::None;
}

void CAudioAPIWrapper::CloseMicInternally()
{
    if (!m_bMicOpen)
        return;
    if (m_openMicError != Error::None)
    {
        LogError(L"Trying to close mic internally while it is available. But CRASH may happen since previous opening "
                 L"failed due to %s",
                 GetErrorText(m_openMicError));
        m_openMicError = Error::None;
    }
    m_pVoiceEngine->StopSend();
    m_bMicOpen = false;
}

std::optional<int> CAudioAPIWrapper::AcquireReceiveChannel()
{
    const auto free = std::find(m_freeChannels.begin(), m_freeChannels.end(), true);
    if (free == m_freeChannels.end())
        return std::nullopt;
    *free = false;
    return static_cast<int>(free - m_freeChannels.begin());
}

void CAudioAPIWrapper::ReleaseReceiveChannel(int channel)
{
    if (channel >= 0 && channel < std::ssize(m_freeChannels))
        m_freeChannels[channel] = true;
}

bool CAudioAPIWrapper::AddSource(std::uint32_t sourceId)
{
    std::scoped_lock held(m_lock);
    if (!m_bPlayoutAvail)
        return false;
    if (m_sourceChannels.contains(sourceId))
        return true;
    const std::optional<int> channel = AcquireReceiveChannel();
    if (!channel)
    {
        LogError(L"No more audio receive channel available");
        return false;
    }
    if (!m_bPlayingFile)
    {
        const Error error = m_pVoiceEngine->StartPlayout(*channel);
        if (error != Error::None)
        {
            LogError(L"Failed to start playout on audio receive channel. %s", GetErrorText(error));
            ReleaseReceiveChannel(*channel);
            return false;
        }
    }
    m_sourceChannels.emplace(sourceId, *channel);
    return true;
}

bool CAudioAPIWrapper::RemoveSource(std::uint32_t sourceId)
{
    std::scoped_lock held(m_lock);
    if (!m_bPlayoutAvail)
        return false;
    const auto source = m_sourceChannels.find(sourceId);
    if (source == m_sourceChannels.end())
    {
        LogError(L"Failed to locate receive channel for the source ID %u to remove", sourceId);
        return false;
    }
    const Error error = m_pVoiceEngine->StopPlayout(source->second);
    if (error != Error::None)
        LogError(L"Failed to stop playout. %s", GetErrorText(error));
    ReleaseReceiveChannel(source->second);
    m_sourceChannels.erase(source);
    return true;
}

bool CAudioAPIWrapper::HasSource(std::uint32_t sourceId) const
{
    std::scoped_lock held(m_lock);
    return m_bPlayoutAvail && m_sourceChannels.contains(sourceId);
}

bool CAudioAPIWrapper::MixAudioPacket(std::uint32_t sourceId, Voice::Bytes packet)
{
    std::scoped_lock held(m_lock);
    if (!m_bPlayoutAvail)
        return false;
    if (m_bPlayingFile)
        return true;
    const auto source = m_sourceChannels.find(sourceId);
    if (source == m_sourceChannels.end())
    {
        m_mixTrace.Log(LogLevel::Error, L"Failed to locate receive channel for the source ID %u to mix audio packet",
                       sourceId);
        return false;
    }
    const Error error = m_pVoiceEngine->ReceivedRTPPacket(source->second, packet);
    if (error != Error::None)
    {
        m_mixTrace.Log(LogLevel::Error, L"Failed to mix audio packet. %s", GetErrorText(error));
        return false;
    }
    return true;
}

bool CAudioAPIWrapper::StartPlayout()
{
    bool started = true;
    for (const auto& [sourceId, channel] : m_sourceChannels)
    {
        const Error error = sourceId == 0 ? Error::None : m_pVoiceEngine->StartPlayout(channel);
        if (error != Error::None)
        {
            LogError(L"Failed to start playout. %s", GetErrorText(error));
            started = false;
        }
    }
    return started;
}

bool CAudioAPIWrapper::StopPlayout()
{
    bool stopped = true;
    for (const auto& [sourceId, channel] : m_sourceChannels)
    {
        const Error error = sourceId == 0 ? Error::None : m_pVoiceEngine->StopPlayout(channel);
        if (error != Error::None)
        {
            LogError(L"Failed to stop playout. %s", GetErrorText(error));
            stopped = false;
        }
    }
    return stopped;
}

// The rate is the send channel's, and holds for a microphone that is plugged in later: it is set also without one, and
// only the result tells that there is none.
bool CAudioAPIWrapper::OptimizeIsac(AudioOptType type)
{
    if (!m_pVoiceEngine)
        return false;
    Voice::CodecInfo codec = m_pVoiceEngine->GetSendCodec();
    if (TuneCodec(codec, type) && m_bRecordingAvail)
        LogTrace(type == AudioOptType::SoundQuality ? L"Adjusted ISAC to optimize quality"
                                                    : L"Adjusted ISAC to optimize bandwidth");
    if (const Error error = m_pVoiceEngine->SetSendCodec(codec); error != Error::None)
    {
        LogError(L"Failed to adjust current send codec parameters. %s", GetErrorText(error));
        return false;
    }
    return m_bRecordingAvail;
}

std::optional<Voice::CodecInfo> CAudioAPIWrapper::FindPreferredCodec() const
{
    for (const Voice::CodecInfo& codec : m_pVoiceEngine->GetCodecs())
    {
        if (AnsiToWide(codec.name).find(kPreferredCodecName) != std::wstring::npos)
            return codec;
    }
    return std::nullopt;
}

bool CAudioAPIWrapper::TuneCodec(Voice::CodecInfo& codec, AudioOptType type)
{
    if (AnsiToWide(codec.name).find(kPreferredCodecName) == std::wstring::npos)
        return false;
    if (type != AudioOptType::SoundQuality && type != AudioOptType::Bandwidth)
        return false;
    codec.rate = type == AudioOptType::SoundQuality ? kQualityBitRate : kBandwidthBitRate;
    codec.packetSize = kIsacPacketSamples;
    return true;
}

// Each keeps the mode that it has.
bool CAudioAPIWrapper::SetEchoCancellation(bool enable)
{
    if (!m_pVoiceEngine)
        return false;
    const Voice::ProcessingStatus<Voice::EchoMode> current = m_pVoiceEngine->GetECStatus();
    if (current.enabled == enable)
        return true;
    const Error error =
        m_pVoiceEngine->SetECStatus(enable, current.mode, kEchoSuppressorMode, kEchoSuppressorAttenuationDb);
    if (error == Error::None)
        return true;
    LogError(L"Failed to set current EC status. %s", GetErrorText(error));
    return false;
}

bool CAudioAPIWrapper::SetAutomaticGainControl(bool enable)
{
    if (!m_pVoiceEngine)
        return false;
    const Voice::ProcessingStatus<Voice::GainMode> current = m_pVoiceEngine->GetAGCStatus();
    if (current.enabled == enable)
        return true;
    if (const Error error = m_pVoiceEngine->SetAGCStatus(enable, current.mode); error != Error::None)
    {
        LogError(L"Failed to set current AG status. %s", GetErrorText(error));
        return false;
    }
    return true;
}

bool CAudioAPIWrapper::IsEchoCancellationOn() const
{
    return m_pVoiceEngine && m_pVoiceEngine->GetECStatus().enabled;
}

bool CAudioAPIWrapper::IsAutomaticGainControlOn() const
{
    return m_pVoiceEngine && m_pVoiceEngine->GetAGCStatus().enabled;
}

bool CAudioAPIWrapper::EnableEncryption(const std::wstring& keyText)
{
    if (!m_pVoiceEngine)
        return false;
    if (m_bSrtpEnabled)
        return true;
    if (keyText.empty())
        LogWarning(L"The meeting's voice key is empty");
    m_srtpKey = KeyFromText(keyText);
    const Error sending = m_pVoiceEngine->EnableSRTPSend(m_srtpKey);
    if (sending != Error::None)
    {
        LogError(L"Failed to enable SRTP for a send channel. %s", GetErrorText(sending));
        return false;
    }
    for (int channel = 0; channel < m_pVoiceEngine->GetReceiveChannelCount(); ++channel)
    {
        const Error receiving = m_pVoiceEngine->EnableSRTPReceive(channel, m_srtpKey);
        if (receiving != Error::None)
        {
            LogError(L"Failed to enable SRTP for a receive channel. %s", GetErrorText(receiving));
            return false;
        }
    }
    m_bSrtpEnabled = true;
    return true;
}

void CAudioAPIWrapper::RekeySrtp()
{
    if (!m_pVoiceEngine || !m_bSrtpEnabled)
        return;
    // Counters start again in a new context: a new stream keeps them from repeating a key stream of the old one.
    m_pVoiceEngine->RestartSendStream();
    if (!RekeyStep(m_pVoiceEngine->DisableSRTPSend(), L"Failed to disable SRTP for a send channel %i. error= %i",
                   kSendChannel) ||
        !RekeyStep(m_pVoiceEngine->EnableSRTPSend(m_srtpKey), L"Failed to enable SRTP for a send channel %i. error= %i",
                   kSendChannel))
        return;
    for (int channel = 0; channel < m_pVoiceEngine->GetReceiveChannelCount(); ++channel)
    {
        if (!RekeyStep(m_pVoiceEngine->DisableSRTPReceive(channel),
                       L"Failed to disable SRTP for a receive channel %i. error= %i", channel) ||
            !RekeyStep(m_pVoiceEngine->EnableSRTPReceive(channel, m_srtpKey),
                       L"Failed to enable SRTP for a receive channel %i. error= %i", channel))
            return;
    }
}

// The audio-info model names a device by its index, so after a check the engine is on the device that now has the
// index it had: where a device came or went, the view chooses again by name, and switches devices only when that
// gives another index. A microphone that was open is closed while the list is read, and opened again.
bool CAudioAPIWrapper::CheckRecordingDevices()
{
    if (!m_pVoiceEngine)
        return false;
    Voice::CSoundDevice& microphone = m_pVoiceEngine->GetMicrophone();
    const int index = microphone.GetIndex();
    const bool reopen = m_bRecordingAvail && m_bMicOpen;
    if (reopen)
        CloseMicInternally();
    m_bRecordingAvail = microphone.Refresh();
    microphone.Select(index);
    if (reopen && microphone.GetIndex() != Voice::kNoDevice)
        OpenMicInternally();
    return m_bRecordingAvail;
}

// The same for the speaker, around which the sources' playout stops and starts again.
bool CAudioAPIWrapper::CheckPlayoutDevices()
{
    if (!m_pVoiceEngine)
        return false;
    std::scoped_lock held(m_lock);
    Voice::CSoundDevice& speaker = m_pVoiceEngine->GetSpeaker();
    const int index = speaker.GetIndex();
    const bool reopen = m_bPlayoutAvail && speaker.IsOpen();
    StopPlayout();
    speaker.Close();
    m_bPlayoutAvail = speaker.Refresh();
    speaker.Select(index);
    if (reopen && speaker.GetIndex() != Voice::kNoDevice && !speaker.Open())
        LogError(L"Failed to start playout. %s", GetErrorText(Error::SoundCardFailure));
    if (!m_bPlayingFile)
        StartPlayout();
    return m_bPlayoutAvail;
}

bool CAudioAPIWrapper::HaveDevicesChanged() const
{
    return m_pVoiceEngine &&
           (m_pVoiceEngine->GetMicrophone().HasChanged() || m_pVoiceEngine->GetSpeaker().HasChanged());
}

namespace
{

std::optional<std::wstring> NameAt(const std::vector<std::wstring>& names, int index)
{
    return index >= 0 && index < std::ssize(names) ? std::optional(names[index]) : std::nullopt;
}

} // namespace

Voice::CSoundDevice& CAudioAPIWrapper::Device(AudioSide side) const
{
    return side == AudioSide::Input ? m_pVoiceEngine->GetMicrophone() : m_pVoiceEngine->GetSpeaker();
}

int CAudioAPIWrapper::GetNumDevices(AudioSide side) const
{
    return m_pVoiceEngine ? static_cast<int>(Device(side).GetNames().size()) : 0;
}

std::optional<std::wstring> CAudioAPIWrapper::GetDeviceName(AudioSide side, int index) const
{
    return m_pVoiceEngine ? NameAt(Device(side).GetNames(), index) : std::nullopt;
}

std::optional<int> CAudioAPIWrapper::FindRecordingDevice(const std::wstring& name) const
{
    if (!m_pVoiceEngine)
        return std::nullopt;
    const std::vector<std::wstring>& names = m_pVoiceEngine->GetMicrophone().GetNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? std::nullopt : std::optional(static_cast<int>(found - names.begin()));
}

int CAudioAPIWrapper::GetRecordingDevice() const
{
    return m_pVoiceEngine ? m_pVoiceEngine->GetMicrophone().GetIndex() : Voice::kNoDevice;
}

int CAudioAPIWrapper::GetPlayoutDevice() const
{
    return m_pVoiceEngine ? m_pVoiceEngine->GetSpeaker().GetIndex() : Voice::kNoDevice;
}

bool CAudioAPIWrapper::SetSoundDevices(int recordingIndex, int playoutIndex)
{
    if (!m_pVoiceEngine)
        return false;
    if (!m_bRecordingAvail && !m_bPlayoutAvail)
    {
        LogError(L"Failed to detect new devices, please restart Corvane.");
        return false;
    }
    CloseMicInternally();
    bool result = true;
    {
        std::scoped_lock held(m_lock);
        StopPlayout();
        const Error error = m_pVoiceEngine->SetSoundDevices(m_bRecordingAvail ? recordingIndex : Voice::kNoDevice,
                                                            m_bPlayoutAvail ? playoutIndex : Voice::kNoDevice);
        if (error != Error::None)
        {
            LogError(L"Failed to set sound devices. %s", GetErrorText(error));
            result = false;
        }
        if (!m_bPlayingFile)
            StartPlayout();
    }
    if (m_bRecordingAvail)
        OpenMicInternally();
    return result;
}

bool CAudioAPIWrapper::SetSoundDevice(AudioSide side, int index)
{
    if (side == AudioSide::Input)
        return SetSoundDevices(index, GetPlayoutDevice());
    return SetSoundDevices(GetRecordingDevice(), index);
}

void CAudioAPIWrapper::ReportGetterFailure(Getter getter, const wchar_t* failure, Error error) const
{
    if (m_lastGetterFailure == getter)
        return;
    LogError(failure, GetErrorText(error));
    m_lastGetterFailure = getter;
}

int CAudioAPIWrapper::GetSpeechLevel(AudioSide side) const
{
    const bool input = side == AudioSide::Input;
    if (!(input ? m_bRecordingAvail : m_bPlayoutAvail.load()))
        return 0;
    if (!Device(side).IsOpen())
    {
        if (input)
            ReportGetterFailure(Getter::SpeechInputLevel, L"Failed to get speech input level. %s",
                                Error::CannotOpenRecording);
        else
            ReportGetterFailure(Getter::SpeechOutputLevel, L"Failed to get speech output level. %s",
                                Error::SoundCardFailure);
        return 0;
    }
    return input ? m_pVoiceEngine->GetSpeechInputLevel() : m_pVoiceEngine->GetSpeechOutputLevel();
}

std::optional<int> CAudioAPIWrapper::GetVolume(Getter getter, const Voice::CSoundDevice& device, const wchar_t* failure)
{
    const std::optional<int> volume = device.GetVolume();
    if (!volume)
        ReportGetterFailure(getter, failure, Error::SoundCardFailure);
    return volume;
}

std::optional<int> CAudioAPIWrapper::GetMicVolume()
{
    if (!m_bRecordingAvail)
        return std::nullopt;
    return GetVolume(Getter::MicVolume, m_pVoiceEngine->GetMicrophone(), L"Failed to get mic volume. %s");
}

std::optional<int> CAudioAPIWrapper::GetSpeakerVolume()
{
    if (!m_bPlayoutAvail)
        return std::nullopt;
    return GetVolume(Getter::SpeakerVolume, m_pVoiceEngine->GetSpeaker(), L"Failed to get speaker volume. %s");
}

bool CAudioAPIWrapper::SetMicVolume(int volume)
{
    if (!m_bRecordingAvail)
    {
        LogError(L"Failed to set mic volume.because !m_bRecordingAvail");
        return false;
    }
    if (static_cast<unsigned>(volume) > static_cast<unsigned>(Voice::kMaxVolume))
        return false;
    if (m_pVoiceEngine->GetMicrophone().SetVolume(volume))
        return true;
    LogError(L"Failed to set mic volume. %s", GetErrorText(Error::SoundCardFailure));
    return false;
}

bool CAudioAPIWrapper::SetSpeakerVolume(int volume)
{
    if (!m_bPlayoutAvail || static_cast<unsigned>(volume) > static_cast<unsigned>(Voice::kMaxVolume))
        return false;
    if (m_pVoiceEngine->GetSpeaker().SetVolume(volume))
        return true;
    LogError(L"Failed to set speaker volume. %s", GetErrorText(Error::SoundCardFailure));
    return false;
}

bool CAudioAPIWrapper::PlayFile(const std::wstring& path, Voice::FileFormat format, float scaling, int startMs,
                                int stopMs)
{
    if (!m_bPlayoutAvail)
        return false;
    if (m_nFileChannel != kNoChannel)
    {
        LogError(L"Failed playfile. %s", GetErrorText(Error::AlreadyPlaying));
        return false;
    }
    const int channel = m_pVoiceEngine->CreateChannel();
    if (channel == kNoChannel)
    {
        LogError(L"Failed to create audio receive channel for playfile. %s", GetErrorText(Error::ChannelNotCreated));
        return false;
    }
    {
        std::scoped_lock held(m_lock);
        StopPlayout();
        m_bPlayingFile = true;
    }
    m_nFileChannel = channel;
    if (const Error error = m_pVoiceEngine->StartPlayout(channel); error != Error::None)
    {
        LogError(L"Failed to start playout on audio receive channel for playfile. %s", GetErrorText(error));
        // The meeting is not left silent for a test sound that did not play.
        StopPlayingFile();
        return false;
    }
    if (const Error error = m_pVoiceEngine->StartPlayingFileLocally(channel, path, format, scaling, startMs, stopMs);
        error != Error::None)
    {
        LogError(L"Failed playfile. %s", GetErrorText(error));
        StopPlayingFile();
        return false;
    }
    return true;
}

// Also when the speakers have gone meanwhile: the meeting's sound comes back with them.
bool CAudioAPIWrapper::StopPlayingFile()
{
    if (!m_pVoiceEngine)
        return false;
    bool stopped = true;
    if (const int channel = std::exchange(m_nFileChannel, kNoChannel); channel != kNoChannel)
    {
        if (const Error error = m_pVoiceEngine->StopPlayingFileLocally(channel); error != Error::None)
        {
            LogError(L"Failed stop playing file. %s", GetErrorText(error));
            stopped = false;
        }
        if (const Error error = m_pVoiceEngine->DeleteChannel(channel); error != Error::None)
        {
            LogError(L"Failed to close audio receive channel for playfile. %s", GetErrorText(error));
            stopped = false;
        }
    }
    std::scoped_lock held(m_lock);
    const bool wasPlaying = std::exchange(m_bPlayingFile, false);
    return (!wasPlaying || StartPlayout()) && stopped;
}

bool CAudioAPIWrapper::IsPlayingFile() const
{
    std::scoped_lock held(m_lock);
    return m_bPlayingFile;
}

} // namespace CorvaneClient
