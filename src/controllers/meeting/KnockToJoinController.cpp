#include "controllers/meeting/KnockToJoinController.h"

#include "controllers/ControllerManager.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

constexpr UINT kCountdownTickMs = 1000;
constexpr UINT kNoResponseMs = 60000;

struct RefusalText
{
    KnockStatus response;
    const wchar_t* title;
    const wchar_t* message;
    const wchar_t* suggestion;
};

constexpr wchar_t kUnableToJoin[] = L"Unable to Join";
constexpr wchar_t kAskForPassword[] = L"Ask a meeting participant for the password.";
constexpr wchar_t kAskOrKnockAgain[] = L"Ask a meeting participant for the password or knock again.";

constexpr RefusalText kRefusalTexts[] = {
    {KnockStatus::Denied, kUnableToJoin, L"You've been denied access to the meeting.", kAskOrKnockAgain},
    {KnockStatus::Blocked, L"Knocking Blocked", L"You've been blocked from knocking to join this meeting again.",
     kAskForPassword},
    {KnockStatus::TimedOut, L"No Response", L"There was no response to your knock.", kAskOrKnockAgain},
    {KnockStatus::Disabled, L"Knocking Disabled", L"You're unable to knock to join this meeting again.",
     kAskForPassword},
    {KnockStatus::MeetingEnded, kUnableToJoin, L"The meeting has ended.",
     L"Ask a meeting participant for more information."},
};

void RecordKnock(const char* event)
{
    GetStatCollector()->Record(StatCategory::Knock, "s", event);
}

} // namespace

CKnockToJoinController::CKnockToJoinController(CControllerManager& manager) : m_manager(manager)
{
    m_conferenceList.Subscribe(manager.GetConferenceListController());
    StartTimer(kCountdownTimer, kCountdownTickMs, true);
}

bool CKnockToJoinController::CanKnock(const CConferenceListEntry& meeting) const
{
    return IsKnockEnabled() && !meeting.conferenceId.empty() && meeting.hasPassword &&
           IsCountdownOver(meeting.conferenceId);
}

void CKnockToJoinController::StartKnock(const std::wstring& name, const std::wstring& logonId,
                                        const std::wstring& message)
{
    const auto meeting = m_conferenceList->FindConference(GetConferenceId());
    if (!IsKnockEnabled() || !meeting || !meeting->knockEnabled)
        return SetStatus(KnockStatus::Disabled);
    if (IsBlocked(GetConferenceId()))
        return SetStatus(KnockStatus::Blocked);

    RecordKnock("Started");
    RestartTimer(kNoResponseTimer, kNoResponseMs, false);
    SetRequest({name, logonId, message}, KnockStatus::Knocking);
}

void CKnockToJoinController::CancelKnock()
{
    StopTimer(kNoResponseTimer);
    if (!IsKnocking())
    {
        LogError(L"Ignored CANCEL Knock to join REQUEST since there is no knocking is in progress.");
        return;
    }
    SetRequest({}, KnockStatus::Cancelled);
    RecordKnock("Cancelled");
}

void CKnockToJoinController::HandleKnockResponse(std::wstring conferenceId, KnockStatus response)
{
    // Only a meeting of the list can be knocked on, and the next list forgets one that it leaves out: a block for any
    // other would be kept for nothing, as many as a server names.
    if (response == KnockStatus::Blocked && m_conferenceList->HasConference(conferenceId))
    {
        SetBlocked(conferenceId, true);
        RecordKnock("Blocked");
    }
    if (IsKnocking() && conferenceId == GetConferenceId())
        EndKnock(conferenceId, response);
}

bool CKnockToJoinController::ShowKnockResult(KnockStatus response, std::wstring& title, std::wstring& text)
{
    if (const auto refusal = std::ranges::find(kRefusalTexts, response, &RefusalText::response);
        refusal != std::end(kRefusalTexts))
    {
        title = LoadLocalizedString(refusal->title);
        text = Format(L"%s\n\n%s", LoadLocalizedString(refusal->message), LoadLocalizedString(refusal->suggestion));
        return true;
    }
    if (response == KnockStatus::Error)
    {
        title = LoadLocalizedString(kUnableToJoin);
        text = FormatLocalized(L"Unable to join the meeting. Contact the %s Server administrator for assistance.",
                               kProductName);
        return true;
    }

    const bool known = response <= KnockStatus::MeetingEnded;
    if (!known)
        LogError(L"Received unknown knock to join response type[%d]", response);
    title = L"Knock to join response";
    text = known ? L"Nothing to tell you." : L"Unknown response type.";
    return false;
}

void CKnockToJoinController::OnTimer(int timerId)
{
    if (m_manager.IsExiting())
        return;
    if (timerId == kCountdownTimer)
        TickCountdowns();
    else if (timerId == kNoResponseTimer)
        HandleKnockResponse(GetConferenceId(), KnockStatus::TimedOut);
}

const std::wstring& CKnockToJoinController::GetConferenceId() const
{
    return m_manager.GetConferenceInfoController()->GetModel().GetConferenceId();
}

void CKnockToJoinController::EndKnock(const std::wstring& conferenceId, KnockStatus response)
{
    StopTimer(kNoResponseTimer);
    ResetRequest();

    // When the knock is allowed, an observer joins the meeting, which destroys this controller.
    SetStatus(response);
    if (response == KnockStatus::Allowed)
    {
        RecordKnock("Allowed");
    }
    else if (response == KnockStatus::Denied)
    {
        StartCountdown(conferenceId);
        RecordKnock("Denied");
    }
    else if (response == KnockStatus::TimedOut)
    {
        RecordKnock("TimeOut");
    }
}

void CKnockToJoinController::UnblockEndedMeetings()
{
    const std::set<std::wstring> blocked = GetBlockedMeetings();
    for (const std::wstring& conferenceId : blocked)
    {
        if (!m_conferenceList->HasConference(conferenceId))
            SetBlocked(conferenceId, false);
    }
}

} // namespace CorvaneClient
