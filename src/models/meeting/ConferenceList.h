// The meetings that the master servers offer, and those of them whose names begin with the search text.
#pragma once

#include "foundation/SuffixTree.h"
#include "models/Observer.h"
#include "protocol/ConferenceListEntry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

class CConferenceList : public CObservable<>
{
public:
    // Sorted by name, without regard to case.
    std::vector<CConferenceListEntry> GetAllConferences() const;
    const std::vector<CConferenceListEntry>& GetFilteredConferences() const { return m_filtered; }
    const std::wstring& GetFilterText() const { return m_filterText; }

    // FindConference sees only what the search text lets through, HasConference everything.
    std::optional<CConferenceListEntry> FindConference(const std::wstring& conferenceId) const;
    bool HasConference(const std::wstring& conferenceId) const { return m_byId.contains(conferenceId); }

    // Replaces what that server offered before.
    void SetConferencesForServer(const std::vector<CConferenceListEntry>& entries, const std::wstring& serverName);
    void SetFilterText(const std::wstring& text);

    // Keeps the search text.
    void ClearConferences();

private:
    void MergeServerLists();
    void RebuildIndex();
    void ApplyFilter();

    std::map<std::wstring, std::vector<CConferenceListEntry>> m_byServer;
    std::map<std::wstring, CConferenceListEntry> m_byId;
    libTextSearch::CSuffixTree m_index;
    std::wstring m_filterText;
    std::vector<CConferenceListEntry> m_filtered;
};

using IConferenceListModel = const CConferenceList;
using IConferenceListObserver = CObserver<CConferenceList>;

} // namespace CorvaneClient
