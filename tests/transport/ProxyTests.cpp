/*
 * Checks where the client looks for a proxy and whether it gets through one. ProxyDiscovery plants
 * registry values, browser profiles and proxy scripts, then calls the readers directly and
 * compares their lists. BehindAProxy builds on it with a real proxy and a server that refuses
 * every other peer, so a connection that succeeds proves that the proxy was found and used.
 * Registry and environment are shared by the whole process, which is why the fixture cleans up the
 * keys after each test.
 */
#include "transport/TransportTest.h"

#include "foundation/StringUtils.h"
#include "libSecureSockets/AutoProxy.h"
#include "libSecureSockets/SocketProxyInfo.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"
#include "transport/RealProxy.h"

#include <thread>

namespace
{

using Proxies = std::vector<ProxyServer>;

constexpr wchar_t kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr wchar_t kOperaKey[] = L"Software\\Opera Software";
constexpr wchar_t kNetscapeKey[] = L"Software\\Netscape";
constexpr wchar_t kFirefoxPrefs[] = L"Mozilla\\Firefox\\Profiles\\a.default\\prefs.js";

// Writes no network.proxy.type line: the readers take a manual proxy without one, and a test that
// wants the type puts it in front.
std::string ManualPrefs(const char* host, int port)
{
    return FormatNarrow("user_pref(\"network.proxy.http\", \"%s\");\nuser_pref(\"network.proxy.http_port\", %d);\n",
                        host, port);
}

// Points APPDATA at a scratch folder, so the readers find the profiles that a test writes there
// instead of the user's own.
class ProxyDiscovery : public CTransportTest
{
protected:
    ProxyDiscovery()
    {
        ::SetEnvironmentVariableW(L"APPDATA", m_appData.Path().c_str());
        StartServer();
    }

    ~ProxyDiscovery() override
    {
        // The registry outlasts the test. Left enabled, the setting would send later tests to a
        // proxy that is gone. The server value may stay, as it counts for nothing while the switch
        // is 0.
        RegWriteDWORD(HKEY_CURRENT_USER, kInternetSettings, L"ProxyEnable", 0);
        RegDeleteKeyTree(HKEY_CURRENT_USER, kOperaKey);
        RegDeleteKeyTree(HKEY_CURRENT_USER, kNetscapeKey);
    }

    // Has Firefox use a script with this body.
    void UseScript(const std::string& body)
    {
        const std::string script = "function FindProxyForURL(url, host) { " + body + " }";
        // A second call puts the new script under the same name, and the script server, once
        // started, keeps its port. So a test can change the script as often as it likes.
        m_scriptServer.AddFile("proxy.pac", Bytes(script.begin(), script.end()), "application/x-ns-proxy-autoconfig");
        if (m_scriptServer.GetPort() == 0)
            m_scriptServer.Start(m_error);
        m_appData.Write(
            kFirefoxPrefs,
            FormatNarrow("user_pref(\"network.proxy.type\", 2);\n"
                         "user_pref(\"network.proxy.autoconfig_url\", \"http://127.0.0.1:%d/proxy.pac\");\n",
                         m_scriptServer.GetPort()));
    }

    // The host name is what a script receives as its host argument.
    Proxies ReadNetscape() { return ReadNetscapeProxyInfo(::GetDesktopWindow(), L"meetings.test"); }

    const CScratchFolder m_appData;
    CTransportServer m_scriptServer;
};

// The server can be reached through the proxy alone.
class BehindAProxy : public ProxyDiscovery
{
protected:
    // The base class has already started the server, so the fault can be set here.
    BehindAProxy() { m_server->SetFaults({.onlyPeer = CRealProxy::kOutgoingAddress}); }
    // The client belongs to a base class and would outlive m_proxy, so it is closed before the
    // proxy goes.
    ~BehindAProxy() override { m_client.reset(); }

    ConnectOptions AnyRoute()
    {
        ConnectOptions options = MakeOptions();
        options.tryProxy = true;
        return options;
    }

    void ExpectToGetThrough()
    {
        ASSERT_TRUE(Connect(AnyRoute()));
        // The inbox keeps everything since the test began, and each call posts the same text. The
        // second call in a test therefore starts with one copy and waits for two.
        const std::size_t before = m_received.GetCount();
        const std::string message(50'000, 'p');
        Post(message);
        // Compared inside EXPECT_TRUE, so a failure does not print messages of 50,000 characters.
        EXPECT_TRUE(m_received.WaitFor(before + 1) == Texts(before + 1, message));
        EXPECT_EQ(Ask("through"), "through");
    }

    static void UseAsSystemProxy(const CRealProxy& proxy)
    {
        RegWriteString(HKEY_CURRENT_USER, kInternetSettings, L"ProxyServer", Format(L"127.0.0.1:%d", proxy.GetPort()));
        RegWriteDWORD(HKEY_CURRENT_USER, kInternetSettings, L"ProxyEnable", 1);
    }

    const CRealProxy m_proxy;
};

// Takes connections into its backlog and never says a word.
class CSilentProxy
{
public:
    // Nobody calls accept, yet the system completes each handshake for the listening socket. A
    // client thus connects and then waits for an answer that does not come.
    CSilentProxy()
    {
        // The port stays zero, so bind picks a free one, which getsockname then reports in network
        // byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(m_socket, SOMAXCONN);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ::ntohs(address.sin_port);
    }
    ~CSilentProxy() { ::closesocket(m_socket); }

    int GetPort() const { return m_port; }

private:
    SOCKET m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    int m_port = 0;
};

} // namespace

TEST(ProxyStrings, TakeEveryFormAndDropRepeatsAndNonsense)
{
    // From a list by protocol only the http entry counts. A missing port becomes 80, and scheme,
    // upper case and a trailing space are dropped. Ports beyond 65535 must not wrap round:
    // 655363128 is 10000 times 65536 plus 3128, so cut to 16 bits it would pass for 3128. 65535
    // itself is still good.
    EXPECT_EQ(ParseProxyString({L"ftp=f:21;http=10.1.2.3:8080;https=10.1.2.4:443", L"10.1.2.3", L"10.1.2.3:0", L"",
                                L"HTTP://a:3128 ", L":80", L"a:3128", L"http=b;https=c:443", L"d:655363128",
                                L"d:-13128", L"d:65536", L"d:99999999999999999999", L"e:65535"}),
              (Proxies{{L"10.1.2.3", 8080}, {L"10.1.2.3", 80}, {L"a", 3128}, {L"b", 80}, {L"e", 65535}}));
}

TEST_F(ProxyDiscovery, FindsProfilesWhereverTheyAre)
{
    // The registry names Old\\Communicator\\Program, while the profile lies under Old\\Users, so
    // the reader has to climb from the install folder to reach it.
    m_appData.Write(L"Old\\Users\\Ann\\prefs.js", ManualPrefs("installed", 1));
    RegWriteString(HKEY_CURRENT_USER, std::wstring(kNetscapeKey) + L"\\Navigator\\Main", L"Install Directory",
                   m_appData / L"Old\\Communicator\\Program");
    // Names no port, so 80 is expected. The two files after it must add nothing: one lies outside
    // the Profiles folder, the other switches its proxy off with type 0.
    m_appData.Write(kFirefoxPrefs, "user_pref(\"network.proxy.http\", \"10.1.2.3\");");
    m_appData.Write(L"Mozilla\\Firefox\\Cache\\prefs.js", ManualPrefs("cached", 2));
    m_appData.Write(L"Netscape\\off\\prefs.js", "user_pref(\"network.proxy.type\", 0);" + ManualPrefs("off", 3));

    m_appData.Write(L"Elsewhere\\prefs.js", ManualPrefs("elsewhere", 4));
    // A profile list in UTF-16 with a byte order mark, whose path is absolute because IsRelative
    // is 0. It is written as raw bytes, hence the size times sizeof(wchar_t).
    const std::wstring list = L"\uFEFF[Profile0]\r\nIsRelative=0\r\nPath=" + m_appData / L"Elsewhere" + L"\r\n";
    m_appData.Write(L"Mozilla\\Firefox\\profiles.ini",
                    {reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t)});

    EXPECT_EQ(ReadNetscape(), (Proxies{{L"installed", 1}, {L"10.1.2.3", 80}, {L"elsewhere", 4}}));
}

TEST_F(ProxyDiscovery, ReadsOperaFilesWithEitherLineEnd)
{
    // This file differs from the next in line ends, in the case of the key, in the space before
    // the value and in having no "Use HTTP" line; both must be read. Hosts come back in upper
    // case. The absent folder named by the second registry value adds nothing.
    m_appData.Write(L"Opera\\Opera\\profile\\opera6.ini", "[Proxy]\r\nHTTP server= proxyhost:3128\r\n");
    m_appData.Write(L"Five\\opera.ini", "[Proxy]\nHTTP Server=other:8080\nUse HTTP=1\n");
    RegWriteString(HKEY_CURRENT_USER, kOperaKey, L"Last Directory", m_appData / L"Five");
    RegWriteString(HKEY_CURRENT_USER, kOperaKey, L"Last Directory2", m_appData / L"Absent");
    EXPECT_EQ(ReadOperaProxyInfo(::GetDesktopWindow(), L"meetings.test"),
              (Proxies{{L"PROXYHOST", 3128}, {L"OTHER", 8080}}));
}

TEST_F(ProxyDiscovery, AsksTheScriptAboutTheServer)
{
    UseScript("return host == 'meetings.test' ? 'PROXY 10.1.2.3:3128; PROXY 10.1.2.4; DIRECT' : 'DIRECT';");
    EXPECT_EQ(ReadNetscape(), (Proxies{{L"10.1.2.3", 3128}, {L"10.1.2.4", 80}}));
    // A direct route, a SOCKS proxy and a script that does not parse all leave the list empty.
    for (const char* body : {"return 'DIRECT';", "return 'SOCKS s:1080';", "not a script ("})
    {
        UseScript(body);
        EXPECT_EQ(ReadNetscape(), Proxies()) << body;
    }
}

// The download takes a 16-bit port: the script's own port plus 65536 would reach it, though that names no port.
TEST_F(ProxyDiscovery, FetchesNoScriptFromAPortOutsideOneTo65535)
{
    UseScript("return 'PROXY 10.1.2.3:3128';");
    // Shows that the script is reachable at its true port, so the empty list below can only come
    // from the changed one.
    ASSERT_EQ(ReadNetscape(), (Proxies{{L"10.1.2.3", 3128}}));
    m_appData.Write(kFirefoxPrefs,
                    FormatNarrow("user_pref(\"network.proxy.type\", 2);\n"
                                 "user_pref(\"network.proxy.autoconfig_url\", \"http://127.0.0.1:%d/proxy.pac\");\n",
                                 m_scriptServer.GetPort() + 65536));
    // A script port of 50000, for example, was written as 115536, which cut to 16 bits is 50000
    // again.
    EXPECT_EQ(ReadNetscape(), Proxies());
}

TEST_F(ProxyDiscovery, HelpsTheScriptWithAddresses)
{
    char inside[] = "10.1.2.3", outside[] = "10.2.2.3", network[] = "10.1.0.0", mask[] = "255.255.0.0";
    EXPECT_TRUE(AutoProxyHelpers::IsInNet(inside, network, mask));
    EXPECT_FALSE(AutoProxyHelpers::IsInNet(outside, network, mask));

    char name[] = "localhost", buffer[16] = {};
    DWORD size = 8;
    EXPECT_EQ(AutoProxyHelpers::ResolveHostName(inside, buffer, &size), 122u);
    EXPECT_EQ(size, 9u);
    size = sizeof buffer;
    EXPECT_EQ(AutoProxyHelpers::ResolveHostName(name, buffer, &size), 0u);
    EXPECT_STREQ(buffer, "127.0.0.1");
}

TEST_F(BehindAProxy, GetsThroughByTheSystemSettings)
{
    // Fails while no proxy is set, which shows that the server cannot be reached directly.
    EXPECT_FALSE(Connect(AnyRoute()));
    UseAsSystemProxy(m_proxy);
    ExpectToGetThrough();
}

TEST_F(BehindAProxy, GetsThroughByABrowserProfileAndRemembersTheProxy)
{
    const std::wstring prefs = m_appData.Write(kFirefoxPrefs, ManualPrefs("127.0.0.1", m_proxy.GetPort()));
    ExpectToGetThrough();
    ::DeleteFileW(prefs.c_str());
    // The profile is gone by now, so only the proxy remembered from the first connection can lead
    // through.
    ExpectToGetThrough();
    EXPECT_TRUE(m_log.Contains(L"Last successful proxy info connect succeeded."));
}

TEST_F(BehindAProxy, GetsThroughByAScriptWhoseFirstProxyIsDown)
{
    // The first proxy refuses the connection, so the client has to go on to the second.
    UseScript(FormatNarrow("return 'PROXY 127.0.0.1:1; PROXY 127.0.0.1:%d';", m_proxy.GetPort()));
    ExpectToGetThrough();
}

TEST_F(BehindAProxy, RidesOutTheProxysErrorPages)
{
    UseAsSystemProxy(m_proxy);
    ASSERT_TRUE(Connect(AnyRoute()));
    m_server->SetFaults({.refuseLinks = true});
    // The proxy itself stays up here and answers in place of the server. The post made meanwhile
    // has to wait in the client until links are accepted again.
    ASSERT_TRUE(WaitUntil([&] { return IsRecovering(); }));
    Post("late");
    m_server->SetFaults({});
    EXPECT_EQ(m_received.WaitFor(1), Texts{"late"});
}

TEST_F(BehindAProxy, ATestConnectionReportsThatTheProxyWantsALogin)
{
    // A second proxy beside m_proxy, with one more line in its settings that demands a login.
    const CRealProxy guarded("BasicAuth ann secret");
    UseAsSystemProxy(guarded);
    ConnectOptions options = AnyRoute();
    options.testConnection = true;
    EXPECT_FALSE(Connect(options));
    EXPECT_EQ(m_error, L"Needs proxy authentication");
}

// A cancel cuts the remembered proxy's test short, which then counts as failed: the proxy is forgotten.
TEST_F(BehindAProxy, ForgetsTheRememberedProxyWhoseTestTheUserCancels)
{
    const CSilentProxy silent;
    RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, L"LastProxyServerHost", L"127.0.0.1");
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kProduct, L"LastProxyServerPort", silent.GetPort());
    // Connect blocks this thread, so the cancel comes from another, and not before the log shows
    // that the test of the proxy is running.
    const std::jthread user([&] {
        if (WaitUntil([&] { return m_log.Contains(L"Waiting 60 seconds on testing connection. isProxy: 1"); }))
            SocketClientCancelAll();
    });
    EXPECT_FALSE(Connect(AnyRoute()));
    EXPECT_EQ(m_error, L"User canceled testing connection.");
    EXPECT_FALSE(m_log.Contains(L"Trying IE proxy info"));

    // Starts with a text that is not empty, so the check cannot pass merely because the read left
    // it untouched.
    std::wstring host = L"unread";
    RegReadString(HKEY_CURRENT_USER, RegistryKey::kProduct, L"LastProxyServerHost", host);
    EXPECT_EQ(host, L"");
}
