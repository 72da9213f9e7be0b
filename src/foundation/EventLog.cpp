#include "foundation/EventLog.h"

#include "framework/Handles.h"
#include "settings/Registry.h"

#include <optional>

namespace
{
constexpr wchar_t kEventSourceName[] = L"";
constexpr wchar_t kEventSourcesKey[] = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";

std::optional<WORD> EventTypeOf(EventLogId id)
{
    switch (id)
    {
    case EventLogId::Information:
        return EVENTLOG_INFORMATION_TYPE;
    case EventLogId::Warning:
        return EVENTLOG_WARNING_TYPE;
    case EventLogId::Error:
        return EVENTLOG_ERROR_TYPE;
    }
    return std::nullopt;
}
} // namespace

EventLogId EventLogIdForLevel(LogLevel level)
{
    if (level == LogLevel::Error || level == LogLevel::Severe)
        return EventLogId::Error;
    return level == LogLevel::Warning ? EventLogId::Warning : EventLogId::Information;
}

void ReportEventLogEntry(EventLogId id, const std::wstring& text)
{
    const std::optional<WORD> type = EventTypeOf(id);
    if (!type)
        return;

    const CScopedHandle<HANDLE, DeregisterEventSource> source(RegisterEventSourceW(nullptr, kEventSourceName));
    const wchar_t* insertion = text.c_str();
    if (source)
        ReportEventW(source, *type, 0, static_cast<DWORD>(id), nullptr, 1, 0, &insertion, nullptr);
}

bool RegisterEventLogSource(const std::wstring& sourceName)
{
    const std::wstring key = kEventSourcesKey + sourceName;
    if (!RegKeyExists(HKEY_LOCAL_MACHINE, key) && RegCreateKeyPath(HKEY_LOCAL_MACHINE, key) != ERROR_SUCCESS)
    {
        LogError(L"Error creating the registry key for the NT Event Log.");
        return false;
    }

    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH - 1);
    if (RegWriteString(HKEY_LOCAL_MACHINE, key, L"EventMessageFile", program) != ERROR_SUCCESS)
    {
        LogError(L"Error setting the event message file for the NT Event Log.");
        return false;
    }
    return true;
}
