/*
 * Publishes a fake webcam under a fresh class id in two steps: the constructor registers a class
 * factory with COM, then writes the registry entry that device enumeration reads. The destructor
 * undoes both in reverse order. The factory shares one TestWebcamState with the filters it makes,
 * and the frame count and streaming flag are read back through it.
 */
#include "support/webcam/TestWebcam.h"

#include "support/webcam/TestWebcamFilter.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

namespace CorvaneTests
{

namespace
{

std::wstring ToText(REFGUID id)
{
    // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
    wchar_t text[40] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

void SetText(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The size of REG_SZ data is in bytes and includes the terminator: three characters take 8
    // bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

} // namespace

CTestWebcam::CTestWebcam(TestWebcamSettings settings)
{
    CoCreateGuid(&m_classId);
    auto state = std::make_shared<TestWebcamState>();
    state->settings = std::move(settings);
    // Name and path are copied here because the state is moved into the factory below, which
    // leaves `state` null.
    const std::wstring name = state->settings.friendlyName;
    const std::wstring path = state->settings.devicePath;
    m_factory = CComPtr<IClassFactory>::Adopt(new CTestWebcamFactory(m_classId, std::move(state)));
    if (FAILED(CoRegisterClassObject(m_classId, m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie)))
        ADD_FAILURE() << "the test webcam could not register its filter";

    // Where the system device enumerator finds the filters of a category.
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, GetInstanceKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    SetText(key, L"FriendlyName", name);
    SetText(key, L"CLSID", ToText(m_classId));
    // With an empty path no DevicePath value is written at all.
    if (!path.empty())
        SetText(key, L"DevicePath", path);
    RegCloseKey(key);
}

CTestWebcam::~CTestWebcam()
{
    // The entry goes first, so that the webcam is no longer listed by the time its class object is
    // revoked.
    SHDeleteKeyW(HKEY_CLASSES_ROOT, GetInstanceKey().c_str());
    CoRevokeClassObject(m_cookie);
}

std::wstring CTestWebcam::GetInstanceKey() const
{
    return L"CLSID\\" + ToText(CLSID_VideoInputDeviceCategory) + L"\\Instance\\" + ToText(m_classId);
}

unsigned CTestWebcam::GetFramesDelivered() const
{
    return static_cast<const CTestWebcamFactory*>(m_factory.Get())->GetState().framesDelivered;
}

bool CTestWebcam::IsStreaming() const
{
    return static_cast<const CTestWebcamFactory*>(m_factory.Get())->GetState().streaming > 0;
}

} // namespace CorvaneTests
