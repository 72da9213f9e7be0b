// Finds the master-server view its connection. Where the user's server is known to be one of a network, all of them
// are tested at once and the first to answer wins.
//
// User-interface thread. GetClientConnection and the destructor dispatch window messages while they wait; a handler may
// then cancel, but must neither connect again nor destroy the manager.
#pragma once

#include "SharedViewCode/ClientConnection.h"
#include "SharedViewCode/PingAnalysis.h"
#include "libSecureSockets/WorkerThread.h"
#include "models/server/ServerRecords.h"

#include <mutex>

namespace CorvaneClient
{

class CControllerManager;

class CClientConnectionManager
{
public:
    struct Outcome
    {
        // The manager's, until it connects again. A lone candidate's is given even when it could not be opened.
        CClientConnection* connection = nullptr;
        bool found = false;
        // The user wants the fastest server but no network is known yet: it may pay to connect again once it is.
        bool retry = false;
    };

    struct SelectedServer
    {
        std::wstring host;
        int negotiatedPort = 0;
        int primaryPort = 0;
        bool isRequestedServer = false;
    };

    CClientConnectionManager(const CControllerManager& manager, PingAnalyzerFactory createAnalyzer,
                             ConnectionFactory createConnection = std::make_unique<CClientConnection>);
    ~CClientConnectionManager();

    // First closes and destroys the connections of the last call.
    Outcome GetClientConnection(const std::wstring& server, int port);
    const SelectedServer& GetSelectedServer() const { return m_selected; }

    void CancelConnection();
    bool IsCancelled() const { return m_cancelled; }
    // Until then, the destructor would have to wait.
    bool AreAllAnalysersDone() const;

private:
    struct Candidate
    {
        std::wstring host;
        int port = 0;
        bool isRequestedServer = false;
        std::unique_ptr<CClientConnection> connection{};
        std::unique_ptr<IPingAnalyzer> analyzer{};
        std::optional<PingError> result{};
    };

    enum class Verdict
    {
        Pending,
        Found,
        NeedsProxyAuthentication,
        Failed
    };

    std::vector<CServerListEntry> GetGCNServerList(const std::wstring& server, int port, bool optimize) const;
    void AddCandidate(Candidate candidate, bool testConnection, bool directConnect);
    void RestartProxyCandidates();
    void ClearCandidates();
    void TerminateAnalysers(const Candidate* except = nullptr);

    Verdict TryCandidates(bool logInToProxy, Outcome& outcome);
    Verdict ConnectSingleCandidate(Outcome& outcome);
    bool GetProxyAuthentication(const std::wstring& host, int port);
    Verdict WaitForFirstAnalysis(Outcome& outcome);
    Verdict StartAnalysers();
    std::size_t CountResponses() const;
    Verdict TakeReports(Outcome& outcome);
    Verdict JudgeFailure(const Candidate& candidate, std::size_t responseCount) const;
    void Select(const Candidate& candidate, Outcome& outcome);

    // Any thread.
    void ReportAnalysisDone(int index);

    const CControllerManager& m_manager;
    const PingAnalyzerFactory m_createAnalyzer;
    const ConnectionFactory m_createConnection;
    bool m_cancelled = false;
    SelectedServer m_selected;

    std::mutex m_reportsMutex;
    std::vector<int> m_reports; // candidates' indices, in the order in which they finished
    libSecureSockets::CSignal m_reported;

    std::vector<Candidate> m_candidates;
};

} // namespace CorvaneClient
