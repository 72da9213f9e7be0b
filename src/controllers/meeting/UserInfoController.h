// Changes what is known of the local user.
#pragma once

#include "controllers/Controller.h"
#include "models/meeting/UserInfo.h"

namespace CorvaneClient
{

class CUserInfoController : public CController<CUserInfo>
{
public:
    using CUserInfo::SetInitialConnectComplete;
    using CUserInfo::SetKnockingToJoin;
    using CUserInfo::SetMasterServerClientId;
    using CUserInfo::SetOperatingSystemText;
    using CUserInfo::SetParticipantId;
    using CUserInfo::SetUserDetails;
    using CUserInfo::SetUserName;

    void SetUserNameList(const std::vector<std::wstring>& names) { SetUserNames(names); }
};

} // namespace CorvaneClient
