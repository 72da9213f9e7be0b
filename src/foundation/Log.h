// The log calls of the whole program. Any thread may call them, at any time.
//
//     LogWarning(L"Could not open %s (error %u)", path, GetLastError());
//
// Formats and arguments are those of Format(); the file and line are the caller's. LogSinks.h says where lines go.
#pragma once

#include "framework/Format.h"
#include "framework/Win32.h"

#include <source_location>
#include <string>

enum class LogLevel
{
    Trace = 2, // Routine progress.
    Detail = 4,
    Notice = 8, // A notable event, such as a driver being installed or a capture stopping.
    Warning = 16,
    Error = 32,
    Severe = 64, // A state that must not occur.
};

// A format and the place where it was written. Made implicitly from the first argument of a log call.
struct LogFormat
{
    LogFormat(const wchar_t* format, std::source_location where = std::source_location::current())
        : text(format), file(where.file_name()), line(static_cast<int>(where.line()))
    {
    }

    const wchar_t* text;
    const char* file;
    int line;
};

namespace logging
{
std::wstring WithoutTrailingLineBreaks(const wchar_t* format);
void Write(const char* file, int line, LogLevel level, bool alsoEventLog, const std::wstring& text);
void ReportIncorrectArguments(const char* file, int line);
} // namespace logging

// Formats once and hands the text to every sink. Leaves GetLastError() as it was.
template <class... Args>
void Log(const char* file, int line, LogLevel level, bool alsoEventLog, const wchar_t* format, const Args&... args)
{
    const DWORD lastError = GetLastError();
    try
    {
        const std::optional<std::wstring> text = TryFormat(logging::WithoutTrailingLineBreaks(format).c_str(), args...);
        if (text)
            logging::Write(file, line, level, alsoEventLog, *text);
        else
            logging::ReportIncorrectArguments(file, line);
    }
    catch (const std::exception&)
    {
        logging::ReportIncorrectArguments(file, line);
    }
    SetLastError(lastError);
}

template <class... Args>
void LogAt(LogLevel level, LogFormat format, const Args&... args)
{
    Log(format.file, format.line, level, false, format.text, args...);
}

// Like LogAt, and also writes to the Windows event log.
template <class... Args>
void LogEvent(LogLevel level, LogFormat format, const Args&... args)
{
    Log(format.file, format.line, level, true, format.text, args...);
}

template <class... Args>
void LogTrace(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Trace, format, args...);
}

template <class... Args>
void LogDetail(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Detail, format, args...);
}

template <class... Args>
void LogNotice(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Notice, format, args...);
}

template <class... Args>
void LogWarning(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Warning, format, args...);
}

template <class... Args>
void LogError(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Error, format, args...);
}

template <class... Args>
void LogSevere(LogFormat format, const Args&... args)
{
    LogAt(LogLevel::Severe, format, args...);
}

// Gives the logging kit one line when a scope is entered and one when it is left. The name defaults to the function's.
class LogScopeTrace
{
public:
    explicit LogScopeTrace(std::wstring name = {}, std::source_location where = std::source_location::current());
    ~LogScopeTrace();
    LogScopeTrace(const LogScopeTrace&) = delete;
    LogScopeTrace& operator=(const LogScopeTrace&) = delete;

private:
    void Trace(const wchar_t* step) const;

    std::wstring m_name;
    std::source_location m_where;
};

// "RGB(red,green,blue)", for log texts.
std::wstring FormatColorRGB(COLORREF color);
