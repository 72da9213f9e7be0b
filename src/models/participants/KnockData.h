// The people who are knocking at this meeting, as those inside see them. The knocker's side is CKnockToJoinData.
#pragma once

#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"
#include "foundation/LogThrottle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

struct CKnockRequest
{
    std::uint32_t requestId = 0; // the knocking client's id

    // These go back in the answer, by which the servers find the knocker.
    std::wstring conferenceId;
    std::wstring listEntryText;
    std::wstring masterServerName;

    std::wstring userName;
    std::wstring loginName;
    std::wstring knockMessage;
    bool enableBlocking = false;
    KnockStatus response = KnockStatus::None; // set only in the data of the two Answered hints
};

enum class KnockDataHint
{
    Subscribed = 0,
    RequestAdded = 1,     // or repeated. Data: the request
    AnsweredByServer = 2, // data: the request, which is no longer listed
    AnsweredByUser = 3,   // data: the request; the conference-server view sends the answer
    EnabledChanged = 4
};

class CKnockData : public CObservable<KnockDataHint, CKnockRequest>
{
public:
    int GetRequestCount() const { return static_cast<int>(m_requests.size()); }

    std::optional<CKnockRequest> FindRequest(std::uint32_t requestId) const;

    // By the server.
    bool IsKnockEnabled() const { return m_enabled; }

    // No meeting has more people at its door than this; a server that sends more is broken or hostile, and each
    // request would cost the owner's balloon another row.
    static constexpr int kMaxWaitingRequests = 50;

    // Takes the place of an earlier request with the same id. A new one beyond the limit is left out, and logged only
    // as the first one left out and then at every tenfold count of them: a crowd of ten thousand at the door would
    // otherwise cost a line each, which under Wine took most of the time of a knock.
    void AddRequest(const CKnockRequest& request);

    // A request stays listed after the user's answer, until the server's.
    void AnswerRequest(std::uint32_t requestId, KnockStatus response);
    void HandleResponse(std::uint32_t requestId, KnockStatus response);

    void SetKnockEnabled(bool enabled) { SetIfChanged(m_enabled, enabled, Hint::EnabledChanged); }

private:
    void LeaveOut(const CKnockRequest& request);

    std::vector<CKnockRequest> m_requests;
    bool m_enabled = false;
    std::uint64_t m_leftOut = 0;                      // requests beyond the limit, in this meeting
    std::uint64_t m_nextLoggedOut = 1;                // the count of them at which the next one is logged
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may answer a knock at every message
};

using IKnockDataModel = const CKnockData;
using IKnockDataObserver = CObserver<CKnockData>;

} // namespace CorvaneClient
