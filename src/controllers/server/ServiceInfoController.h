// Sets the account with which the client signs in to a hosted master server.
#pragma once

#include "controllers/Controller.h"
#include "models/server/ServiceInfo.h"

namespace CorvaneClient
{

class CServiceInfoController : public CController<CServiceInfo>
{
public:
    using CServiceInfo::SetAccountName;
    using CServiceInfo::SetAccountPassword;
};

} // namespace CorvaneClient
