#include "models/video/VideoInfo.h"

#include "foundation/StringUtils.h"

namespace CorvaneClient
{

const CVideoDeviceEntry* CVideoInfo::FindDevice(const std::wstring& path) const
{
    const auto device = std::ranges::find_if(
        m_devices, [&](const CVideoDeviceEntry& entry) { return EqualsNoCase(entry.devicePath, path); });
    return device == m_devices.end() ? nullptr : &*device;
}

std::wstring CVideoInfo::GetSelectedDeviceName() const
{
    const CVideoDeviceEntry* selected = FindDevice(m_selected);
    return selected ? selected->friendlyName : std::wstring();
}

void CVideoInfo::SetSelectedDevice(const std::wstring& path)
{
    const bool listed = FindDevice(path) != nullptr;
    std::wstring selected = listed ? path : std::wstring();
    const bool substituted = !listed && !m_devices.empty();
    if (substituted)
        selected = m_devices.front().devicePath;

    if (EqualsNoCase(selected, m_selected))
        return;
    m_selected = std::move(selected);
    NotifyObservers(Hint::Selection, {.exact = !substituted});
}

void CVideoInfo::SetDeviceList(const VideoDeviceList& devices)
{
    const auto isKnown = [this](const CVideoDeviceEntry& entry) { return FindDevice(entry.devicePath) != nullptr; };
    const bool sameDevices = devices.size() == m_devices.size() && std::ranges::all_of(devices, isKnown);
    if (sameDevices && !(devices.empty() && HasSelectedDevice()))
        return;

    m_devices = devices;
    ResolveStoredChoice();
    SetSelectedDevice(m_selected);
    NotifyObservers(Hint::DeviceList);
}

void CVideoInfo::RestoreSelectedDevice(const std::wstring& name, const std::wstring& path)
{
    m_storedName = name;
    m_selected = path.empty() ? name : path;
}

// Quietly, as the stored choice was taken: it is still the webcam that the user chose. The name decides, since other
// versions may have chosen another webcam since the path was stored.
void CVideoInfo::ResolveStoredChoice()
{
    const std::optional<std::wstring> name = std::exchange(m_storedName, std::nullopt);
    if (!name || name->empty())
        return;
    const auto named = [&](const CVideoDeviceEntry& entry) { return EqualsNoCase(entry.friendlyName, *name); };
    if (const CVideoDeviceEntry* stored = FindDevice(m_selected); stored && named(*stored))
        return;
    const auto first = std::ranges::find_if(m_devices, named);
    // A name that no webcam has is taken as it is: as a path, or as a webcam that is gone.
    m_selected = first != m_devices.end() ? first->devicePath : *name;
}

} // namespace CorvaneClient
