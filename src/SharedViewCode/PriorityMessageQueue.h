// Received conference messages that wait for a server view's timer. Urgent ones come out first; within each kind the
// order is that of arrival. Any thread may call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace CorvaneClient
{

class CPriorityMessageQueue
{
public:
    struct Entry
    {
        std::vector<std::uint8_t> bytes;
        bool urgent = false;
    };

    using Entries = std::deque<Entry>;
    using Selector = std::function<std::vector<std::size_t>(const Entries& entries)>;
    using Test = std::function<bool(const Entry& entry)>;

    void Push(Entry entry);
    std::optional<Entry> PopFront();
    // A copy; nothing beyond the end.
    std::optional<Entry> GetAt(std::size_t index) const;
    std::size_t GetCount() const;
    // Whether an entry passes `test`, which sees each without a copy. The queue is locked throughout, so `test` must
    // not call it.
    bool AnyOf(const Test& test) const;
    bool IsEmpty() const { return GetCount() == 0; }
    void Purge();

    // Removes the entries whose indices `select` returns, in ascending order, and tells how many they were. The queue
    // is locked throughout, so `select` must not call it.
    std::size_t RemoveIndices(const Selector& select);

private:
    mutable std::mutex m_mutex;
    Entries m_entries;
};

} // namespace CorvaneClient
