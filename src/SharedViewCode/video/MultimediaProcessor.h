// The DirectShow steps that the device list and the capture view share. User-interface thread.
#pragma once

#include "SharedViewCode/video/DirectShow.h"

#include <string>

namespace CorvaneClient
{

class CMultimediaProcessor
{
public:
    virtual ~CMultimediaProcessor() = default;

    // VFW_E_NOT_FOUND when the category has no device.
    HRESULT CreateClassEnumerator(REFCLSID category, CComPtr<IEnumMoniker>& enumerator) const;
    // The string is empty on failure.
    HRESULT ReadStringProperty(IPropertyBag& bag, const wchar_t* name, std::wstring& value) const;
    // Logs which of the two could not be read.
    HRESULT ReadDeviceNames(IPropertyBag& bag, std::wstring& friendlyName, std::wstring& devicePath) const;
};

} // namespace CorvaneClient
