// What the tests of the socket library share.
#pragma once

#include "libSecureSockets/SocketHelper.h"
#include "libSecureSockets/SocketPayloads.h"

#include <gtest/gtest.h>

namespace libSecureSockets
{

inline Bytes ToBytes(ByteView view)
{
    return {view.begin(), view.end()};
}

inline Bytes ToBytes(std::string_view text)
{
    return ToBytes(AsBytes(text));
}

inline Bytes MakePattern(std::size_t size)
{
    // Being prime, the period does not line up with power-of-two block sizes: offset 256 holds 5,
    // not 0. Blocks that are lost or swapped therefore change the content.
    constexpr std::size_t kPrime = 251;
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % kPrime);
    return bytes;
}

inline CSocketMessageHolder MakeTestFrame(std::uint32_t id, FrameKind kind = FrameKind::Post, ByteView payload = {},
                                          DataType type = DataType::ClientUpdate2)
{
    return std::make_shared<CSocketMessage>(FrameHeader{id, kind, type}, payload);
}

class CWinsockTest : public testing::Test
{
protected:
    // EXPECT, because a fatal assertion cannot return from a constructor; after a failure here the
    // test body still runs.
    CWinsockTest() { EXPECT_EQ(InitWinsock(true, m_error), S_OK); }
    ~CWinsockTest() override { CleanupWinsock(); }

    std::wstring m_error;
};

// A blocking TCP listener on a free loopback port.
class CLoopbackListener
{
public:
    CLoopbackListener() : m_socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        // Port 0 lets the system pick a free port.
        const CAddressList any = LookUpAddresses(L"127.0.0.1", 0, AF_INET, SOCK_STREAM);
        // Points into the list's own storage, which getsockname below overwrites with the real
        // address; `any` must therefore live to the end of the constructor.
        sockaddr* address = any.Get()->ai_addr;
        int size = any.Get()->ai_addrlen;
        ::bind(m_socket, address, size);
        ::listen(m_socket, SOMAXCONN);
        ::getsockname(m_socket, address, &size);
        m_port = ToEndpoint(address, size)->port;
    }

    int GetPort() const { return m_port; }
    CSocketHandle Accept() const { return CSocketHandle(::accept(m_socket, nullptr, nullptr)); }

private:
    CSocketHandle m_socket;
    int m_port = 0;
};

inline void SendBytes(SOCKET socket, ByteView bytes)
{
    ::send(socket, AsText(bytes).data(), bytes.size(), 0);
}

// Fewer when the link ends.
inline Bytes ReceiveBytes(SOCKET socket, std::size_t count)
{
    Bytes bytes(count);
    std::size_t have = 0;
    int received = 0;
    // recv may deliver less than asked, so it is repeated for the rest. Zero (closed) and negative
    // (error) both end the loop, and `have < count` is tested first so that the index stays in
    // range.
    while (have < count && (received = ::recv(socket, reinterpret_cast<char*>(&bytes[have]), count - have, 0)) > 0)
        have += received;
    bytes.resize(have);
    return bytes;
}

} // namespace libSecureSockets
