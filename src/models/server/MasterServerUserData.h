// The user's lists of servers. Host names are compared without regard to case.
#pragma once

#include "models/Observer.h"
#include "models/server/ServerRecords.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

enum class MasterServerUserDataHint
{
    RecentServers = 0, // or the server addresses
    GCNServerLists = 1,
    PickFastestServer = 2
};

class CMasterServerUserData : public CObservable<MasterServerUserDataHint>
{
public:
    static constexpr int kAnyPort = 0;
    // What a server may have the client keep, store and try: a network's first servers, the connected one among them,
    // and the networks most recently heard of. Each server of a network is tried at once, on a thread of its own.
    static constexpr std::size_t kMostGCNServers = 16;
    static constexpr std::size_t kMostGCNLists = 8;

    // Most recently used first.
    const std::vector<CServerListEntry>& GetRecentServers() const { return m_recentServers; }
    const std::vector<MasterServerAddress>& GetServerAddresses() const { return m_addresses; }

    // Both give a default record when there is none.
    CServerListEntry FindRecentServer(const std::wstring& host, int port) const;
    MasterServerAddress FindServerAddress(const std::wstring& host) const;

    bool GetPickFastestServer() const { return m_pickFastestServer; }

    const std::vector<GCNServerList>& GetGCNServerLists() const { return m_gcnLists; }

    // The servers of the first network that has this one; empty when none has.
    std::vector<CServerListEntry> GetGCNServerListOfServer(const std::wstring& host, int port) const;
    std::vector<CServerListEntry> GetGCNServerListOfHost(const std::wstring& host) const;
    int GetGCNServerCount(const std::wstring& host, int port) const;

    // Replaces everything with what was stored, within the bounds above.
    void SetMRUList(std::vector<CServerListEntry> recentServers, std::vector<MasterServerAddress> addresses,
                    bool pickFastestServer, std::vector<GCNServerList> gcnLists);

    // Moves each record to the front of its list, unless its host is empty. The message of the day then counts as seen
    // from the whole of the server's network.
    void SetCurrentServerEntry(CServerListEntry entry, MasterServerAddress address);

    void SetPickFastestServer(bool pick) { SetAndNotify(m_pickFastestServer, pick, Hint::PickFastestServer); }

    // Stores a network in place of those that share a host with it; a server given twice stays where it was first.
    void SetGCNServerList(const std::vector<CServerListEntry>& servers);

    // Removes every network that has the host.
    void RemoveGCNServerList(const std::wstring& host);

private:
    void ShareMessageWithNetwork(const MasterServerAddress& address);

    std::vector<CServerListEntry> m_recentServers;
    std::vector<MasterServerAddress> m_addresses;
    std::vector<GCNServerList> m_gcnLists;
    bool m_pickFastestServer = false;
    mutable CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may push its servers at every message
};

using IMasterServerUserDataModel = const CMasterServerUserData;
using IMasterServerUserDataObserver = CObserver<CMasterServerUserData>;

} // namespace CorvaneClient
