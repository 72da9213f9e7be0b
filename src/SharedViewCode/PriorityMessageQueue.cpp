/*
 * Keeps urgent entries ahead of the others in a single deque. Push finds the place for each entry,
 * so PopFront need only take the first. Each method holds the one mutex for its whole length, and
 * PopFront and GetAt hand out values, not references that could outlive the lock.
 */
#include "SharedViewCode/PriorityMessageQueue.h"

#include <algorithm>

namespace CorvaneClient
{

void CPriorityMessageQueue::Push(Entry entry)
{
    const std::lock_guard lock(m_mutex);
    // The binary search relies on urgent entries standing first, and gives the place after the
    // last of them: pushing u3 turns [u1, u2, n1] into [u1, u2, u3, n1].
    const auto position = entry.urgent ? std::ranges::partition_point(m_entries, &Entry::urgent) : m_entries.end();
    m_entries.insert(position, std::move(entry));
}

std::optional<CPriorityMessageQueue::Entry> CPriorityMessageQueue::PopFront()
{
    const std::lock_guard lock(m_mutex);
    if (m_entries.empty())
        return std::nullopt;
    Entry entry = std::move(m_entries.front());
    m_entries.pop_front();
    return entry;
}

std::optional<CPriorityMessageQueue::Entry> CPriorityMessageQueue::GetAt(std::size_t index) const
{
    const std::lock_guard lock(m_mutex);
    return index < m_entries.size() ? std::optional(m_entries[index]) : std::nullopt;
}

std::size_t CPriorityMessageQueue::GetCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

bool CPriorityMessageQueue::AnyOf(const Test& test) const
{
    const std::lock_guard lock(m_mutex);
    return std::ranges::any_of(m_entries, test);
}

void CPriorityMessageQueue::Purge()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::size_t CPriorityMessageQueue::RemoveIndices(const Selector& select)
{
    const std::lock_guard lock(m_mutex);
    const std::vector<std::size_t> indices = select(m_entries);

    Entries kept;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        // Needs the indices in ascending order. The entries kept stay in their order, on which
        // Push relies.
        if (!std::ranges::binary_search(indices, i))
            kept.push_back(std::move(m_entries[i]));
    }
    m_entries.swap(kept);
    // After the swap `kept` is the old deque, moved-from entries included: 5 entries with indices
    // {1, 3} give 5 - 3 = 2.
    return kept.size() - m_entries.size();
}

} // namespace CorvaneClient
