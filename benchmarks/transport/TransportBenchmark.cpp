// A direct connection to the development server, beside a plain blocking SSL socket with the same buffer sizes.
#include "support/Measure.h"

#include "libSecureSockets/SocketClient.h"
#include "libSecureSockets/Datagram.h"
#include "libSecureSockets/WorkerThread.h"
#include "server/transport/ServerSSL.h"
#include "server/transport/TransportServer.h"
#include "settings/Registry.h"
#include "support/ScratchFile.h"

#include <openssl/ssl.h>

#include <thread>

using namespace libSecureSockets;
using namespace CorvaneServer;

namespace
{

constexpr std::size_t kMessageSize = 4096;
constexpr int kPostsPerRound = 1000;
constexpr int kRequestsPerRound = 100;
constexpr int kRounds = 7;
constexpr wchar_t kSettingsKey[] = L"SOFTWARE\\Corvane transport benchmark";

// A message that begins with this byte is answered.
constexpr std::uint8_t kWantsAnswer = 1;
const Bytes kPost(kMessageSize, 0);
const Bytes kRequest(kMessageSize, kWantsAnswer);

void Require(bool succeeded, const std::wstring& error)
{
    if (succeeded)
        return;
    std::printf("Failed: %ls\n", error.c_str());
    std::exit(EXIT_FAILURE);
}

class CPlainSSLPair
{
public:
    CPlainSSLPair()
    {
        std::wstring error;
        Require(m_identity.Create({}, error), error);
        SocketAddress address = SocketAddress::From(*LookUpAddresses(L"127.0.0.1", 0, AF_INET, SOCK_STREAM).Get());
        const CSocketHandle listener(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        Tune(listener);
        ::bind(listener, address.Get(), address.size);
        ::listen(listener, 1);
        ::getsockname(listener, address.Get(), &address.size);
        m_socket.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        Tune(m_socket);
        ::connect(m_socket, address.Get(), address.size);
        m_server = std::jthread(&CPlainSSLPair::Serve, this, CSocketHandle(::accept(listener, nullptr, nullptr)));

        m_ssl.Reset(::SSL_new(m_context.get()));
        ::SSL_set_fd(m_ssl, static_cast<int>(m_socket.Get()));
        Require(::SSL_connect(m_ssl) == 1, L"the plain handshake");
    }

    ~CPlainSSLPair() { ::shutdown(m_socket, SD_BOTH); }

    void Post() { ::SSL_write(m_ssl, kPost.data(), kMessageSize); }

    void Request()
    {
        std::uint8_t answer[kMessageSize];
        ::SSL_write(m_ssl, kRequest.data(), kMessageSize);
        ::SSL_read(m_ssl, answer, kMessageSize);
    }

private:
    using Channel = CScopedHandle<SSL*, ::SSL_free>;

    static void Tune(SOCKET socket)
    {
        const auto set = [&](int level, int option, int value) {
            ::setsockopt(socket, level, option, reinterpret_cast<const char*>(&value), sizeof value);
        };
        set(SOL_SOCKET, SO_RCVBUF, kSocketBufferSize);
        set(SOL_SOCKET, SO_SNDBUF, kSocketBufferSize);
        set(IPPROTO_TCP, TCP_NODELAY, TRUE);
    }

    void Serve(CSocketHandle socket)
    {
        const Channel ssl(::SSL_new(m_identity.GetContext()));
        ::SSL_set_fd(ssl, static_cast<int>(socket.Get()));
        ::SSL_accept(ssl);
        for (std::uint8_t message[kMessageSize]; ::SSL_read(ssl, message, kMessageSize) > 0;)
        {
            if (message[0] == kWantsAnswer)
                ::SSL_write(ssl, message, kMessageSize);
        }
    }

    CServerIdentity m_identity;
    const SSLContext m_context{::SSL_CTX_new(::TLS_client_method())};
    CSocketHandle m_socket;
    Channel m_ssl;
    std::jthread m_server;
};

class CLibraryPair : private IServerProcess
{
public:
    CLibraryPair()
    {
        m_server.AddProcess("Sink", *this);
        Require(m_server.Start(m_error), m_error);
        const CScratchFile authority(m_server.GetAuthorityPem());
        RegWriteString(HKEY_CURRENT_USER, kSettingsKey, kTrustedCertificatesValue, authority.Path());
        const ConnectOptions options{.serverName = L"127.0.0.1",
                                     .serverPort = m_server.GetPort(),
                                     .serverProcessName = L"Sink",
                                     .settingsKeyPath = kSettingsKey};
        Require(SUCCEEDED(SocketClientConnect(options, m_client, m_error)), m_error);
        RegDeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey);
    }

    void Post() { SocketClientPostData(m_client.get(), false, kPost); }

    void Request()
    {
        Bytes answer;
        Require(SUCCEEDED(SocketClientSendDataAndWait(*m_client, kRequest, answer, m_error)), m_error);
    }

    // Returns when the server has another round of posts.
    void WaitForRound() { m_roundArrived.Wait(INFINITE); }
    // Until the result is gone, the server reads nothing.
    auto Stall() { return m_server.Lock(); }

private:
    void OnPost(ClientId, ByteView, bool) override
    {
        if (++m_posts % kPostsPerRound == 0)
            m_roundArrived.Set();
    }

    Bytes OnRequest(ClientId, ByteView message) override { return {message.begin(), message.end()}; }

    int m_posts = 0;
    const CSignal m_roundArrived;
    std::wstring m_error;
    CTransportServer m_server;
    SocketClientHandle m_client;
};

void PostRound(auto& pair)
{
    for (int post = 0; post < kPostsPerRound; ++post)
        pair.Post();
}

void Measure()
{
    CPlainSSLPair plain;
    CLibraryPair library;
    const double plainPosts = MeasureSeconds([&] { PostRound(plain), plain.Request(); }, 1, kRounds);
    const double libraryPosts = MeasureSeconds([&] { PostRound(library), library.WaitForRound(); }, 1, kRounds);
    ReportAtLeast("Throughput of 4 KB posts / plain SSL socket", plainPosts / libraryPosts, 0.25);

    const double plainTrip = MeasureSeconds([&] { plain.Request(); }, kRequestsPerRound, kRounds);
    const double libraryTrip = MeasureSeconds([&] { library.Request(); }, kRequestsPerRound, kRounds);
    ReportAtMost("Round trip of a 4 KB request / plain SSL socket", libraryTrip / plainTrip, 10);

    const auto stall = library.Stall();
    const double stalledPosts = MeasureSeconds([&] { PostRound(library); }, 1, kRounds);
    ReportAtMost("Posting to a server that reads nothing / writing to a plain SSL socket", stalledPosts / plainPosts,
                 1);
}

} // namespace

int main()
{
    std::wstring error;
    Require(SUCCEEDED(InitWinsock(false, error)), error);
    Measure();
    CleanupWinsock();
}
