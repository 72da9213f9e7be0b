/*
 * Records two settings of the master-server connection as statistics; the proxy setting is also
 * handed to the base class, the other is only recorded.
 */
#include "controllers/server/MasterServerConnectionController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CMasterServerConnectionController::SetEnabledOnServer(bool enabled)
{
    GetStatCollector()->Record(StatCategory::TelephoneBridge, "si", "EnabledOnServer", enabled);
}

void CMasterServerConnectionController::SetUseMasterProxy(bool use)
{
    SetUseProxy(use);
    GetStatCollector()->Record(StatCategory::Connection, "si", "MasterProxy", use);
}

} // namespace CorvaneClient
