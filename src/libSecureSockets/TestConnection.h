// Tries a route on a thread of its own, so that the caller can stop waiting for one that hangs.
//
// A test that nobody waits for any more stays in the process-wide array until its thread has ended. The thread uses
// nothing of its caller's, and shares only its record.
#pragma once

#include "libSecureSockets/Route.h"
#include "libSecureSockets/WorkerThread.h"

#include <memory>
#include <mutex>
#include <vector>

namespace libSecureSockets
{

struct ConnectOptions;
struct CTestConnectInfo;

enum class TestResult
{
    Connected,
    Failed, // Or timed out, or was cancelled by the user.
    NeedsProxyAuthentication,
    Aborted, // By StopAll.
};

// Waits for at most the options' time-out, which does not run while the user is logging in to a proxy, and dispatches
// window messages unless blockUI is set.
TestResult TestConnection(const Route& route, const ConnectOptions& options, std::wstring& error);

// The running tests. Any thread may call; the lock is never held while waiting.
class CTestConnectInfoArray
{
public:
    bool StartTest(const std::shared_ptr<CTestConnectInfo>& info);
    void RemoveFinished();
    // Aborts every test and waits up to a minute for each thread.
    void StopAll();

private:
    struct Test
    {
        std::shared_ptr<CTestConnectInfo> info;
        std::unique_ptr<CWorkerThread> thread;
    };

    std::mutex m_mutex;
    std::vector<Test> m_tests;
};

CTestConnectInfoArray& GetTestConnections();

} // namespace libSecureSockets
