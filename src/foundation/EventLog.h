// Entries in the Windows event log. Most code reaches it through LogEvent().
#pragma once

#include "foundation/Log.h"

#include <string>

enum class EventLogId : DWORD
{
    Information = 0x40020001,
    Warning = 0x80020002,
    Error = 0xC0020003,
};

EventLogId EventLogIdForLevel(LogLevel level);

// Writes one entry. Unknown ids and failures are ignored.
void ReportEventLogEntry(EventLogId id, const std::wstring& text);

// Makes the running program the message file of an event source. Needs the right to write the machine's registry.
bool RegisterEventLogSource(const std::wstring& sourceName);
