// The webcams of this machine, and the one that the user chose. A webcam goes by its friendly name, in any letter case.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

struct CVideoDeviceEntry
{
    std::wstring devicePath;
    std::wstring friendlyName;
};

using VideoDeviceList = std::vector<CVideoDeviceEntry>;

enum class VideoInfoHint
{
    Changed = 0,
    Selection = 1, // data: whether it is what was asked for
    DeviceList = 2
};

struct VideoSelectionChange
{
    bool exact = true; // false: the webcam asked for is not there, and the first one stands in
};

class CVideoInfo : public CObservable<VideoInfoHint, VideoSelectionChange>
{
public:
    const std::wstring& GetSelectedDevice() const { return m_selected; }
    bool HasSelectedDevice() const { return !m_selected.empty(); }
    const VideoDeviceList& GetDeviceList() const { return m_devices; }
    int GetDeviceCount() const { return static_cast<int>(m_devices.size()); }

    // Null when no listed webcam has the name.
    const CVideoDeviceEntry* FindDevice(const std::wstring& name) const;

    // These two keep the selection on a listed webcam, or empty if there is none.
    void SetSelectedDevice(const std::wstring& name);
    void SetDeviceList(const VideoDeviceList& devices);

    // The stored choice, taken as it is and without a notification.
    void RestoreSelectedDevice(const std::wstring& name) { m_selected = name; }

private:
    std::wstring m_selected;
    VideoDeviceList m_devices;
};

using IVideoInfoModel = const CVideoInfo;
using IVideoInfoObserver = CObserver<CVideoInfo>;

} // namespace CorvaneClient
