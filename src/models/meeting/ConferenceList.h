// The meetings that the master servers offer, and those of them whose names begin with the search text.
#pragma once

#include "foundation/SuffixTree.h"
#include "models/Observer.h"
#include "protocol/ConferenceListEntry.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

// Each push replaces one server's list and only marks the merged list stale: the merge, the search index and the
// filter are made again when next read, so a burst of lists costs one rebuild for each time the window reads.
class CConferenceList : public CObservable<>
{
public:
    // Servers whose lists are kept: a network holds at most 16 servers besides the one connected to. A list from a
    // server past them drops the list that was replaced longest ago.
    static constexpr std::size_t kMostServerLists = 17;

    // Sorted by name, without regard to case.
    std::vector<CConferenceListEntry> GetAllConferences() const;
    const std::vector<CConferenceListEntry>& GetFilteredConferences() const;
    const std::wstring& GetFilterText() const { return m_filterText; }

    // FindConference sees only what the search text lets through, HasConference everything.
    std::optional<CConferenceListEntry> FindConference(const std::wstring& conferenceId) const;
    bool HasConference(const std::wstring& conferenceId) const;

    // Replaces what that server offered before.
    void SetConferencesForServer(const std::vector<CConferenceListEntry>& entries, const std::wstring& serverName);
    void SetFilterText(const std::wstring& text);

    // Keeps the search text.
    void ClearConferences();

    std::size_t GetServerListCount() const { return m_byServer.size(); }
    // How often the lists were merged and indexed again.
    std::size_t GetMergeCount() const { return m_mergeCount; }

private:
    void Refresh() const;
    void MergeServerLists() const;
    void RebuildIndex() const;
    void ApplyFilter() const;

    std::map<std::wstring, std::vector<CConferenceListEntry>> m_byServer;
    std::vector<std::wstring> m_serverOrder; // oldest replaced first
    std::wstring m_filterText;

    // Made from the above when read.
    mutable bool m_mergeStale = false;
    mutable bool m_filterStale = false;
    mutable std::size_t m_mergeCount = 0;
    mutable std::size_t m_droppedLists = 0; // since the last merge, for its log line
    mutable std::map<std::wstring, CConferenceListEntry> m_byId;
    mutable libTextSearch::CSuffixTree m_index;
    mutable std::vector<CConferenceListEntry> m_filtered;
};

using IConferenceListModel = const CConferenceList;
using IConferenceListObserver = CObserver<CConferenceList>;

} // namespace CorvaneClient
