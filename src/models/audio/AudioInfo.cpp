/*
 * Keeps the client's audio state and tells observers when it changes. Device, volume and level
 * changes go through Change on one of two Side records, which notes the side before it notifies;
 * device and volume changes may then be recorded as statistics. Where one notification covers
 * several fields, the plain ones are stored first, so that a handler reads them all new. The first
 * "not connected" state and the call requests reach observers by way of OnTimer.
 */
#include "models/audio/AudioInfo.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

namespace
{

constexpr int kPhoneStateTimer = 0;
constexpr int kCallRequestTimer = 1;
constexpr UINT kPhoneStateDelayMs = 200;

// A dragged slider would flood the statistics.
constexpr DWORD kVolumeStatisticIntervalMs = 1000;

} // namespace

int CAudioInfo::Side::FindIndex(int id) const
{
    const auto device = std::ranges::find(devices, id, &AudioDevice::id);
    return device == devices.end() ? kNoAudioDevice : static_cast<int>(device - devices.begin());
}

// The signed size keeps the comparison with a negative index correct. With three devices, 2 gives
// the last id, while 3 and -1 give kNoAudioDevice.
int CAudioInfo::Side::GetIdAt(int index) const
{
    return index >= 0 && index < std::ssize(devices) ? devices[index].id : kNoAudioDevice;
}

void CAudioInfo::SetAudioEnabledOnServer(bool enabled, AudioMode mode)
{
    // Stored before either notification, since IsComputerAudioAvailable combines the mode with the
    // flag.
    m_mode = mode;
    SetAndNotify(m_enabledOnServer, enabled);
    NotifyObservers(Hint::EnabledOnServer);
}

void CAudioInfo::SetAutoOpenMic(bool open)
{
    m_autoOpenMic = open;
    NotifyObservers(Hint::AutoOpenMic, open);
}

bool CAudioInfo::Change(Side& side, int Side::*field, int value, Hint hint)
{
    if (side.*field == value)
        return false;
    // Must precede the notification: handlers call GetLastChangedSide to learn whose value
    // changed. An unchanged value has returned above and leaves the side as it was.
    m_lastChangedSide = side.which;
    SetAndNotify(side.*field, value, hint);
    return true;
}

void CAudioInfo::SelectDevice(AudioSide which, int id)
{
    Side& side = SideOf(which);
    // The name is set before Change notifies, so a Device handler reads the new one. An id that is
    // not in the list is still selected, but the previous name stays.
    if (const int index = side.FindIndex(id); index != kNoAudioDevice)
        side.deviceName = side.devices[index].name;
    if (Change(side, &Side::deviceId, id, Hint::Device))
        GetStatCollector()->Record(StatCategory::Audio, "s", side.deviceStatistic);
}

// The speakers' volume is stored as it comes, out of range too; the engine refuses what it cannot set.
void CAudioInfo::ChangeVolume(AudioSide which, int volume)
{
    const bool input = which == AudioSide::Input;
    // Both ends are allowed: 0 and 255 pass, -1 and 256 are dropped.
    if (input && (volume < 0 || volume > kMaxAudioVolume))
        return;
    Side& side = SideOf(which);
    if (!Change(side, &Side::volume, volume, Hint::Volume))
        return;
    // A change to 0 is recorded each time, outside the time limit that RecordVolume applies.
    if (!input && volume == 0)
        GetStatCollector()->Record(StatCategory::Audio, "s", "MuteOutputVolume");
    RecordVolume(side);
}

void CAudioInfo::RecordVolume(Side& side)
{
    // Each side has its own stopwatch, and only a recorded change restarts it. Changes 400 and 900
    // ms after the last record are dropped and not made up later; one at 1100 ms is recorded.
    if (side.sinceVolumeStatistic.ElapsedMs() < kVolumeStatisticIntervalMs)
        return;
    side.sinceVolumeStatistic.Restart();
    GetStatCollector()->Record(StatCategory::Audio, "si", side.volumeStatistic, side.volume);
}

void CAudioInfo::SetMakeSoundForParticipantEvents(bool sound)
{
    SetIfChanged(m_soundForParticipantEvents, sound, Hint::SoundForParticipantEvents);
}

void CAudioInfo::SetAutoOpenMicsCheckboxShown(bool shown)
{
    SetAndNotify(m_autoOpenMicsCheckboxShown, shown, Hint::AutoOpenMicsCheckboxShown);
}

void CAudioInfo::SetVoiceBridge(const std::wstring& number, const std::wstring& code)
{
    SetAndNotify(m_voiceBridge, {number, code}, Hint::VoiceBridge);
}

void CAudioInfo::SetRecentOwnPhoneNumbers(const PhoneNumberList& numbers)
{
    SetAndNotify(m_recentOwnNumbers, numbers, Hint::RecentOwnPhoneNumbers);
}

void CAudioInfo::SetRecentParticipantPhoneNumbers(const PhoneNumberList& numbers)
{
    SetAndNotify(m_recentParticipantNumbers, numbers, Hint::RecentParticipantPhoneNumbers);
}

void CAudioInfo::SetDialOutRequest(const std::wstring& number, std::uint32_t participantId)
{
    m_dialOutParticipantId = participantId;
    SetAndNotify(m_dialOutNumber, number, Hint::DialOutRequest);
}

void CAudioInfo::SetCallRequestParticipant(std::uint32_t participantId)
{
    SetAndNotify(m_callRequestParticipantId, participantId, Hint::CallRequestParticipant);
}

void CAudioInfo::SetPhoneConferenceState(int state)
{
    // Only the step from 3 (unknown) to 0 is delayed; 3 to 1, or 1 to 0, goes straight through
    // SetIfChanged.
    if (m_phoneState != kPhoneStateUnknown || state != kPhoneNotConnected)
        return SetIfChanged(m_phoneState, state, Hint::PhoneConferenceState);
    // The getter returns the new state at once, before observers hear of it from the timer.
    m_phoneState = state;
    StartTimer(kPhoneStateTimer, kPhoneStateDelayMs, false);
}

void CAudioInfo::RaiseCallRequest()
{
    // Requests raised while handlers are still busy with an earlier one are dropped, not queued.
    if (!m_callRequestNotifying)
        StartTimer(kCallRequestTimer, 0, false);
}

void CAudioInfo::SetGenericPhoneDetails(bool show, const std::wstring& number, const std::wstring& passcode)
{
    m_showGenericAudio = show;
    SetAndNotify(m_genericPhone, {number, passcode}, Hint::GenericPhoneDetails);
}

void CAudioInfo::SetConferencePhoneDetails(bool set, const std::wstring& number, const std::wstring& passcode)
{
    m_conferencePhoneSet = set;
    SetAndNotify(m_conferencePhone, {number, passcode}, Hint::ConferencePhoneDetails);
}

void CAudioInfo::OnTimer(int timerId)
{
    if (timerId == kPhoneStateTimer)
    {
        NotifyObservers(Hint::PhoneConferenceState);
    }
    else if (timerId == kCallRequestTimer && !m_callRequestNotifying)
    {
        // A modal prompt in a handler runs its own message loop, so a timer can arrive here before
        // NotifyObservers returns. The flag keeps a second prompt from opening over the first.
        m_callRequestNotifying = true;
        NotifyObservers(Hint::CallRequest);
        m_callRequestNotifying = false;
    }
}

} // namespace CorvaneClient
