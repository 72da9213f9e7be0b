// A stand-in of the board driver service, for development and tests. It listens on a free port of 127.0.0.1 and
// announces itself by multicast, sends its identifier first on each connection, records every frame that a client
// sends, answers a few queries and pushes frames to its clients.
//
// Answers: 6 (version) with 7, 8 (synchronise) with 9, 16 (board settings) with 17, 207 (annotation text) with 208,
// which carries the request's integer back, and any query given a canned answer. Answers to one id may be held back
// and then released, last first. As the installed service does, it may also show its window and write its port into
// the registry, where clients look while multicast is off.
#pragma once

#include "boardsdk/ConnectedObject.h"
#include "boardsdk/ConnectionManager.h"
#include "boardsdk/Records.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace BoardStandIn
{

// The queries that the stand-in answers, with the ids of their answers.
inline constexpr int32_t kGetVersion = 6;
inline constexpr int32_t kGetVersionAnswer = 7;
inline constexpr int32_t kSynchronize = 8;
inline constexpr int32_t kSynchronizeAnswer = 9;
inline constexpr int32_t kGetBoardSettings = 16;
inline constexpr int32_t kGetBoardSettingsAnswer = 17;
inline constexpr int32_t kAnnotationText = 207;
inline constexpr int32_t kAnnotationTextAnswer = 208;

struct Settings
{
    ServiceIdentifier identifier{};
    std::filesystem::path recordFile; // one line per frame received: the client's number and the body in hex
    std::array<int32_t, 4> version = {11, 2, 0, 1};
    std::vector<BoardSettingsRecord> boards;
    bool announceInRegistry = false;
};

class CStandInService;

// Serves one client connection.
class CStandInClient : public CConnectedObjectBase
{
public:
    CStandInClient(CStandInService& service, int number) : m_service(service), m_number(number) {}

    void OnMessageReceived(MessageBufferIntf* buffer) override;
    int GetNumber() const { return m_number; }

private:
    CStandInService& m_service;
    int m_number;
};

class CStandInService : public ServerObjectIntf
{
public:
    explicit CStandInService(Settings settings);
    ~CStandInService() override;

    // Listens and announces; throws a CExceptionBase when it cannot. The port it listens on.
    uint16_t Start();
    // Closes every connection and stops listening, as a service that ends does.
    void Stop();

    // Sends a frame with this body to every client.
    void Push(const Bytes& body);
    // Tells every client that the board's tool, as tool XML, is now this one.
    void PushTool(int32_t board, const std::wstring& xml);
    // Answers the query with this payload from now on.
    void SetAnswer(int32_t messageId, Bytes payload);
    // Holds back the answers to this query until Release, which sends them last first.
    void Hold(int32_t messageId);
    void Release();
    int GetClientCount();

    const ServiceIdentifier* GetHandshake() override { return &m_settings.identifier; }
    void CreateClientObject(int32_t registrationId, CIntfRef<ConnectedObjectIntf>& object) override;

    // On the stand-in's incoming-queue thread.
    void OnFrame(CStandInClient& client, MessageBufferIntf& body);

private:
    struct HeldRequest
    {
        CIntfRef<CStandInClient> client;
        CIntfRef<MessageBufferIntf> body;
    };

    void Record(int client, const std::string& text);
    void Answer(CStandInClient& client, MessageBufferIntf& body);

    Settings m_settings;
    std::unique_ptr<CConnectionManager> m_pManager;
    std::mutex m_mutex;
    std::ofstream m_record;
    std::vector<CIntfRef<CStandInClient>> m_clients;
    int m_nextClient = 1;
    std::optional<int32_t> m_heldId;
    std::vector<HeldRequest> m_held;
    std::map<int32_t, Bytes> m_answers;
    std::unique_ptr<class CServiceWindow> m_pWindow;
};

std::string ToHex(std::span<const uint8_t> bytes);
Bytes FromHex(std::wstring_view text);

} // namespace BoardStandIn
