// The engine's life: finding the service, connecting, receiving, the queue and its pump, and reconnecting.
#include "boardsdk/QBSDKInternal.h"

#include "boardsdk/BoardServiceKeys.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/ServiceIdentifier.h"
#include "foundation/Log.h"
#include "registrations/RegisteredMessages.h"

namespace
{
// The one connection manager of the process, shared by every engine, and the engines that use it.
CSCriticalSection& ConnectionManagerLock()
{
    static CSCriticalSection g_csConnectionManager;
    return g_csConnectionManager;
}
std::unique_ptr<CConnectionManager> g_pConnectionManager;
int32_t g_iConnectionManagerUsers = 0;

// The engine of the facades that share one, made by the first and deleted with the last. Its lock is held while the
// engine is made or goes, before the connection manager's lock.
CSCriticalSection& SharedEngineLock()
{
    static CSCriticalSection g_csSharedEngine;
    return g_csSharedEngine;
}
std::unique_ptr<CQBSDKInternal> g_pSharedQBSDKInternal;
int32_t g_iSharedQBSDKInternalRefs = 0;

// Set while a finder reports a port on its own thread, where a disconnection must not delete that finder.
thread_local bool t_bInFinderCallback = false;

const std::vector<std::wstring>& PortKeys()
{
    static const std::vector<std::wstring> keys{kBoardDriversKey, kBoardSoftwareKey};
    return keys;
}

uint16_t FindPortWhileServiceWindowExists()
{
    for (const std::wstring& key : PortKeys())
    {
        if (const uint16_t port =
                FindBoardServicePort(kBoardServiceWindowClass, key.c_str(), kBoardServicePortValue, true))
            return port;
    }
    return 0;
}
} // namespace

void CQBSDKClientObject::OnMessageReceived(MessageBufferIntf* buffer)
{
    const CCriticalSectionProtectScope hold(m_csEngine);
    if (m_pEngine && buffer)
        m_pEngine->PostNewMessage(CIntfRef<MessageBufferIntf>(buffer));
}

void CQBSDKClientObject::OnConnected()
{
    CIntfRef<MessageIntf> registration;
    CreateRegistrationMessage(registration, m_iVersion);
    SendMessage(registration.Get());
}

void CQBSDKClientObject::OnDisconnected()
{
    const CCriticalSectionProtectScope hold(m_csEngine);
    if (m_pEngine)
        m_pEngine->Reconnect();
}

void CQBSDKClientObject::DetachEngine()
{
    const CCriticalSectionProtectScope hold(m_csEngine);
    m_pEngine = nullptr;
}

CQBSDKInternal::CQBSDKInternal(CQBSDK* events, int32_t version)
    : m_pQBSDK(events), m_serviceIdentifier(GetBoardServiceIdentifier()), m_bUseMulticast(UseMulticastDiscovery())
{
    BuildDispatchTable();
    m_pClientObject = new CQBSDKClientObject(this, version);
    ConnectFirstTime();
}

void CQBSDKInternal::ConnectFirstTime()
{
    const CCriticalSectionProtectScope hold(ConnectionManagerLock());
    if (!g_pConnectionManager)
        g_pConnectionManager = std::make_unique<CConnectionManager>();
    ++g_iConnectionManagerUsers;

    const std::string address = GetBoardServiceAddressOrLoopback();
    uint16_t port = 0;
    if (m_bUseMulticast)
        port = FindServerPort(address.c_str(), m_serviceIdentifier, kMulticastProbeMs);
    if (port == 0)
        port = FindPortWhileServiceWindowExists();
    // The registration goes out inside the connection; there is nothing to replay yet.
    if (port != 0 && g_pConnectionManager->ConnectClientObject(m_pClientObject.Get(), address.c_str(), port,
                                                               m_serviceIdentifier, true))
        return;
    const CCriticalSectionProtectScope finders(m_csFinders);
    StartBackgroundFinder(address);
}

void CQBSDKInternal::StartBackgroundFinder(const std::string& address)
{
    if (m_bUseMulticast)
        StartServerFinder(address);
    if (!m_bUseMulticast)
        StartWinServerFinder();
}

void CQBSDKInternal::StartServerFinder(const std::string& address)
{
    try
    {
        m_pServerFinder =
            std::make_unique<CServerFinder>(address.c_str(), m_serviceIdentifier, this, kMulticastAskPeriodMs);
        m_pServerFinder->Start();
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
        m_pServerFinder.reset();
        m_bUseMulticast = false;
    }
}

void CQBSDKInternal::StartWinServerFinder()
{
    try
    {
        m_pWinServerFinder = std::make_unique<CWinServerFinder>(this, kBoardServiceWindowClass, PortKeys(),
                                                                kBoardServicePortValue, true);
        m_pWinServerFinder->Start();
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
        m_pWinServerFinder.reset();
    }
}

CQBSDKInternal::~CQBSDKInternal()
{
    m_bDestroying = true;
    m_pQBSDK = nullptr;
    m_pEventHandler = nullptr;
    m_pAdvancedEventHandler = nullptr;
    m_pBoardSettingsHandler = nullptr;
    m_pDiagHandler = nullptr;
    m_pTestHandler = nullptr;
    m_hMessageWnd = nullptr;
    Synchronize();
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        m_AttachedWindows.clear();
    }
    m_windowList.clear();
    m_windowValues.clear();
    {
        const CCriticalSectionProtectScope hold(m_csFinders);
        m_pServerFinder.reset();
        m_pWinServerFinder.reset();
    }
    {
        const CCriticalSectionProtectScope hold(ConnectionManagerLock());
        // Its disconnection runs Reconnect, which now starts no finder.
        if (g_pConnectionManager)
            g_pConnectionManager->DisconnectClientObject(m_pClientObject.Get());
        m_pClientObject->DetachEngine();
        {
            const CCriticalSectionProtectScope queue(m_csReceived);
            m_ReceivedQueue.clear();
        }
        if (--g_iConnectionManagerUsers < 1)
        {
            g_pConnectionManager.reset();
            g_iConnectionManagerUsers = 0;
        }
    }
    FreeDispatchTable();
}

CQBSDKInternal* CQBSDKInternal::GetSharedQBSDKInternal(int32_t version)
{
    const CCriticalSectionProtectScope hold(SharedEngineLock());
    if (!g_pSharedQBSDKInternal)
        g_pSharedQBSDKInternal = std::make_unique<CQBSDKInternal>(nullptr, version);
    ++g_iSharedQBSDKInternalRefs;
    return g_pSharedQBSDKInternal.get();
}

int32_t CQBSDKInternal::ReleaseSharedQBSDKInternal()
{
    const CCriticalSectionProtectScope hold(SharedEngineLock());
    if (!g_pSharedQBSDKInternal)
        return 0;
    if (--g_iSharedQBSDKInternalRefs < 1)
    {
        g_pSharedQBSDKInternal.reset();
        g_iSharedQBSDKInternalRefs = 0;
    }
    return g_iSharedQBSDKInternalRefs;
}

bool CQBSDKInternal::OnServerPortFound(uint16_t port)
{
    t_bInFinderCallback = true;
    const bool connected = ConnectToService(port);
    t_bInFinderCallback = false;
    return connected;
}

bool CQBSDKInternal::ConnectToService(uint16_t port)
{
    if (port == 0 || m_bDestroying || !g_pConnectionManager)
        return false;
    // A finder that a disconnection replaced may report after another has connected.
    if (IsConnected())
        return true;
    const std::string address = GetBoardServiceAddressOrLoopback();
    if (!g_pConnectionManager->ConnectClientObject(m_pClientObject.Get(), address.c_str(), port, m_serviceIdentifier,
                                                   true))
        return false;
    // Queued as if the service had sent it, behind what it has sent already, so that the replay runs in order.
    CIntfRef<MessageIntf> notice;
    CreateEmptyMessage(notice, QBSDKMessage::Connected);
    CIntfRef<MessageBufferIntf> buffer;
    notice->Serialize(buffer);
    PostNewMessage(buffer);
    return true;
}

void CQBSDKInternal::Reconnect()
{
    {
        const CCriticalSectionProtectScope hold(m_csFinders);
        // A finder whose own attempt failed keeps looking; it cannot be replaced from its own thread.
        if (!t_bInFinderCallback)
        {
            m_pServerFinder.reset();
            m_pWinServerFinder.reset();
            if (!m_bDestroying)
                StartBackgroundFinder(GetBoardServiceAddressOrLoopback());
        }
        m_bBoardInfoLoaded = false;
        const CCriticalSectionProtectScope cache(m_csBoardCache);
        m_BoardCache.clear();
    }
}

bool CQBSDKInternal::IsConnected()
{
    return m_pClientObject && m_pClientObject->IsConnected();
}

void CQBSDKInternal::QueueReceivedBuffer(const CIntfRef<MessageBufferIntf>& buffer)
{
    const CCriticalSectionProtectScope hold(m_csReceived);
    if (m_ReceivedQueue.size() > kMaxQueuedFrames)
    {
        // Nobody drains the queue. The connection notices stay, or the state would never be told to the service.
        std::erase_if(m_ReceivedQueue, [](const CIntfRef<MessageBufferIntf>& frame) {
            return !frame || PeekMessageId(*frame) != QBSDKMessage::Connected;
        });
        LogWarning(L"The board service's messages were not read in time; %Iu waiting ones were dropped",
                   kMaxQueuedFrames + 1 - m_ReceivedQueue.size());
    }
    m_ReceivedQueue.push_back(buffer);
}

void CQBSDKInternal::PostNewMessage(const CIntfRef<MessageBufferIntf>& buffer)
{
    QueueReceivedBuffer(buffer);
    const HWND window = m_hMessageWnd;
    if (!window)
    {
        ProcessMessages(-1);
        return;
    }
    // The receiver drains the whole queue; the tick count means nothing to it.
    if (m_pQBSDK)
        ::PostMessageW(window, uiQBSDKNewMessage_G, ::GetTickCount(), 0);
    if (m_pEventHandler)
        ::PostMessageW(window, uiQBSDKNewMessage_G, ::GetTickCount(), 0);
}

int32_t CQBSDKInternal::ProcessMessages(int32_t count)
{
    int32_t left = 0;
    while (count != 0)
    {
        CIntfRef<MessageBufferIntf> frame;
        {
            const CCriticalSectionProtectScope hold(m_csReceived);
            if (m_ReceivedQueue.empty())
                return 0;
            frame = std::move(m_ReceivedQueue.front());
            m_ReceivedQueue.pop_front();
            left = static_cast<int32_t>(m_ReceivedQueue.size());
        }
        if (count > 0)
            --count;
        if (!frame)
            continue;
        const int32_t id = PeekMessageId(*frame);
        if (id >= 0 && id < static_cast<int32_t>(m_DispatchTable.size()) && m_DispatchTable[id])
            (this->*m_DispatchTable[id])(id, frame.Get());
    }
    return left;
}

void CQBSDKInternal::FreeDispatchTable()
{
    m_DispatchTable.clear();
    m_DispatchTable.shrink_to_fit();
}

int32_t CQBSDKInternal::CommandMessage(const CIntfRef<MessageIntf>& message)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    m_pClientObject->SendMessage(message.Get());
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::CommandInts(int32_t id, std::vector<int32_t> values)
{
    return Command<CVariableIntMessage>(id, std::move(values));
}

int32_t CQBSDKInternal::CommandData(int32_t id, const CVariableData& values)
{
    return Command<CVariableDataAsyncMessage>(id, &values);
}

void CQBSDKInternal::SendUnchecked(MessageIntf* message)
{
    m_pClientObject->SendMessage(message);
}

int32_t CQBSDKInternal::Query(MessageIntf& request, MessageIntf& answer)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    CIntfRef<MessageBufferIntf> buffer;
    m_pClientObject->SendBlockingMessage(&request, buffer, kQueryTimeOutMs);
    if (!buffer)
        return QBSDKResult::NoAnswer;
    return answer.Deserialize(buffer.Get()) ? QBSDKResult::Success : QBSDKResult::Failed;
}

int32_t CQBSDKInternal::QueryInts(int32_t id, std::vector<int32_t> request, std::initializer_list<int32_t*> outputs)
{
    const CIntfRef<MessageIntf> question =
        request.empty() ? CIntfRef<MessageIntf>(new CEmptyRequestMessage(id, id + 1))
                        : CIntfRef<MessageIntf>(new CVariableIntRequestMessage(id, id + 1, std::move(request)));
    const CIntfRef<CVariableIntResponseMessage> answer(
        new CVariableIntResponseMessage(id + 1, 0, std::vector<int32_t>(outputs.size())));
    if (const int32_t result = Query(*question, *answer); result != QBSDKResult::Success)
        return result;
    return answer->GetValues(outputs) ? QBSDKResult::Success : QBSDKResult::Failed;
}

int32_t CQBSDKInternal::QueryData(int32_t id, const CVariableData& request, std::initializer_list<VariableOut> outputs)
{
    const CIntfRef<CVariableDataRequestMessage> question(new CVariableDataRequestMessage(id, id + 1, &request));
    const CIntfRef<CVariableDataResponseMessage> answer(new CVariableDataResponseMessage(id + 1, 0, nullptr));
    if (const int32_t result = Query(*question, *answer); result != QBSDKResult::Success)
        return result;
    return answer->GetVariableData().GetValues(outputs) ? QBSDKResult::Success : QBSDKResult::Failed;
}

int32_t CQBSDKInternal::QueryString(int32_t id, std::vector<int32_t> request, std::wstring& text)
{
    const CIntfRef<MessageIntf> question =
        request.empty() ? CIntfRef<MessageIntf>(new CEmptyRequestMessage(id, id + 1))
                        : CIntfRef<MessageIntf>(new CVariableIntRequestMessage(id, id + 1, std::move(request)));
    const CIntfRef<CStringResponseMessage> answer(new CStringResponseMessage(id + 1, 0));
    const int32_t result = Query(*question, *answer);
    if (result == QBSDKResult::Success && answer->GetString())
        text = answer->GetString();
    return result;
}

int32_t CQBSDKInternal::QueryString(int32_t id, std::vector<int32_t> request, std::string& text)
{
    std::wstring wide;
    const int32_t result = QueryString(id, std::move(request), wide);
    if (result == QBSDKResult::Success && !wide.empty())
    {
        if (std::optional<std::string> narrow = CStringUtil::WideToAnsi(wide))
            text = std::move(*narrow);
    }
    return result;
}

int32_t CQBSDKInternal::QueryStringRequest(int32_t id, const wchar_t* text, int32_t* value)
{
    const CIntfRef<CStringRequestMessage> question(new CStringRequestMessage(id, id + 1, text));
    const CIntfRef<CVariableIntResponseMessage> answer(
        new CVariableIntResponseMessage(id + 1, 0, std::vector<int32_t>(1)));
    if (const int32_t result = Query(*question, *answer); result != QBSDKResult::Success)
        return result;
    return answer->GetValues({value}) ? QBSDKResult::Success : QBSDKResult::Failed;
}
