#include "boardsdk/BoardServiceLocator.h"

#include "boardsdk/BoardServiceKeys.h"
#include "boardsdk/Sockets.h"
#include "framework/Format.h"
#include "framework/Handles.h"
#include "settings/Registry.h"

#include <iphlpapi.h>
#include <sddl.h>

#include <vector>

namespace
{
constexpr DWORD kMulticastOn = 1;
constexpr DWORD kMulticastOff = 0;
constexpr uint32_t kNoAddress = 0xFFFFFFFF;
constexpr uint32_t kAddressSuppressed = 0;
constexpr int kResolveRetries = 5;
constexpr DWORD kResolvePauseMs = 2000;

std::optional<DWORD> ReadNumber(HKEY root, const wchar_t* key, const wchar_t* name)
{
    DWORD number = 0;
    if (RegReadDWORD(root, key, name, number) != ERROR_SUCCESS)
        return std::nullopt;
    return number;
}

// Windows 2000 before its third service pack, and every older Windows, cannot be trusted with loopback multicast.
bool MulticastWorksOn(const WindowsVersion& version)
{
    if (version.platform == VER_PLATFORM_WIN32_WINDOWS)
        return false;
    if (version.platform != VER_PLATFORM_WIN32_NT)
        return true;
    if (version.major <= 4)
        return false;
    if (version.major == 5 && version.minor == 0)
        return !(version.servicePack.empty() || version.servicePack == L"Service Pack 1" ||
                 version.servicePack == L"Service Pack 2");
    return true;
}

uint32_t ResolveOwnAddress(const AddressResolution& resolution)
{
    uint32_t address = resolution.resolve("");
    for (int retry = 0; retry < kResolveRetries && address == kNoAddress; ++retry)
    {
        resolution.pause(kResolvePauseMs);
        address = resolution.resolve("");
    }
    return address;
}
} // namespace

bool UseMulticastDiscovery(const WindowsVersion& version)
{
    const std::optional<DWORD> value = ReadNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceMulticastValue);
    if (!value || *value == kMulticastOff)
        return false;
    return *value == kMulticastOn || MulticastWorksOn(version);
}

AddressResolution SystemAddressResolution()
{
    return {&ResolveAddress, [](DWORD ms) { ::Sleep(ms); }};
}

std::optional<std::string> GetBoardServiceAddress(const AddressResolution& resolution)
{
    uint32_t address = kNoAddress;
    if (const std::optional<DWORD> stored = ReadNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceAddressValue))
        address = *stored == kNoAddress ? ResolveOwnAddress(resolution) : *stored;
    if (address == kAddressSuppressed)
        return std::nullopt;
    if (address == kNoAddress)
        return kLoopbackAddress;
    // The value holds the address as it lies in memory in network order, so its low byte is the first part.
    return FormatNarrow("%u.%u.%u.%u", address & 0xFF, address >> 8 & 0xFF, address >> 16 & 0xFF, address >> 24);
}

std::string GetBoardServiceAddressOrLoopback()
{
    return GetBoardServiceAddress().value_or(kLoopbackAddress);
}

uint16_t FindBoardServicePort(const wchar_t* windowClass, const wchar_t* subKey, const wchar_t* valueName,
                              bool allowCurrentUser)
{
    if (!subKey || !valueName)
        return 0;
    if (windowClass && !::FindWindowW(windowClass, nullptr))
        return 0;
    DWORD port = ReadNumber(HKEY_LOCAL_MACHINE, subKey, valueName).value_or(0);
    if (allowCurrentUser && port == 0)
        port = ReadNumber(HKEY_CURRENT_USER, subKey, valueName).value_or(0);
    return static_cast<uint16_t>(port & 0xFFFF);
}

CWinServerFinder::CWinServerFinder(CWinServerFinderCallbackIntf* callback, const wchar_t* windowClass,
                                   const std::vector<std::wstring>& subKeys, const wchar_t* valueName,
                                   bool allowCurrentUser)
    : m_pCallback(callback), m_windowClass(windowClass ? windowClass : L""), m_subKeys(subKeys),
      m_valueName(valueName ? valueName : L""), m_bAllowCurrentUser(allowCurrentUser)
{
}

CWinServerFinder::~CWinServerFinder()
{
    Stop();
    WaitForStop();
}

void CWinServerFinder::Run()
{
    const HANDLE stop = GetStopEvent();
    while (WaitForEvents(&stop, 1, kPollPeriodMs) != 0)
    {
        if (m_windowClass.empty())
            continue;
        for (const std::wstring& subKey : m_subKeys)
        {
            const uint16_t port =
                FindBoardServicePort(m_windowClass.c_str(), subKey.c_str(), m_valueName.c_str(), m_bAllowCurrentUser);
            if (port != 0 && m_pCallback && m_pCallback->OnServerPortFound(port))
                return;
        }
    }
}

namespace
{
constexpr uint32_t kLoopbackNetwork = 127;

std::optional<DWORD> FindListener(uint16_t port)
{
    // The table may grow between asking for its size and reading it.
    std::vector<BYTE> buffer;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    while (result == ERROR_INSUFFICIENT_BUFFER)
    {
        buffer.resize(size);
        result = GetExtendedTcpTable(buffer.empty() ? nullptr : buffer.data(), &size, FALSE, AF_INET,
                                     TCP_TABLE_OWNER_PID_LISTENER, 0);
    }
    if (result != NO_ERROR || buffer.empty())
        return std::nullopt;
    const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i)
    {
        const MIB_TCPROW_OWNER_PID& row = table->table[i];
        const uint32_t address = ntohl(row.dwLocalAddr);
        if (ntohs(static_cast<u_short>(row.dwLocalPort)) == port &&
            (address == INADDR_ANY || address >> 24 == kLoopbackNetwork))
            return row.dwOwningPid;
    }
    return std::nullopt;
}

std::optional<sockaddr_in> AddressOf(SOCKET socket, int(WSAAPI* query)(SOCKET, sockaddr*, int*))
{
    sockaddr_in address{};
    int size = sizeof address;
    if (query(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET)
        return std::nullopt;
    return address;
}

// The row of the machine's connections whose local end is the peer's and whose remote end is ours.
std::optional<DWORD> FindClient(SOCKET accepted)
{
    const std::optional<sockaddr_in> peer = AddressOf(accepted, ::getpeername);
    const std::optional<sockaddr_in> own = AddressOf(accepted, ::getsockname);
    if (!peer || !own || ntohl(peer->sin_addr.s_addr) >> 24 != kLoopbackNetwork)
        return std::nullopt;
    std::vector<BYTE> buffer;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    while (result == ERROR_INSUFFICIENT_BUFFER)
    {
        buffer.resize(size);
        result = GetExtendedTcpTable(buffer.empty() ? nullptr : buffer.data(), &size, FALSE, AF_INET,
                                     TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
    }
    // A connection that the table does not hold is of no known owner, as on a system that keeps none.
    constexpr DWORD kOwnerUnknown = 0;
    if (result != NO_ERROR || buffer.empty())
        return kOwnerUnknown;
    const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i)
    {
        const MIB_TCPROW_OWNER_PID& row = table->table[i];
        if (row.dwLocalAddr == peer->sin_addr.s_addr && static_cast<u_short>(row.dwLocalPort) == peer->sin_port &&
            row.dwRemoteAddr == own->sin_addr.s_addr && static_cast<u_short>(row.dwRemotePort) == own->sin_port)
            return row.dwOwningPid;
    }
    return kOwnerUnknown;
}

void CloseServiceManager(SC_HANDLE manager)
{
    CloseServiceHandle(manager);
}

bool IsServiceProcess(DWORD processId)
{
    const CScopedHandle<SC_HANDLE, CloseServiceManager> manager(
        OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager)
        return false;
    DWORD needed = 0;
    DWORD count = 0;
    DWORD resume = 0;
    EnumServicesStatusExW(manager, SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_ACTIVE, nullptr, 0, &needed, &count,
                          &resume, nullptr);
    std::vector<BYTE> buffer(needed);
    resume = 0;
    if (needed == 0 || !EnumServicesStatusExW(manager, SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_ACTIVE,
                                              buffer.data(), needed, &needed, &count, &resume, nullptr))
        return false;
    const auto* services = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (services[i].ServiceStatusProcess.dwProcessId == processId)
            return true;
    return false;
}

std::optional<std::wstring> GetProcessUser(DWORD processId)
{
    const CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    HANDLE token = nullptr;
    if (!process || !OpenProcessToken(process, TOKEN_QUERY, &token))
        return std::nullopt;
    const CHandle ownedToken(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    wchar_t* text = nullptr;
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
        !ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, &text))
        return std::nullopt;
    const std::wstring sid = text;
    LocalFree(text);
    return sid;
}
} // namespace

ListenerOwnership SystemListenerOwnership()
{
    return {FindListener, IsServiceProcess, GetProcessUser};
}

namespace
{
template <class Ownership>
bool IsTrustedOwner(DWORD owner, const Ownership& ownership)
{
    // A system that keeps no owners of its sockets (Wine) names none, and then there is nothing to check.
    constexpr DWORD kOwnerUnknown = 0;
    if (owner == kOwnerUnknown || ownership.isService(owner))
        return true;
    const std::optional<std::wstring> user = ownership.userOf(owner);
    return user && user == ownership.userOf(GetCurrentProcessId());
}
} // namespace

bool IsTrustedLocalListener(uint16_t port, const ListenerOwnership& ownership)
{
    const std::optional<DWORD> owner = ownership.listener(port);
    return owner && IsTrustedOwner(*owner, ownership);
}

ClientOwnership SystemClientOwnership()
{
    return {FindClient, IsServiceProcess, GetProcessUser};
}

bool IsTrustedLocalClient(SOCKET accepted, const ClientOwnership& ownership)
{
    const std::optional<DWORD> owner = ownership.client(accepted);
    return !owner || IsTrustedOwner(*owner, ownership);
}
