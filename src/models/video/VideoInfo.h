// The webcams of this machine, and the one that the user chose. A webcam goes by its device path, in any letter case:
// two webcams of one model share a friendly name, which is only for showing.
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

    // Null when no listed webcam has the path.
    const CVideoDeviceEntry* FindDevice(const std::wstring& path) const;

    // These two keep the selection on a listed webcam's path, or empty if there is none.
    void SetSelectedDevice(const std::wstring& path);
    void SetDeviceList(const VideoDeviceList& devices);

    // The stored choice, taken as it is and without a notification. Earlier versions stored the friendly name: the
    // next list turns such a choice into the path of the first webcam of that name.
    void RestoreSelectedDevice(const std::wstring& choice) { m_selected = choice; }

private:
    void ResolveStoredName();

    std::wstring m_selected;
    VideoDeviceList m_devices;
};

using IVideoInfoModel = const CVideoInfo;
using IVideoInfoObserver = CObserver<CVideoInfo>;

} // namespace CorvaneClient
