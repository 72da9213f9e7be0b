#include "libSecureSockets/WinInetRequest.h"

#include "foundation/Log.h"

#include <array>
#include <atomic>
#include <mutex>

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kReadSize = 10'000;
constexpr DWORD kMaxAnswerSize = 64 * 1024 * 1024;
constexpr DWORD kFirstUnknownStatus = 600;

} // namespace

enum class CWinInetRequest::Phase
{
    Idle,
    Sending, // WinInet owns the text.
    HeadersArrived,
    Reading, // WinInet owns the buffer and the count.
    DataArrived,
    Failed,
    Spent,
};

struct CWinInetRequest::Shared
{
    // Ends the call that is under way. WinInet reports a call that finishes at once to its caller, any other to the
    // status callback.
    void Complete(bool succeeded)
    {
        const Phase next = phase == Phase::Sending ? Phase::HeadersArrived : Phase::DataArrived;
        phase = succeeded ? next : Phase::Failed;
    }

    void ReportProgress()
    {
        const std::lock_guard lock(mutex);
        if (onProgress)
            onProgress();
    }

    std::atomic<Phase> phase = Phase::Idle;
    std::string text;
    std::array<char, kReadSize> buffer;
    DWORD bytesRead = 0;

    std::mutex mutex; // Guards onProgress.
    std::function<void()> onProgress;
    std::shared_ptr<Shared> heldByWinInet;
};

CWinInetRequest::CWinInetRequest(HINTERNET connection, std::function<void()> onProgress)
    : m_shared(std::make_shared<Shared>()), m_request(OpenHttpRequest(connection, "POST", "/put.htm", m_shared.get()))
{
    if (!m_request)
    {
        LogError(L"%s", WithWinInetError(L"Failed to open a WinInet request."));
        return;
    }
    m_shared->onProgress = std::move(onProgress);
    m_shared->heldByWinInet = m_shared;
    ::InternetSetStatusCallbackW(m_request, InternetStatusCallback);
}

CWinInetRequest::~CWinInetRequest()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->onProgress = nullptr;
}

void CALLBACK CWinInetRequest::InternetStatusCallback(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                                                      DWORD)
{
    auto* shared = reinterpret_cast<Shared*>(context);
    if (status == INTERNET_STATUS_HANDLE_CLOSING)
    {
        const auto lastReference = std::move(shared->heldByWinInet);
    }
    else if (status == INTERNET_STATUS_REQUEST_COMPLETE)
    {
        // Once the phase moves on, the owner may finish and close the handle while we are still here.
        const auto reference = shared->heldByWinInet;
        const DWORD error = static_cast<const INTERNET_ASYNC_RESULT*>(information)->dwError;
        if (error != ERROR_SUCCESS)
            LogTrace(L"A WinInet request ended early. Error code= %d", error);
        shared->Complete(error == ERROR_SUCCESS);
        shared->ReportProgress();
    }
}

bool CWinInetRequest::Send(std::string text)
{
    if (m_shared->phase != Phase::Idle)
    {
        LogError(L"Big problem! There are still data in the WinInet channel before sending next request.");
        return false;
    }

    const std::string headers = FormatNarrow("Content-Length: %d\nCache-Control: no-store", text.size());
    m_shared->text = std::move(text);
    m_shared->phase = Phase::Sending;
    if (::HttpSendRequestA(m_request, headers.c_str(), headers.size(), m_shared->text.data(), m_shared->text.size()))
    {
        m_shared->Complete(true);
        m_shared->ReportProgress();
    }
    else if (::GetLastError() != ERROR_IO_PENDING)
    {
        LogError(L"%s", WithWinInetError(L"WinInet send request failed to initiate."));
        m_shared->phase = Phase::Spent;
        return false;
    }
    return true;
}

CWinInetRequest::Progress CWinInetRequest::ReadAnswer()
{
    for (;;)
    {
        switch (m_shared->phase)
        {
        case Phase::HeadersArrived:
            if (!AcceptHeaders())
                return Finish(false);
            break;
        case Phase::DataArrived:
            // WinInet keeps the link for the next exchange only once a read has found the end.
            if (m_shared->bytesRead == 0)
                return Finish(m_answer.size() == m_contentLength);
            m_answer.append(m_shared->buffer.data(),
                            std::min<std::size_t>(m_shared->bytesRead, m_contentLength - m_answer.size()));
            break;
        case Phase::Failed:
            return Finish(false);
        default:
            return Progress::Waiting;
        }
        StartRead();
    }
}

std::string CWinInetRequest::TakeAnswer()
{
    return std::exchange(m_answer, {});
}

bool CWinInetRequest::AcceptHeaders()
{
    const DWORD status = QueryHttpNumber(m_request, HTTP_QUERY_STATUS_CODE).value_or(0);
    const auto length = QueryHttpNumber(m_request, HTTP_QUERY_CONTENT_LENGTH);
    if (status < HTTP_STATUS_CONTINUE || status >= kFirstUnknownStatus)
        LogError(L"Received unknown proxy server error= %d", status);
    else if (status < HTTP_STATUS_OK)
        LogError(L"Received proxy information= %d", status);
    else if (status >= HTTP_STATUS_AMBIGUOUS)
        LogError(L"Received proxy server error= %d", status);
    else if (!length)
        LogError(L"Failed to call HttpQueryInfo() to get content length.");
    else if (*length == 0)
        LogError(L"The value of content length is zero.");
    else if (*length > kMaxAnswerSize)
        LogError(L"The content length of %u is too large.", *length);
    else
    {
        m_contentLength = *length;
        return true;
    }
    return false;
}

void CWinInetRequest::StartRead()
{
    m_shared->phase = Phase::Reading;
    if (::InternetReadFile(m_request, m_shared->buffer.data(), m_shared->buffer.size(), &m_shared->bytesRead))
    {
        m_shared->Complete(true);
    }
    else if (::GetLastError() != ERROR_IO_PENDING)
    {
        LogError(L"%s", WithWinInetError(L"WinInet read request failed to initiate."));
        m_shared->Complete(false);
    }
}

CWinInetRequest::Progress CWinInetRequest::Finish(bool answered)
{
    m_shared->phase = answered ? Phase::Idle : Phase::Spent;
    return answered ? Progress::Answered : Progress::NoAnswer;
}

} // namespace libSecureSockets
