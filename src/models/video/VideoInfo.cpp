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
    ResolveStoredName();
    SetSelectedDevice(m_selected);
    NotifyObservers(Hint::DeviceList);
}

// Quietly, as the stored choice was taken: it is still the webcam that the user chose.
void CVideoInfo::ResolveStoredName()
{
    if (m_selected.empty() || FindDevice(m_selected))
        return;
    const auto named = std::ranges::find_if(
        m_devices, [&](const CVideoDeviceEntry& entry) { return EqualsNoCase(entry.friendlyName, m_selected); });
    if (named != m_devices.end())
        m_selected = named->devicePath;
}

} // namespace CorvaneClient
