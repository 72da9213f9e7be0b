#include "models/meeting/SearchHistory.h"

#include <algorithm>

namespace CorvaneClient
{

void CSearchHistory::AddSearchItem(const CSearchHistoryItem& item, bool update)
{
    const auto known = std::ranges::find(m_items, item.text, &CSearchHistoryItem::text);
    if (update && known != m_items.end())
    {
        known->useCount = item.useCount + 1;
        known->lastUsed = m_system.Now();
    }
    else
    {
        m_items.push_back(item);
        if (m_items.size() > kMaxItems)
            RemoveOldestItem();
    }
    NotifyObservers();
}

void CSearchHistory::RemoveSearchItem(const std::wstring& text)
{
    if (const auto known = std::ranges::find(m_items, text, &CSearchHistoryItem::text); known != m_items.end())
        m_items.erase(known);
    NotifyObservers();
}

void CSearchHistory::RemoveOldestItem()
{
    // When the clock has been put back behind them all, the times say nothing and the first one goes.
    const auto oldest = std::ranges::min_element(m_items, std::less(), &CSearchHistoryItem::lastUsed);
    m_items.erase(oldest->lastUsed < m_system.Now() ? oldest : m_items.begin());
}

} // namespace CorvaneClient
