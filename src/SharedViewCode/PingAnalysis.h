// What the connection manager asks of the test of one candidate server: connect to it, on the best port, and report.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace CorvaneClient
{

class CClientConnection;

// The server process that a connection to a master server registers with.
inline constexpr wchar_t kMasterServerProcessName[] = L"TheOneAndOnlyCoordinator";

enum class PingError
{
    None = 0,
    NoConnection = 1,
    NoResponse = 2,
    NoProxyConnection = 3, // while the command line pretends that a proxy is needed
    NeedsProxyAuthentication = 4
};

struct PingRequest
{
    int index = 0;
    std::wstring server;
    int port = 0;
    bool testConnection = false; // fail rather than ask the user to log in to a proxy
    bool directConnect = false;
    CClientConnection* connection = nullptr; // to be opened; it outlives the analyser
    // For the analyser's thread to call when it has its result, unless it was terminated or the user has cancelled.
    std::function<void()> reportDone;
};

struct PingResult
{
    PingError error = PingError::None;
    int port = 0; // on which the connection is open
    int primaryPort = 0;
};

// Called on the user-interface thread. The destructor waits for the analyser's thread.
class IPingAnalyzer
{
public:
    virtual ~IPingAnalyzer() = default;

    // Connects and pings on a thread of its own. False when there is no thread to be had.
    virtual bool StartAnalysis() = 0;
    // In place of that: connects on the calling thread, and does not report.
    virtual bool ConnectToServer() = 0;
    // Returns at once.
    virtual void Terminate() = 0;
    // False from StartAnalysis until the thread has let go of the connection.
    virtual bool IsFinished() const = 0;
    // After the report, or after ConnectToServer.
    virtual PingResult GetResult() const = 0;
};

using PingAnalyzerFactory = std::function<std::unique_ptr<IPingAnalyzer>(const PingRequest& request)>;

} // namespace CorvaneClient
