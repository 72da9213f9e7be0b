// The webcams that DirectShow knows of, read afresh for each refresh of the device list. User-interface thread.
#pragma once

#include "SharedViewCode/video/MultimediaProcessor.h"
#include "models/video/VideoInfo.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

struct CVideoCaptureDevice
{
    std::wstring devicePath;
    std::wstring friendlyName;
    CComPtr<IMoniker> moniker;
};

class CVideoCapture : public CMultimediaProcessor
{
public:
    // False, logged, when no webcam is to be had; the list is then left as it was.
    bool EnumerateDevices();
    // Skips, and logs, a device without both names.
    void AddDevice(IPropertyBag& bag, IMoniker& moniker);
    // Appends to the list, in enumeration order.
    void GetDeviceList(VideoDeviceList& list) const;
    void ClearDevices() { m_devices.clear(); }

private:
    std::vector<CVideoCaptureDevice> m_devices;
};

} // namespace CorvaneClient
