/*
 * Updates the base class first, then records a statistic, which leaves out the device path.
 */
#include "controllers/video/VideoInfoController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CVideoInfoController::SetDeviceList(const VideoDeviceList& devices)
{
    CVideoInfo::SetDeviceList(devices);
    // Read after the update, so the count describes the stored list.
    GetStatCollector()->Record(StatCategory::Video, "si", "DeviceList", GetDeviceCount());
}

void CVideoInfoController::SetDeviceSelection(const std::wstring& path)
{
    SetSelectedDevice(path);
    GetStatCollector()->Record(StatCategory::Video, "s", "DeviceSelection");
}

} // namespace CorvaneClient
