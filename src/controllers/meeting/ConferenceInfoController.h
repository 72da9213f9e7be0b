// Changes what is known of the meeting that the client is about to join, or is in.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "models/meeting/ConferenceInfo.h"

namespace CorvaneClient
{

class CConferenceInfoController : public CController<CConferenceInfo>
{
public:
    explicit CConferenceInfoController(CControllerManager& manager);

    using CConferenceInfo::AddAdministrator;
    using CConferenceInfo::RemoveAdministrator;
    using CConferenceInfo::Reset;
    using CConferenceInfo::SetAutoOpenMics;
    using CConferenceInfo::SetConferenceName;
    using CConferenceInfo::SetJoinLink;
    using CConferenceInfo::SetMeetingRoomMeeting;
    using CConferenceInfo::SetMeetingRoomParticipantCount;
    using CConferenceInfo::SetOwnerKey;
    using CConferenceInfo::SetPasswordProtected;
    using CConferenceInfo::SetServerName;

    void SetConferencePassword(const std::wstring& password) { SetPassword(password); }
    void SetConferenceAttributes(const std::vector<std::wstring>& values) { SetExtraFieldValues(values); }

    // A server may move the owner thousands of times a second: a few of them are logged.
    void SetOwnerID(std::uint32_t id);

    // Also updates the join link.
    void SetConferenceId(const std::wstring& id);

    // Leaves the link as it is until both the master server and the conference id are known.
    void UpdateJoinLink();

    // From the local user, who must own the meeting or present, this only asks the server; its answer changes the
    // model.
    void SetConferenceNamePassword(const std::wstring& name, const std::wstring& password, bool fromServer);

private:
    CControllerManager& m_manager;
    CLogThrottle m_ownerTrace;
};

} // namespace CorvaneClient
