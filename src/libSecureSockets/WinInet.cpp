#include "libSecureSockets/WinInet.h"

#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <atomic>

namespace libSecureSockets
{
namespace
{

constexpr int kMaxOpenAttempts = 100;
constexpr DWORD kOpenRetryDelayMs = 10;

std::atomic<int> g_authenticationDialogs = 0;

// In asynchronous mode WinInet may answer a call that only makes a handle with "pending".
CInternetHandle OpenWithRetries(const wchar_t* function, const std::function<HINTERNET()>& open)
{
    for (int attempt = 1;; ++attempt)
    {
        const HINTERNET handle = open();
        if (handle || ::GetLastError() != ERROR_IO_PENDING || attempt == kMaxOpenAttempts)
            return CInternetHandle(handle);
        LogError(L"%s() function executes asynchronously. Try again.", function);
        ::Sleep(kOpenRetryDelayMs);
    }
}

CInternetHandle OpenInternet(const Route& route, DWORD flags)
{
    if (route.proxy.host.empty())
    {
        const DWORD access = route.bypassProxy ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG;
        return CInternetHandle(::InternetOpenW(L"CorvaneAgent", access, nullptr, nullptr, flags));
    }
    const std::wstring proxyList = Format(L"http=http://%s:%d", route.proxy.host, route.proxy.port);
    return CInternetHandle(::InternetOpenW(L"", INTERNET_OPEN_TYPE_PROXY, proxyList.c_str(), nullptr, flags));
}

bool LogInToProxy(HWND window, HINTERNET request)
{
    ++g_authenticationDialogs;
    LogTrace(L"Proxy authentication dialog is up.");
    const bool retry = AskUserToRetry(window, request, ERROR_INTERNET_INCORRECT_PASSWORD);
    --g_authenticationDialogs;
    LogTrace(retry ? L"Proxy authentication dialog is closed." : L"Proxy authentication is canceled.");
    return retry;
}

CInternetHandle SendProbe(const Route& route, HINTERNET connection, std::wstring& error)
{
    CInternetHandle request = OpenHttpRequest(connection, "GET", "");
    if (!request)
        error = WithWinInetError(L"Failed to open a WinInet request.");
    else if (!::HttpSendRequestA(request, nullptr, 0, nullptr, 0))
        error = WithWinInetError(Format(L"Failed to access the URL %s.", route.serverHost));
    else
        return request;
    return {};
}

} // namespace

bool CheckInternetExplorerVersion(std::wstring& error)
{
    const auto fail = [&](const std::wstring& reason) {
        error = reason + L"Minimum Internet Explorer version required is 6.0.";
        return false;
    };
    const CModuleHandle library(LoadSystemLibrary(L"WinInet.dll"));
    if (!library)
        return fail(L"Failed to load WinInet DLLs. ");
    const auto queryOption = GetExport<decltype(&::InternetQueryOptionA)>(library, "InternetQueryOptionA");
    if (!queryOption)
        return fail(L"Failed to locate InternetQueryOption(). ");

    INTERNET_VERSION_INFO version{};
    DWORD size = sizeof version;
    if (!queryOption(nullptr, INTERNET_OPTION_VERSION, &version, &size))
        return fail({});
    LogTrace(L"IE major version= %d, minor version= %d", version.dwMajorVersion, version.dwMinorVersion);
    const bool tooOld = version.dwMajorVersion == 1 && version.dwMinorVersion <= 1;
    return !tooOld || fail({});
}

void AppendWinInetError(std::wstring& error)
{
    DWORD code = ::GetLastError();
    if (code != ERROR_INTERNET_EXTENDED_ERROR)
    {
        error += Format(L" Error code= %d", code);
        return;
    }

    DWORD length = 0;
    if (::InternetGetLastResponseInfoW(&code, nullptr, &length) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return;
    std::wstring response(++length, L'\0');
    if (::InternetGetLastResponseInfoW(&code, response.data(), &length))
        error.append(L" Extended error= ").append(response.c_str());
}

std::wstring WithWinInetError(std::wstring_view text)
{
    std::wstring details;
    AppendWinInetError(details);
    return std::wstring(text) + details;
}

std::optional<WinInetSession> OpenWinInetSession(const Route& route, bool asynchronous, std::wstring& error)
{
    WinInetSession session{OpenInternet(route, asynchronous ? INTERNET_FLAG_ASYNC : 0), {}};
    if (!session.internet)
    {
        error = WithWinInetError(L"Failed to initialize WinInet.");
        return std::nullopt;
    }

    session.connection = OpenWithRetries(L"InternetConnect", [&] {
        return ::InternetConnectW(session.internet, route.serverHost.c_str(),
                                  static_cast<INTERNET_PORT>(route.serverPort), nullptr, nullptr, INTERNET_SERVICE_HTTP,
                                  0, 0);
    });
    if (!session.connection)
    {
        error = WithWinInetError(L"Failed to establish a WinInet session.");
        return std::nullopt;
    }
    return session;
}

CInternetHandle OpenHttpRequest(HINTERNET connection, const char* verb, const char* object, void* context)
{
    return OpenWithRetries(L"HttpOpenRequest", [&] {
        return ::HttpOpenRequestA(connection, verb, object, "HTTP/1.1", nullptr, nullptr,
                                  kUncachedRequestFlags | INTERNET_FLAG_PRAGMA_NOCACHE,
                                  reinterpret_cast<DWORD_PTR>(context));
    });
}

std::optional<DWORD> QueryHttpNumber(HINTERNET request, DWORD what)
{
    DWORD number = 0;
    DWORD size = sizeof number;
    if (!::HttpQueryInfoW(request, what | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr))
        return std::nullopt;
    return number;
}

bool AskUserToRetry(HWND window, HINTERNET request, DWORD failure)
{
    constexpr DWORD kFlags =
        FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;
    return ::InternetErrorDlg(window, request, failure, kFlags, nullptr) == ERROR_INTERNET_FORCE_RETRY;
}

ProbeResult ProbeTunnel(const Route& route, bool isTest, std::wstring& error)
{
    const auto session = OpenWinInetSession(route, false, error);
    if (!session)
        return ProbeResult::Failed;

    while (const CInternetHandle request = SendProbe(route, session->connection, error))
    {
        const DWORD status = QueryHttpNumber(request, HTTP_QUERY_STATUS_CODE).value_or(0);
        if (status >= HTTP_STATUS_CONTINUE && status < HTTP_STATUS_AMBIGUOUS)
            return ProbeResult::Reached;
        if (status != HTTP_STATUS_PROXY_AUTH_REQ && status != HTTP_STATUS_DENIED)
        {
            error = WithWinInetError(
                Format(L"Error encountered while sending a GET request to server. HTTP status code= %d", status));
            break;
        }
        if (isTest)
        {
            LogTrace(L" Detected proxy authentication during test connection. so returning here.");
            return ProbeResult::NeedsProxyAuthentication;
        }
        if (!LogInToProxy(route.ownerWindow, request))
        {
            error = L"User canceled proxy authentication.";
            break;
        }
    }
    return ProbeResult::Failed;
}

bool IsProxyAuthenticationDialogUp()
{
    return g_authenticationDialogs > 0;
}

} // namespace libSecureSockets
