/*
 * Checks three primitives under the board bus: what a wait on several handles returns, how a
 * thread whose body has already returned is stopped, and which lines exceptions and overlong
 * messages leave in the log.
 */
#include "boardsdk/BusLog.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/ThreadBase.h"

#include <gmock/gmock.h>

namespace
{
class CLogLines : public BusLogSinkIntf
{
public:
    // Members are initialised in declaration order, so lines exists before this sink is installed.
    CLogLines() : m_previous(SetLogSink(this)) {}
    ~CLogLines() override { SetLogSink(m_previous); }
    void Write(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;

private:
    BusLogSinkIntf* m_previous;
};

class CReturningThread : public CThreadBase
{
public:
    ~CReturningThread() override
    {
        // The join belongs here and not in a base destructor: Run increments runs, which is
        // destroyed once this destructor has ended.
        Stop();
        WaitForStop();
    }
    void Run() override { ++runs; }
    std::atomic<int> runs = 0;
};
} // namespace

TEST(BoardBusThreads, WaitForEventsTellsTimeOutsFromFailures)
{
    CWaitEvent unset;
    CWaitEvent set(true);
    const HANDLE handles[] = {unset.GetHandle(), set.GetHandle()};
    EXPECT_EQ(CThreadBase::WaitForEvents(handles, 2, 0), 1);
    EXPECT_EQ(CThreadBase::WaitForEvents(handles, 1, 10), CThreadBase::kWaitTimedOut);
    const HANDLE invalid = reinterpret_cast<HANDLE>(0x5678);
    EXPECT_EQ(CThreadBase::WaitForEvents(&invalid, 1, 10), CThreadBase::kWaitFailed);
}

TEST(BoardBusThreads, StopAfterTheBodyReturnedEndsAtOnce)
{
    CReturningThread thread;
    thread.Start();
    // No Stop comes first: the wait ends because Run returns by itself.
    thread.WaitForStop();
    EXPECT_EQ(thread.runs, 1);
    thread.Stop();
    thread.WaitForStop();
    EXPECT_TRUE(thread.IsRunning()) << "the flag stays, so Stop and WaitForStop stay valid";
}

TEST(BoardBusLog, PrintsExceptionsAndCutsLongLines)
{
    CLogLines log;
    CSocketLibException(0).Print();
    CSystemException(ERROR_FILE_NOT_FOUND).Print();
    CSystemException(0x7FFFFFF0).Print();
    LogMessage("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "Exception (Error code = 0) : Unknown error\n");
    // The system supplies the text for code 2 and its language varies, so the prefix alone is
    // compared.
    EXPECT_THAT(log.lines[1], testing::StartsWith("Exception (Error code = 2) : "));
    EXPECT_NE(log.lines[1], "Exception (Error code = 2) : <null>\n");
    EXPECT_EQ(log.lines[2], "Exception (Error code = 2147483632) : <null>\n");
    EXPECT_EQ(log.lines[3].size(), size_t{kBusLogLineSize - 1});
}
