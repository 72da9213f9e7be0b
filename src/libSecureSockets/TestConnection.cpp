#include "libSecureSockets/TestConnection.h"

#include "foundation/Log.h"
#include "libSecureSockets/SocketClientInterface.h"
#include "libSecureSockets/UserCancel.h"

namespace libSecureSockets
{

struct CTestConnectInfo
{
    CTestConnectInfo(Route route, bool isTest) : route(std::move(route)), isTest(isTest) {}

    const Route route;
    const bool isTest;
    const CSignal completed{CSignal::Reset::Never};
    std::atomic<bool> stillWanted = true;
    std::atomic<bool> waiterGone = false;

    // Written by the thread before it sets `completed`.
    ProbeResult result = ProbeResult::Failed;
    std::wstring error;
};

namespace
{

constexpr DWORD kDefaultTimeoutMs = 8000;
constexpr DWORD kThreadExitTimeoutMs = 60'000;
constexpr DWORD kMillisecondsPerSecond = 1000;

void RunTest(CTestConnectInfo& info)
{
    info.result = CSocketClientInterface(info.route, SystemClock()).OpenConnection(info.isTest, info.error, [&] {
        return info.waiterGone || !info.stillWanted;
    });

    if (!info.stillWanted)
        LogTrace(L"Terminating the test connection thread and exiting...");
    else if (info.result != ProbeResult::Reached)
        LogError(L"Test connection thread failed. %s.", info.error);
    else if (info.waiterGone)
        LogTrace(L"Test connection thread succeeded but parent timed out.");
    else
        LogTrace(L"Test connection thread succeeded.");
    info.completed.Set();
}

// False when the wait was given up.
bool WaitForTest(const CTestConnectInfo& info, const ConnectOptions& options)
{
    const DWORD timeoutMs = options.timeoutMs != 0 ? options.timeoutMs : kDefaultTimeoutMs;
    LogTrace(L"Waiting %d seconds on testing connection. isProxy: %d ", timeoutMs / kMillisecondsPerSecond,
             info.route.useHTTPTunnel);
    CDeadline deadline(timeoutMs, *options.clock);
    while (info.stillWanted)
    {
        if (!options.blockUI)
            PumpMessages();
        if (info.completed.Wait(kWaitSliceMs))
            return true;

        if (IsProxyAuthenticationDialogUp())
        {
            deadline.Restart();
        }
        else if (IsCanceledByUser() || deadline.HasExpired())
        {
            LogTrace(IsCanceledByUser() ? L"User canceled testing connection." : L"Testing connection timed out. ");
            break;
        }
    }
    return false;
}

} // namespace

TestResult TestConnection(const Route& route, const ConnectOptions& options, std::wstring& error)
{
    const auto info = std::make_shared<CTestConnectInfo>(route, options.testConnection);
    if (!GetTestConnections().StartTest(info))
    {
        LogError(L"Failed to spawn a test connection thread");
        return TestResult::Failed;
    }

    const bool completed = WaitForTest(*info, options);
    info->waiterGone = true;
    if (!info->stillWanted)
    {
        error.clear();
        LogTrace(L"Aborting the thread.");
        return TestResult::Aborted;
    }

    LogTrace(L"Finished testing connection. ");
    GetTestConnections().RemoveFinished();
    if (!completed)
        return TestResult::Failed;
    if (info->result == ProbeResult::Reached)
        return TestResult::Connected;
    error = info->error;
    return info->result == ProbeResult::Failed ? TestResult::Failed : TestResult::NeedsProxyAuthentication;
}

bool CTestConnectInfoArray::StartTest(const std::shared_ptr<CTestConnectInfo>& info)
{
    auto thread = std::make_unique<CWorkerThread>("CThreadForTestConnection", [info] { RunTest(*info); });
    const std::lock_guard lock(m_mutex);
    if (!thread->Start())
    {
        LogError(L"Failed to create test connection thread.");
        return false;
    }
    m_tests.push_back({info, std::move(thread)});
    return true;
}

void CTestConnectInfoArray::RemoveFinished()
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_tests, [](const Test& test) { return test.info->waiterGone && test.thread->WaitForExit(0); });
}

void CTestConnectInfoArray::StopAll()
{
    std::vector<Test> tests;
    {
        const std::lock_guard lock(m_mutex);
        tests.swap(m_tests);
    }
    for (const Test& test : tests)
        test.info->stillWanted = false;

    for (Test& test : tests)
    {
        LogTrace(L" Waiting for the test connection thread to exit.");
        const bool exited = test.thread->WaitForExit(kThreadExitTimeoutMs);
        if (exited)
            LogTrace(L"The test connection thread exit gracefully.");
        else
            LogError(L"Error waiting for the test connection thread to exit. This may crash.");
        // The waiter holds the record too; a connect attempt that is still waiting now is one that shutdown cut short.
        if (!test.info->waiterGone)
            LogError(L"Error waiting for the test connection method to return. This may crash.");
        if (!exited)
        {
            // It is stuck inside WinInet or the resolver, and keeps its object and its record for when it returns.
            std::ignore = test.thread.release();
        }
    }
}

CTestConnectInfoArray& GetTestConnections()
{
    static CTestConnectInfoArray tests;
    return tests;
}

} // namespace libSecureSockets
