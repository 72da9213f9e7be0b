#include "SharedViewCode/video/MultimediaProcessor.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

HRESULT CMultimediaProcessor::CreateClassEnumerator(REFCLSID category, CComPtr<IEnumMoniker>& enumerator) const
{
    CComPtr<ICreateDevEnum> devices;
    HRESULT result = devices.CoCreateInstance(CLSID_SystemDeviceEnum);
    if (FAILED(result))
        return result;
    result = devices->CreateClassEnumerator(category, enumerator.Put(), 0);
    return result == S_FALSE || (SUCCEEDED(result) && !enumerator) ? VFW_E_NOT_FOUND : result;
}

HRESULT CMultimediaProcessor::ReadStringProperty(IPropertyBag& bag, const wchar_t* name, std::wstring& value) const
{
    value.clear();
    CVariant variant;
    const HRESULT result = bag.Read(name, &variant, nullptr);
    const bool isText = SUCCEEDED(result) && variant.vt == VT_BSTR;
    if (isText && variant.bstrVal)
        value = variant.bstrVal;
    return SUCCEEDED(result) && !isText ? DISP_E_TYPEMISMATCH : result;
}

HRESULT CMultimediaProcessor::ReadDeviceNames(IPropertyBag& bag, std::wstring& friendlyName,
                                              std::wstring& devicePath) const
{
    HRESULT result = ReadStringProperty(bag, L"FriendlyName", friendlyName);
    if (FAILED(result))
    {
        LogError(L"Failed to retrieve device friendly name (i.e. device name)");
        return result;
    }
    result = ReadStringProperty(bag, L"DevicePath", devicePath);
    if (FAILED(result))
        LogError(L"Failed to retrieve device path name");
    return result;
}

} // namespace CorvaneClient
