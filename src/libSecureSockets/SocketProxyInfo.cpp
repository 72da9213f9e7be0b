#include "libSecureSockets/SocketProxyInfo.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/AutoProxy.h"
#include "libSecureSockets/BrowserFiles.h"
#include "libSecureSockets/HttpDownload.h"

namespace libSecureSockets
{
namespace
{

using ProxyStrings = std::vector<std::wstring>;

constexpr std::size_t kScriptBlockSize = 1000;
constexpr std::wstring_view kBlanks = L" \t";

// The values of the preference "network.proxy.type".
constexpr int kManualProxy = 1;
constexpr int kAutomaticProxy = 2;

struct ProxyQuery
{
    HWND window;
    const std::wstring& serverName;
};

// The text before the first separator and the text after it; without a separator, all of it and nothing.
std::pair<std::wstring, std::wstring> SplitOnce(const std::wstring& text, std::wstring_view separator)
{
    const std::size_t position = text.find(separator);
    if (position == text.npos)
        return {text, {}};
    return {text.substr(0, position), text.substr(position + separator.size())};
}

int ToNumber(const std::wstring& text)
{
    return ::_wtoi(text.c_str());
}

// The value of the digits that the text begins with; 0, which no proxy listens on, when that is no port (above 65535,
// or signed) or there are no digits.
int ToPortNumber(const std::wstring& text)
{
    constexpr int kHighestPort = 65535;
    int port = 0;
    for (const wchar_t digit : text)
    {
        if (digit < L'0' || digit > L'9')
            break;
        port = port * 10 + (digit - L'0');
        if (port > kHighestPort)
            return 0;
    }
    return port;
}

std::wstring StripHttpPrefix(std::wstring text)
{
    for (const std::wstring_view prefix : {L"HTTP://", L"HTTP:"})
    {
        if (StartsWithNoCase(text, prefix))
            text.erase(0, prefix.size());
    }
    return text;
}

// Without the quotes of a string value.
std::wstring GetPrefsJsValue(const std::wstring& content, const std::wstring& name)
{
    const std::wstring rest = SplitOnce(content, L"user_pref(\"" + name + L"\",").second;
    const std::size_t end = rest.find(L')');
    return end == rest.npos ? std::wstring() : Trim(rest.substr(0, end), L" \t\"");
}

std::wstring GetIniValue(const std::wstring& content, const std::wstring& name)
{
    const std::wstring line = SplitOnce(SplitOnce(content, name + L'=').second, L"\n").first;
    return TrimRight(TrimLeft(line, kBlanks), L"\r");
}

std::optional<std::wstring> ReadSettingsFile(const std::wstring& path)
{
    Bytes content;
    return ReadFileToBuffer(path, content) > 0 ? std::optional(AnsiToWide(AsText(content))) : std::nullopt;
}

// Empty on failure.
std::string DownloadScript(HWND window, const std::wstring& scriptAddress)
{
    auto [server, path] = SplitOnce(StripHttpPrefix(scriptAddress), L"/");
    LogTrace(L"Host: %s", server);
    const auto [host, portText] = SplitOnce(server, L":");
    const std::optional<int> port = host == server ? kDefaultServerPort : ParsePortNumber(portText);
    if (!port)
    {
        LogError(L"The proxy script's address %s names no port from 1 to 65535", scriptAddress);
        return {};
    }
    LogTrace(L"Port: %d", *port);
    if (path.starts_with(L'/'))
        path.erase(0, 1);
    LogTrace(L"URL: %s", path);

    std::wstring error;
    const auto download = DownloadAutoProxyScript(window, host, *port, path, error);
    std::string script;
    for (Bytes block; download && SUCCEEDED(download->ReadScriptData(block, kScriptBlockSize, error));)
    {
        if (block.empty())
            return script;
        script += AsText(block);
    }
    LogTrace(L"%s", error);
    return {};
}

// Later entries that name no HTTP proxy, such as a last resort DIRECT, are of no use to the tunnel.
ProxyStrings ParseScriptAnswer(const std::wstring& answer)
{
    constexpr std::wstring_view kProxyEntry = L"PROXY ";
    LogTrace(L"Proxy string: %s", answer);
    ProxyStrings proxies;
    if (answer.starts_with(L"DIRECT"))
    {
        LogError(L"Proxy script tells us to use direct connection, so why are we trying a proxy server?");
        return proxies;
    }
    if (!answer.starts_with(L"PROXY"))
    {
        LogError(L"Got non-PROXY string from Javascript");
        return proxies;
    }

    for (const std::wstring& piece : Split(answer, L';'))
    {
        if (const std::wstring entry = Trim(piece); entry.starts_with(kProxyEntry))
        {
            const std::wstring proxy = Trim(entry.substr(kProxyEntry.size()));
            proxies.push_back(proxy.find(L':') == proxy.npos ? proxy + L":80" : proxy);
        }
    }
    return proxies;
}

void ReadProxyPACFile(const ProxyQuery& query, const std::wstring& scriptAddress, ProxyStrings& proxies)
{
    LogTrace(L"ReadProxyPACFile: %s, %s", scriptAddress, query.serverName);
    const std::string script = DownloadScript(query.window, scriptAddress);
    if (script.empty())
        return;
    LogTrace(L"Read javascript from network: ====>%s<====", AnsiToWide(script));

    const std::string answer = RunAutoProxyScript(script, query.serverName);
    const ProxyStrings found = answer.empty() ? ProxyStrings() : ParseScriptAnswer(AnsiToWide(answer));
    for (std::size_t index = 0; index < found.size(); ++index)
        LogTrace(L"ReadProxyPACFile returning %d/%d: %s", index + 1, found.size(), found[index]);
    proxies.insert(proxies.end(), found.begin(), found.end());
}

void ReadManualPrefs(const std::wstring& content, ProxyStrings& proxies)
{
    const std::wstring host = GetPrefsJsValue(content, L"network.proxy.http");
    std::wstring port = GetPrefsJsValue(content, L"network.proxy.http_port");
    if (port.empty())
        port = IntToString(kDefaultServerPort);
    if (host.empty())
    {
        LogTrace(L"Couldn't find manual proxy settings?");
        return;
    }
    LogTrace(L"Found manual-proxy settings: %s, %s", host, port);
    proxies.push_back(host + L':' + port);
}

void ReadAutomaticPrefs(const ProxyQuery& query, const std::wstring& content, ProxyStrings& proxies)
{
    const std::wstring url = GetPrefsJsValue(content, L"network.proxy.autoconfig_url");
    if (url.empty())
    {
        LogError(L"Set to use PAC file, but nothing there?");
        return;
    }
    LogTrace(L"Looking in PAC file at %s", url);
    ReadProxyPACFile(query, url, proxies);
}

ProxyStrings ReadPrefsJsProxySettings(const ProxyQuery& query)
{
    ProxyStrings proxies;
    for (const std::wstring& path : FindNetscapeInstallations())
    {
        LogTrace(L"About to look in %s", path);
        const auto content = ReadSettingsFile(path);
        if (!content)
            continue;
        std::wstring type = GetPrefsJsValue(*content, L"network.proxy.type");
        if (type.empty())
            type = IntToString(kManualProxy);
        LogTrace(L"csProxyType: %s", type);
        if (ToNumber(type) == kManualProxy)
            ReadManualPrefs(*content, proxies);
        else if (ToNumber(type) == kAutomaticProxy)
            ReadAutomaticPrefs(query, *content, proxies);
    }
    return proxies;
}

ProxyStrings ReadOperaIniProxySettings(const ProxyQuery& query)
{
    ProxyStrings proxies;
    for (const std::wstring& path : FindOperaIniFiles())
    {
        LogTrace(L"About to look in %s for Opera settings", path);
        const auto content = ReadSettingsFile(path);
        if (!content)
        {
            LogTrace(L"Couldn't open file to read opera config");
            continue;
        }
        if (const std::wstring server = GetIniValue(ToUpper(*content), L"HTTP SERVER"); !server.empty())
        {
            LogTrace(L"Opera proxy setting; HTTP Server=`%s'", server);
            proxies.push_back(server);
        }
        if (const std::wstring url = GetIniValue(*content, L"Automatic Proxy Configuration URL"); !url.empty())
            ReadProxyPACFile(query, url, proxies);
    }
    return proxies;
}

std::optional<ProxyServer> ParseOneProxy(const std::wstring& asRead)
{
    LogTrace(L"Read proxy string: `%s'", asRead);
    const auto [before, httpEntry] = SplitOnce(asRead, L"http=");
    std::wstring text = StripHttpPrefix(SplitOnce(before == asRead ? asRead : httpEntry, L";").first);
    if (text.find(L':') == text.npos)
    {
        LogError(L"Got malformed string: `%s' has no colon", text);
        text += L":80";
    }

    const auto [host, portText] = SplitOnce(text, L":");
    const ProxyServer proxy{Trim(host), ToPortNumber(SplitOnce(portText, L" ").first)};
    if (!proxy.host.empty() && proxy.port != 0)
        return proxy;
    LogTrace(L"Got implausible string: `%s' has no server/port is 0: `%s', %d finally", asRead, proxy.host, proxy.port);
    return std::nullopt;
}

// `format` takes the position, the count, the host and the port.
void LogProxies(const wchar_t* format, const std::vector<ProxyServer>& proxies)
{
    for (std::size_t index = 0; index < proxies.size(); ++index)
        LogTrace(format, index + 1, proxies.size(), proxies[index].host, proxies[index].port);
}

std::vector<ProxyServer> ReadProxyInfo(const wchar_t* browser, ProxyStrings (*readSettings)(const ProxyQuery&),
                                       const ProxyQuery& query)
{
    LogTrace(L"Begin reading %s proxy info...", browser);
    const std::vector<ProxyServer> proxies = ParseProxyString(readSettings(query));
    if (proxies.empty())
        LogTrace(L"Finished reading %s proxy info. No proxy server found.", browser);
    else
        LogTrace(L"Finished reading %s proxy info. Proxy servers found= %d", browser, proxies.size());
    LogProxies(L"Proxy server info %d/%d: %s:%d", proxies);
    return proxies;
}

} // namespace

std::vector<ProxyServer> ReadNetscapeProxyInfo(HWND window, const std::wstring& serverName)
{
    return ReadProxyInfo(L"Netscape", ReadPrefsJsProxySettings, {window, serverName});
}

std::vector<ProxyServer> ReadOperaProxyInfo(HWND window, const std::wstring& serverName)
{
    return ReadProxyInfo(L"Opera", ReadOperaIniProxySettings, {window, serverName});
}

std::vector<ProxyServer> ParseProxyString(const ProxyStrings& proxyStrings)
{
    std::vector<ProxyServer> proxies;
    for (const std::wstring& text : proxyStrings)
    {
        if (const auto proxy = text.empty() ? std::nullopt : ParseOneProxy(text))
            proxies.push_back(*proxy);
    }
    LogProxies(L"Before trimming: %d/%d = `%s:%d'", proxies);
    proxies = WithoutRepeats(proxies);
    LogProxies(L"After trimming: proxy server %d/%d: %s:%d", proxies);
    return proxies;
}

} // namespace libSecureSockets
