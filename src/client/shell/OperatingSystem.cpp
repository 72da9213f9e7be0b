#include "client/shell/OperatingSystem.h"

#include "framework/Handles.h"

namespace CorvaneClient
{
namespace
{
constexpr DWORD kMajorNT4 = 4;
constexpr DWORD kMajor2000 = 5;
constexpr DWORD kMajorVista = 6;

constexpr std::pair<DWORD, const wchar_t*> kEditions[] = {
    {PRODUCT_ULTIMATE, L"Ultimate Edition"},
    {PRODUCT_HOME_BASIC, L"Home Basic Edition"},
    {PRODUCT_HOME_PREMIUM, L"Home Premium Edition"},
    {PRODUCT_ENTERPRISE, L"Enterprise Edition"},
    {PRODUCT_BUSINESS, L"Business Edition"},
    {PRODUCT_STANDARD_SERVER, L"Standard Edition"},
    {PRODUCT_DATACENTER_SERVER, L"Datacenter Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER, L"Small Business Server"},
    {PRODUCT_ENTERPRISE_SERVER, L"Enterprise Edition"},
    {PRODUCT_STARTER, L"Starter Edition"},
    {PRODUCT_DATACENTER_SERVER_CORE, L"Datacenter Edition (core installation)"},
    {PRODUCT_STANDARD_SERVER_CORE, L"Standard Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_CORE, L"Enterprise Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_IA64, L"Enterprise Edition for Itanium-based Systems"},
    {PRODUCT_WEB_SERVER, L"Web Server Edition"},
    {PRODUCT_CLUSTER_SERVER, L"Cluster Server Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER_PREMIUM, L"Small Business Server Premium Edition"},
};

const wchar_t* GetNTName(const OSDetails& system)
{
    constexpr const wchar_t* kXPNames[] = {L"WinXP", L"WinXPSP1", L"WinXPSP2", L"WinXPSP3"};
    const WindowsVersion& version = system.version;
    const auto is = [&](DWORD major, DWORD minor) { return version.major == major && version.minor == minor; };

    if (version.major < kMajorNT4)
        return L"WinNT";
    if (version.major == kMajorNT4)
        return version.servicePack >= L"Service Pack 6" ? L"WinNT4SP6" : L"WinNT4";
    if (is(kMajor2000, 0))
        return L"Win2000";
    if (is(kMajor2000, 1))
        return kXPNames[std::min<int>(system.servicePackMajor, std::size(kXPNames) - 1)];
    if (is(kMajor2000, 2))
        return L"Win2003";
    if (is(kMajorVista, 0))
        return system.workstation ? L"Windows Vista " : L"Windows Server 2008 ";
    if (is(kMajorVista, 1))
        return system.workstation ? L"Windows 7 " : L"Windows Server 2008 R2";
    return L"";
}

const wchar_t* GetName(const OSDetails& system)
{
    if (IsWindowsNTPlatform(system.version))
        return GetNTName(system);
    if (system.version.platform != VER_PLATFORM_WIN32_WINDOWS)
        return L"Win<Unknown>";
    if (IsWindowsMeOrLater(system.version))
        return L"WinME";
    return IsWindows98OrLater(system.version) ? L"Win98" : L"";
}

const wchar_t* GetEdition(const OSDetails& system)
{
    const auto* edition = std::ranges::find(kEditions, system.productType, [](const auto& row) { return row.first; });
    return system.version.major == kMajorVista && edition != std::end(kEditions) ? edition->second : L"";
}

DWORD GetProductType(const WindowsVersion& version)
{
    // Windows XP lacks the function.
    using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);
    const auto getProductInfo = GetExport<GetProductInfoFunction>(GetModuleHandleW(L"kernel32.dll"), "GetProductInfo");
    DWORD type = PRODUCT_UNDEFINED;
    if (getProductInfo)
        getProductInfo(version.major, version.minor, 0, 0, &type);
    return type;
}
} // namespace

OSSupport GetOSSupport(const WindowsVersion& version)
{
    if (IsWindows95(version) || (IsWindowsNTPlatform(version) && !IsWindowsNT4SP6OrLater(version)))
        return OSSupport::None;
    const bool server2003 = IsWindowsNTPlatform(version) && version.major == kMajor2000 && version.minor >= 2;
    return IsWindowsXPSP2OrLater(version) || server2003 ? OSSupport::Full : OSSupport::Partial;
}

std::optional<OSDetails> OSDetails::Current()
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
        return std::nullopt;
    const WindowsVersion version = WindowsVersion::Current();
    return OSDetails{version, info.wServicePackMajor, info.wProductType == VER_NT_WORKSTATION, GetProductType(version),
                     IsWow64()};
}

std::wstring GetOSDescription(const std::optional<OSDetails>& system)
{
    if (!system)
        return {};
    return std::wstring(GetName(*system)) + GetEdition(*system) + (system->wow64 ? L"(64-bit)" : L"");
}

} // namespace CorvaneClient
