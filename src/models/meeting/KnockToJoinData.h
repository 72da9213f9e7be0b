// The local user's knock on a meeting whose password they do not know, and the meetings that have turned them away.
#pragma once

#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace CorvaneClient
{

struct KnockToJoinRequest
{
    std::wstring name;
    std::wstring logonId;
    std::wstring message;
};

enum class KnockToJoinHint
{
    Subscribed = 0,
    RequestSet = 1, // the status says whether the user knocks or cancels
    StatusChanged = 2,
    EnabledChanged = 3,
    Countdown = 4 // started or ticked. Data: the conference id
};

class CKnockToJoinData : public CObservable<KnockToJoinHint, std::wstring>
{
public:
    static constexpr int kCountdownSeconds = 30;

    const KnockToJoinRequest& GetRequest() const { return m_request; }
    KnockStatus GetStatus() const { return m_status; }
    bool IsKnocking() const { return m_status == KnockStatus::Knocking; }

    // By the server.
    bool IsKnockEnabled() const { return m_enabled; }

    const std::set<std::wstring>& GetBlockedMeetings() const { return m_blocked; }
    bool IsBlocked(const std::wstring& conferenceId) const { return m_blocked.contains(conferenceId); }

    // The seconds until the user may knock again after a denial; nothing when there has been none.
    std::optional<int> GetCountdown(const std::wstring& conferenceId) const;
    bool IsCountdownOver(const std::wstring& conferenceId) const { return GetCountdown(conferenceId).value_or(0) == 0; }

    void SetRequest(const KnockToJoinRequest& request, KnockStatus status);
    void SetStatus(KnockStatus status) { SetAndNotify(m_status, status, Hint::StatusChanged); }
    void SetKnockEnabled(bool enabled) { SetIfChanged(m_enabled, enabled, Hint::EnabledChanged); }
    void StartCountdown(const std::wstring& conferenceId);
    void TickCountdowns();

    // Neither notifies.
    void ResetRequest();
    void SetBlocked(const std::wstring& conferenceId, bool blocked);

private:
    KnockToJoinRequest m_request;
    KnockStatus m_status = KnockStatus::None;
    bool m_enabled = false;
    std::set<std::wstring> m_blocked;
    std::map<std::wstring, int> m_countdowns;
};

using IKnockToJoinModel = const CKnockToJoinData;
using IKnockToJoinObserver = CObserver<CKnockToJoinData>;

} // namespace CorvaneClient
