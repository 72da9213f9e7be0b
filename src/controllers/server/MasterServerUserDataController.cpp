/*
 * Wraps the base class's list setter to record the number of recent servers as well.
 */
#include "controllers/server/MasterServerUserDataController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CMasterServerUserDataController::SetMRUList(const std::vector<CServerListEntry>& recentServers,
                                                 const std::vector<MasterServerAddress>& addresses,
                                                 bool pickFastestServer, const std::vector<GCNServerList>& gcnLists)
{
    // The qualified name is needed: a plain SetMRUList would find this method again and recurse
    // without end.
    CMasterServerUserData::SetMRUList(recentServers, addresses, pickFastestServer, gcnLists);
    GetStatCollector()->Record(StatCategory::Application, "si", "MRUList", recentServers.size());
}

} // namespace CorvaneClient
