// The lists of servers, and the server that a downloaded copy of the client names in its own executable.
#include "SharedViewCode/storage/ExternalStorageView.h"

#include "SharedViewCode/storage/StoredLists.h"
#include "SharedViewCode/storage/StoredValues.h"
#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/MeetingConnectionInfo.h"
#include "foundation/SignedExecutableHelper.h"
#include "registrations/RegistryNames.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
using namespace RegistryValue;

// Twenty minutes, 1200 seconds. The comparison is strict, so a file written exactly 1200 seconds
// ago is still fresh.
constexpr double kExecutableFreshSeconds = 20 * 60;

// Duplicates go first, so that they do not use up places: otherwise the cut could drop a distinct
// server in favour of a repeated one.
void TidyMRUList(ServerList& servers)
{
    RemoveDuplicateServers(servers);
    if (std::ssize(servers) > kMaxRecentServers)
        servers.resize(kMaxRecentServers);
}

// Older versions remembered a single server, which moves to the head of the list.
ServerList ReadMRUList()
{
    ServerList servers = ReadMRUItems();
    const CServerListEntry single = ParseServerEntry(ReadStoredString(kMasterServerName));
    if (!single.host.empty())
        servers.insert(servers.begin(), single);
    // The old value goes only when there is nothing to move or the new list was written. After a
    // failed write it stays for the next run. WriteMRUList also returns false in a support
    // session, so there the value stays too.
    if (single.host.empty() || WriteMRUList(servers))
        DeleteStoredValue(kMasterServerName);
    // The moved server may appear again further down, since WriteMRUList tidied only its own copy.
    // The caller removes such duplicates.
    return servers;
}

bool IsExecutableStale(const std::wstring& path, const COleDateTime& now)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    // A file whose attributes cannot be read counts as stale, so its data is used only if there
    // are no servers yet.
    return !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) ||
           now.SecondsSince(COleDateTime::FromFileTime(attributes.ftLastWriteTime)) > kExecutableFreshSeconds;
}

// Leaves both lists as they are if the data cannot be parsed or names no host.
void PutServerFirst(const std::wstring& connectionData, ServerList& servers, std::vector<GCNServerList>& networks)
{
    MeetingConnectionInfo info;
    if (!ParseMeetingInfoXml(connectionData, info))
        return;
    LogTrace(L"Extracted connection info - Server: '%s'", info.serverAddress);
    const CServerListEntry named = ParseServerEntry(info.serverAddress);
    if (named.host.empty())
        return;

    // Host and port must both match. The same host with another port goes in as a new entry, and
    // TidyMRUList later merges the older one into it, passing on its passwords if the new entry
    // has none.
    const auto known = std::ranges::find_if(
        servers, [&](const auto& server) { return server.host == named.host && server.port == named.port; });
    if (known == servers.end())
        servers.insert(servers.begin(), named);
    else
        std::rotate(servers.begin(), known, known + 1);
    AddServerToGCNLists(servers.front(), networks);
}

// A fresh download speaks for the user's present wish; an old one only helps a user who has no server yet.
bool ReadConnectionDataFromExecutable(const std::wstring& path, const COleDateTime& now, ServerList& servers,
                                      std::vector<GCNServerList>& networks)
{
    LogTrace(L"Looking for connection info in executable");
    std::wstring data;
    const bool found = CSignedExecutableHelper().ReadAppendedDataFromExecutable(path, data);
    if (found && (servers.empty() || !IsExecutableStale(path, now)))
        PutServerFirst(data, servers, networks);
    LogTrace(L"Done looking for connection info in executable");
    // Tells whether data was found, not whether it changed the lists: a stale file beside a filled
    // list still gives true.
    return found;
}
} // namespace

bool CExternalStorageView::LoadServerLists(const std::wstring& executable)
{
    // Both lists are read before the executable is searched, because its server is merged into
    // them. Tidying follows the merge, as that can add a duplicate or one entry too many.
    std::vector<GCNServerList> networks = ReadGCNServerLists();
    ServerList servers = ReadMRUList();
    const bool found = !m_oneTouchShareRequested &&
                       ReadConnectionDataFromExecutable(executable, m_manager.GetClock().Now(), servers, networks);
    TidyMRUList(servers);

    // The head of the list is the server to connect to, which is why the executable's server was
    // moved there.
    if (!servers.empty())
        m_manager.GetMasterServerConnectionController()->SetMasterServer(servers.front().host, servers.front().port);
    for (int index = 0; const CServerListEntry& server : servers)
        LogTrace(L"ReadMRUList() -- Server Entry: %d, Name: %s, Port: %d", index++, server.host, server.port);

    // Makes the default explicit in the registry, so the read below finds a value even on a first
    // run.
    if (!StoredValueExists(kOptimizeServerConnection))
        WriteStoredBool(kOptimizeServerConnection, true);

    CMasterServerUserDataController& userData = *m_manager.GetMasterServerUserDataController();
    userData.SetMRUList(servers, ReadMOTDList(), ReadStoredBool(kOptimizeServerConnection), networks);
    // Subscribing last means that a server taken from the executable is not written by this load;
    // it reaches the registry with a later change of the lists.
    m_servers.Subscribe(&userData);
    return found;
}

void CExternalStorageView::StoreServerLists(MasterServerUserDataHint hint)
{
    switch (hint)
    {
    case MasterServerUserDataHint::GCNServerLists:
        return WriteGCNServerLists(m_servers->GetGCNServerLists());
    case MasterServerUserDataHint::PickFastestServer:
        return WriteStoredBool(kOptimizeServerConnection, m_servers->GetPickFastestServer());
    case MasterServerUserDataHint::RecentServers:
        // One hint covers the recent servers and the servers' messages, so both are written.
        WriteMRUList(m_servers->GetRecentServers());
        return WriteMOTDList(m_servers->GetServerAddresses());
    }
}

} // namespace CorvaneClient
