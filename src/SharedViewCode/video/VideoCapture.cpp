#include "SharedViewCode/video/VideoCapture.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

bool CVideoCapture::EnumerateDevices()
{
    CoInitialize(nullptr);
    CComPtr<IEnumMoniker> enumerator;
    if (FAILED(CreateClassEnumerator(CLSID_VideoInputDeviceCategory, enumerator)))
    {
        LogError(L"Failed to enumerate video devices.Make sure device is connected to the system");
        return false;
    }

    ClearDevices();
    CComPtr<IMoniker> moniker;
    while (enumerator->Next(1, moniker.Put(), nullptr) == S_OK)
    {
        CComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid())) || !bag)
        {
            LogWarning(L"Failed to bind to storage for this device.");
            continue;
        }
        AddDevice(*bag, *moniker);
    }
    return true;
}

void CVideoCapture::AddDevice(IPropertyBag& bag, IMoniker& moniker)
{
    CVideoCaptureDevice device;
    if (SUCCEEDED(ReadDeviceNames(bag, device.friendlyName, device.devicePath)))
    {
        device.moniker = &moniker;
        m_devices.push_back(std::move(device));
    }
}

void CVideoCapture::GetDeviceList(VideoDeviceList& list) const
{
    for (const CVideoCaptureDevice& device : m_devices)
        list.push_back({device.devicePath, device.friendlyName});
}

} // namespace CorvaneClient
