#include "sharing/capture/MirrorDriverSetup.h"

#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "framework/Handles.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/MirrorDriverSystem.h"

#include <aclapi.h>
#include <setupapi.h>

namespace CorvaneClient
{
namespace
{

using UpdateDriverFunction = BOOL(WINAPI*)(HWND, LPCWSTR, LPCWSTR, DWORD, PBOOL);
using EnumDisplayDevicesFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, PDISPLAY_DEVICEW, DWORD);

constexpr DWORD kInstallFlagForce = 0x00000001; // INSTALLFLAG_FORCE
constexpr DWORD kLocalUsersAccess = 0x2001B;    // read, query, set value, create sub-key, enumerate
constexpr wchar_t kDeviceKey[] = L"\\DEVICE0";

bool Fail(const std::wstring& step)
{
    LogSystemError(step, GetLastError());
    return false;
}

// The hardware id as a multi-string: itself and two terminating zeros.
std::wstring MakeHardwareIdList()
{
    std::wstring list = MirrorDriverNames::kHardwareId;
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

} // namespace

struct CMirrorDriverSetup::Handles
{
    CModuleHandle newdev;
    CModuleHandle user32;
    UpdateDriverFunction updateDriver = nullptr;
    EnumDisplayDevicesFunction enumDisplayDevices = nullptr;
    HDEVINFO deviceSet = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA device{};
    bool deviceCreated = false;
};

CMirrorDriverSetup::CMirrorDriverSetup() : m_handles(std::make_unique<Handles>()) {}

CMirrorDriverSetup::~CMirrorDriverSetup()
{
    if (m_handles->deviceSet != INVALID_HANDLE_VALUE)
        SetupDiDestroyDeviceInfoList(m_handles->deviceSet);
}

bool CMirrorDriverSetup::Prepare(const std::wstring& infPath)
{
    m_handles->newdev.Reset(LoadSystemLibrary(L"newdev.dll"));
    if (!m_handles->newdev)
        return Fail(L"LoadLibrary(\"newdev.dll\")");
    m_handles->user32.Reset(LoadSystemLibrary(L"user32.dll"));
    if (!m_handles->user32)
        return Fail(L"LoadLibrary(\"USER32\")");
    if (GetFileAttributesW(infPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return Fail(infPath);
    m_handles->updateDriver = GetExport<UpdateDriverFunction>(m_handles->newdev, "UpdateDriverForPlugAndPlayDevicesW");
    if (!m_handles->updateDriver)
        return Fail(L"GetProcAddress(UpdateDriverForPlugAndPlayDevicesW)");
    m_handles->enumDisplayDevices = GetExport<EnumDisplayDevicesFunction>(m_handles->user32, "EnumDisplayDevicesW");
    if (!m_handles->enumDisplayDevices)
        return Fail(L"GetProcAddress(EnumDisplayDevicesW)");
    return true;
}

bool CMirrorDriverSetup::FindDevice()
{
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    for (DWORD index = 0; m_handles->enumDisplayDevices(nullptr, index, &device, 0); ++index)
    {
        if (wcscmp(device.DeviceString, MirrorDriverNames::kDeviceString) == 0)
            return true;
    }
    return false;
}

bool CMirrorDriverSetup::UpdateDriver(const std::wstring& infPath)
{
    BOOL restart = FALSE;
    if (!m_handles->updateDriver(nullptr, MirrorDriverNames::kHardwareId, infPath.c_str(), kInstallFlagForce, &restart))
        return Fail(L"UpdateDriverForPlugAndPlayDevice");
    return true;
}

bool CMirrorDriverSetup::CreateDevice()
{
    GUID classGuid{};
    DWORD count = 0;
    if (!SetupDiClassGuidsFromNameW(MirrorDriverNames::kDeviceSetupClass, &classGuid, 1, &count) || count == 0)
        return Fail(L"SetupDiClassGuidsFromName");
    m_handles->deviceSet = SetupDiCreateDeviceInfoList(&classGuid, nullptr);
    if (m_handles->deviceSet == INVALID_HANDLE_VALUE)
        return Fail(L"SetupDiCreateDeviceInfoList");
    m_handles->device.cbSize = sizeof m_handles->device;
    if (!SetupDiCreateDeviceInfoW(m_handles->deviceSet, MirrorDriverNames::kDeviceSetupClass, &classGuid, nullptr,
                                  nullptr, DICD_GENERATE_ID, &m_handles->device))
        return Fail(L"SetupDiCreateDeviceInfo");
    const std::wstring hardwareIds = MakeHardwareIdList();
    if (!SetupDiSetDeviceRegistryPropertyW(m_handles->deviceSet, &m_handles->device, SPDRP_HARDWAREID,
                                           reinterpret_cast<const BYTE*>(hardwareIds.data()),
                                           static_cast<DWORD>(hardwareIds.size() * sizeof(wchar_t))))
        return Fail(L"SetupDiSetDeviceRegistryProperty");
    if (!SetupDiCallClassInstaller(DIF_REGISTERDEVICE, m_handles->deviceSet, &m_handles->device))
        return Fail(L"SetupDiCallClassInstaller(DIF_REGISTERDEVICE)");
    m_handles->deviceCreated = true;
    return true;
}

void CMirrorDriverSetup::RemoveCreatedDevice()
{
    if (m_handles->deviceCreated && !SetupDiCallClassInstaller(DIF_REMOVE, m_handles->deviceSet, &m_handles->device))
        Fail(L"SetupDiCallClassInstaller(DIF_REMOVE)");
    m_handles->deviceCreated = false;
}

bool CMirrorDriverSetup::GrantLocalUsersAccess()
{
    const std::wstring path = std::wstring(MirrorDriverNames::kServicesKey) + kDeviceKey;
    CKeyHandle key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr, key.Put(),
                        nullptr) != ERROR_SUCCESS)
        return Fail(L"RegCreateKeyEx");

    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &current, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return Fail(L"GetSecurityInfo");
    const CLocalMemory<void> ownedDescriptor(descriptor);
    if (!current)
        MessageBoxW(nullptr, L"Dacl from key not valid!", L"Error", MB_OK | MB_ICONINFORMATION);

    SID_IDENTIFIER_AUTHORITY localAuthority = SECURITY_LOCAL_SID_AUTHORITY;
    PSID localUsers = nullptr;
    if (!AllocateAndInitializeSid(&localAuthority, 1, SECURITY_LOCAL_RID, 0, 0, 0, 0, 0, 0, 0, &localUsers))
        return Fail(L"AllocateAndInitializeSid");
    const CScopedHandle<PSID, ::FreeSid> ownedSid(localUsers);

    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = kLocalUsersAccess;
    entry.grfAccessMode = GRANT_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(localUsers);
    PACL merged = nullptr;
    if (SetEntriesInAclW(1, &entry, current, &merged) != ERROR_SUCCESS)
        return Fail(L"SetEntriesInAcl");
    const CLocalMemory<ACL> ownedAcl(merged);
    if (SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, merged, nullptr) !=
        ERROR_SUCCESS)
        return Fail(L"SetSecurityInfo");
    return true;
}

bool RunMirrorDriverInstallation(IMirrorDriverSetup& setup, const std::wstring& infPath)
{
    if (!setup.Prepare(infPath))
        return false;
    if (setup.FindDevice())
        return setup.UpdateDriver(infPath);
    if (!setup.CreateDevice())
        return false;
    if (!setup.UpdateDriver(infPath))
    {
        setup.RemoveCreatedDevice();
        return false;
    }
    setup.GrantLocalUsersAccess();
    return true;
}

} // namespace CorvaneClient
