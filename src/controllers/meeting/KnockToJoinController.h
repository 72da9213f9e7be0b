// The knocker's side of knock to join: knocks on the meeting of the conference info model and waits up to a minute for
// its owner. The master-server view, which observes the model, talks to the server and shows the outcome.
#pragma once

#include "controllers/Controller.h"
#include "foundation/Timerable.h"
#include "models/meeting/ConferenceList.h"
#include "models/meeting/KnockToJoinData.h"

namespace CorvaneClient
{

class CKnockToJoinController : public CController<CKnockToJoinData>, public CTimerable
{
public:
    static constexpr int kCountdownTimer = 0;
    static constexpr int kNoResponseTimer = 1;

    explicit CKnockToJoinController(CControllerManager& manager);

    using CKnockToJoinData::SetKnockEnabled;

    bool CanKnock(const CConferenceListEntry& meeting) const;
    void StartKnock(const std::wstring& name, const std::wstring& logonId, const std::wstring& message);
    void CancelKnock();
    void HandleKnockResponse(std::wstring conferenceId, KnockStatus response);

    // The translated texts for an outcome; false when there is nothing to tell the user.
    static bool ShowKnockResult(KnockStatus response, std::wstring& title, std::wstring& text);

    void OnTimer(int timerId) override;

private:
    const std::wstring& GetConferenceId() const;
    void EndKnock(const std::wstring& conferenceId, KnockStatus response);
    void UnblockEndedMeetings();

    CControllerManager& m_manager;
    IConferenceListObserver m_conferenceList{this, &CKnockToJoinController::UnblockEndedMeetings};
};

} // namespace CorvaneClient
