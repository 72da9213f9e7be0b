// The frame: the unit that travels between client and server, on TCP connections and in datagrams alike.
// Its payloads are laid out in SocketPayloads.h.
#pragma once

#include "libSecureSockets/SocketTypes.h"

#include <memory>

namespace libSecureSockets
{

enum class FrameKind : std::int16_t
{
    Post = 1,     // One-way.
    Request = 2,  // The sender waits for a response.
    Response = 3, // Carries the id of the request that it answers.
};

enum class DataType : std::int16_t
{
    ClientConnect = 1,
    ClientUpdate = 2,
    ClientDisconnected = 3,
    ServerConnect = 4,
    ServerUpdate = 5,
    CancelSecureChannel = 8,
    ClientHello = 9,
    ClientConnect2 = 10,
    CancelSecureChannel2 = 11,
    ClientUpdate2 = 12,
    ClientDisconnectRequest = 13,
    ServerTerminateConnections = 15,
    ServerClientRecovering = 16,
    CancelConnectionRecovery = 17,
    ClientExternalIP = 18,
    HTTPGet = 19,
    AudioClientHello = 20,
    ClientGetUDPPort = 21,
    ClientGetIDForPSTN = 22,
    ClientRemoveIDForPSTN = 23,
    ServerRemoveAllIDForPSTN = 24,
    QCSGetComponentCompatibility = 25,
    ClientGetComponentCompatibility = 26,
    ClientGetIDForGCN = 27,
    ClientRemoveIDForGCN = 28,
    ServerRemoveAllIDForGCN = 29,
    QCSGetVersion = 100,
    QCSUpgradeGetSize = 101,
    QCSUpgradeGetData = 102,
    QCSGetVersion2 = 104,
    CorvaneGetAPIVersion = 105,
    CorvaneGetVersion2 = 106,
    CorvaneGetAPIVersion2 = 107,
};

inline constexpr std::uint32_t kNoMessageId = 0xFFFFFFFF;
inline constexpr std::size_t kFrameHeaderSize = 12;
inline constexpr std::int32_t kMaxPayloadSize = 2'000'000;
// The longest message that one frame carries: room is left for the update's own fields and for the headers and
// padding of the SSL records.
inline constexpr std::size_t kMaxMessageSize = kMaxPayloadSize - 16'000;

// Wire format: little-endian and never encrypted.
struct FrameHeader
{
    std::uint32_t messageId = kNoMessageId;
    FrameKind kind = FrameKind::Post;
    DataType dataType{};
    std::int32_t payloadSize = 0;

    static FrameHeader Read(std::span<const std::uint8_t, kFrameHeaderSize> bytes);

    // A receiver rejects a header that fails any of these.
    bool HasValidKind() const;
    bool HasValidDataType() const;
    bool HasValidPayloadSize() const;
};
static_assert(sizeof(FrameHeader) == kFrameHeaderSize);

// Header and payload in one block, as they go onto the wire. Once a frame is queued, threads share it and only read it.
class CSocketMessage
{
public:
    // An unnumbered post.
    CSocketMessage(DataType dataType, ByteView payload);
    // Takes id, kind and data type from `header`; the size is that of `payload`.
    CSocketMessage(const FrameHeader& header, ByteView payload);

    FrameHeader GetHeader() const;
    std::uint32_t GetMessageId() const { return GetHeader().messageId; }
    FrameKind GetKind() const { return GetHeader().kind; }
    DataType GetDataType() const { return GetHeader().dataType; }
    void SetMessageId(std::uint32_t messageId);
    void SetKind(FrameKind kind);

    ByteView GetPayload() const { return GetBuffer().subspan(kFrameHeaderSize); }
    std::size_t GetPayloadSize() const { return m_block.size() - kFrameHeaderSize; }
    ByteView GetBuffer() const { return m_block; }
    std::size_t GetFrameSize() const { return m_block.size(); }

private:
    void WriteHeader(const FrameHeader& header);

    Bytes m_block;
};

using CSocketMessageHolder = std::shared_ptr<CSocketMessage>;

enum class MessageCategory
{
    Other = 0,
    ClientUpdate = 1, // Carries a conference message: see SocketMessageGetUpdateData.
    ServerUpdate = 2,
    ClientDisconnected = 3,
    ClientRecovering = 4,
    HTTPGet = 5,
};

MessageCategory SocketMessageGetCategory(const CSocketMessage& frame);

struct UpdateData
{
    bool priority = false;
    ByteView data; // Points into the frame.
};

// The conference message in a frame of the category ClientUpdate. Any other frame, or a truncated one, has no data.
UpdateData SocketMessageGetUpdateData(const CSocketMessage& frame);

} // namespace libSecureSockets
