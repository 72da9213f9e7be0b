// The library's dealings with WinInet, apart from the tunnel's own request (WinInetRequest.h). Any thread may call;
// the calls block. A failure fills `error`.
#pragma once

#include "framework/Handles.h"
#include "libSecureSockets/Route.h"

#include <wininet.h>

#include <optional>

namespace libSecureSockets
{

using CInternetHandle = CScopedHandle<HINTERNET, ::InternetCloseHandle>;

// Every request goes to the server, whatever the cache holds, and leaves nothing behind.
inline constexpr DWORD kUncachedRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_COOKIES;

// Whether WinInet is recent enough.
bool CheckInternetExplorerVersion(std::wstring& error);

// Appends the details of the calling thread's last error.
void AppendWinInetError(std::wstring& error);
// `text` with those details.
std::wstring WithWinInetError(std::wstring_view text);

struct WinInetSession
{
    CInternetHandle internet;
    CInternetHandle connection; // To the route's server. Closed first.
};

std::optional<WinInetSession> OpenWinInetSession(const Route& route, bool asynchronous, std::wstring& error);

// Empty on failure, with the reason in GetLastError.
CInternetHandle OpenHttpRequest(HINTERNET connection, const char* verb, const char* object, void* context = nullptr);
// The status code or a numeric header of an answer.
std::optional<DWORD> QueryHttpNumber(HINTERNET request, DWORD what);

// Lets WinInet ask the user about `failure` if it can. True when the request should be made again.
bool AskUserToRetry(HWND window, HINTERNET request, DWORD failure);

enum class ProbeResult
{
    Reached,
    Failed,
    NeedsProxyAuthentication, // Only in a test, which shows no dialog.
};

// Sends a GET over the route, and lets the user log in to a proxy that asks for it.
ProbeResult ProbeTunnel(const Route& route, bool isTest, std::wstring& error);

// Whether any probe, on any thread, is showing the login dialog.
bool IsProxyAuthenticationDialogUp();

} // namespace libSecureSockets
