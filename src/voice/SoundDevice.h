// The microphone or the speaker in use, and the list from which it is chosen. For the engine owner's thread only.
#pragma once

#include "voice/SoundSystem.h"

namespace Voice
{

class CSoundDevice
{
public:
    CSoundDevice(ISoundDevices& devices, ISoundDevices::FrameHandler handler);

    // Reads the list anew, and tells whether a device of it can be opened. One that is open moves to its new index,
    // and is closed if it has gone.
    bool Refresh();
    // Whether the system told of a device that came, went or changed since the last Refresh, or the device in use
    // stopped by itself: the list is to be read again, and the device opened anew.
    bool HasChanged() const;
    // As of the last Refresh. No two are the same.
    const std::vector<std::wstring>& GetNames() const { return m_names; }

    int GetIndex() const { return m_index; }
    // Closes the device in use.
    void Select(int index);
    // Opens the selected device, also anew where it stopped by itself.
    bool Open();
    void Close() { m_stream.reset(); }
    // Open, though perhaps stopped.
    bool IsOpen() const { return m_stream != nullptr; }
    // Open, and stopped by itself: unplugged, changed or failed.
    bool HasStopped() const { return m_stream && m_stream->HasStopped(); }

    // 0 to kMaxVolume. Nothing and false while closed, and without a volume control.
    std::optional<int> GetVolume() const;
    bool SetVolume(int volume);

private:
    bool IsListed(int index) const { return index >= 0 && index < std::ssize(m_names); }
    bool CanOpenAny() const;

    ISoundDevices& m_devices;
    const ISoundDevices::FrameHandler m_handler;
    std::vector<std::wstring> m_names;
    int m_index = kNoDevice;
    std::unique_ptr<ISoundStream> m_stream;
    // The devices' count of changes at the last Refresh.
    unsigned m_changes = 0;
};

} // namespace Voice
