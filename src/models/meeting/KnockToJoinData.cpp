#include "models/meeting/KnockToJoinData.h"

namespace CorvaneClient
{

std::optional<int> CKnockToJoinData::GetCountdown(const std::wstring& conferenceId) const
{
    const auto found = m_countdowns.find(conferenceId);
    return found != m_countdowns.end() ? std::optional(found->second) : std::nullopt;
}

void CKnockToJoinData::SetRequest(const KnockToJoinRequest& request, KnockStatus status)
{
    m_request = request;
    SetAndNotify(m_status, status, Hint::RequestSet);
}

void CKnockToJoinData::StartCountdown(const std::wstring& conferenceId)
{
    m_countdowns[conferenceId] = kCountdownSeconds;
    NotifyObservers(Hint::Countdown, conferenceId);
}

void CKnockToJoinData::TickCountdowns()
{
    for (auto& [conferenceId, seconds] : m_countdowns)
    {
        if (seconds > 0)
        {
            --seconds;
            NotifyObservers(Hint::Countdown, conferenceId);
        }
    }
}

void CKnockToJoinData::ResetRequest()
{
    m_request = {};
    m_status = KnockStatus::None;
}

void CKnockToJoinData::SetBlocked(const std::wstring& conferenceId, bool blocked)
{
    if (!blocked)
        m_blocked.erase(conferenceId);
    else if (!conferenceId.empty())
        m_blocked.insert(conferenceId);
}

} // namespace CorvaneClient
