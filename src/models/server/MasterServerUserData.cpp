#include "models/server/MasterServerUserData.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <algorithm>
#include <optional>

namespace CorvaneClient
{

namespace
{

constexpr int kAnyPort = CMasterServerUserData::kAnyPort;

// The position of the first record of that host and, unless it is kAnyPort, that port.
template <class Records>
auto FindServer(Records& records, const std::wstring& host, int port = kAnyPort)
{
    return std::ranges::find_if(records, [&](const auto& record) {
        return EqualsNoCase(record.host, host) && (port == kAnyPort || record.port == port);
    });
}

template <class Records>
auto FindExactServer(Records& records, const std::wstring& host, int port)
{
    return std::ranges::find_if(
        records, [&](const auto& record) { return EqualsNoCase(record.host, host) && record.port == port; });
}

template <class Record>
void MoveToFront(std::vector<Record>& records, const Record& record)
{
    if (const auto old = FindExactServer(records, record.host, record.port); old != records.end())
        records.erase(old);
    records.insert(records.begin(), record);
}

bool HasHost(const GCNServerList& list, const std::wstring& host)
{
    return FindServer(list.entries, host) != list.entries.end();
}

bool ShareAHost(const GCNServerList& a, const GCNServerList& b)
{
    return std::ranges::any_of(a.entries, [&](const CServerListEntry& entry) { return HasHost(b, entry.host); });
}

std::optional<std::size_t> FindGCNList(const std::vector<GCNServerList>& lists, const std::wstring& host, int port,
                                       CLogThrottles& trace)
{
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        const std::vector<CServerListEntry>& entries = lists[i].entries;
        if (const auto entry = FindServer(entries, host, port); entry != entries.end())
        {
            trace.Log(LogLevel::Trace, L"Found previous GCN server list in registry ParentIndex=%d ChildIndex=%d ", i,
                      entry - entries.begin());
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindOverlappingList(const std::vector<GCNServerList>& lists, const GCNServerList& list,
                                               CLogThrottles& trace)
{
    for (const CServerListEntry& entry : list.entries)
    {
        if (const auto position = FindGCNList(lists, entry.host, kAnyPort, trace))
            return position;
    }
    return std::nullopt;
}

// Puts the list at that position, and drops the others that it overlaps.
std::vector<GCNServerList> ReplaceList(const std::vector<GCNServerList>& lists, std::size_t position,
                                       const GCNServerList& list)
{
    std::vector<GCNServerList> kept;
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        if (i == position)
            kept.push_back(list);
        else if (!ShareAHost(lists[i], list))
            kept.push_back(lists[i]);
    }
    return kept;
}

// The first kMostGCNServers distinct servers; the rest are left out with a line that counts them.
std::vector<CServerListEntry> BoundNetwork(const std::vector<CServerListEntry>& servers)
{
    std::vector<CServerListEntry> kept;
    std::size_t leftOut = 0;
    for (const CServerListEntry& server : servers)
    {
        if (FindExactServer(kept, server.host, server.port) != kept.end())
            continue;
        if (kept.size() < CMasterServerUserData::kMostGCNServers)
            kept.push_back({server.host, server.port});
        else
            ++leftOut;
    }
    if (leftOut > 0)
        LogWarning(L"A network of servers keeps its first %d servers: %d more were left out",
                   static_cast<int>(kept.size()), static_cast<int>(leftOut));
    return kept;
}

// The oldest networks go first.
void BoundNetworks(std::vector<GCNServerList>& lists)
{
    for (GCNServerList& list : lists)
        list.entries = BoundNetwork(list.entries);
    if (lists.size() > CMasterServerUserData::kMostGCNLists)
        lists.erase(lists.begin(), lists.end() - CMasterServerUserData::kMostGCNLists);
}

void NameNetworks(std::vector<GCNServerList>& lists)
{
    // All are named anew: after a removal, the next free number may be one that is still in use.
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i].name = Format(L"GCN%d", i + 1);
}

} // namespace

CServerListEntry CMasterServerUserData::FindRecentServer(const std::wstring& host, int port) const
{
    const auto found = FindExactServer(m_recentServers, host, port);
    return found != m_recentServers.end() ? *found : CServerListEntry();
}

MasterServerAddress CMasterServerUserData::FindServerAddress(const std::wstring& host) const
{
    const auto found = FindServer(m_addresses, host);
    return found != m_addresses.end() ? *found : MasterServerAddress();
}

std::vector<CServerListEntry> CMasterServerUserData::GetGCNServerListOfServer(const std::wstring& host, int port) const
{
    const auto position = FindGCNList(m_gcnLists, host, port, m_trace);
    return position ? m_gcnLists[*position].entries : std::vector<CServerListEntry>();
}

std::vector<CServerListEntry> CMasterServerUserData::GetGCNServerListOfHost(const std::wstring& host) const
{
    return GetGCNServerListOfServer(host, kAnyPort);
}

int CMasterServerUserData::GetGCNServerCount(const std::wstring& host, int port) const
{
    return static_cast<int>(GetGCNServerListOfServer(host, port).size());
}

void CMasterServerUserData::SetMRUList(std::vector<CServerListEntry> recentServers,
                                       std::vector<MasterServerAddress> addresses, bool pickFastestServer,
                                       std::vector<GCNServerList> gcnLists)
{
    m_recentServers = std::move(recentServers);
    m_addresses = std::move(addresses);
    m_pickFastestServer = pickFastestServer;
    m_gcnLists = std::move(gcnLists);
    BoundNetworks(m_gcnLists);
    NameNetworks(m_gcnLists);
    NotifyObservers(Hint::RecentServers);
}

void CMasterServerUserData::SetCurrentServerEntry(CServerListEntry entry, MasterServerAddress address)
{
    if (!entry.host.empty())
        MoveToFront(m_recentServers, entry);
    if (!address.host.empty())
    {
        MoveToFront(m_addresses, address);
        ShareMessageWithNetwork(address);
    }
    NotifyObservers(Hint::RecentServers);
}

void CMasterServerUserData::SetGCNServerList(const std::vector<CServerListEntry>& servers)
{
    const GCNServerList list{{}, BoundNetwork(servers)};

    if (const auto position = FindOverlappingList(m_gcnLists, list, m_trace))
    {
        m_gcnLists = ReplaceList(m_gcnLists, *position, list);
    }
    else
    {
        LogTrace(L"There is no GCN list found in registry so create a new one.");
        m_gcnLists.push_back(list);
    }
    BoundNetworks(m_gcnLists);
    NameNetworks(m_gcnLists);
    NotifyObservers(Hint::GCNServerLists);
}

void CMasterServerUserData::RemoveGCNServerList(const std::wstring& host)
{
    LogTrace(L"Trying to remove GCN list corresponding to server %s", host);
    const std::size_t removed = std::erase_if(m_gcnLists, [&](const GCNServerList& list) {
        if (!HasHost(list, host))
            return false;
        LogTrace(L"Found corresponding GCN key (%s) for server %s and removing it from registry.", list.name, host);
        return true;
    });
    if (removed > 0)
        NotifyObservers(Hint::GCNServerLists);
}

void CMasterServerUserData::ShareMessageWithNetwork(const MasterServerAddress& address)
{
    for (const CServerListEntry& server : GetGCNServerListOfHost(address.host))
    {
        if (const auto sibling = FindServer(m_addresses, server.host); sibling != m_addresses.end())
        {
            sibling->message = address.message;
            sibling->dateSeen = address.dateSeen;
        }
    }
}

} // namespace CorvaneClient
