// The names by which the client finds the mirror display driver, its files and its monitor service.
#pragma once

#include <array>

namespace CorvaneClient::MirrorDriverNames
{

inline constexpr wchar_t kDeviceString[] = L"Quelm Technologies Inc. Mirror Driver";
inline constexpr wchar_t kHardwareId[] = L"QUELM_Mirror_Driver";
inline constexpr wchar_t kDeviceSetupClass[] = L"Display";
inline constexpr wchar_t kServiceName[] = L"qulmdrv";
inline constexpr wchar_t kInfFile[] = L"qulmdrv.inf";
inline constexpr wchar_t kDriverFile[] = L"qulmdrv.sys";
inline constexpr wchar_t kDisplayLibrary[] = L"qulmdrv.dll";
// In the order of their download.
inline constexpr std::array<const wchar_t*, 5> kDriverFiles = {L"qulmdrv.dll", L"qulmexp.dll", L"qulmdrv.inf",
                                                               L"qulmdrv.sys", L"quelmmirror.cat"};

inline constexpr wchar_t kMonitorServiceFile[] = L"monitorservice.exe";
inline constexpr wchar_t kMonitorServiceName[] = L"Quelm Mirror Driver Monitor Service";

// Windows 98 and ME, in the system folder.
inline constexpr wchar_t kHook32Library[] = L"QuelmHook32.dll";
inline constexpr wchar_t kHook16Library[] = L"Hook16.dll";

inline constexpr wchar_t kServicesKey[] =
    L"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Services\\qulmdrv";
inline constexpr wchar_t kVideoKey[] =
    L"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Control\\VIDEO";
inline constexpr wchar_t kAttachValue[] = L"Attach.ToDesktop";

} // namespace CorvaneClient::MirrorDriverNames
