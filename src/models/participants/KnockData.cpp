#include "models/participants/KnockData.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

std::optional<CKnockRequest> CKnockData::FindRequest(std::uint32_t requestId) const
{
    const auto request = std::ranges::find(m_requests, requestId, &CKnockRequest::requestId);
    if (request == m_requests.end())
        return std::nullopt;
    return *request;
}

void CKnockData::AddRequest(const CKnockRequest& request)
{
    const auto earlier = std::ranges::find(m_requests, request.requestId, &CKnockRequest::requestId);
    if (earlier != m_requests.end())
        *earlier = request;
    else if (GetRequestCount() >= kMaxWaitingRequests)
        return LeaveOut(request);
    else
    {
        m_requests.push_back(request);
        LogTrace(L"Received knock to join request. ClientId:%d,  EnableBlocking %d ", request.requestId,
                 request.enableBlocking);
    }
    NotifyObservers(Hint::RequestAdded, request);
}

void CKnockData::LeaveOut(const CKnockRequest& request)
{
    if (++m_leftOut < m_nextLoggedOut)
        return;
    m_nextLoggedOut *= 10;
    LogError(L"Ignoring the knock of %u: %d requests are waiting already (%u left out in all)", request.requestId,
             GetRequestCount(), static_cast<unsigned>(m_leftOut));
}

void CKnockData::AnswerRequest(std::uint32_t requestId, KnockStatus response)
{
    if (auto request = FindRequest(requestId))
    {
        request->response = response;
        NotifyObservers(Hint::AnsweredByUser, *request);
    }
}

void CKnockData::HandleResponse(std::uint32_t requestId, KnockStatus response)
{
    auto request = FindRequest(requestId);
    if (!request)
    {
        m_trace.Log(LogLevel::Error, L"Did not find a matching Knock Request for Knock Response %d", response);
        return;
    }
    std::erase_if(m_requests, [&](const CKnockRequest& listed) { return listed.requestId == requestId; });
    request->response = response;
    NotifyObservers(Hint::AnsweredByServer, *request);
}

} // namespace CorvaneClient
