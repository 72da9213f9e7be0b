#include "libSecureSockets/HttpDownload.h"

#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "registrations/ProductConstants.h"

#include <array>

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kContentTypeSize = 256;

std::wstring MakeUrl(const std::wstring& host, int port, const std::wstring& fileName)
{
    return Format(L"http://%s/%s", FormatServerAddress(host, port), fileName);
}

CInternetHandle OpenUrl(HINTERNET internet, const std::wstring& url)
{
    return CInternetHandle(::InternetOpenUrlW(internet, url.c_str(), nullptr, 0, kUncachedRequestFlags, 0));
}

// Anything else is an error page, of the server or of a proxy.
bool IsBinaryFile(HINTERNET request)
{
    std::array<wchar_t, kContentTypeSize> type{};
    DWORD size = sizeof type;
    return ::HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, type.data(), &size, nullptr) &&
           EqualsNoCase(type.data(), kDownloadMediaType);
}

} // namespace

std::unique_ptr<CHttpDownload> CHttpDownload::OpenDownload(const Route& route, const std::wstring& fileName,
                                                           std::wstring& error)
{
    auto session = OpenWinInetSession(route, false, error);
    if (!session)
        return nullptr;

    const std::wstring url = MakeUrl(route.serverHost, route.serverPort, fileName);
    const std::wstring openFailure = Format(L"Failed to open the download URL: %s", url);
    CInternetHandle request = OpenUrl(session->internet, url);
    if (!request)
        error = WithWinInetError(openFailure);
    else if (!IsBinaryFile(request))
        error = openFailure;
    else if (const auto size = QueryHttpNumber(request, HTTP_QUERY_CONTENT_LENGTH); !size)
        error = WithWinInetError(L"Failed to get the download size.");
    else if (*size == 0)
        error = L"Download file size is zero.";
    else
    {
        LogTrace(L"Download file size is %d", *size);
        return std::make_unique<CHttpDownload>(std::move(*session), std::move(request), *size);
    }
    return nullptr;
}

CHttpDownload::CHttpDownload(WinInetSession session, CInternetHandle request, std::uint32_t size)
    : m_session(std::move(session)), m_request(std::move(request)), m_size(size)
{
}

HRESULT CHttpDownload::ReadDownloadData(Bytes& data, std::size_t count, std::wstring& error)
{
    return Read(data, count, L"Failed to read download data.", error);
}

HRESULT CHttpDownload::ReadScriptData(Bytes& data, std::size_t count, std::wstring& error)
{
    const HRESULT result = Read(data, count, L"Failed to read script download data.", error);
    if (SUCCEEDED(result))
        LogTrace(L"Read %u bytes script download data.", data.size());
    return result;
}

HRESULT CHttpDownload::Read(Bytes& data, std::size_t count, std::wstring_view failureText, std::wstring& error)
{
    data.resize(count);
    DWORD read = 0;
    if (count == 0)
        error = L"Number of bytes to read must be greater than zero.";
    else if (!::InternetReadFile(m_request, data.data(), count, &read))
        error = WithWinInetError(failureText);
    else if (read == 0 && m_received < m_size)
        error = std::wstring(failureText) + L" The file is incomplete.";
    else
    {
        m_received += read;
        data.resize(read);
        return S_OK;
    }
    data.clear();
    return E_FAIL;
}

std::unique_ptr<CHttpDownload> DownloadAutoProxyScript(HWND window, const std::wstring& scriptServer, int port,
                                                       const std::wstring& fileName, std::wstring& error)
{
    LogTrace(L"Connecting to script server '%s' and port %d to download auto proxy config script %s.", scriptServer,
             port, fileName);
    CInternetHandle internet(::InternetOpenW(L"", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!internet)
    {
        error = WithWinInetError(L"Failed to initialize WinInet.");
        return nullptr;
    }

    const std::wstring url = MakeUrl(scriptServer, port, fileName);
    while (CInternetHandle request = OpenUrl(internet, url))
    {
        if (AskUserToRetry(window, request, ERROR_SUCCESS))
            continue;
        LogTrace(L"Auto proxy config script download process started.");
        const DWORD size = QueryHttpNumber(request, HTTP_QUERY_CONTENT_LENGTH).value_or(0);
        return std::make_unique<CHttpDownload>(WinInetSession{std::move(internet), {}}, std::move(request), size);
    }
    error = WithWinInetError(Format(L"Failed to open the auto proxy config script URL: %s", url));
    return nullptr;
}

} // namespace libSecureSockets
