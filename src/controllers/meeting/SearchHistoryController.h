// Remembers what the user searched the meeting list for.
#pragma once

#include "controllers/Controller.h"
#include "models/meeting/SearchHistory.h"

namespace CorvaneClient
{

class CSearchHistoryController : public CController<CSearchHistory>
{
public:
    using CController::CController;

    void LoadSearchHistory(const std::vector<CSearchHistoryItem>& items)
    {
        for (const CSearchHistoryItem& item : items)
            AddSearchItem(item, false);
    }

    void AddSearch(const std::wstring& text) { AddSearchItem({text, 0, m_system.Now()}, true); }
};

} // namespace CorvaneClient
