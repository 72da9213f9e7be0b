#include "foundation/Log.h"

#include "foundation/EventLog.h"
#include "foundation/Locks.h"
#include "foundation/LogSinks.h"
#include "foundation/StringUtils.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

namespace
{
constexpr wchar_t kComponentName[] = L"Corvane Client";
constexpr size_t kTimeStampLength = 24;

std::string_view BaseName(std::string_view path)
{
    return path.substr(path.find_last_of("\\/") + 1);
}

class CDebuggerLoggingKit : public ILoggingKit
{
public:
    void RegisterComponent(std::wstring_view name) override { m_component = name; }

    void LogMessage(const char* file, int line, LogLevel level, const std::wstring& text) override
    {
        OutputDebugStringW(Format(L"%s [%d] %S(%d): %s\n", m_component, level, file, line, text).c_str());
    }

private:
    std::wstring m_component;
};

void Introduce(ILoggingKit& kit)
{
    kit.CreateLoggingContext();
    kit.RegisterComponent(kComponentName);
}

struct LogState
{
    LogState() { Introduce(debuggerKit); }

    CCriticalSection lock;
    CDebuggerLoggingKit debuggerKit;
    ILoggingKit* kit = &debuggerKit;
    std::filesystem::path filePath;
    std::uintmax_t fileLimit = kLogFileLimit;
    std::uintmax_t fileWritten = 0; // bytes of this run's lines in the file
    bool earlierRunsCut = false;    // whether the earlier runs' lines were cut to their share yet
};

// Never destroyed: destructors of other globals and threads that outlive main() still log.
LogState& State()
{
    static LogState* const state = std::make_unique<LogState>().release();
    return *state;
}

constinit std::atomic<bool> g_logToFile = false;
constinit CLogHistory g_history;

std::string LocalTimeStamp()
{
    const time_t now = time(nullptr);
    const tm* local = localtime(&now);
    const char* text = local ? asctime(local) : nullptr;
    return text ? std::string(text, kTimeStampLength) : std::string(kTimeStampLength, '?');
}

std::wstring MakeLine(const char* file, int line, const std::wstring& text)
{
    return Format(L"%S -- %s (%S:%d) (pid:%d tid:%d)", LocalTimeStamp(), text, std::string(BaseName(file)), line,
                  GetCurrentProcessId(), GetCurrentThreadId());
}

// The earlier runs' lines keep the newest part of the file, from the start of a line, as much as one run may write, so
// that the file never holds more than two runs' shares, and the lines that led up to this run stay. The file is not
// renamed or started anew: other processes of the client may be writing to it at the same time. A file that cannot be
// replaced now is left as it is.
void CutEarlierRuns(const std::filesystem::path& path, std::uintmax_t kept)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size <= kept)
        return;
    std::string newest(static_cast<size_t>(kept), '\0');
    {
        std::ifstream file(path, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(size - kept));
        file.read(newest.data(), static_cast<std::streamsize>(newest.size()));
        newest.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    }
    const size_t firstLine = newest.find('\n');
    newest.erase(0, firstLine == std::string::npos ? newest.size() : firstLine + 1);
    std::filesystem::path cut = path;
    cut += L".cut";
    bool written = false;
    {
        std::ofstream file(cut, std::ios::binary | std::ios::trunc);
        written = static_cast<bool>(file << newest);
    }
    if (!written || !::MoveFileExW(cut.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        std::filesystem::remove(cut, error);
}

// The file is closed after each line, so that a crash loses nothing. Text mode ends the line with CR LF. Once this
// run's lines fill the file's share, one more says so and the rest are left out.
void AppendToFile(LogState& state, const std::wstring& line)
{
    if (state.fileWritten >= state.fileLimit)
        return;
    if (!std::exchange(state.earlierRunsCut, true))
        CutEarlierRuns(state.filePath, state.fileLimit);
    std::string text = WideToAnsi(line) + '\n';
    state.fileWritten += text.size() + 1;
    if (state.fileWritten >= state.fileLimit)
        text += WideToAnsi(Format(L"%S -- The log file has taken %u MB of this run's lines: the rest of the run is "
                                  L"left out of it",
                                  LocalTimeStamp(), static_cast<unsigned>(state.fileWritten >> 20))) +
                '\n';
    std::ofstream(state.filePath, std::ios::app) << text;
}

// The start of a text longer than a line quotes, never split between the halves of a character, and what was left.
std::wstring BoundLoggedText(const std::wstring& text)
{
    if (text.size() <= kLongestLoggedText)
        return text;
    std::size_t kept = kLongestLoggedText;
    if (IS_HIGH_SURROGATE(text[kept - 1]))
        --kept;
    return text.substr(0, kept) + Format(L"... (%u characters more)", static_cast<unsigned>(text.size() - kept));
}

void WriteToKitOnly(const char* file, int line, LogLevel level, const std::wstring& text)
{
    LogState& state = State();
    const CCriticalSectionLock lock(state.lock);
    state.kit->LogMessage(file, line, level, text);
}
} // namespace

std::wstring logging::WithoutTrailingLineBreaks(const wchar_t* format)
{
    if (!format)
        throw std::invalid_argument("no log format");
    return TrimRight(format, L"\r\n");
}

void logging::Write(const char* file, int line, LogLevel level, bool alsoEventLog, const std::wstring& wholeText)
{
    const std::wstring text = BoundLoggedText(wholeText);
    LogState& state = State();
    const CCriticalSectionLock lock(state.lock);
    state.kit->LogMessage(file, line, level, text);
    if (alsoEventLog)
        ReportEventLogEntry(EventLogIdForLevel(level), text);

    const std::wstring finishedLine = MakeLine(file, line, text);
    if (g_logToFile)
        AppendToFile(state, finishedLine);
    g_history.AddToLogHistory(finishedLine);
}

void logging::ReportIncorrectArguments(const char* file, int line)
{
    WriteToKitOnly(file, line, LogLevel::Severe, L"Incorrect arguments to Log");
}

LogScopeTrace::LogScopeTrace(std::wstring name, std::source_location where)
    : m_name(name.empty() ? Utf8ToWide(where.function_name()) : std::move(name)), m_where(where)
{
    Trace(L"Entering ");
}

LogScopeTrace::~LogScopeTrace()
{
    Trace(L"Leaving ");
}

void LogScopeTrace::Trace(const wchar_t* step) const
{
    WriteToKitOnly(m_where.file_name(), static_cast<int>(m_where.line()), LogLevel::Trace, step + m_name);
}

std::wstring FormatColorRGB(COLORREF color)
{
    return Format(L"RGB(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
}

ILoggingKit& SetLoggingKit(ILoggingKit& kit)
{
    LogState& state = State();
    const CCriticalSectionLock lock(state.lock);
    Introduce(kit);
    return *std::exchange(state.kit, &kit);
}

std::wstring GetLogFilePath()
{
    wchar_t folder[MAX_PATH] = {};
    const bool found = SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PERSONAL, TRUE);
    return std::wstring(found ? folder : L"C:") + L"\\Corvane_Log.txt";
}

void SetLogFilePath(const std::wstring& path, std::uintmax_t limit)
{
    LogState& state = State();
    const CCriticalSectionLock lock(state.lock);
    state.fileLimit = limit;
    // The run's share of a file is the run's, however often logging to it is switched on.
    if (state.filePath == path)
        return;
    state.filePath = path;
    state.fileWritten = 0;
    state.earlierRunsCut = false;
}

void SetLogToFile(bool enabled)
{
    g_logToFile = enabled;
}

void CLogHistory::AddToLogHistory(std::wstring_view line)
{
    constexpr size_t kMaxLength = kSlotSize - 1;
    auto& slot = m_slots[m_next];
    slot[WideToAnsi(line.substr(0, kMaxLength)).copy(slot.data(), kMaxLength)] = '\0';

    m_next = Following(m_next);
    if (m_next == m_oldest)
        m_oldest = Following(m_oldest);
}

const CLogHistory& GetLogHistory()
{
    return g_history;
}
