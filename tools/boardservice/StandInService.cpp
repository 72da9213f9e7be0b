#include "StandInService.h"

#include "boardsdk/BoardServiceKeys.h"
#include "boardsdk/BoardServiceLocator.h"
#include "boardsdk/QBSDKInternal.h"
#include "boardsdk/RecordMessages.h"
#include "boardsdk/TypedMessages.h"
#include "boardsdk/VariableData.h"

#include "settings/Registry.h"

#include <stdexcept>
#include <future>
#include <thread>

namespace BoardStandIn
{

namespace
{
// A frame body that is already made, sent as it is.
class CRawMessage : public CAsyncMessageBase
{
public:
    explicit CRawMessage(Bytes body) : CAsyncMessageBase(0), m_body(std::move(body)) {}

    void Serialize(CIntfRef<MessageBufferIntf>& buffer) override { CreateMessageBuffer(buffer, m_body); }
    int32_t GetMessageSize() override { return static_cast<int32_t>(m_body.size()); }
    int32_t GetPayloadSize() override { return 0; }
    void SerializePayload(CWriteCursor&) override {}
    bool DeserializePayload(CReadCursor&) override { return false; }

private:
    Bytes m_body;
};

Bytes ResponseBody(int32_t id, int32_t correlationId, const Bytes& payload)
{
    Bytes body(CBlockingMessageCommonBase::kBlockingHeaderSize + payload.size());
    CWriteCursor cursor(body);
    CMessageCodec::WriteInt(cursor, id);
    CMessageCodec::WriteByte(cursor, MessageKind::Response);
    CMessageCodec::WriteInt(cursor, correlationId);
    std::ranges::copy(payload, cursor.Take(payload.size()));
    return body;
}
} // namespace

// The service's top-level window, by which clients know that it runs, on a thread of its own.
class CServiceWindow
{
public:
    CServiceWindow()
    {
        std::promise<void> created;
        m_thread = std::thread([&] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kBoardServiceWindowClass;
            RegisterClassW(&windowClass);
            m_window = CreateWindowExW(0, kBoardServiceWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       windowClass.hInstance, nullptr);
            m_threadId = GetCurrentThreadId();
            created.set_value();
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
            DestroyWindow(m_window);
        });
        created.get_future().wait();
    }
    ~CServiceWindow()
    {
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

private:
    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

std::string ToHex(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

Bytes FromHex(std::wstring_view text)
{
    Bytes bytes;
    if (text.size() % 2 != 0)
        throw std::invalid_argument("an odd number of hexadecimal digits");
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(std::wstring(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

void CStandInClient::OnMessageReceived(MessageBufferIntf* buffer)
{
    if (buffer)
        m_service.OnFrame(*this, *buffer);
}

CStandInService::CStandInService(Settings settings)
    : m_settings(std::move(settings)), m_record(m_settings.recordFile, std::ios::app)
{
}

CStandInService::~CStandInService() = default;

uint16_t CStandInService::Start()
{
    m_pManager = std::make_unique<CConnectionManager>();
    m_pManager->AddServer(this, true, 0, "127.0.0.1", false, true);
    const uint16_t port = m_pManager->GetServerPort(m_settings.identifier);
    if (m_settings.announceInRegistry)
    {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServicePortValue, port);
        if (!m_pWindow)
            m_pWindow = std::make_unique<CServiceWindow>();
    }
    return port;
}

void CStandInService::Stop()
{
    std::vector<CIntfRef<CStandInClient>> clients;
    {
        const std::lock_guard lock(m_mutex);
        clients.swap(m_clients);
        m_held.clear();
    }
    for (const CIntfRef<CStandInClient>& client : clients)
        m_pManager->DisconnectClientObject(client.Get());
    m_pManager.reset();
}

void CStandInService::Push(const Bytes& body)
{
    const CIntfRef<MessageIntf> message(new CRawMessage(body));
    const std::lock_guard lock(m_mutex);
    for (const CIntfRef<CStandInClient>& client : m_clients)
        client->SendMessage(message.Get());
}

void CStandInService::PushTool(int32_t board, const std::wstring& xml)
{
    const CIntfRef<MessageIntf> message(new C1i1StringMessage(QBSDKMessage::XmlTool, board, xml.c_str()));
    const std::lock_guard lock(m_mutex);
    for (const CIntfRef<CStandInClient>& client : m_clients)
        client->SendMessage(message.Get());
}

void CStandInService::SetAnswer(int32_t messageId, Bytes payload)
{
    const std::lock_guard lock(m_mutex);
    m_answers[messageId] = std::move(payload);
}

void CStandInService::Hold(int32_t messageId)
{
    const std::lock_guard lock(m_mutex);
    m_heldId = messageId;
}

void CStandInService::Release()
{
    std::vector<HeldRequest> held;
    {
        const std::lock_guard lock(m_mutex);
        held.swap(m_held);
        m_heldId.reset();
    }
    for (auto request = held.rbegin(); request != held.rend(); ++request)
        Answer(*request->client, *request->body);
}

int CStandInService::GetClientCount()
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(std::ranges::count_if(m_clients, [](const auto& client) { return client->IsConnected(); }));
}

void CStandInService::CreateClientObject(int32_t registrationId, CIntfRef<ConnectedObjectIntf>& object)
{
    const std::lock_guard lock(m_mutex);
    const int number = m_nextClient++;
    CIntfRef<CStandInClient> client(new CStandInClient(*this, number));
    m_clients.push_back(client);
    object = client;
    m_record << number << " registered " << registrationId << std::endl;
}

void CStandInService::OnFrame(CStandInClient& client, MessageBufferIntf& body)
{
    {
        const std::lock_guard lock(m_mutex);
        m_record << client.GetNumber() << ' ' << ToHex(body.Span()) << std::endl;
        if (PeekMessageKind(body) != MessageKind::Request)
            return;
        if (m_heldId == PeekMessageId(body))
        {
            m_held.push_back({&client, &body});
            return;
        }
    }
    Answer(client, body);
}

void CStandInService::Answer(CStandInClient& client, MessageBufferIntf& body)
{
    const CIntfRef<CEmptyRequestMessage> request(new CEmptyRequestMessage(PeekMessageId(body), 0));
    // Every request carries its correlation id at the same place, whatever its payload.
    CReadCursor header(body.Span());
    CMessageCodec::ReadInt(header);
    CMessageCodec::ReadByte(header);
    const int32_t correlationId = CMessageCodec::ReadInt(header);
    CIntfRef<MessageIntf> answer;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto canned = m_answers.find(PeekMessageId(body)); canned != m_answers.end())
            answer = new CRawMessage(ResponseBody(canned->first + 1, correlationId, canned->second));
    }
    switch (answer ? 0 : PeekMessageId(body))
    {
    case kGetVersion: {
        const auto& [major, minor, build, revision] = m_settings.version;
        CreateVariableIntResponseMessage(answer, kGetVersionAnswer, correlationId, {major, minor, build, revision});
        break;
    }
    case kSynchronize:
        CreateEmptyResponseMessage(answer, kSynchronizeAnswer, correlationId);
        break;
    case kGetBoardSettings:
        CreateBoardSettingsResponseMessage(answer, kGetBoardSettingsAnswer, correlationId, &m_settings.boards);
        break;
    case kAnnotationText: {
        const CIntfRef<CVariableDataRequestMessage> text(
            new CVariableDataRequestMessage(kAnnotationText, kAnnotationTextAnswer, nullptr));
        int32_t board = 0;
        if (text->Deserialize(&body))
            text->GetVariableData().GetValues({&board});
        CreateVariableIntResponseMessage(answer, kAnnotationTextAnswer, correlationId, {board});
        break;
    }
    default:
        if (!answer)
            return;
    }
    client.SendMessage(answer.Get());
}

} // namespace BoardStandIn
