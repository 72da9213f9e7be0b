#include "models/video/VideoInfo.h"

#include "foundation/StringUtils.h"

namespace CorvaneClient
{

const CVideoDeviceEntry* CVideoInfo::FindDevice(const std::wstring& name) const
{
    const auto device = std::ranges::find_if(
        m_devices, [&](const CVideoDeviceEntry& entry) { return EqualsNoCase(entry.friendlyName, name); });
    return device == m_devices.end() ? nullptr : &*device;
}

void CVideoInfo::SetSelectedDevice(const std::wstring& name)
{
    const bool listed = FindDevice(name) != nullptr;
    std::wstring selected = listed ? name : std::wstring();
    const bool substituted = !listed && !m_devices.empty();
    if (substituted)
        selected = m_devices.front().friendlyName;

    if (EqualsNoCase(selected, m_selected))
        return;
    m_selected = std::move(selected);
    NotifyObservers(Hint::Selection, {.exact = !substituted});
}

void CVideoInfo::SetDeviceList(const VideoDeviceList& devices)
{
    const auto isKnown = [this](const CVideoDeviceEntry& entry) { return FindDevice(entry.friendlyName) != nullptr; };
    const bool sameNames = devices.size() == m_devices.size() && std::ranges::all_of(devices, isKnown);
    if (sameNames && !(devices.empty() && HasSelectedDevice()))
        return;

    m_devices = devices;
    SetSelectedDevice(m_selected);
    NotifyObservers(Hint::DeviceList);
}

} // namespace CorvaneClient
