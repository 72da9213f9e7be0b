#include "libSecureSockets/SocketClient.h"
#include "libSecureSockets/SocketTest.h"
#include "libSecureSockets/UserCancel.h"
#include "libSecureSockets/WinInet.h"

namespace libSecureSockets
{
namespace
{

using SocketHelper = CWinsockTest;

TEST_F(SocketHelper, ConnectReportsBothEndsOrWhyItFailed)
{
    int port = 0;
    {
        const CLoopbackListener listener;
        port = listener.GetPort();
        const auto connection = ConnectTCPSocket(L"localhost", port, m_error);
        ASSERT_TRUE(connection);
        EXPECT_EQ(connection->ipVersion, 4);
        EXPECT_EQ(connection->remoteAddress, L"127.0.0.1");
        EXPECT_EQ(connection->localAddress, L"127.0.0.1");
        EXPECT_FALSE(ConnectTCPSocket(L"127.0.0.1", port, m_error, {}, L"127.0.0.1"));
        // Cut to 16 bits, this would be the listener's port.
        EXPECT_FALSE(ConnectTCPSocket(L"127.0.0.1", port + 65536, m_error));
    }
    EXPECT_FALSE(ConnectTCPSocket(L"127.0.0.1", port, m_error));
    EXPECT_EQ(m_error, L"Failed to contact host");
}

TEST_F(SocketHelper, BindsUDPToAFreePortAndRefusesBadInput)
{
    int port = kAnyPort;
    const CSocketHandle socket = BindUDPSocket(kIPv4, L"127.0.0.1", port, m_error);
    EXPECT_TRUE(socket);
    EXPECT_GT(port, 0);
    EXPECT_FALSE(BindUDPSocket(kIPv4, L"127.0.0.1", port, m_error));
    EXPECT_TRUE(m_error.starts_with(L"Failed to bind UDP socket to address 127.0.0.1")) << m_error;

    port = 70'000;
    EXPECT_FALSE(BindUDPSocket(kIPv4, L"127.0.0.1", port, m_error));
    EXPECT_EQ(m_error, L"Invalid UDP local port= 70000");
}

TEST_F(SocketHelper, ResolvesEachAddressOnce)
{
    std::vector<std::wstring> ipv4{L"stale"};
    std::vector<std::wstring> ipv6;
    EXPECT_EQ(ResolveAddresses(L"localhost", ipv4, ipv6, m_error), S_OK);
    EXPECT_EQ(ipv4, std::vector<std::wstring>{L"127.0.0.1"});
    EXPECT_EQ(ResolveAddresses(L"", ipv4, ipv6, m_error), E_FAIL);
}

TEST_F(SocketHelper, WinInetErrorsCarryTheirCode)
{
    ::SetLastError(ERROR_INTERNET_NAME_NOT_RESOLVED);
    EXPECT_EQ(WithWinInetError(L"No."), L"No. Error code= 12007");
}

TEST_F(SocketHelper, PumpingLeavesTheQuitMessageForTheMainLoop)
{
    ::PostQuitMessage(3);
    PumpMessages();
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT{WM_QUIT});
    EXPECT_EQ(message.wParam, 3u);
}

TEST(UserCancel, OutlastsAttemptsThatBeginWhileAnotherRuns)
{
    {
        const CConnectAttemptScope first;
        SocketClientCancelAll();
        const CConnectAttemptScope second;
        EXPECT_TRUE(SocketClientIsCanceled());
    }
    EXPECT_TRUE(SocketClientIsCanceled());
    const CConnectAttemptScope later;
    EXPECT_FALSE(SocketClientIsCanceled());
}

} // namespace
} // namespace libSecureSockets
