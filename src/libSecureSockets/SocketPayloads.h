// The payloads of the frames that the client builds or reads. A request and its response share one layout; the
// defaults are what the client sends in the fields that only the server fills.
//
//     CSocketMessageHolder frame = MakeFrame(CClientHelloMessage{.clientId = 7});
//     std::optional<CClientHelloMessage> hello = ReadPayload<CClientHelloMessage>(*frame);
//
// Texts are in the ANSI code page. A `data` field does not own its bytes: read from a frame, it points into it.
#pragma once

#include "libSecureSockets/PayloadArchive.h"
#include "libSecureSockets/SocketMessage.h"

#include <optional>

namespace libSecureSockets
{

enum class ServerStatus : std::uint16_t
{
    Success = 0,
    Failure = 1,
    NoSuchProcess = 4,
    UnknownClientId = 5,
    UnknownMessageId = 6,
};

// Attaches to a server process and gets a client id (older servers).
struct CClientConnectMessage
{
    static constexpr DataType kDataType = DataType::ClientConnect;
    std::string serverProcessName{};
    std::uint32_t clientId = 0;
    ServerStatus status = ServerStatus::Failure;

    void Fields(auto& fields) { fields(serverProcessName, clientId, status); }
};

// Carries the SSL handshake and, with older servers, conference messages.
struct CClientUpdateMessage
{
    static constexpr DataType kDataType = DataType::ClientUpdate;
    ByteView data{};

    void Fields(auto& fields) { fields(data); }
};

// Every later frame, in both directions, is plain (older servers).
struct CCancelSecureChannelMessage
{
    static constexpr DataType kDataType = DataType::CancelSecureChannel;

    void Fields(auto& fields) { fields(); }
};

// Gets a client id, or resumes an earlier connection. Each side names the last frame that it received.
struct CClientHelloMessage
{
    static constexpr DataType kDataType = DataType::ClientHello;
    std::uint32_t clientId = 0;
    std::uint32_t lastMessageId = kNoMessageId;
    ServerStatus status = ServerStatus::Failure;

    void Fields(auto& fields) { fields(clientId, lastMessageId, status); }
};

// Attaches to a server process.
struct CClientConnect2Message
{
    static constexpr DataType kDataType = DataType::ClientConnect2;
    std::uint32_t clientId = 0;
    std::string serverProcessName{};
    ServerStatus status = ServerStatus::Failure;

    void Fields(auto& fields) { fields(clientId, serverProcessName, status); }
};

// Itself still encrypted; every later frame, in both directions, is plain.
struct CCancelSecureChannel2Message
{
    static constexpr DataType kDataType = DataType::CancelSecureChannel2;
    std::uint32_t clientId = 0;

    void Fields(auto& fields) { fields(clientId); }
};

// Carries a conference message.
struct CClientUpdate2Message
{
    static constexpr DataType kDataType = DataType::ClientUpdate2;
    std::uint32_t clientId = 0;
    std::uint32_t priority = 0;
    ByteView data{};

    void Fields(auto& fields)
    {
        auto dataLength = static_cast<std::uint32_t>(data.size()); // A reader goes by the size of the frame.
        fields(clientId, priority, dataLength, data);
    }
};

// The goodbye: the server need not wait for a recovery.
struct CClientDisconnectRequestMessage
{
    static constexpr DataType kDataType = DataType::ClientDisconnectRequest;
    std::uint32_t clientId = 0;
    ServerStatus status = ServerStatus::Failure;

    void Fields(auto& fields) { fields(clientId, status); }
};

// Asks for the client's address as the server sees it.
struct CClientExternalIPMessage
{
    static constexpr DataType kDataType = DataType::ClientExternalIP;
    std::uint32_t clientId = 0;
    std::string externalText1{};
    std::string externalText2{};

    void Fields(auto& fields) { fields(clientId, externalText1, externalText2); }
};

// Ties an audio channel to its conference connection, whose client id is `audioChannelId`.
struct CAudioClientHelloMessage
{
    static constexpr DataType kDataType = DataType::AudioClientHello;
    std::uint32_t clientId = 0;
    std::uint32_t audioChannelId = 0;

    void Fields(auto& fields) { fields(clientId, audioChannelId); }
};

// Asks for the server's UDP audio port.
struct CClientGetUDPPortMessage
{
    static constexpr DataType kDataType = DataType::ClientGetUDPPort;
    std::uint32_t clientId = 0;
    std::uint32_t ipVersion = 0;
    std::uint32_t udpPort = 0;

    void Fields(auto& fields) { fields(clientId, ipVersion, udpPort); }
};

// Asks for the server's version number.
struct CQCSGetVersionMessage
{
    static constexpr DataType kDataType = DataType::QCSGetVersion;
    std::uint32_t serverVersion = 0;

    void Fields(auto& fields) { fields(serverVersion); }
};

// Asks for the server's four-part version (older servers).
struct CQCSGetVersion2Message
{
    static constexpr DataType kDataType = DataType::QCSGetVersion2;
    ServerVersion version{};

    void Fields(auto& fields) { fields(version.major, version.minor, version.build, version.revision); }
};

// Asks for the server's four-part version.
struct CCorvaneGetVersion2Message
{
    static constexpr DataType kDataType = DataType::CorvaneGetVersion2;
    std::uint32_t clientId = 0;
    ServerVersion version{};

    void Fields(auto& fields) { fields(clientId, version.major, version.minor, version.build, version.revision); }
};

// An unnumbered post; the connection numbers it and sets its kind.
template <class Payload>
CSocketMessageHolder MakeFrame(Payload payload)
{
    CPayloadWriter writer;
    payload.Fields(writer);
    return std::make_shared<CSocketMessage>(Payload::kDataType, writer.GetBytes());
}

// Nothing when the payload is too short or a text lacks its terminator. The data type is not looked at.
template <class Payload>
std::optional<Payload> ReadPayload(const CSocketMessage& frame)
{
    CPayloadReader reader(frame.GetPayload());
    Payload payload;
    payload.Fields(reader);
    return reader.IsGood() ? std::optional(std::move(payload)) : std::nullopt;
}

} // namespace libSecureSockets
