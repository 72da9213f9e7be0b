#include "foundation/SuffixTree.h"

#include "foundation/StringUtils.h"

namespace libTextSearch
{
void CSuffixTree::Add(const std::wstring& text, const std::wstring& key)
{
    if (text.empty())
        return;
    const std::wstring upperText = ToUpper(text);
    const std::scoped_lock lock(m_lock);
    m_entriesByInitial[upperText.front()].push_back({upperText, key});
}

bool CSuffixTree::Search(const std::wstring& query, std::vector<std::wstring>& keys) const
{
    keys.clear();
    if (query.empty())
        return false;

    const std::wstring prefix = ToUpper(query);
    const std::scoped_lock lock(m_lock);
    const auto bucket = m_entriesByInitial.find(prefix.front());
    if (bucket == m_entriesByInitial.end())
        return false;
    for (const Entry& entry : bucket->second)
    {
        if (entry.upperText.starts_with(prefix))
            keys.push_back(entry.key);
    }
    return !keys.empty();
}

void CSuffixTree::Clear()
{
    const std::scoped_lock lock(m_lock);
    m_entriesByInitial.clear();
}
} // namespace libTextSearch
