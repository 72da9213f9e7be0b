// Notes, carries out or cancels the command line's request to join a meeting.
#pragma once

#include "controllers/Controller.h"
#include "models/application/AutoJoin.h"

namespace CorvaneClient
{

class CAutoJoinController : public CController<CAutoJoin>
{
public:
    using CAutoJoin::CancelAutoJoin;
    using CAutoJoin::PerformAutoJoin;
    using CAutoJoin::SetAutoJoin;
    using CAutoJoin::SetAutoJoinMeetingId;
    using CAutoJoin::SetAutoJoinPassword;
    using CAutoJoin::SetAutoJoinServerName;
    using CAutoJoin::SetAutoJoinUserName;
    using CAutoJoin::SetPromptToSaveShortcut;
    using CAutoJoin::SetShortcutOffered;
};

} // namespace CorvaneClient
