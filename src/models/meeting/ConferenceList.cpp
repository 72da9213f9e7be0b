#include "models/meeting/ConferenceList.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

void SortByName(std::vector<CConferenceListEntry>& entries)
{
    std::ranges::stable_sort(entries, [](const CConferenceListEntry& a, const CConferenceListEntry& b) {
        return CompareNoCase(a.conferenceName, b.conferenceName) < 0;
    });
}

// A server may list thousands of meetings at every push: the first are logged, the others counted.
constexpr std::size_t kMostLoggedMeetings = 20;

void LogEntry(std::size_t position, const CConferenceListEntry& entry)
{
    if (entry.conferenceName.empty() && entry.ownerName.empty())
        LogError(L"Received null string for conference name and owners name. server=%s conference id=%s ",
                 entry.serverName, entry.conferenceId);
    else
        LogTrace(L"Conference list. %d. server=%s conference=%s conference id=%s owner=%s ", position, entry.serverName,
                 entry.conferenceName, entry.conferenceId, entry.ownerName);
}

} // namespace

std::vector<CConferenceListEntry> CConferenceList::GetAllConferences() const
{
    Refresh();
    std::vector<CConferenceListEntry> entries;
    for (const auto& [id, entry] : m_byId)
        entries.push_back(entry);
    SortByName(entries);
    return entries;
}

const std::vector<CConferenceListEntry>& CConferenceList::GetFilteredConferences() const
{
    Refresh();
    return m_filtered;
}

bool CConferenceList::HasConference(const std::wstring& conferenceId) const
{
    Refresh();
    return m_byId.contains(conferenceId);
}

std::optional<CConferenceListEntry> CConferenceList::FindConference(const std::wstring& conferenceId) const
{
    Refresh();
    const auto found = std::ranges::find(m_filtered, conferenceId, &CConferenceListEntry::conferenceId);
    if (conferenceId.empty() || found == m_filtered.end())
        return std::nullopt;
    return *found;
}

void CConferenceList::SetConferencesForServer(const std::vector<CConferenceListEntry>& entries,
                                              const std::wstring& serverName)
{
    std::erase(m_serverOrder, serverName);
    m_serverOrder.push_back(serverName);
    m_byServer[serverName] = entries;
    if (m_serverOrder.size() > kMostServerLists)
    {
        ++m_droppedLists;
        m_byServer.erase(m_serverOrder.front());
        m_serverOrder.erase(m_serverOrder.begin());
    }
    m_mergeStale = true;
    m_filterStale = true;
    NotifyObservers();
}

void CConferenceList::SetFilterText(const std::wstring& text)
{
    m_filterText = text;
    m_filterStale = true;
    NotifyObservers();
}

void CConferenceList::ClearConferences()
{
    m_byServer.clear();
    m_serverOrder.clear();
    m_mergeStale = true;
    m_filterStale = true;
    NotifyObservers();
}

void CConferenceList::Refresh() const
{
    if (m_mergeStale)
    {
        m_mergeStale = false;
        ++m_mergeCount;
        if (m_droppedLists > 0)
            LogWarning(L"Lists of more than %d servers: %d of the oldest lists are no longer kept",
                       static_cast<int>(kMostServerLists), static_cast<int>(m_droppedLists));
        m_droppedLists = 0;
        MergeServerLists();
        RebuildIndex();
    }
    if (m_filterStale)
    {
        m_filterStale = false;
        ApplyFilter();
    }
}

void CConferenceList::MergeServerLists() const
{
    m_byId.clear();
    std::size_t logged = 0;
    std::size_t leftOut = 0;
    for (const auto& [server, entries] : m_byServer)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (logged < kMostLoggedMeetings)
                LogEntry(logged++, entries[i]);
            else
                ++leftOut;
            m_byId[entries[i].conferenceId] = entries[i];
        }
    }
    if (leftOut > 0)
        LogTrace(L"%d more meetings of the list were left out of the log", static_cast<int>(leftOut));
    LogTrace(L"Total conference count %d ", m_byId.size());
}

void CConferenceList::RebuildIndex() const
{
    m_index.Clear();
    for (const auto& [id, entry] : m_byId)
        m_index.Add(entry.conferenceName, id);
}

void CConferenceList::ApplyFilter() const
{
    if (m_filterText.empty())
    {
        m_filtered.clear();
        for (const auto& [id, entry] : m_byId)
            m_filtered.push_back(entry);
        SortByName(m_filtered);
    }
    else
    {
        std::vector<std::wstring> ids;
        m_index.Search(m_filterText, ids);
        m_filtered.clear();
        for (const std::wstring& id : ids)
            m_filtered.push_back(m_byId.at(id));
        SortByName(m_filtered);
    }
}

} // namespace CorvaneClient
