// Finds out how well one candidate master server can be reached: it connects on the best port, asks for the server's
// ports and pings it. The connection manager starts one for each candidate and keeps the first that succeeds.
#pragma once

#include "SharedViewCode/PingAnalysis.h"
#include "foundation/Thread.h"

#include <atomic>

namespace CorvaneClient
{

class CControllerManager;

class CPingAnalyzer : public IPingAnalyzer, private CThread
{
public:
    // Takes what it needs of the controllers at once, so that its thread never touches them.
    CPingAnalyzer(const CControllerManager& controllers, PingRequest request);
    ~CPingAnalyzer() override;

    bool StartAnalysis() override { return Start(); }
    bool ConnectToServer() override;
    void Terminate() override;
    bool IsFinished() const override { return !GetHandle() || WaitForExit(0); }
    PingResult GetResult() const override { return m_result; }

private:
    void Run() override;
    bool SendPingRequests();

    bool OpenConnection();
    bool FallBackToDefaultPort();
    bool AskForPorts();
    void PreferDirectConnection();
    bool SwitchToDirectConnection(int port);
    bool Connect(CClientConnection& connection, int port, bool tryDirect, bool tryProxy);
    template <class Message>
    bool AskForPort(int& port);
    bool Fail(PingError error);

    const PingRequest m_request;
    CClientConnection& m_connection;
    const HWND m_mainWindow;
    const bool m_proxyForced;

    std::atomic<bool> m_terminated = false;
    PingResult m_result;
    int m_secondaryPort = 0;
    std::wstring m_errorText;
};

} // namespace CorvaneClient
