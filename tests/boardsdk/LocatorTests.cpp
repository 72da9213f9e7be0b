// Where the board service is said to be: its registry values and its window.
#include "EngineTestSupport.h"

#include "boardsdk/BoardServiceLocator.h"
#include "support/Waiting.h"

#include <atomic>

namespace
{
using BoardLocator = BoardEngine;

void StoreNumber(HKEY root, const wchar_t* key, const wchar_t* name, DWORD number)
{
    ASSERT_EQ(RegWriteDWORD(root, key, name, number), ERROR_SUCCESS);
}

class CServiceWindowStandIn : public CWnd
{
public:
    CServiceWindowStandIn() { CreateEx(0, RegisterWindowClass(kBoardServiceWindowClass), L"", WS_POPUP, {}, {}); }
};

WindowsVersion Version(DWORD platform, DWORD major, DWORD minor, const wchar_t* servicePack)
{
    return {platform, major, minor, 0, servicePack};
}
} // namespace

TEST_F(BoardLocator, TheAddressIsTheRegistrysLowByteFirst)
{
    EXPECT_EQ(GetBoardServiceAddress(), "127.0.0.1") << "nothing stored";
    StoreNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceAddressValue, 0x0100A8C0);
    EXPECT_EQ(GetBoardServiceAddress(), "192.168.0.1");
    StoreNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceAddressValue, 0);
    EXPECT_EQ(GetBoardServiceAddress(), std::nullopt);
    EXPECT_EQ(GetBoardServiceAddressOrLoopback(), "127.0.0.1");

    // All ones asks for the machine's own address, tried six times before giving up.
    StoreNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceAddressValue, 0xFFFFFFFF);
    static int attempts;
    attempts = 0;
    const AddressResolution failing{[](const char*) { return ++attempts, uint32_t{INADDR_NONE}; }, [](DWORD) {}};
    EXPECT_EQ(GetBoardServiceAddress(failing), "127.0.0.1");
    EXPECT_EQ(attempts, 6);
    const AddressResolution own{[](const char*) { return uint32_t{0x0200000A}; }, [](DWORD) {}};
    EXPECT_EQ(GetBoardServiceAddress(own), "10.0.0.2");

    // Resolved, all ones is this machine's address as its name resolves, not the loopback address.
    WSADATA winsock;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
    char ownName[256] = {};
    ASSERT_EQ(gethostname(ownName, sizeof ownName - 1), 0);
    const hostent* host = gethostbyname(ownName);
    ASSERT_TRUE(host && host->h_addr_list[0]);
    in_addr first;
    std::memcpy(&first, host->h_addr_list[0], sizeof first);
    EXPECT_EQ(GetBoardServiceAddress(), std::string(inet_ntoa(first)));
    WSACleanup();
}

TEST_F(BoardLocator, ThePortCountsOnlyWhileTheServicesWindowExists)
{
    StoreNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServicePortValue, 0x12345678);
    StoreNumber(HKEY_CURRENT_USER, kBoardSoftwareKey, kBoardServicePortValue, 5000);
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, kBoardDriversKey, kBoardServicePortValue, true), 0);

    const CServiceWindowStandIn window;
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, kBoardDriversKey, kBoardServicePortValue, true), 22136);
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, kBoardSoftwareKey, kBoardServicePortValue, true), 5000);
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, kBoardSoftwareKey, kBoardServicePortValue, false), 0);
    StoreNumber(HKEY_LOCAL_MACHINE, kBoardSoftwareKey, kBoardServicePortValue, 6000);
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, kBoardSoftwareKey, kBoardServicePortValue, true), 6000);
    EXPECT_EQ(FindBoardServicePort(kBoardServiceWindowClass, nullptr, kBoardServicePortValue, true), 0);
}

TEST_F(BoardLocator, MulticastIsUsedWhereTheRegistryOrTheWindowsVersionAllowsIt)
{
    const WindowsVersion windows2000SP2 = Version(VER_PLATFORM_WIN32_NT, 5, 0, L"Service Pack 2");
    const WindowsVersion windows2000SP3 = Version(VER_PLATFORM_WIN32_NT, 5, 0, L"Service Pack 3");
    const WindowsVersion windowsXP = Version(VER_PLATFORM_WIN32_NT, 5, 1, L"");
    const WindowsVersion windows98 = Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, L"");
    EXPECT_FALSE(UseMulticastDiscovery(windowsXP)) << "nothing stored";
    struct Case
    {
        DWORD stored;
        const WindowsVersion& version;
        bool multicast;
    };
    for (const Case& each : {Case{1, windows98, true}, Case{0, windowsXP, false}, Case{2, windows2000SP2, false},
                             Case{2, windows2000SP3, true}, Case{2, windowsXP, true}, Case{2, windows98, false}})
    {
        StoreNumber(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceMulticastValue, each.stored);
        EXPECT_EQ(UseMulticastDiscovery(each.version), each.multicast)
            << each.stored << " on " << each.version.major << '.' << each.version.minor;
    }
}

TEST_F(BoardLocator, TheFinderOffersThePortAgainUntilItIsTaken)
{
    struct CCallback : CWinServerFinderCallbackIntf
    {
        bool OnServerPortFound(uint16_t port) override
        {
            lastPort = port;
            return ++offers == 3;
        }
        std::atomic<int> offers = 0;
        std::atomic<uint16_t> lastPort = 0;
    } callback;
    StoreNumber(HKEY_CURRENT_USER, kBoardSoftwareKey, kBoardServicePortValue, 4321);
    const CServiceWindowStandIn window;
    const DWORD started = GetTickCount();
    CWinServerFinder finder(&callback, kBoardServiceWindowClass, {kBoardDriversKey, kBoardSoftwareKey},
                            kBoardServicePortValue, true);
    finder.Start();
    ASSERT_TRUE(WaitUntil([&] { return callback.offers == 3; }));
    EXPECT_GE(GetTickCount() - started, 2 * CWinServerFinder::kPollPeriodMs);
    EXPECT_EQ(callback.lastPort, 4321);
    finder.WaitForStop();
    EXPECT_EQ(callback.offers, 3) << "no offer after the port was taken";
}

namespace
{
// A listener of this process on the loopback, and its port; the port is free again once it is gone.
struct CLoopbackListener
{
    CLoopbackListener()
    {
        WSADATA winsock{};
        WSAStartup(MAKEWORD(2, 2), &winsock);
        socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(socket, 1);
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~CLoopbackListener()
    {
        closesocket(socket);
        WSACleanup();
    }

    SOCKET socket = INVALID_SOCKET;
    uint16_t port = 0;
};

constexpr DWORD kOtherProgram = 4242;
std::optional<DWORD> OtherProgramListens(uint16_t)
{
    return kOtherProgram;
}
std::optional<DWORD> NothingListens(uint16_t)
{
    return std::nullopt;
}
bool IsNoService(DWORD)
{
    return false;
}
bool IsAService(DWORD processId)
{
    return processId == kOtherProgram;
}
std::optional<std::wstring> OtherProgramIsAnotherUsers(DWORD processId)
{
    return processId == kOtherProgram ? L"S-1-5-21-1-2-3-1001" : L"S-1-5-21-1-2-3-1000";
}
std::optional<std::wstring> OtherProgramIsTheUsers(DWORD)
{
    return L"S-1-5-21-1-2-3-1000";
}
} // namespace

// On a machine of several users, another user's program could take the service's port or answer its discovery.
TEST(BoardServiceListener, IsTrustedOnlyWhenAServiceOrAProgramOfTheUserListens)
{
    uint16_t closed = 0;
    {
        const CLoopbackListener own;
        closed = own.port;
        EXPECT_TRUE(IsTrustedLocalListener(own.port)); // this program's own, or of no known owner
    }
    EXPECT_FALSE(IsTrustedLocalListener(closed));

    const std::tuple<ListenerOwnership, bool> cases[] = {
        {{NothingListens, IsAService, OtherProgramIsTheUsers}, false},
        {{OtherProgramListens, IsNoService, OtherProgramIsAnotherUsers}, false},
        {{OtherProgramListens, IsAService, OtherProgramIsAnotherUsers}, true},
        {{OtherProgramListens, IsNoService, OtherProgramIsTheUsers}, true},
    };
    for (const auto& [ownership, trusted] : cases)
        EXPECT_EQ(IsTrustedLocalListener(1, ownership), trusted) << &ownership - &std::get<0>(cases[0]);
}

namespace
{
std::optional<DWORD> OtherProgramConnected(SOCKET)
{
    return kOtherProgram;
}
std::optional<DWORD> AnotherMachineConnected(SOCKET)
{
    return std::nullopt;
}
} // namespace

// The stand-in of the service listens on the loopback, where any user's program may connect to it.
TEST(BoardServiceClient, IsTrustedOnlyWhenAServiceOrAProgramOfTheUserConnects)
{
    {
        const CLoopbackListener listener;
        const SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(listener.port);
        ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const SOCKET accepted = ::accept(listener.socket, nullptr, nullptr);
        EXPECT_TRUE(IsTrustedLocalClient(accepted)); // this program's own, or of no known owner
        closesocket(accepted);
        closesocket(client);
    }

    const std::tuple<ClientOwnership, bool> cases[] = {
        {{OtherProgramConnected, IsNoService, OtherProgramIsAnotherUsers}, false},
        {{OtherProgramConnected, IsAService, OtherProgramIsAnotherUsers}, true},
        {{OtherProgramConnected, IsNoService, OtherProgramIsTheUsers}, true},
        {{AnotherMachineConnected, IsNoService, OtherProgramIsAnotherUsers}, true},
    };
    for (const auto& [ownership, trusted] : cases)
        EXPECT_EQ(IsTrustedLocalClient(INVALID_SOCKET, ownership), trusted) << &ownership - &std::get<0>(cases[0]);
}
