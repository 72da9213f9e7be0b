#include "SharedViewCode/ClientConnectionManager.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "foundation/Log.h"
#include "libSecureSockets/SocketHelper.h"
#include "registrations/ProductSettingsKey.h"

namespace CorvaneClient
{

namespace
{

constexpr DWORD kAnalysisTimeoutMs = 90'000;
constexpr DWORD kStopPollIntervalMs = 100;

} // namespace

CClientConnectionManager::CClientConnectionManager(const CControllerManager& manager,
                                                   PingAnalyzerFactory createAnalyzer,
                                                   ConnectionFactory createConnection)
    : m_manager(manager), m_createAnalyzer(std::move(createAnalyzer)), m_createConnection(std::move(createConnection))
{
}

CClientConnectionManager::~CClientConnectionManager()
{
    ClearCandidates();
    LogTrace(L"Freed client connection manager memory.");
}

CClientConnectionManager::Outcome CClientConnectionManager::GetClientConnection(const std::wstring& server, int port)
{
    m_cancelled = false;
    ClearCandidates();
    if (m_cancelled)
        return {};

    const bool proxyForced = m_manager.GetMasterServerConnectionController()->GetDataModel().IsProxyForced();
    const bool optimize = m_manager.GetMasterServerUserDataController()->GetModel().GetPickFastestServer();
    const std::vector<CServerListEntry> servers = GetGCNServerList(server, port, optimize);
    const bool testConnection = servers.size() > 1;
    Outcome outcome{.retry = optimize && !testConnection};
    LogTrace(L"Test connection status=%d FakeUseProxy=%d ", testConnection, proxyForced);
    LogTrace(L"Retry connection=%d GCN server-count=%d", outcome.retry, servers.size());

    for (const CServerListEntry& entry : servers)
        AddCandidate({entry.host, entry.port, entry.host == server && entry.port == port}, testConnection,
                     !proxyForced);
    m_selected = {}; // Only now: `server` may be the host that was selected last.

    if (TryCandidates(false, outcome) == Verdict::NeedsProxyAuthentication)
    {
        LogTrace(L"We have a proxy server and it needs authentication.");
        RestartProxyCandidates();
        TryCandidates(true, outcome);
    }
    return outcome;
}

void CClientConnectionManager::CancelConnection()
{
    m_cancelled = true;
    LogTrace(L"User cancelled the connection.");
    TerminateAnalysers();
    m_reported.Set();
    if (!m_candidates.empty())
        CClientConnection::CancelAll();
}

bool CClientConnectionManager::AreAllAnalysersDone() const
{
    return std::ranges::all_of(m_candidates,
                               [](const Candidate& candidate) { return candidate.analyzer->IsFinished(); });
}

std::vector<CServerListEntry> CClientConnectionManager::GetGCNServerList(const std::wstring& server, int port,
                                                                         bool optimize) const
{
    LogTrace(L"Getting GCN list for server=%s port=%d optimize connection=%d ", server, port, optimize);
    std::vector<CServerListEntry> servers;
    if (optimize)
    {
        servers = m_manager.GetMasterServerUserDataController()->GetModel().GetGCNServerListOfHost(server);
        LogTrace(L"GCN server list count=%d ", servers.size());
    }

    const auto listed = std::ranges::find(servers.rbegin(), servers.rend(), server, &CServerListEntry::host);
    if (listed != servers.rend())
        *listed = {server, port};
    else
        servers.push_back({server, port});
    return servers;
}

void CClientConnectionManager::AddCandidate(Candidate candidate, bool testConnection, bool directConnect)
{
    const int index = static_cast<int>(m_candidates.size());
    candidate.connection = m_createConnection();
    candidate.analyzer = m_createAnalyzer({index, candidate.host, candidate.port, testConnection, directConnect,
                                           candidate.connection.get(), [this, index] { ReportAnalysisDone(index); }});
    m_candidates.push_back(std::move(candidate));
}

void CClientConnectionManager::RestartProxyCandidates()
{
    for (const Candidate& old : std::exchange(m_candidates, {}))
    {
        if (old.result == PingError::NeedsProxyAuthentication)
            AddCandidate({old.host, old.port, old.isRequestedServer}, false, false);
    }
}

void CClientConnectionManager::ClearCandidates()
{
    // The cancel reaches every connect of the process, a download's too, so it is not given without need.
    if (!AreAllAnalysersDone())
    {
        TerminateAnalysers();
        CClientConnection::CancelAll();
    }
    while (!AreAllAnalysersDone())
    {
        libSecureSockets::PumpMessages();
        ::Sleep(kStopPollIntervalMs);
    }
    m_candidates.clear();

    const std::lock_guard lock(m_reportsMutex);
    m_reports.clear();
}

void CClientConnectionManager::TerminateAnalysers(const Candidate* except)
{
    for (const Candidate& candidate : m_candidates)
    {
        if (&candidate != except)
            candidate.analyzer->Terminate();
    }
}

CClientConnectionManager::Verdict CClientConnectionManager::TryCandidates(bool logInToProxy, Outcome& outcome)
{
    LogTrace(L" Getting client connection ConnectionArrayCount=%d ", m_candidates.size());
    if (m_candidates.size() == 1)
        return ConnectSingleCandidate(outcome);
    if (logInToProxy && !GetProxyAuthentication(m_candidates.front().host, m_candidates.front().port))
        return Verdict::Failed;

    const Verdict verdict = WaitForFirstAnalysis(outcome);
    LogTrace(L"*** Ping analysis is complete.");
    return verdict;
}

CClientConnectionManager::Verdict CClientConnectionManager::ConnectSingleCandidate(Outcome& outcome)
{
    const Candidate& candidate = m_candidates.front();
    outcome.connection = candidate.connection.get();
    if (!candidate.analyzer->ConnectToServer())
        return Verdict::Failed;
    Select(candidate, outcome);
    return Verdict::Found;
}

// The socket library asks the user, and keeps the answer for the connections that follow.
bool CClientConnectionManager::GetProxyAuthentication(const std::wstring& host, int port)
{
    LogTrace(L"Trying to get proxy authentication using server name=%s and port=%d ", host, port);
    if (m_cancelled)
        return false;

    std::wstring error;
    const bool connected = m_createConnection()->Connect({.window = m_manager.GetMainWindowHandle(),
                                                          .tryDirect = false,
                                                          .tryProxy = true,
                                                          .serverName = host,
                                                          .serverPort = port,
                                                          .serverProcessName = kMasterServerProcessName,
                                                          .settingsKeyPath = ProductSettingsKey()},
                                                         error);
    if (connected)
        LogTrace(L"Successfully established proxy connection using server name=%s and port=%d ", host, port);
    else
        LogError(L"Failed to established proxy connection using server name=%s and port=%d error=%s ", host, port,
                 error);
    return connected;
}

CClientConnectionManager::Verdict CClientConnectionManager::WaitForFirstAnalysis(Outcome& outcome)
{
    CDeadline deadline(kAnalysisTimeoutMs, m_manager.GetClock());
    if (const Verdict verdict = StartAnalysers(); verdict != Verdict::Pending)
        return verdict;
    do
    {
        if (CClientConnection::IsProxyAuthenticationDialogUp())
        {
            deadline.Restart();
            LogTrace(L"Proxy authentication dialog is up, so reset the counter.");
        }
        libSecureSockets::PumpMessages();
        m_reported.Wait(libSecureSockets::kWaitSliceMs);
        if (m_cancelled)
        {
            LogTrace(L"While connecting to multiple servers user has cancelled the connection, so exiting here");
            return Verdict::Failed;
        }
        if (const Verdict verdict = TakeReports(outcome); verdict != Verdict::Pending)
            return verdict;
    } while (!deadline.HasExpired());

    LogError(L"Timeout occurred while waiting for ping analysis. ");
    TerminateAnalysers();
    return Verdict::Failed;
}

// An analyser whose thread does not start has failed at once; it will never report.
CClientConnectionManager::Verdict CClientConnectionManager::StartAnalysers()
{
    for (Candidate& candidate : m_candidates)
    {
        if (candidate.analyzer->StartAnalysis())
            continue;
        LogError(L"Could not start the ping analysis thread for server=%s ", candidate.host);
        candidate.result = PingError::NoConnection;
        if (const Verdict verdict = JudgeFailure(candidate, CountResponses()); verdict != Verdict::Pending)
            return verdict;
    }
    return Verdict::Pending;
}

std::size_t CClientConnectionManager::CountResponses() const
{
    return std::ranges::count_if(m_candidates, [](const Candidate& other) { return other.result.has_value(); });
}

CClientConnectionManager::Verdict CClientConnectionManager::TakeReports(Outcome& outcome)
{
    std::unique_lock lock(m_reportsMutex);
    const std::vector<int> reports = std::exchange(m_reports, {});
    lock.unlock();

    for (const int index : reports)
    {
        Candidate& candidate = m_candidates[index];
        candidate.result = candidate.analyzer->GetResult().error;
        const std::size_t responseCount = CountResponses();
        LogTrace(L"*** Received ping analysis result from server=%s error=%d total servers=%d response count=%d "
                 L"index=%d ",
                 candidate.host, *candidate.result, m_candidates.size(), responseCount, index);

        if (candidate.result == PingError::None)
        {
            TerminateAnalysers(&candidate);
            Select(candidate, outcome);
            return Verdict::Found;
        }
        if (const Verdict verdict = JudgeFailure(candidate, responseCount); verdict != Verdict::Pending)
            return verdict;
    }
    return Verdict::Pending;
}

CClientConnectionManager::Verdict CClientConnectionManager::JudgeFailure(const Candidate& candidate,
                                                                         std::size_t responseCount) const
{
    const auto needsLogin = [](const Candidate& other) { return other.result == PingError::NeedsProxyAuthentication; };
    if (needsLogin(candidate))
        LogTrace(L"*** Need proxy authentication for server%s ", candidate.host);

    if (responseCount < m_candidates.size())
    {
        LogTrace(L"The server=%s returned with ping error=%d , so continue", candidate.host, *candidate.result);
        return Verdict::Pending;
    }
    if (std::ranges::none_of(m_candidates, needsLogin))
    {
        LogError(L"Oops! none of the servers returned with valid ping response");
        return Verdict::Failed;
    }
    LogError(L"Failed to establish server connection. But we have at least one connection which require proxy "
             L"authentication, so lets try get the authentication from user and try the connection.");
    return Verdict::NeedsProxyAuthentication;
}

void CClientConnectionManager::Select(const Candidate& candidate, Outcome& outcome)
{
    const PingResult result = candidate.analyzer->GetResult();
    m_selected = {candidate.host, result.port, result.primaryPort, candidate.isRequestedServer};
    outcome.connection = candidate.connection.get();
    outcome.found = true;
}

void CClientConnectionManager::ReportAnalysisDone(int index)
{
    const std::lock_guard lock(m_reportsMutex);
    m_reports.push_back(index);
    m_reported.Set();
}

} // namespace CorvaneClient
