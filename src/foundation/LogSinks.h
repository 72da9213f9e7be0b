// Where log lines go: the logging kit, the log file, and the ring of last lines that the crash log shows.
// Everything here may be called from any thread.
#pragma once

#include "foundation/Log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Receives every message, without time stamp and suffix. Called on the logging thread, under the log lock.
class ILoggingKit
{
public:
    virtual ~ILoggingKit() = default;

    virtual void CreateLoggingContext() {}
    virtual void RegisterComponent(std::wstring_view /*name*/) {}
    virtual void LogMessage(const char* file, int line, LogLevel level, const std::wstring& text) = 0;
};

// Replaces the kit and returns the previous one. The caller keeps `kit` alive until it is replaced in turn.
// The first kit writes to the debugger's output.
ILoggingKit& SetLoggingKit(ILoggingKit& kit);

// What one line quotes: a longer text (a meeting list, a record of a name of thousands of letters) keeps its start
// and says how much was left out. 4,096 characters hold any line that the program writes of its own, a whole
// record of ordinary names and the start of a long list; all sinks get the same text.
inline constexpr std::size_t kLongestLoggedText = 4096;

// How much of one run's lines the log file takes, 32 MB: a day-long meeting of many participants writes a few MB,
// and a flood at most this before the file notes that the rest of the run is left out. The file is appended to
// from run to run, on a disk that the user does not watch, so when a run first writes to it, the earlier runs keep
// only their newest 32 MB. The ring of last lines goes on regardless.
inline constexpr std::uintmax_t kLogFileLimit = 32u << 20;

// "Corvane_Log.txt" in the user's documents folder.
std::wstring GetLogFilePath();

// Chooses the file that SetLogToFile switches on; there is none at start. The file takes up to `limit` bytes of
// this run's lines, counted from the first choice of that path; the earlier runs' lines keep as much.
void SetLogFilePath(const std::wstring& path, std::uintmax_t limit = kLogFileLimit);

// Takes no lock, so the crash handler may call it.
void SetLogToFile(bool enabled);

// The last 99 lines in the ANSI code page, in fixed storage.
class CLogHistory
{
public:
    static constexpr size_t kSlotCount = 100;
    static constexpr size_t kSlotSize = 260;

    void AddToLogHistory(std::wstring_view line);

    // Calls visit(const char*) for each line, oldest first. Neither locks nor allocates.
    template <class Visitor>
    void ForEachLine(Visitor visit) const
    {
        const size_t end = m_next;
        for (size_t slot = m_oldest; slot != end; slot = Following(slot))
            visit(m_slots[slot].data());
    }

private:
    static size_t Following(size_t slot) { return (slot + 1) % kSlotCount; }

    std::array<std::array<char, kSlotSize>, kSlotCount> m_slots{};
    size_t m_oldest = 0;
    size_t m_next = 0;
};

// The process's ring, for the crash handler.
const CLogHistory& GetLogHistory();
