// The webcams of this machine, and the one that the user chose. A webcam goes by its device path, in any letter case:
// two webcams of one model share a friendly name, which is only for showing.
#pragma once

#include "models/Observer.h"

#include <optional>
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
    // The device path.
    const std::wstring& GetSelectedDevice() const { return m_selected; }
    bool HasSelectedDevice() const { return !m_selected.empty(); }
    // The selected webcam's friendly name; empty when no listed webcam is selected.
    std::wstring GetSelectedDeviceName() const;
    const VideoDeviceList& GetDeviceList() const { return m_devices; }
    int GetDeviceCount() const { return static_cast<int>(m_devices.size()); }

    // Null when no listed webcam has the path.
    const CVideoDeviceEntry* FindDevice(const std::wstring& path) const;

    // These two keep the selection on a listed webcam's path, or empty if there is none.
    void SetSelectedDevice(const std::wstring& path);
    void SetDeviceList(const VideoDeviceList& devices);

    // The stored choice, without a notification: the friendly name, and the path of the webcam of that name, which
    // versions before this one did not store. The next list turns it into the path of the webcam of that name and
    // path, or else of the first webcam of that name. An earlier build of this client stored the path in place of
    // the name, which is understood too.
    void RestoreSelectedDevice(const std::wstring& name, const std::wstring& path);

private:
    void ResolveStoredChoice();

    std::wstring m_selected;
    std::optional<std::wstring> m_storedName; // until the first list after a restore
    VideoDeviceList m_devices;
};

using IVideoInfoModel = const CVideoInfo;
using IVideoInfoObserver = CObserver<CVideoInfo>;

} // namespace CorvaneClient
