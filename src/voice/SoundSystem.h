// The machine's microphones and speakers, as the voice engine sees them. Called on the engine owner's thread.
#pragma once

#include "foundation/WindowsVersion.h"
#include "voice/VoiceTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Voice
{

// An open device. Its destructor waits for a call of its handler to end.
class ISoundStream
{
public:
    virtual ~ISoundStream() = default;

    // 0 to kMaxVolume. Nothing and false when the device has no volume control.
    virtual std::optional<int> GetVolume() const = 0;
    virtual bool SetVolume(int volume) = 0;
    // True once the device has stopped by itself and plays or records nothing more: it was unplugged, its format was
    // changed in the system's settings, or it failed. It stays stopped; only a device opened anew plays again. Any
    // thread.
    virtual bool HasStopped() const = 0;
};

class ISoundDevices
{
public:
    // Called on the stream's thread for each frame: with a recorded one, or with one to fill for playing.
    using FrameHandler = std::function<void(Frame&)>;

    virtual ~ISoundDevices() = default;

    // In the order of the devices' indexes, which shift as devices come and go.
    virtual std::vector<std::wstring> GetNames() const = 0;
    // Null on failure.
    virtual std::unique_ptr<ISoundStream> Open(int index, FrameHandler handler) = 0;
    // Goes up each time the system tells of a device that came, went or changed, or of a new default device. The wave
    // functions tell of none: for them, the window's WM_DEVICECHANGE is all there is, and this stays 0.
    virtual unsigned GetChangeCount() const { return 0; }
};

struct SoundSystem
{
    ISoundDevices& microphones;
    ISoundDevices& speakers;
};

// The real devices, through waveIn and waveOut.
SoundSystem GetWaveSoundSystem();
// The real devices, through the core audio API of Windows Vista and later: the same names, in the same order, and
// the same volumes, with less delay. Where the API is missing, there are no devices.
SoundSystem GetCoreAudioSoundSystem();
bool HasCoreAudio();

// The core audio API where Windows has it, the wave functions before Vista; the log says which was taken.
SoundSystem GetSoundSystem(const WindowsVersion& windows = WindowsVersion::Current());

} // namespace Voice
