// Two webcams that any process of the machine finds once regsvr32 has registered this library. Each films the moving
// pattern of CTestWebcam; their filters run in the process that uses them.
#include "support/webcam/TestWebcamFilter.h"

#include <shlwapi.h>

#include <array>

using namespace CorvaneTests;

namespace
{

struct RegisteredWebcam
{
    CLSID classId;
    const wchar_t* friendlyName;
    const wchar_t* devicePath;
};

// {34AF4BEC-D2B3-4227-B3A5-0E5519C32E17} and {F3CCFF72-54B2-4225-B122-0DFDB9B47E89}
constexpr std::array kWebcams = {
    RegisteredWebcam{{0x34af4bec, 0xd2b3, 0x4227, {0xb3, 0xa5, 0x0e, 0x55, 0x19, 0xc3, 0x2e, 0x17}},
                     L"Test Webcam",
                     L"\\\\?\\usb#vid_1234&pid_0001#1#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global"},
    RegisteredWebcam{{0xf3ccff72, 0x54b2, 0x4225, {0xb1, 0x22, 0x0d, 0xfd, 0xb9, 0xb4, 0x7e, 0x89}},
                     L"Second Test Webcam",
                     L"\\\\?\\usb#vid_1234&pid_0002#2#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global"},
};

HMODULE g_module = nullptr;

std::wstring ToText(REFGUID id)
{
    wchar_t text[40] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

std::wstring ClassKey(const RegisteredWebcam& webcam)
{
    return L"CLSID\\" + ToText(webcam.classId);
}

// Where the system device enumerator finds the filters of the category.
std::wstring InstanceKey(const RegisteredWebcam& webcam)
{
    return L"CLSID\\" + ToText(CLSID_VideoInputDeviceCategory) + L"\\Instance\\" + ToText(webcam.classId);
}

bool SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    return SHSetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring GetModulePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_module, path, MAX_PATH);
    return path;
}

bool Register(const RegisteredWebcam& webcam)
{
    const std::wstring server = ClassKey(webcam) + L"\\InprocServer32";
    const std::wstring instance = InstanceKey(webcam);
    return SetText(ClassKey(webcam), nullptr, webcam.friendlyName) && SetText(server, nullptr, GetModulePath()) &&
           SetText(server, L"ThreadingModel", L"Both") && SetText(instance, L"FriendlyName", webcam.friendlyName) &&
           SetText(instance, L"CLSID", ToText(webcam.classId)) && SetText(instance, L"DevicePath", webcam.devicePath);
}

// One state for each webcam, for as long as the library is loaded.
std::shared_ptr<TestWebcamState> GetState(const RegisteredWebcam& webcam)
{
    static std::array<std::shared_ptr<TestWebcamState>, kWebcams.size()> states;
    auto& state = states.at(&webcam - kWebcams.data());
    if (!state)
    {
        state = std::make_shared<TestWebcamState>();
        state->settings.friendlyName = webcam.friendlyName;
        state->settings.devicePath = webcam.devicePath;
    }
    return state;
}

} // namespace

// The entry points are exported by their attribute: through a .def file the linker would export the system's own
// DllRegisterServer, which an import library offers under the same name.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = module;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object)
{
    *object = nullptr;
    for (const RegisteredWebcam& webcam : kWebcams)
    {
        if (webcam.classId != classId)
            continue;
        auto* factory = new CTestWebcamFactory(classId, GetState(webcam));
        const HRESULT result = factory->QueryInterface(id, object);
        factory->Release();
        return result;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Its filters may still be in use: it stays until the process ends.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
    for (const RegisteredWebcam& webcam : kWebcams)
    {
        if (!Register(webcam))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    for (const RegisteredWebcam& webcam : kWebcams)
    {
        SHDeleteKeyW(HKEY_CLASSES_ROOT, InstanceKey(webcam).c_str());
        SHDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey(webcam).c_str());
    }
    return S_OK;
}
