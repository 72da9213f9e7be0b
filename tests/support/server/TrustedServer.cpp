/*
 * Starts a transport server and makes the client trust it: the server's authority certificate goes
 * to a file whose path is written to the registry, and MakeConnectOptions gives settings that lead
 * to its port.
 */
#include "support/server/TrustedServer.h"

#include "foundation/StringUtils.h"
#include "libSecureSockets/SocketHelper.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

using namespace libSecureSockets;

CTrustedServer::CTrustedServer(CorvaneServer::TransportOptions options) : CTransportServer(std::move(options))
{
    std::wstring error;
    if (FAILED(InitWinsock(false, error)) || !Start(error))
        throw std::runtime_error(WideToUtf8(error));
    m_authority.emplace(GetAuthorityPem());
    RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, kTrustedCertificatesValue, m_authority->Path());
}

CTrustedServer::~CTrustedServer()
{
    // The server stops while Winsock is still up; the authority file is a member, so it outlives
    // the stop.
    Stop();
    CleanupWinsock();
}

ConnectOptions CTrustedServer::MakeConnectOptions(const std::wstring& processName, bool tunnel) const
{
    constexpr DWORD kPatienceMs = 60'000;
    return {.window = ::GetDesktopWindow(),
            .tryDirect = !tunnel,
            .tryProxy = tunnel,
            .serverName = L"127.0.0.1",
            .serverPort = GetPort(),
            .serverProcessName = processName,
            .settingsKeyPath = RegistryKey::kProduct,
            .timeoutMs = kPatienceMs};
}
