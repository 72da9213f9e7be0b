// Finds the keys of the texts that begin with what the user has typed so far, ignoring case. Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace libTextSearch
{
class CSuffixTree
{
public:
    // An empty text is ignored. Duplicates are kept.
    void Add(const std::wstring& text, const std::wstring& key);
    // Replaces keys by the matches, in the order in which they were added. An empty query matches nothing.
    bool Search(const std::wstring& query, std::vector<std::wstring>& keys) const;
    void Clear();

private:
    struct Entry
    {
        std::wstring upperText;
        std::wstring key;
    };

    mutable std::mutex m_lock;
    std::unordered_map<wchar_t, std::vector<Entry>> m_entriesByInitial;
};
} // namespace libTextSearch
