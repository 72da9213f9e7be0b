// The engine behind every board SDK facade. It owns one connection to the board driver service, finds the service
// and keeps the connection across its restarts, queues what the service sends and dispatches it to the application's
// handlers, keeps what must be told to the service again after each new connection, and caches the boards' settings.
//
//     finders ──> ConnectToService ──> client object ──> bus
//     bus ──> client object ──> PostNewMessage ──> queue ──> ProcessMessages ──> handler ──> the application's sinks
//
// Threads. The application constructs and destroys engines and calls the operations, on one thread at a time for an
// engine; construction may block for the discovery and the handshake, destruction for the closing synchronisation.
// ProcessMessages, and so every handler and sink, runs on the thread of the message window (which receives
// "QBSDK_NEW_MESSAGE"), or, without a message window, on the thread that received the frame: the bus's incoming-queue
// thread, or a finder's thread for the connection notice. A blocking query made on the incoming-queue thread cannot be
// answered and fails after 10 s.
//
// Locks, in this order: the shared engine's lock; the process-wide connection-manager lock; the client object's lock;
// m_csFinders before m_csBoardCache; m_csReceived and m_csWindows stand alone. No lock is held while a handler runs.
#pragma once

#include "boardsdk/BoardServiceLocator.h"
#include "boardsdk/ConnectedObject.h"
#include "boardsdk/ConnectionManager.h"
#include "boardsdk/QBSDKEventSinks.h"
#include "boardsdk/RecordMessages.h"
#include "boardsdk/Records.h"
#include "boardsdk/ServiceDiscovery.h"
#include "boardsdk/TypedMessages.h"
#include "boardsdk/VariableData.h"

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQBSDK;
class CQBSDKInternal;

// The results of the SDK's operations.
namespace QBSDKResult
{
inline constexpr int32_t Success = 0;
inline constexpr int32_t Failed = -1; // a null output, an answer that does not parse, a text that does not convert
inline constexpr int32_t NoAnswer = -2;
inline constexpr int32_t NotConnected = -3;
inline constexpr int32_t OutOfRange = -6;
} // namespace QBSDKResult

// The messages that the engine itself sends or handles. Requests are answered with their id plus one.
namespace QBSDKMessage
{
inline constexpr int32_t GetVersion = 6;
inline constexpr int32_t Synchronize = 8;
inline constexpr int32_t PointOnMessageWindow = 10;
inline constexpr int32_t ToolChange = 11;
inline constexpr int32_t BoardCode = 12;
inline constexpr int32_t UnmappedPoint = 13;
inline constexpr int32_t RegisterWindow = 14;
inline constexpr int32_t BoardSettings = 15;
inline constexpr int32_t GetBoardSettings = 16;
inline constexpr int32_t ServiceText = 20;
inline constexpr int32_t WindowBoardValue = 21;
inline constexpr int32_t XmlTool = 25;
inline constexpr int32_t UnregisterWindow = 26;
inline constexpr int32_t Mode27 = 27;
inline constexpr int32_t Service92 = 92;
inline constexpr int32_t ExclusiveWindow = 98;
inline constexpr int32_t PointOnWindow = 118;
inline constexpr int32_t ByteStream = 128;
inline constexpr int32_t Mode144 = 144;
inline constexpr int32_t AnnotationText = 207;
inline constexpr int32_t Connected = 222; // queued by the engine itself after each new connection
inline constexpr int32_t UnregisterIdentifier = 282;
inline constexpr int32_t RegisterIdentifier = 283;
inline constexpr int32_t Mode284 = 284;
inline constexpr int32_t WindowBoardValue295 = 295;
inline constexpr int32_t Count = 326; // ids 0 to 325
} // namespace QBSDKMessage

// The interface versions that a client object announces.
namespace QBSDKVersion
{
inline constexpr int32_t First = 1;
inline constexpr int32_t Second = 2;
} // namespace QBSDKVersion

// The engine's end of its connection. It hands frames and the disconnection to its engine until detached.
class CQBSDKClientObject : public CConnectedObjectBase
{
public:
    CQBSDKClientObject(CQBSDKInternal* engine, int32_t version) : m_pEngine(engine), m_iVersion(version) {}

    void OnMessageReceived(MessageBufferIntf* buffer) override;
    // Waits for a frame or a disconnection being handed over; afterwards both are ignored.
    void DetachEngine();

protected:
    // Registers, as the first frame of each connection.
    void OnConnected() override;
    void OnDisconnected() override;

private:
    CQBSDKInternal* m_pEngine;
    int32_t m_iVersion;
    CSCriticalSection m_csEngine;
};

// One tool of a board, as the service last reported it.
struct QBSDKToolRecord
{
    int32_t board = 0;
    int32_t value1 = 0;
    int32_t value2 = 1;
    int32_t value3 = 0;
    int32_t value4 = 0;
    float float1 = 1.0f;
    float float2 = 0.0f;
};

// A window registered with the service, and the values set on it, replayed after each new connection.
struct QBSDKAttachedWindow
{
    struct BoardValue
    {
        int32_t value;
        int32_t board;
    };

    HWND window = nullptr;
    int32_t flag = 0; // only its low byte travels
    std::vector<BoardValue> values295;
    int32_t reserved = 0;
    std::vector<BoardValue> values21;
};

// A (window handle, value) pair of the service's window list.
struct QBSDKWindowValue
{
    HWND window;
    int32_t value;
};

class CQBSDKInternal : public CServerFinderCallbackIntf, public CWinServerFinderCallbackIntf
{
public:
    static constexpr DWORD kQueryTimeOutMs = 10000;
    static constexpr DWORD kMulticastProbeMs = 2000;
    // How often the background finder asks, besides listening for the service's announcement.
    static constexpr DWORD kMulticastAskPeriodMs = 1000;
    static constexpr size_t kMaxQueuedFrames = 4096;

    using Handler = void (CQBSDKInternal::*)(int32_t id, MessageBufferIntf* frame);

    // Makes the first attempt to connect; without success a finder keeps looking. `events` receives the version-1
    // events, and `version` is what the connection announces.
    CQBSDKInternal(CQBSDK* events, int32_t version);
    CQBSDKInternal(const CQBSDKInternal&) = delete;
    CQBSDKInternal& operator=(const CQBSDKInternal&) = delete;
    ~CQBSDKInternal() override;

    // The process-wide engine of the facades that share one; counted per call. Any thread: a caller waits while
    // another makes the engine.
    static CQBSDKInternal* GetSharedQBSDKInternal(int32_t version);
    // The count left; the engine goes with the last reference.
    static int32_t ReleaseSharedQBSDKInternal();

    void SetEventHandler(CQBSDK2EventHandler* handler) { m_pEventHandler = handler; }
    void SetAdvancedEventHandler(CQBSDK2AdvancedEventHandler* handler) { m_pAdvancedEventHandler = handler; }
    void SetBoardSettingsHandler(CQBSDK2BoardSettingsEventHandler* handler) { m_pBoardSettingsHandler = handler; }
    void SetDiagHandler(CQBSDK2DiagEventHandler* handler) { m_pDiagHandler = handler; }
    void SetTestHandler(CQBSDK2TestEventHandler* handler) { m_pTestHandler = handler; }

    // Connection and receiving.
    bool OnServerPortFound(uint16_t port) override;
    bool ConnectToService(uint16_t port);
    void Reconnect();
    void StartWinServerFinder();
    bool IsConnected();
    void QueueReceivedBuffer(const CIntfRef<MessageBufferIntf>& buffer);
    void PostNewMessage(const CIntfRef<MessageBufferIntf>& buffer);
    // Dispatches queued frames: all (a negative count), none (0) or at most `count`. The number still queued after
    // the last frame taken, or 0 when the queue ran empty.
    int32_t ProcessMessages(int32_t count);
    HWND GetMessageWindow() const { return m_hMessageWnd; }

    // What every operation has in common: the command, the query and the narrow texts.
    template <class Message, class... Arguments>
    int32_t Command(int32_t id, Arguments&&... arguments);
    int32_t CommandMessage(const CIntfRef<MessageIntf>& message);
    int32_t CommandInts(int32_t id, std::vector<int32_t> values);
    int32_t CommandData(int32_t id, const CVariableData& values);
    // Without a connection test: the client object drops it when not connected.
    void SendUnchecked(MessageIntf* message);
    // Sends the request and parses the answer into `answer`, built with the answer's id.
    int32_t Query(MessageIntf& request, MessageIntf& answer);
    // A request of integers (none: the empty request), answered with exactly as many integers as outputs.
    int32_t QueryInts(int32_t id, std::vector<int32_t> request, std::initializer_list<int32_t*> outputs);
    // A request of typed values, answered with typed values.
    int32_t QueryData(int32_t id, const CVariableData& request, std::initializer_list<VariableOut> outputs);
    // A request of integers answered with a text; the holder changes only when a text came.
    int32_t QueryString(int32_t id, std::vector<int32_t> request, std::wstring& text);
    int32_t QueryString(int32_t id, std::vector<int32_t> request, std::string& text);
    int32_t QueryStringRequest(int32_t id, const wchar_t* text, int32_t* value);

    // The calls of the client: registration and what is replayed.
    int32_t GetVersion(int32_t* major, int32_t* minor, int32_t* build, int32_t* revision);
    int32_t RegisterWindow(HWND window, bool flag);
    int32_t RegisterWindowEx(HWND window, bool flag, HWND messageWindow);
    int32_t UnregisterWindow(HWND window);
    int32_t RegisterExclusiveWindow(HWND window, bool flag);
    int32_t SetWindowBoardValue(HWND window, int32_t value, int32_t board);
    int32_t SetWindowBoardValue295(HWND window, int32_t value, int32_t board);
    int32_t RegisterIdentifier(int32_t id, bool flag);
    int32_t UnregisterIdentifier(int32_t id, bool clearMessageWindow);
    int32_t SetMode27(int32_t value);
    int32_t SetMode144(int32_t value);
    int32_t SetMode284(int32_t value);
    int32_t EnableService92();
    // Board 0 is every board; SetXmlToolAllBoards sends it as -1.
    int32_t SetXmlTool(int32_t board, const wchar_t* xml);
    int32_t SetXmlTool(int32_t board, const char* xml);
    int32_t SetXmlToolAllBoards(int32_t board, const wchar_t* xml);
    int32_t SetXmlToolAllBoards(int32_t board, const char* xml);
    // Owned by the engine until the board's text is replaced; "<no_tool />" for a board that has none.
    const wchar_t* GetXmlTool(int32_t board);
    // Until the next call; null when the text does not convert.
    const char* GetXmlToolA(int32_t board);
    void SetStoredXmlTool(int32_t board, const wchar_t* xml);
    QBSDKToolRecord GetToolRecord(int32_t board) const;
    HWND GetEventWindow() const { return m_hEventWnd.Get(); }
    static int32_t NormalizeBoardId(int32_t board) { return board & 0xFF; }
    // The answer's integer; 0 when no answer came.
    int32_t Query207(int32_t board, const wchar_t* text);
    int32_t Query207(int32_t board, const char* text);
    int32_t SendByteStream(int32_t target, const uint8_t* bytes, int32_t length, bool finish);
    int32_t Synchronize();
    // The window handles of the service's list, owned by the engine until the next call; the count.
    int32_t Query209(HWND** windows, int32_t* count);
    int32_t Query320(QBSDKWindowValue** pairs, int32_t* count);

    // The board settings cache.
    void LoadBoardSettings();
    void EnsureBoardSettingsLoaded();
    BoardSettingsRecord GetBoardRecord(int32_t board);
    int32_t GetBoardCount();
    int32_t GetActiveBoardCount();
    bool IsAnyBoardActive() { return GetActiveBoardCount() > 0; }
    int32_t GetBoardStatus(int32_t board) { return GetBoardRecord(board).status; }
    bool GetBoardFlag(int32_t board) { return GetBoardRecord(NormalizeBoardId(board)).boardFlag; }
    uint8_t GetBoardKind(int32_t board) { return GetBoardRecord(board).kindCode; }
    bool IsBoardKind(int32_t board, uint8_t kind) { return GetBoardKind(board) == kind; }
    int32_t GetScreenRect(int32_t board, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right);
    int32_t GetBoardName(int32_t board, std::wstring& name);
    int32_t GetBoardName(int32_t board, std::string& name);
    // Reads one field of a board's record, after testing the connection.
    template <class Field, class Output>
    int32_t GetBoardField(int32_t board, Field BoardSettingsRecord::*field, Output* output);
    // Changes one field in every record of the board (adding a record when none has it) and sends the whole list.
    template <class Field, class Value>
    int32_t SetBoardField(int32_t board, Field BoardSettingsRecord::*field, uint32_t change, const Value& value,
                          bool testConnection = true);
    int32_t SetBoardPoints(int32_t board, int32_t countB, int32_t countA, const BoardPoint* points);
    int32_t SetScreenRect(int32_t board, int32_t top, int32_t left, int32_t bottom, int32_t right);
    int32_t SetBoardName(int32_t board, const wchar_t* name);
    int32_t SetBoardName(int32_t board, const char* name);

private:
    struct XmlTool
    {
        int32_t board;
        std::wstring xml;
    };
    struct AttachedIdentifier
    {
        int32_t id;
        bool flag;
    };

    void CreateClientObject();
    void ConnectFirstTime();
    void StartServerFinder(const std::string& address);
    void StartBackgroundFinder(const std::string& address);
    void BuildDispatchTable();
    void FreeDispatchTable();
    template <class Change>
    int32_t ChangeBoard(int32_t board, uint32_t change, Change write);
    void RaiseBoardSettingsChanged();

    // The replay of the engine's state to a newly connected service.
    void OnConnectedMessage(int32_t id, MessageBufferIntf* frame);
    void ReplayWindows();

    // The handlers of what the service sends (see QBSDKDispatch.cpp).
    template <class Sink>
    Sink* SinkOf() const;
    template <auto Event, class Layout>
    void Forward(int32_t id, MessageBufferIntf* frame);
    void OnPointOnMessageWindow(int32_t id, MessageBufferIntf* frame);
    void OnToolChange(int32_t id, MessageBufferIntf* frame);
    void OnBoardCode(int32_t id, MessageBufferIntf* frame);
    void OnUnmappedPoint(int32_t id, MessageBufferIntf* frame);
    void OnBoardSettings(int32_t id, MessageBufferIntf* frame);
    void OnServiceText(int32_t id, MessageBufferIntf* frame);
    void OnXmlTool(int32_t id, MessageBufferIntf* frame);
    void OnEvent57(int32_t id, MessageBufferIntf* frame);
    void OnEvent69(int32_t id, MessageBufferIntf* frame);
    void OnEvent126(int32_t id, MessageBufferIntf* frame);
    void OnEvent81(int32_t id, MessageBufferIntf* frame);
    void OnAdvancedPoint(int32_t id, MessageBufferIntf* frame);
    void OnEvent113(int32_t id, MessageBufferIntf* frame);
    void OnEvent117(int32_t id, MessageBufferIntf* frame);
    void OnPointOnWindow(int32_t id, MessageBufferIntf* frame);
    void OnEvent147(int32_t id, MessageBufferIntf* frame);
    void OnEvent162(int32_t id, MessageBufferIntf* frame);
    void OnEvent256(int32_t id, MessageBufferIntf* frame);
    void OnEvent261(int32_t id, MessageBufferIntf* frame);
    void OnMultiPointContacts(int32_t id, MessageBufferIntf* frame);
    void OnWindowPoint(int32_t id, MessageBufferIntf* frame);
    void OnWindowPointEx(int32_t id, MessageBufferIntf* frame);
    void OnEvent303(int32_t id, MessageBufferIntf* frame);
    void OnCameraTargetLists(int32_t id, MessageBufferIntf* frame);

    std::unique_ptr<CServerFinder> m_pServerFinder;
    std::unique_ptr<CWinServerFinder> m_pWinServerFinder;
    // Set on the application's thread, read where the handlers run.
    std::atomic<CQBSDK*> m_pQBSDK = nullptr;
    std::atomic<CQBSDK2EventHandler*> m_pEventHandler = nullptr;
    std::atomic<CQBSDK2AdvancedEventHandler*> m_pAdvancedEventHandler = nullptr;
    std::atomic<CQBSDK2BoardSettingsEventHandler*> m_pBoardSettingsHandler = nullptr;
    std::atomic<CQBSDK2DiagEventHandler*> m_pDiagHandler = nullptr;
    std::atomic<CQBSDK2TestEventHandler*> m_pTestHandler = nullptr;
    std::vector<Handler> m_DispatchTable;
    CIntfRef<CQBSDKClientObject> m_pClientObject;
    ServiceIdentifier m_serviceIdentifier;
    std::atomic<HWND> m_hMessageWnd = nullptr;
    bool exclusiveMode = false;
    std::atomic<bool> m_bBoardInfoLoaded = false;
    std::atomic<bool> m_bDestroying = false;
    bool m_bUseMulticast = false;
    CSCriticalSection m_csWindows;
    CSCriticalSection m_csReceived;
    std::deque<CIntfRef<MessageBufferIntf>> m_ReceivedQueue;
    std::vector<QBSDKToolRecord> m_ToolStates;
    std::vector<BoardSettingsRecord> m_BoardCache;
    CSCriticalSection m_csBoardCache;
    std::list<QBSDKAttachedWindow> m_AttachedWindows;
    std::vector<AttachedIdentifier> m_AttachedIdentifiers;
    CSCriticalSection m_csFinders;

    QBSDKWindowRef m_hEventWnd;
    std::optional<std::string> m_narrowXmlTool;
    std::vector<XmlTool> m_XmlTools;
    int32_t mode27 = 0;
    int32_t mode144 = 0;
    std::vector<HWND> m_windowList;
    std::vector<QBSDKWindowValue> m_windowValues;
    int32_t mode284 = 0;
    bool service92Enabled = false;
    uint8_t exclusiveFlag = 0;
    HWND exclusiveWindow = nullptr;
};

template <class Message, class... Arguments>
int32_t CQBSDKInternal::Command(int32_t id, Arguments&&... arguments)
{
    return CommandMessage(CIntfRef<MessageIntf>(new Message(id, std::forward<Arguments>(arguments)...)));
}

template <class Field, class Output>
int32_t CQBSDKInternal::GetBoardField(int32_t board, Field BoardSettingsRecord::*field, Output* output)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    if (!output)
        return QBSDKResult::Failed;
    *output = static_cast<Output>(GetBoardRecord(board).*field);
    return QBSDKResult::Success;
}

template <class Change>
int32_t CQBSDKInternal::ChangeBoard(int32_t board, uint32_t change, Change write)
{
    const CCriticalSectionProtectScope hold(m_csBoardCache);
    bool found = false;
    for (BoardSettingsRecord& record : m_BoardCache)
    {
        record.changeMask = 0;
        if (record.boardId != board)
            continue;
        write(record);
        record.changeMask = change;
        found = true;
    }
    if (!found)
    {
        BoardSettingsRecord& record = m_BoardCache.emplace_back();
        record.boardId = board;
        record.changeMask = change;
        write(record);
    }
    // Sent under the lock, so that setters on several threads send their lists in the order of their changes.
    SendUnchecked(CIntfRef<MessageIntf>(new CBoardSettingsMessage(QBSDKMessage::BoardSettings, &m_BoardCache)).Get());
    return QBSDKResult::Success;
}

template <class Field, class Value>
int32_t CQBSDKInternal::SetBoardField(int32_t board, Field BoardSettingsRecord::*field, uint32_t change,
                                      const Value& value, bool testConnection)
{
    if (testConnection && !IsConnected())
        return QBSDKResult::NotConnected;
    return ChangeBoard(board, change, [&](BoardSettingsRecord& record) { record.*field = static_cast<Field>(value); });
}
