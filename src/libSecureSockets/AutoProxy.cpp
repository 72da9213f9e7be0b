#include "libSecureSockets/AutoProxy.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "foundation/TempFiles.h"
#include "libSecureSockets/SocketHelper.h"

#include <wininet.h>

#include <array>
#include <cstring>
#include <mutex>

namespace libSecureSockets
{
namespace
{

constexpr DWORD kHostNameSize = 255;
constexpr DWORD kAnswerSize = 1024;
constexpr std::size_t kExtendedHelperCount = 5;

// The library's table is longer than the one in wininet.h. The extended helpers are not offered.
struct HelperTable
{
    AutoProxyHelperVtbl basic;
    std::array<void*, kExtendedHelperCount> extended;
};

constexpr HelperTable kHelpers{{AutoProxyHelpers::IsResolvable, AutoProxyHelpers::GetIPAddress,
                                AutoProxyHelpers::ResolveHostName, AutoProxyHelpers::IsInNet},
                               {}};

DWORD CopyAddress(const std::string& address, LPSTR buffer, LPDWORD size)
{
    const auto needed = static_cast<DWORD>(address.size() + 1);
    if (!buffer || *size < needed)
    {
        *size = needed;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, address.c_str(), needed);
    return ERROR_SUCCESS;
}

// By its full path: the search order would begin in the folder that the client was downloaded to.
CModuleHandle LoadAutoProxyLibrary()
{
    wchar_t folder[MAX_PATH] = {};
    if (!::GetSystemDirectoryW(folder, MAX_PATH))
        return {};
    return CModuleHandle(::LoadLibraryW((std::wstring(folder) + L"\\jsproxy.dll").c_str()));
}

bool InitializeWithScript(pfnInternetInitializeAutoProxyDll initialize, const std::string& script)
{
    wchar_t path[MAX_PATH] = {};
    if (!::GetTempFileNameW(GetSystemTempFolder().c_str(), L"", 0, path))
        return false;
    const CScopeExit removeFile([&] { ::DeleteFileW(path); });
    if (const StdioFile file = OpenStdioFile(path, "wb");
        !file || std::fwrite(script.data(), 1, script.size(), file.get()) != script.size())
        return false;

    // The library takes an 8-bit path, which only the short form is sure to have.
    ::GetShortPathNameW(path, path, MAX_PATH);
    static AutoProxyHelperFunctions helpers{&kHelpers.basic};
    return initialize(0, WideToAnsi(path).data(), nullptr, &helpers, nullptr);
}

std::string AskForProxy(pfnInternetGetProxyInfo getProxyInfo, std::string host)
{
    const std::string url = "http://" + host + "/get.html";
    std::array<char, kAnswerSize + 1> buffer{};
    char* answer = buffer.data();
    DWORD size = kAnswerSize;
    if (!getProxyInfo(url.c_str(), url.size(), host.data(), host.size(), &answer, &size) || !answer)
        return {};
    // The library may hand out a buffer of its own instead.
    const CGlobalMemory handedOut(answer == buffer.data() ? nullptr : answer);
    return answer;
}

} // namespace

std::string RunAutoProxyScript(const std::string& script, const std::wstring& serverName)
{
    // The library holds one script for the whole process, and several servers may be tried at once.
    static std::mutex libraryInUse;
    const std::lock_guard lock(libraryInUse);

    const CModuleHandle library = LoadAutoProxyLibrary();
    const auto initialize = GetExport<pfnInternetInitializeAutoProxyDll>(library, "InternetInitializeAutoProxyDll");
    const auto finish = GetExport<pfnInternetDeInitializeAutoProxyDll>(library, "InternetDeInitializeAutoProxyDll");
    const auto getProxyInfo = GetExport<pfnInternetGetProxyInfo>(library, "InternetGetProxyInfo");
    if (!initialize || !finish || !getProxyInfo || !InitializeWithScript(initialize, script))
        return {};
    const std::string answer = AskForProxy(getProxyInfo, WideToAnsi(serverName));
    finish(nullptr, 0);
    return answer;
}

BOOL WINAPI AutoProxyHelpers::IsResolvable(LPSTR name)
{
    char address[kHostNameSize];
    DWORD size = sizeof address;
    return ResolveHostName(name, address, &size) == ERROR_SUCCESS;
}

DWORD WINAPI AutoProxyHelpers::GetIPAddress(LPSTR buffer, LPDWORD size)
{
    char name[kHostNameSize] = {};
    return ::gethostname(name, sizeof name) == 0 ? ResolveHostName(name, buffer, size) : ERROR_INTERNET_INTERNAL_ERROR;
}

DWORD WINAPI AutoProxyHelpers::ResolveHostName(LPSTR name, LPSTR buffer, LPDWORD size)
{
    const std::wstring host = AnsiToWide(name);
    if (LookUpAddresses(host, std::nullopt, AF_UNSPEC, SOCK_STREAM, AI_NUMERICHOST))
        return CopyAddress(name, buffer, size);

    const CAddressList addresses = LookUpAddresses(host, std::nullopt, AF_INET, SOCK_STREAM);
    if (!addresses && ::WSAGetLastError() == WSA_NOT_ENOUGH_MEMORY)
        return ERROR_NOT_ENOUGH_MEMORY;
    const auto first = addresses ? ToEndpoint(addresses.Get()->ai_addr, addresses.Get()->ai_addrlen) : std::nullopt;
    return first ? CopyAddress(WideToAnsi(first->address), buffer, size) : ERROR_INTERNET_NAME_NOT_RESOLVED;
}

BOOL WINAPI AutoProxyHelpers::IsInNet(LPSTR address, LPSTR destination, LPSTR mask)
{
    const unsigned long host = ::inet_addr(address);
    const unsigned long network = ::inet_addr(destination);
    return host != INADDR_NONE && network != INADDR_NONE && (host & ::inet_addr(mask)) == network;
}

} // namespace libSecureSockets
