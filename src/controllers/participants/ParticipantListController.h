// Applies what the conference server says about participants to the list, and keeps the conference info's owner,
// administrators and count of meeting rooms in step with it.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "models/participants/ParticipantList.h"

namespace CorvaneClient
{

class CChangePenColorMessage;
class CChangePhoneNumberMessage;
class CChangeTalkStateMessage;
class CParticipantMessage;

class CParticipantListController : public CController<CParticipantList>
{
public:
    // A crowd that comes in at once sends thousands of records a second, each with a long name: the log traces a few a
    // second and counts the others.
    static constexpr std::size_t kMostTracedRecordsPerSecond = 20;

    explicit CParticipantListController(CControllerManager& manager);
    ~CParticipantListController();

    using CParticipantList::ResetList;
    using CParticipantList::SetHandRaised;
    using CParticipantList::SetListFlag;
    using CParticipantList::SetParticipantDelay;

    void SetParticipantPhoneNumber(std::uint32_t id, const std::wstring& number) { SetPhoneNumberById(id, number); }

    void HandleParticipantMessage(const CParticipantMessage& message);
    void HandleTalkStateMessage(const CChangeTalkStateMessage& message);
    void HandlePenColorMessage(const CChangePenColorMessage& message);
    void HandlePhoneNumberMessage(const CChangePhoneNumberMessage& message);

    // Warns, once in a run, when the local user sends audio or video that a participant cannot receive.
    void CheckParticipantCapabilities();

private:
    void HandleJoin(const CParticipantMessage& message);
    void HandleLeave(const CParticipantMessage& message);
    void CountMeetingRooms(int change);
    bool IsLocalUserSendingMedia() const;

    CControllerManager& m_manager;
    CLogThrottle m_recordTrace;
    int m_peakParticipantCount = 0;
    bool m_capabilityWarningShown = false;
};

} // namespace CorvaneClient
