// Where the board driver service is, besides multicast discovery: it shows a top-level window of a known class and
// writes its TCP port into the registry. Discovery supplies only the port; the address always comes from
// GetBoardServiceAddress. Any thread may call these functions.
#pragma once

#include "boardsdk/ThreadBase.h"
#include "foundation/WindowsVersion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr wchar_t kBoardServiceWindowClass[] = L"VIREZ50";
inline constexpr wchar_t kBoardServicePortValue[] = L"ServiceQBSDKPort";
inline constexpr wchar_t kBoardServiceAddressValue[] = L"ServiceQBSDKIPAddress";
inline constexpr wchar_t kBoardServiceMulticastValue[] = L"ServiceQBSDKUseMulticasting";
inline constexpr char kLoopbackAddress[] = "127.0.0.1";

// Whether the service is looked for by multicast: the drivers key says yes (1) or no (0, or nothing); any other value
// leaves it to the Windows version, as multicast on the loopback is unreliable before Windows 2000 SP3.
bool UseMulticastDiscovery(const WindowsVersion& version = WindowsVersion::Current());

// How the machine's own address is found when the registry asks for it; INADDR_NONE when it does not resolve.
struct AddressResolution
{
    uint32_t (*resolve)(const char* name);
    void (*pause)(DWORD ms);
};
AddressResolution SystemAddressResolution();

// The service's dotted IPv4 address: the registry's, "127.0.0.1" when it names none, or nothing when it sets the
// address to 0 (callers then use "127.0.0.1"). A stored 0xFFFFFFFF asks for the machine's own first address, which is
// tried 6 times, 2 seconds apart; this may block the caller for 10 seconds.
std::optional<std::string> GetBoardServiceAddress(const AddressResolution& resolution = SystemAddressResolution());

// The address to connect to: GetBoardServiceAddress or "127.0.0.1".
std::string GetBoardServiceAddressOrLoopback();

// Who listens on a TCP port of this machine, for the check below. The system's answers are the default.
struct ListenerOwnership
{
    std::optional<DWORD> (*listener)(uint16_t port); // the process listening on the loopback or on every address
    bool (*isService)(DWORD processId); // a running service of the system's, which only an administrator installs
    std::optional<std::wstring> (*userOf)(DWORD processId); // the account that the process runs as
};
ListenerOwnership SystemListenerOwnership();

// Whether a local program that listens on the port may be the board service: a service, or a program of the user
// that runs this one. False when nothing listens there; true when the system does not say who does. The bus has no
// secret of its own, and any program of any user of the machine could take a port and answer discovery, so it is the
// one check that the client can make.
bool IsTrustedLocalListener(uint16_t port, const ListenerOwnership& ownership = SystemListenerOwnership());

// Who is at the other end of a connection that a server of this machine accepted, for the check below.
struct ClientOwnership
{
    // The process of this machine whose end of the connection it is; nothing for a peer of another machine.
    std::optional<DWORD> (*client)(SOCKET accepted);
    bool (*isService)(DWORD processId);
    std::optional<std::wstring> (*userOf)(DWORD processId);
};
ClientOwnership SystemClientOwnership();

// The same check for the server's side, which the development stand-in of the service makes of each client: a
// program of another user of the machine is refused; one of another machine is left to the address that the server
// listens on. True when the system does not say who the client is.
bool IsTrustedLocalClient(SOCKET accepted, const ClientOwnership& ownership = SystemClientOwnership());

// The port that the service wrote below the key, while a top-level window of the class exists (no class: always).
// HKEY_LOCAL_MACHINE is read first, then, when allowed and it gave nothing, HKEY_CURRENT_USER. 0 when none.
uint16_t FindBoardServicePort(const wchar_t* windowClass, const wchar_t* subKey, const wchar_t* valueName,
                              bool allowCurrentUser);

// Learns of a port that the window/registry finder found, on the finder's thread. True when it connected, which ends
// the finder.
class CWinServerFinderCallbackIntf
{
public:
    virtual ~CWinServerFinderCallbackIntf() = default;
    virtual bool OnServerPortFound(uint16_t port) = 0;
};

// Polls every 200 ms for the service's window and port, under each key in turn, and reports each port found until the
// callback has connected or the finder is deleted.
class CWinServerFinder : public CThreadBase
{
public:
    static constexpr DWORD kPollPeriodMs = 200;

    // Every text is copied; the callback is not owned.
    CWinServerFinder(CWinServerFinderCallbackIntf* callback, const wchar_t* windowClass,
                     const std::vector<std::wstring>& subKeys, const wchar_t* valueName, bool allowCurrentUser);
    ~CWinServerFinder() override;

    void Run() override;

private:
    CWinServerFinderCallbackIntf* m_pCallback;
    std::wstring m_windowClass;
    std::vector<std::wstring> m_subKeys;
    std::wstring m_valueName;
    bool m_bAllowCurrentUser;
};
