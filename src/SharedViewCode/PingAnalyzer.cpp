/*
 * Opens a connection to one master server, asks for its two ports, tries to replace a proxied
 * connection with a direct one, and then sends a few pings. Run does all this on the analyser's
 * own thread and reports at the end; ConnectToServer can instead be called directly, without pings
 * or report. The steps share m_connection, m_result and m_errorText without a lock, so the result
 * may be read only once the work is done. Only m_terminated is atomic, and it is checked between
 * steps.
 */
#include "SharedViewCode/PingAnalyzer.h"

#include "SharedViewCode/ClientConnection.h"
#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StatCollector.h"
#include "libSecureSockets/SocketCrypto.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductSettingsKey.h"

namespace CorvaneClient
{

namespace
{
constexpr int kPingCount = 3;
// Compared with the error text that a failed connect leaves behind, so it must match that text
// exactly.
constexpr wchar_t kProxyAuthenticationError[] = L"Needs proxy authentication";

void Record(const char* statistic, int value)
{
    GetStatCollector()->Record(StatCategory::Connection, "si", statistic, value);
}
} // namespace

// m_connection is bound through m_request, because `request` has been moved from by then. This
// relies on m_request being declared before m_connection in the class. The connection pointer in
// the request must not be null.
CPingAnalyzer::CPingAnalyzer(const CControllerManager& controllers, PingRequest request)
    : CThread("CPingAnalyzer"), m_request(std::move(request)), m_connection(*m_request.connection),
      m_mainWindow(controllers.GetMainWindowHandle()),
      m_proxyForced(controllers.GetMasterServerConnectionController()->GetDataModel().IsProxyForced())
{
}

CPingAnalyzer::~CPingAnalyzer()
{
    LogTrace(L"Deleting ping analyzer object for server=%s port=%d connection id=%d ", m_request.server, m_request.port,
             m_request.index);
    // The flag goes up before the wait, or the thread would first go through all its remaining
    // steps. The wait is needed because the thread uses the members. A connect or exchange already
    // under way isn't cut short by the flag, so this can take as long as that does.
    m_terminated = true;
    WaitForExit(INFINITE);
}

void CPingAnalyzer::Terminate()
{
    // Only raises the flag. Run closes the connection on the analyser's thread, so it isn't closed
    // from here while that thread is using it.
    m_terminated = true;
    LogTrace(L"Terminating the connection for server %s", m_request.server);
}

void CPingAnalyzer::Run()
{
    // A failure here doesn't skip the report below; the owner learns of it from the error in
    // GetResult.
    if (ConnectToServer() && !SendPingRequests())
        LogError(L"Error sending ping request, for server=%s ", m_request.server);

    if (m_terminated)
    {
        LogTrace(L"Closing connection for %s   ", m_request.server);
        m_connection.Close();
    }
    else if (m_request.reportDone && !CClientConnection::IsCanceled())
    {
        LogTrace(L"The server=%s is about to set the event. connection id=%d  ", m_request.server, m_request.index);
        m_request.reportDone();
    }
    LogTrace(L"Exiting server=%s ping analysis thread", m_request.server);
    // Its connection encrypted on this thread.
    libSecureSockets::ReleaseSSLThreadState();
}

// The connection and both port answers are required, but the switch to a direct connection is
// optional and its failure doesn't change the return value. With a forced proxy it isn't tried, as
// it would go round that proxy.
bool CPingAnalyzer::ConnectToServer()
{
    if (!OpenConnection() || !AskForPorts())
        return false;
    if (!m_proxyForced && !m_terminated && m_connection.IsHTTPTunneling())
        PreferDirectConnection();
    return true;
}

// The question for the primary port serves as the ping. Its answer goes into a local variable, so
// m_result keeps the port received earlier. Termination ends the loop with true, and Run then
// closes the connection.
bool CPingAnalyzer::SendPingRequests()
{
    for (int ping = 0; ping < kPingCount && !m_terminated; ++ping)
    {
        LogTrace(L"Sending ping request to server=%s ", m_request.server);
        int port = 0;
        if (!AskForPort<CGetPrimaryPortMessage>(port))
            return false;
    }
    return true;
}

bool CPingAnalyzer::OpenConnection()
{
    LogTrace(L"*** Trying to connect to server=%s port=%d test-connection=%d direct-connect=%d ...", m_request.server,
             m_request.port, m_request.testConnection, m_request.directConnect);
    const bool connected = Connect(m_connection, m_request.port, m_request.directConnect, true);
    Record("MasterConnectPrimaryPort", connected);
    if (connected)
    {
        LogTrace(L"Server=%s is successfully connected to primary port.", m_request.server);
        return true;
    }

    // A forced proxy or a missing proxy login ends the attempt without a fallback. Otherwise a
    // port other than the default gets a second chance: a request for 443 goes on to 80, while one
    // for 80 fails at once with NoConnection. Fail is reached only when the fallback was skipped
    // or didn't connect.
    if (m_proxyForced)
        return Fail(PingError::NoProxyConnection);
    if (m_errorText == kProxyAuthenticationError)
        return Fail(PingError::NeedsProxyAuthentication);
    return (m_request.port != kDefaultServerPort && FallBackToDefaultPort()) || Fail(PingError::NoConnection);
}

bool CPingAnalyzer::FallBackToDefaultPort()
{
    LogTrace(L"For server=%s server port=%d didn't work. Try to recover using default port 80...", m_request.server,
             m_request.port);
    if (m_terminated)
        return false;
    // Tries both ways, whatever the request said about a direct connection. Success sets
    // m_result.port to the default port, which PreferDirectConnection then compares with the
    // server's own ports.
    const bool connected = Connect(m_connection, kDefaultServerPort, true, true);
    Record("MasterConnectDefaultPort80", connected);
    return connected;
}

bool CPingAnalyzer::AskForPorts()
{
    if (!AskForPort<CGetPrimaryPortMessage>(m_result.primaryPort))
        return false;
    LogTrace(L"Server=%s received primary port %d.", m_request.server, m_result.primaryPort);
    Record("PrimaryPort", m_result.primaryPort);

    if (!AskForPort<CGetSecondaryPortMessage>(m_secondaryPort))
        return false;
    LogTrace(L"Server=%s received secondary port %d.", m_request.server, m_secondaryPort);
    Record("SecondaryPort", m_secondaryPort);
    return true;
}

// A firewall that forces one port through a proxy may let the other pass.
void CPingAnalyzer::PreferDirectConnection()
{
    const std::wstring& server = m_request.server;
    const int primaryPort = m_result.primaryPort;
    // The port to try is the one not in use, and a secondary port of 0 means that there is none.
    // With primary 443 and secondary 8080, a connection on 443 tries 8080 and one on 8080 tries
    // 443. A connection on the fallback port 80 matches neither and is kept as it is.
    if (m_result.port == primaryPort && m_secondaryPort == 0)
    {
        LogTrace(L"For server=%s secondary port not available.", server);
    }
    else if (m_result.port == primaryPort)
    {
        LogTrace(L"Server=%s connection with primary port %d is proxy. Try secondary port %d...", server, primaryPort,
                 m_secondaryPort);
        if (SwitchToDirectConnection(m_secondaryPort))
            LogTrace(L"For server=%s connection with secondary port is direct. Keep it!", server);
        else
            LogTrace(L"Server=%s failed connect directly using secondary port. Keep the primary port connection.",
                     server);
    }
    else if (m_result.port == m_secondaryPort)
    {
        LogTrace(L"For server=%s connection with secondary port %d is proxy. Try primary port %d...", server,
                 m_secondaryPort, primaryPort);
        if (SwitchToDirectConnection(primaryPort))
            LogTrace(L"For server=%s connection with primary port is direct. Keep it!", server);
        else
            LogTrace(L"Server=%s failed to connect directly using primary port. Keep the secondary port connection.",
                     server);
    }
}

bool CPingAnalyzer::SwitchToDirectConnection(int port)
{
    // Opened beside the old connection, which is closed only when the new one stands, so a failed
    // attempt loses nothing. The result is moved into m_connection because that object belongs to
    // the caller, who goes on using it.
    CClientConnection direct;
    if (m_terminated || !Connect(direct, port, true, false))
        return false;
    m_connection.Close();
    m_connection.TakeOver(direct);
    return true;
}

bool CPingAnalyzer::Connect(CClientConnection& connection, int port, bool tryDirect, bool tryProxy)
{
    const libSecureSockets::ConnectOptions options{.window = m_mainWindow ? m_mainWindow : GetDesktopWindow(),
                                                   .tryDirect = tryDirect,
                                                   .tryProxy = tryProxy,
                                                   .serverName = m_request.server,
                                                   .serverPort = port,
                                                   .serverProcessName = kMasterServerProcessName,
                                                   .settingsKeyPath = ProductSettingsKey(),
                                                   .testConnection = m_request.testConnection};
    if (!connection.Connect(options, m_errorText))
    {
        LogError(L"%s", m_errorText);
        return false;
    }
    // Changed only on success, so after a failed switch it still names the port of the connection
    // that was kept.
    m_result.port = port;
    return true;
}

template <class Message>
bool CPingAnalyzer::AskForPort(int& port)
{
    Message answer;
    // After termination nothing is sent, and the port of an unanswered message is passed on as a
    // success. Run doesn't report it, since it closes the connection instead.
    if (!m_terminated && !m_connection.SendAndWait(Message(), &answer, m_errorText))
    {
        LogError(L"%s", m_errorText);
        return Fail(PingError::NoResponse);
    }
    port = static_cast<int>(answer.port);
    return true;
}

bool CPingAnalyzer::Fail(PingError error)
{
    m_result.error = error;
    return false;
}

} // namespace CorvaneClient
