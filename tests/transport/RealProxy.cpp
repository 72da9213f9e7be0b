/*
 * Starts tinyproxy from a Wine process. The constructor picks a port, writes the settings and a
 * launch script into the scratch folder, has the host's shell run the script there, and returns
 * once the port takes connections.
 */
#include "transport/RealProxy.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "libSecureSockets/SocketHelper.h"
#include "server/transport/TransportServer.h"
#include "support/Waiting.h"

namespace
{

// Windows has no handle on a process of the host, so the proxy watches for the end of its settings file instead.
constexpr char kLauncher[] = "tinyproxy -d -c proxy.conf >/dev/null 2>&1 &\n"
                             "while [ -e proxy.conf ]; do sleep 0.2; done\n"
                             "kill $!\n";

// Lets a server take any free port and gives it up on return, so that the proxy can listen there.
int FindFreePort()
{
    CorvaneServer::CTransportServer placeholder;
    std::wstring error;
    placeholder.Start(error);
    return placeholder.GetPort();
}

} // namespace

CRealProxy::CRealProxy(const std::string& moreSettings) : m_port(FindFreePort())
{
    // The extra settings go in unchanged as the last lines, so they must be valid tinyproxy
    // directives.
    m_folder.Write(L"proxy.conf", FormatNarrow("Listen 127.0.0.1\nPort %d\nBind %s\nTimeout 60\nMaxClients 50\n%s\n",
                                               m_port, WideToUtf8(kOutgoingAddress), moreSettings));
    m_folder.Write(L"launch.sh", kLauncher);

    // CreateProcessW may write into the command line, so it needs a buffer of its own and not a
    // literal.
    std::wstring command = L"Z:\\bin\\sh launch.sh";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool launched = ::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                           m_folder.Path().c_str(), &startup, &process);
    std::wstring error;
    if (!launched ||
        !WaitUntil([&] { return libSecureSockets::ConnectTCPSocket(L"127.0.0.1", m_port, error).has_value(); }))
        throw std::runtime_error("tinyproxy did not start");
}
