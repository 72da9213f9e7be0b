// Changes the user's lists of servers.
#pragma once

#include "controllers/Controller.h"
#include "models/server/MasterServerUserData.h"

namespace CorvaneClient
{

class CMasterServerUserDataController : public CController<CMasterServerUserData>
{
public:
    using CMasterServerUserData::RemoveGCNServerList;
    using CMasterServerUserData::SetCurrentServerEntry;
    using CMasterServerUserData::SetGCNServerList;
    using CMasterServerUserData::SetPickFastestServer;

    // Hides the base method of the same name, which is therefore missing from the
    // using-declarations above. A call on the controller lands here, so the size of the list is
    // recorded with each change.
    void SetMRUList(const std::vector<CServerListEntry>& recentServers,
                    const std::vector<MasterServerAddress>& addresses, bool pickFastestServer,
                    const std::vector<GCNServerList>& gcnLists);
};

} // namespace CorvaneClient
