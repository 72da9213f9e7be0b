#include "libSecureSockets/ConnectSequence.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/SocketClientInterface.h"
#include "libSecureSockets/SocketProxyInfo.h"
#include "libSecureSockets/TestConnection.h"
#include "libSecureSockets/UserCancel.h"
#include "settings/Registry.h"

namespace libSecureSockets
{
namespace
{

constexpr wchar_t kLastProxyHostValue[] = L"LastProxyServerHost";
constexpr wchar_t kLastProxyPortValue[] = L"LastProxyServerPort";
constexpr wchar_t kDisableLastProxyValue[] = L"DisableLastProxyServerCheck";

// One walk through the routes. Every Try returns true when the walk is over, with or without a connection.
class CRouteSearch
{
public:
    using ProxyReader = std::function<std::vector<ProxyServer>(HWND window, const std::wstring& serverName)>;

    CRouteSearch(const ConnectOptions& options, bool bypassProxy, std::wstring& error)
        : m_options(options), m_bypassProxy(bypassProxy), m_error(error)
    {
    }

    SocketClientHandle Run()
    {
        const bool over = (m_options.tryDirect && TryDirect()) || (m_options.tryProxy && TryTunnels());
        if (!over)
            m_error = L"Try all possible cases to connect but still failed.";
        return std::move(m_client);
    }

private:
    bool TryTunnels()
    {
        if (m_bypassProxy)
            return TrySystemProxy();
        return TryLastProxy() || TrySystemProxy() || TryBrowserProxies(L"Netscape", ReadNetscapeProxyInfo) ||
               TryBrowserProxies(L"Opera", ReadOperaProxyInfo);
    }

    bool TryDirect()
    {
        LogTrace(L"Trying direct connect to server=%s port=%d test-connection=%d bBypassProxy=%d bBlockingCall=%d .",
                 m_options.serverName, m_options.serverPort, m_options.testConnection, m_bypassProxy,
                 m_options.blockUI);
        if (EndsSearch(TryRoute(L"Direct", MakeRoute())))
            return true;
        LogTrace(L"Direct connect failed. %s ", m_error);
        return CheckCanceled();
    }

    bool TryLastProxy()
    {
        LogTrying(L"last successful");
        const ProxyServer proxy = ReadLastProxy();
        if (proxy.host.empty())
        {
            LogTrace(L"No last successful proxy info to try");
            return CheckCanceled();
        }
        LogTrace(L"Read %s:%d from registry as last successful proxy server", proxy.host, proxy.port);
        if (ReadSetting(kDisableLastProxyValue) != 0)
        {
            LogTrace(L"DisableLastProxyServerCheck set in registry: skipping this test.");
            return CheckCanceled();
        }

        // A test that the user cut short has failed too.
        const TestResult result = TryRoute(L"Last successful proxy info", MakeTunnelRoute(proxy));
        if (EndsSearch(result))
            return true;
        if (result != TestResult::Connected)
        {
            LogTrace(L"Last successful proxy info connect failed.");
            WriteLastProxy({});
        }
        return CheckCanceled();
    }

    bool TrySystemProxy()
    {
        LogTrying(L"IE");
        const TestResult result = TryRoute(L"IE proxy info", MakeTunnelRoute({}));
        if (EndsSearch(result))
            return true;
        if (result != TestResult::Connected)
            LogTrace(L"IE proxy info connect failed. Proxy authenticatin required=%d ",
                     result == TestResult::NeedsProxyAuthentication);
        return CheckAuthentication(result) || CheckCanceled();
    }

    bool TryBrowserProxies(const std::wstring& browser, const ProxyReader& readProxies)
    {
        LogTrying(browser);
        for (const ProxyServer& proxy : readProxies(m_options.window, m_options.serverName))
        {
            LogTrace(L"Testing proxy info %s:%d", proxy.host, proxy.port);
            const TestResult result = TryRoute(browser + L" proxy info", MakeTunnelRoute(proxy));
            if (m_client)
                WriteLastProxy(proxy);
            if (EndsSearch(result) || CheckAuthentication(result) || CheckCanceled())
                return true;
        }
        LogTrace(L"%s proxy info connect failed.", browser);
        return CheckCanceled();
    }

    // Tests the route and, if that works, opens it into m_client. The result is the test's.
    TestResult TryRoute(const std::wstring& name, const Route& route)
    {
        const TestResult result = TestConnection(route, m_options, m_error);
        if (result == TestResult::Aborted)
            LogTrace(L" Aborting the test connection.");
        if (result != TestResult::Connected)
            return result;

        SocketClientHandle client(std::make_unique<CSocketClientInterface>(route, *m_options.clock).release());
        const bool isTest = m_options.testConnection && route.proxy.host.empty();
        if (client->OpenConnection(isTest, m_error) == ProbeResult::Reached)
        {
            LogTrace(L"%s connect succeeded.", name);
            m_client = std::move(client);
        }
        else
        {
            LogError(L"%s connect succeeded but recreating the connection failed. %s", name, m_error);
        }
        return result;
    }

    bool EndsSearch(TestResult result) const { return m_client || result == TestResult::Aborted; }

    bool CheckAuthentication(TestResult result)
    {
        return FailIf(result == TestResult::NeedsProxyAuthentication, L"Needs proxy authentication");
    }

    bool CheckCanceled() { return FailIf(IsCanceledByUser(), L"User canceled testing connection."); }

    bool FailIf(bool failed, const wchar_t* error)
    {
        if (failed)
            m_error = error;
        return failed;
    }

    void LogTrying(const std::wstring& source) const
    {
        LogTrace(L"Trying %s proxy info to connect to server=%s port=%d test-connection=%d .", source,
                 m_options.serverName, m_options.serverPort, m_options.testConnection);
    }

    Route MakeRoute() const { return {m_options.window, m_options.serverName, m_options.serverPort}; }

    Route MakeTunnelRoute(const ProxyServer& proxy) const
    {
        Route route = MakeRoute();
        route.useHTTPTunnel = true;
        route.proxy = proxy;
        route.bypassProxy = m_bypassProxy;
        return route;
    }

    DWORD ReadSetting(const wchar_t* name) const
    {
        DWORD value = 0;
        RegReadDWORD(HKEY_CURRENT_USER, m_options.settingsKeyPath, name, value);
        return value;
    }

    ProxyServer ReadLastProxy() const
    {
        std::wstring host;
        RegReadString(HKEY_CURRENT_USER, m_options.settingsKeyPath, kLastProxyHostValue, host);
        return {Trim(host), static_cast<int>(ReadSetting(kLastProxyPortValue))};
    }

    void WriteLastProxy(const ProxyServer& proxy) const
    {
        RegWriteString(HKEY_CURRENT_USER, m_options.settingsKeyPath, kLastProxyHostValue, proxy.host);
        RegWriteDWORD(HKEY_CURRENT_USER, m_options.settingsKeyPath, kLastProxyPortValue, proxy.port);
    }

    const ConnectOptions& m_options;
    const bool m_bypassProxy;
    std::wstring& m_error;
    SocketClientHandle m_client;
};

// The registration blocks, so it gets a thread and the caller's windows stay alive.
bool RegisterInThread(CSocketClientInterface& client, const ConnectOptions& options, std::wstring& error)
{
    bool registered = false;
    std::wstring threadError;
    CWorkerThread thread("CServerRegistrationThread",
                         [&] { registered = client.RegisterWithServer(options, threadError); });
    if (!thread.Start())
    {
        error = L"Failed to create register with server thread.";
        return false;
    }
    do
    {
        if (!options.blockUI)
            PumpMessages();
    } while (!thread.WaitForExit(kWaitSliceMs));
    error = threadError;
    return registered;
}

} // namespace

SocketClientHandle ConnectAndRegister(ConnectOptions options, std::wstring& error)
{
    const CConnectAttemptScope attempt;
    while (SocketClientHandle client = ConnectClientToServerInternal(options, false, error))
    {
        if (RegisterInThread(*client, options, error))
            return client;
        if (client->GetRoute().useHTTPTunnel || !options.tryProxy)
            break;
        options.tryDirect = false;
        LogTrace(L"Direct connected but failed to send message. Retry with proxy connect.");
    }
    return nullptr;
}

SocketClientHandle ConnectClientToServerInternal(const ConnectOptions& options, bool bypassProxy, std::wstring& error)
{
    const CConnectAttemptScope attempt;
    return CRouteSearch(options, bypassProxy, error).Run();
}

} // namespace libSecureSockets
