// The sending order that all outgoing queues share: entries whose `priority` is set leave in their own order of
// arrival, ahead of all others. The caller holds the queue's lock.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>

namespace libSecureSockets
{

template <class Entry>
class CPriorityList
{
public:
    void Push(Entry entry)
    {
        const auto position = entry.priority ? FirstOrdinary() : m_entries.end();
        m_entries.insert(position, std::move(entry));
    }

    // Returns a popped entry to the front of its class.
    void PutBack(Entry entry)
    {
        const auto position = entry.priority ? m_entries.begin() : FirstOrdinary();
        m_entries.insert(position, std::move(entry));
    }

    std::optional<Entry> Pop()
    {
        if (m_entries.empty())
            return std::nullopt;
        Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        return entry;
    }

    // Asks about each entry once, in sending order.
    template <class Predicate>
    void RemoveIf(Predicate&& remove)
    {
        std::deque<Entry> kept;
        for (Entry& entry : m_entries)
        {
            if (!remove(entry))
                kept.push_back(std::move(entry));
        }
        m_entries = std::move(kept);
    }

    std::size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    auto FirstOrdinary() { return std::ranges::partition_point(m_entries, &Entry::priority); }

    std::deque<Entry> m_entries;
};

} // namespace libSecureSockets
