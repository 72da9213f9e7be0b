/*
 * Follows a log line from the call to its destinations: the capture used by tests, the log file,
 * the history kept in memory and the trace window. The log file's path and its switch are global,
 * so the tests that use them have to switch the file off again. Further tests cover the limits on
 * a line, on one run's share of the file and on what earlier runs leave in it. The throttles are
 * run on a manual clock, so a second passes without waiting.
 */
#include "foundation/EventLog.h"
#include "foundation/LogSinks.h"
#include "foundation/LogThrottle.h"
#include "foundation/MessageTrace.h"
#include "foundation/StringUtils.h"
#include "framework/Com.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ScratchFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

namespace
{
// Length of the time stamp at the start of each line, which the tests cut off because it changes.
// The separator ` -- ` that follows takes another four characters.
constexpr size_t kTimeStampLength = 24;

std::vector<std::string> LinesOf(const CLogHistory& history)
{
    std::vector<std::string> lines;
    history.ForEachLine([&](const char* line) { lines.push_back(line); });
    return lines;
}

// Points the log at a scratch file before each test but leaves writing switched off, so a test has
// to call `SetLogToFile` itself. `TearDown` runs before the fixture's members are destroyed, so
// logging to the file ends before the scratch file object goes.
class LogFile : public testing::Test
{
protected:
    void SetUp() override { SetLogFilePath(m_file.Path()); }
    void TearDown() override { SetLogToFile(false); }

    CScratchFile m_file;
};
} // namespace

TEST(Log, GivesTheKitTheTextAndTheCallersPlace)
{
    const CLogCapture log;
    // Logging must leave the thread's last error alone, since callers often log a failure before
    // they read its code.
    SetLastError(ERROR_DISK_FULL);
    // The warning has to stay on the line right after this one, or the expected number is off.
    const int line = __LINE__ + 1;
    // The `%d` inside the argument must come out as text, as arguments are not formatted a second
    // time. The line break at the end is dropped, the one in the middle kept.
    LogWarning(L"%s\n%S 100%%\r\n", std::wstring(L"wide %d"), "narrow");
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    LogTrace(nullptr);
    LogTrace(L"%2147483647d", 1); // longer than the C run-time can count

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, L"wide %d\nnarrow 100%");
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].line, line);
    EXPECT_THAT(entries[0].file, EndsWith("LogTests.cpp"));
    for (const auto& incorrect : {entries[1], entries[2]})
    {
        EXPECT_EQ(incorrect.text, L"Incorrect arguments to Log");
        EXPECT_EQ(incorrect.level, LogLevel::Severe);
    }
}

TEST(Log, TracesEnteringAndLeavingAScope)
{
    const CLogCapture log;
    {
        const LogScopeTrace trace(L"Join");
        // The leaving line is written when `trace` is destroyed, hence the inner block.
        EXPECT_FALSE(log.Contains(L"Leaving"));
    }
    EXPECT_TRUE(log.Contains(L"Entering Join") && log.Contains(L"Leaving Join"));
}

TEST(Log, ChoosesTheEventLogIdByLevel)
{
    // The top two bits of an event id hold the severity: 01 for information, 10 for a warning, 11
    // for an error. The 2 below them is the facility, and the low word is the number of the
    // message.
    EXPECT_EQ(static_cast<DWORD>(EventLogIdForLevel(LogLevel::Notice)), 0x40020001u);
    EXPECT_EQ(static_cast<DWORD>(EventLogIdForLevel(LogLevel::Warning)), 0x80020002u);
    EXPECT_EQ(static_cast<DWORD>(EventLogIdForLevel(LogLevel::Severe)), 0xC0020003u);
}

TEST_F(LogFile, GetsStampedLinesOnlyWhileSwitchedOn)
{
    LogTrace(L"unseen");
    EXPECT_FALSE(m_file.Exists());

    SetLogToFile(true);
    // Only the last component of the path appears in the line. The color is a COLORREF with red in
    // the lowest byte, so 0x00FF8000 reads as red 0, green 128, blue 255.
    Log("..\\SharedViewCode\\AutoUpgradeHelpers", 535, LogLevel::Error, true, L"%s", FormatColorRGB(0x00FF8000));
    EXPECT_EQ(m_file.Content().substr(kTimeStampLength),
              FormatNarrow(" -- RGB(0,128,255) (AutoUpgradeHelpers:535) (pid:%d tid:%d)\r\n", GetCurrentProcessId(),
                           GetCurrentThreadId()));

    // Without a path the line reaches no file, but the history has to receive it all the same.
    SetLogFilePath(L"");
    LogTrace(L"still kept for the crash log");
    EXPECT_THAT(LinesOf(GetLogHistory()).back().substr(kTimeStampLength), StartsWith(" -- still kept"));
}

TEST_F(LogFile, NeverInterleavesTheLinesOfManyThreads)
{
    constexpr int kLinesPerThread = 40;
    constexpr size_t kTextLength = kLongestLoggedText;
    SetLogToFile(true);
    std::vector<std::jthread> threads;
    for (const wchar_t letter : std::wstring_view(L"abcdef"))
        threads.emplace_back([letter] {
            for (int i = 0; i < kLinesPerThread; ++i)
                LogTrace(L"%s", std::wstring(kTextLength, letter));
        });
    // Destroying a `jthread` joins it, so all lines are written before the file is read.
    threads.clear();

    const auto lines = Split(Trim(m_file.Content()), '\n');
    ASSERT_EQ(lines.size(), 6u * kLinesPerThread);
    for (const std::string& line : lines)
    {
        // Each thread writes a single letter, so a line that mixes letters, or lacks its place at
        // the end, would show two writes running into each other.
        const std::string text = line.substr(kTimeStampLength + 4);
        ASSERT_TRUE(text.starts_with(std::string(kTextLength, text[0]) + " (LogTests.cpp:") &&
                    text.find(')') != text.npos);
    }
}

// A meeting list of thousands of meetings, pushed at every join and leave, or a name of thousands of letters in every
// record, would otherwise grow the file by megabytes each time.
TEST_F(LogFile, QuotesTheStartOfALongTextAndTakesNoMoreOfARunThanItsShare)
{
    const CLogCapture log;
    SetLogToFile(true);
    LogTrace(L"List: %s", std::wstring(1'000'000, L'm'));
    // The limit counts the whole text, so `List: ` uses up six of it. Of 1,000,006 characters
    // 995,910 are left out, which makes the limit 4096.
    EXPECT_EQ(log.Entries().back().text,
              L"List: " + std::wstring(kLongestLoggedText - 6, L'm') + L"... (995910 characters more)");
    const std::string content = m_file.Content();
    EXPECT_LT(content.size(), kLongestLoggedText + 200);
    EXPECT_NE(content.find("m... (995910 characters more) (LogTests.cpp:"), std::string::npos);

    constexpr std::uintmax_t kLimit = 100'000;
    const CScratchFile limitedFile;
    SetLogFilePath(limitedFile.Path(), kLimit);
    for (int i = 0; i < 1000; ++i)
        LogTrace(L"Line %d %s", i, std::wstring(1000, L'x'));
    const std::string limited = limitedFile.Content();
    EXPECT_GE(limited.size(), kLimit);
    // The limit is checked against lines that are written whole, so the file may pass it by the
    // last line and the closing notice, but by no more than two of the longest texts.
    EXPECT_LT(limited.size(), kLimit + 2 * kLongestLoggedText);
    EXPECT_THAT(Trim(limited), EndsWith("the rest of the run is left out of it"));
    EXPECT_EQ(limited.find("Line 999 "), std::string::npos);
    // The limit applies to the file alone: the history goes on to the last line.
    EXPECT_THAT(LinesOf(GetLogHistory()).back(), testing::HasSubstr("Line 999 "));

    // Typing "log" into the server field again chooses the same file, which grants the run no more of it.
    SetLogFilePath(limitedFile.Path(), kLimit);
    LogTrace(L"After choosing the file again");
    EXPECT_EQ(limitedFile.Content(), limited);
}

// The file is appended to from run to run; each run would otherwise add its share to it for good.
TEST(LogFileAcrossRuns, KeepsTheNewestLinesOfEarlierRunsUpToOneRunsShare)
{
    constexpr std::uintmax_t kLimit = 10'000;
    std::string earlier;
    for (int i = 0; i < 1000; ++i)
        earlier += FormatNarrow("Earlier run's line %d\r\n", i);
    for (const bool tooLong : {true, false})
    {
        SCOPED_TRACE(tooLong ? "a file over the share" : "a file within it");
        // The earlier lines come to 23,890 bytes, well over the limit. The short variant takes the
        // last 5,000, which may begin inside a line and must be kept as it is.
        const std::string before = tooLong ? earlier : earlier.substr(earlier.size() - 5'000);
        const CScratchFile file(before);
        SetLogFilePath(file.Path(), kLimit);
        SetLogToFile(true);
        LogTrace(L"This run's first line");
        SetLogToFile(false);

        const std::string content = file.Content();
        const std::string lastEarlier = "Earlier run's line 999\r\n";
        const size_t found = content.find(lastEarlier);
        ASSERT_NE(found, std::string::npos);
        const size_t thisRun = found + lastEarlier.size();
        EXPECT_THAT(content.substr(thisRun), testing::HasSubstr(" -- This run's first line"));
        const std::string kept = content.substr(0, thisRun);
        if (tooLong)
        {
            EXPECT_LE(kept.size(), kLimit);
            // Most lines are 24 bytes long, and the newest 10,000 bytes hold 416 whole ones, 9,984
            // bytes. The 16 bytes left over belong to a cut line and are dropped, so the file
            // still begins with a full one.
            EXPECT_GT(kept.size(), kLimit - 30); // all but the part of a line
            EXPECT_THAT(kept, StartsWith("Earlier run's line "));
            EXPECT_TRUE(earlier.ends_with(kept));
        }
        else
            EXPECT_EQ(kept, before);
    }
}

TEST(LogHistory, KeepsTheLast99LinesCutToTheSlot)
{
    CLogHistory history;
    for (int i = 1; i < 150; ++i)
        history.AddToLogHistory(std::to_wstring(i));
    history.AddToLogHistory(std::wstring(1000, L'x'));

    const auto lines = LinesOf(history);
    ASSERT_EQ(lines.size(), 99u);
    // 149 numbers and the long line make 150 entries. The last 99 are the numbers 52 to 149 and
    // the long line, cut to 259 characters.
    EXPECT_EQ(lines.front(), "52");
    EXPECT_EQ(lines.back(), std::string(259, 'x'));
}

TEST(MessageTrace, PostsLinesOnlyToAWindowThatIsSet)
{
    // A message-only window is never shown but has a queue that posted messages can go to.
    const CScopedHandle<HWND, DestroyWindow> window(
        CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    SetMessageTraceWindow(window);
    TraceText(TraceChannel::ConferenceMessages, L"SEND", "Join");
    // Once the window is unset, the next line must not be posted to it, which matters before a
    // window is destroyed.
    SetMessageTraceWindow(nullptr);
    TraceText(TraceChannel::ConferenceMessages, L"SEND", "Leave");

    std::vector<std::wstring> lines;
    // `PeekMessageW` returns at once when the queue is empty, so the loop ends without waiting.
    // The time stamp is skipped by its length and leaves the closing bracket at the start of the
    // text.
    for (MSG message; PeekMessageW(&message, nullptr, 0x506, 0x506, PM_REMOVE);)
        lines.push_back(CBstr(reinterpret_cast<BSTR>(message.wParam)).Get() + wcslen(L"[00:00:00.000"));
    EXPECT_THAT(lines, ElementsAre(L"] SEND - Join"));
}

TEST(LogThrottle, WritesAFewLinesASecondAndCountsTheRestInTheNextLineWritten)
{
    const CLogCapture log;
    CManualClock clock;
    CLogThrottle throttle(clock, 3);
    for (int record = 0; record < 1000; ++record)
    {
        throttle.Log(LogLevel::Trace, L"record %d", record);
        clock.Advance(1); // a thousand a second, across the tick count's wrap
    }
    // The clock has moved on by 1000 ms, so a new period begins. Three of the first 1000 records
    // were written, and the other 997 are reported before this one.
    throttle.Log(LogLevel::Trace, L"record %d", 1000);

    std::vector<std::wstring> texts;
    for (const auto& entry : log.Entries())
        texts.push_back(entry.text);
    EXPECT_THAT(texts, ElementsAre(L"record 0", L"record 1", L"record 2",
                                   L"997 lines like the next were left out of "
                                   L"the log",
                                   L"record 1000"));
    EXPECT_EQ(throttle.GetLeftOutCount(), 0u);
    // The line with the count takes the level and the place of the call that was throttled, so it
    // can be traced to its source.
    EXPECT_EQ(log.Entries()[3].level, LogLevel::Trace);
    EXPECT_THAT(log.Entries()[3].file, EndsWith("LogTests.cpp")) << "where the lines come from";
}

// The lines of two handlers, each at every message of a burst: each keeps its own few a second and its own count.
TEST(LogThrottles, ThrottleEachPlaceInTheCodeApartFromTheOthers)
{
    const CLogCapture log;
    CManualClock clock;
    CLogThrottles throttles(clock, 2);
    // Both calls sit in one lambda, so each keeps the same place in the code however often it
    // runs, and the throttles can tell them apart by it.
    const auto handle = [&](int message, bool start) {
        if (start)
            throttles.Log(LogLevel::Trace, L"start %d", message);
        throttles.Log(LogLevel::Notice, L"stop %d", message);
    };
    for (int message = 0; message < 10; ++message)
        handle(message, true);
    clock.Advance(CLogThrottle::kPeriodMs);
    // Only the stop line runs in the new period, so only its count of 8 is reported. The 8 start
    // lines left out stay unreported, as no start line follows.
    handle(10, false);

    std::vector<std::wstring> texts;
    for (const auto& entry : log.Entries())
        texts.push_back(entry.text);
    ASSERT_THAT(texts, ElementsAre(L"start 0", L"stop 0", L"start 1", L"stop 1",
                                   L"8 lines like the next were left out of the log", L"stop 10"));
    EXPECT_EQ(log.Entries()[4].level, LogLevel::Notice);
}
