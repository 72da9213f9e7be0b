#include "client/shell/FilePost.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/WinInet.h"
#include "registrations/ProductConstants.h"

#include <cstdio>
#include <random>
#include <vector>

namespace CorvaneClient
{
namespace
{
using libSecureSockets::CInternetHandle;

constexpr wchar_t kAgent[] = L"QuelmUEPOST/1.0";
constexpr wchar_t kUploadPage[] = L"/products/submitfile.aspx";
constexpr char kPasswordField[] = "password";
constexpr char kFileField[] = "oFile1";
constexpr size_t kBlockSize = 10000;
constexpr int kBoundaryWords = 3;
constexpr unsigned kWordMask = 0xFFFF;
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE | INTERNET_FLAG_KEEP_CONNECTION |
                                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH |
                                INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS |
                                INTERNET_FLAG_NO_UI;

// Twelve upper-case hexadecimal digits.
std::string MakeBoundary()
{
    std::random_device random;
    std::string boundary;
    for (int word = 0; word < kBoundaryWords; ++word)
        boundary += FormatNarrow("%04X", random() & kWordMask);
    return boundary;
}

// The three pieces of the body, without the file's bytes.
struct FormBody
{
    std::string passwordPart;
    std::string fileHead;
    std::string fileTail = "\r\n";
    std::string end;
};

// The file's name, not its path: the path holds the user's name, and the programme is anonymous.
FormBody MakeBody(const std::string& boundary, const std::wstring& password, const std::wstring& filePath)
{
    FormBody body;
    body.passwordPart = FormatNarrow("--%s\r\n", boundary) +
                        FormatNarrow("Content-Disposition: form-data; name=\"%s\"", std::string(kPasswordField)) +
                        "\r\n\r\n" + WideToAnsi(password) + "\r\n";
    body.fileHead = FormatNarrow("--%s\r\n", boundary) +
                    FormatNarrow("Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"",
                                 std::string(kFileField), WideToAnsi(GetFileNameFromPath(filePath))) +
                    "\r\n" + FormatNarrow("Content-Type: %s", WideToAnsi(kDownloadMediaType)) + "\r\n\r\n";
    body.end = FormatNarrow("--%s--\r\n", boundary);
    return body;
}

bool Write(HINTERNET request, const void* data, size_t size)
{
    DWORD written = 0;
    return InternetWriteFile(request, data, static_cast<DWORD>(size), &written) && written == size;
}

bool Write(HINTERNET request, const std::string& text)
{
    return Write(request, text.data(), text.size());
}

bool WriteFile(HINTERNET request, const std::wstring& filePath)
{
    const std::unique_ptr<FILE, decltype(&fclose)> file(_wfopen(filePath.c_str(), L"rb"), &fclose);
    if (!file)
        return false;
    std::vector<char> block(kBlockSize);
    while (const size_t read = fread(block.data(), 1, block.size(), file.get()))
    {
        if (!Write(request, block.data(), read))
            return false;
    }
    return true;
}

void DrainAnswer(HINTERNET request)
{
    std::vector<char> block(kBlockSize);
    DWORD read = 0;
    while (InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &read) && read > 0)
        ;
}

bool SendBody(HINTERNET request, const FormBody& body, const std::wstring& filePath, DWORD total)
{
    INTERNET_BUFFERSW buffers{.dwStructSize = sizeof(INTERNET_BUFFERSW), .dwBufferTotal = total};
    if (!HttpSendRequestExW(request, &buffers, nullptr, 0, 0))
        return false;
    const bool sent = Write(request, body.passwordPart) && Write(request, body.fileHead) &&
                      WriteFile(request, filePath) && Write(request, body.fileTail) && Write(request, body.end);
    return HttpEndRequestW(request, nullptr, 0, 0) && sent;
}
} // namespace

HRESULT CFilePost::PostFile(const std::wstring& filePath) const
{
    if (InternetAttemptConnect(0) != ERROR_SUCCESS)
        return E_FAIL;
    const CInternetHandle internet(InternetOpenW(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    const CInternetHandle connection(internet ? InternetConnectW(internet.Get(), m_target.host.c_str(),
                                                                 static_cast<INTERNET_PORT>(m_target.port), nullptr,
                                                                 nullptr, INTERNET_SERVICE_HTTP, 0, 0)
                                              : nullptr);
    const CInternetHandle request(connection ? HttpOpenRequestW(connection.Get(), L"POST", kUploadPage, nullptr,
                                                                nullptr, nullptr, kRequestFlags, 0)
                                             : nullptr);
    if (!request)
    {
        LogWarning(L"Could not open the request to %s: error %u", m_target.host, GetLastError());
        return E_FAIL;
    }

    const std::string boundary = MakeBoundary();
    const FormBody body = MakeBody(boundary, m_target.password, filePath);
    const auto fileSize = static_cast<DWORD>(std::max(GetFileSize(filePath), 0));
    const DWORD total = static_cast<DWORD>(body.passwordPart.size() + body.fileHead.size() + fileSize +
                                           body.fileTail.size() + body.end.size());
    const std::wstring header = L"Content-Type: multipart/form-data; boundary=" + AnsiToWide(boundary);
    HttpAddRequestHeadersW(request.Get(), header.c_str(), static_cast<DWORD>(header.size()),
                           HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);

    if (!SendBody(request.Get(), body, filePath, total))
    {
        LogWarning(L"The usage record was not sent to %s: error %u", m_target.host, GetLastError());
        return S_OK;
    }
    const DWORD status = libSecureSockets::QueryHttpNumber(request.Get(), HTTP_QUERY_STATUS_CODE).value_or(0);
    LogTrace(L"The usage-statistics service answered %u", status);
    DrainAnswer(request.Get());
    return S_OK;
}

} // namespace CorvaneClient
