// Collects what any thread logs while it exists.
#pragma once

#include "foundation/LogSinks.h"

#include <algorithm>
#include <mutex>
#include <vector>

class CLogCapture : private ILoggingKit
{
public:
    struct Entry
    {
        std::string file;
        int line;
        LogLevel level;
        std::wstring text;
    };

    CLogCapture() : m_previous(SetLoggingKit(*this)) {}
    ~CLogCapture() override { SetLoggingKit(m_previous); }

    std::vector<Entry> Entries() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    // How many lines hold the text.
    int Count(std::wstring_view text) const
    {
        return std::ranges::count_if(Entries(),
                                     [text](const Entry& entry) { return entry.text.find(text) != text.npos; });
    }

    bool Contains(std::wstring_view text) const { return Count(text) > 0; }

private:
    void LogMessage(const char* file, int line, LogLevel level, const std::wstring& text) override
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back({file, line, level, text});
    }

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    ILoggingKit& m_previous; // Last: other threads log as soon as it is initialised.
};
