// The texts that the user has searched the meeting list for.
#pragma once

#include "foundation/Clock.h"
#include "models/Observer.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

struct CSearchHistoryItem
{
    std::wstring text;
    int useCount = 0;
    COleDateTime lastUsed{};
};

class CSearchHistory : public CObservable<>
{
public:
    static constexpr std::size_t kMaxItems = 10;

    explicit CSearchHistory(const ISystemFunctions& system) : m_system(system) {}

    // In the order in which they were added.
    const std::vector<CSearchHistoryItem>& GetSearchHistory() const { return m_items; }

    // With update, a known text is marked as used now; otherwise the item is appended, and the one unused for longest
    // makes room. Both notify every time.
    void AddSearchItem(const CSearchHistoryItem& item, bool update);
    void RemoveSearchItem(const std::wstring& text);

protected:
    const ISystemFunctions& m_system;

private:
    void RemoveOldestItem();

    std::vector<CSearchHistoryItem> m_items;
};

using ISearchHistoryModel = const CSearchHistory;
using ISearchHistoryObserver = CObserver<CSearchHistory>;

} // namespace CorvaneClient
