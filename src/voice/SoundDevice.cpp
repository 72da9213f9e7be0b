#include "voice/SoundDevice.h"

namespace Voice
{

CSoundDevice::CSoundDevice(ISoundDevices& devices, ISoundDevices::FrameHandler handler)
    : m_devices(devices), m_handler(std::move(handler))
{
}

bool CSoundDevice::Refresh()
{
    const std::optional<std::wstring> current =
        IsListed(m_index) ? std::optional(m_names[m_index]) : std::optional<std::wstring>();
    // Taken before the list, so that a change told meanwhile is read again.
    m_changes = m_devices.GetChangeCount();
    m_names = m_devices.GetNames();
    if (current)
    {
        const auto found = std::find(m_names.begin(), m_names.end(), *current);
        if (found == m_names.end())
        {
            Close();
            m_index = kNoDevice;
        }
        else
            m_index = static_cast<int>(found - m_names.begin());
    }
    return CanOpenAny();
}

bool CSoundDevice::HasChanged() const
{
    return HasStopped() || m_devices.GetChangeCount() != m_changes;
}

bool CSoundDevice::CanOpenAny() const
{
    return !m_names.empty();
}

void CSoundDevice::Select(int index)
{
    Close();
    m_index = IsListed(index) ? index : kNoDevice;
}

bool CSoundDevice::Open()
{
    if (!IsListed(m_index))
        return false;
    // A device that stopped serves no more, while the same device opened anew may: one whose format was changed
    // in the system's settings, or that was unplugged and has come back.
    if (HasStopped())
        Close();
    if (!m_stream)
        m_stream = m_devices.Open(m_index, m_handler);
    return m_stream != nullptr;
}

std::optional<int> CSoundDevice::GetVolume() const
{
    return m_stream ? m_stream->GetVolume() : std::nullopt;
}

bool CSoundDevice::SetVolume(int volume)
{
    return m_stream && volume >= 0 && volume <= kMaxVolume && m_stream->SetVolume(volume);
}

} // namespace Voice
