#include "libSecureSockets/SocketMessage.h"

#include "libSecureSockets/SocketPayloads.h"

#include <cstring>

namespace libSecureSockets
{

FrameHeader FrameHeader::Read(std::span<const std::uint8_t, kFrameHeaderSize> bytes)
{
    FrameHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

bool FrameHeader::HasValidKind() const
{
    return kind >= FrameKind::Post && kind <= FrameKind::Response;
}

bool FrameHeader::HasValidDataType() const
{
    return dataType >= DataType::ClientConnect && dataType <= DataType::CorvaneGetAPIVersion2;
}

bool FrameHeader::HasValidPayloadSize() const
{
    return payloadSize >= 0 && payloadSize <= kMaxPayloadSize;
}

CSocketMessage::CSocketMessage(DataType dataType, ByteView payload)
    : CSocketMessage(FrameHeader{.dataType = dataType}, payload)
{
}

CSocketMessage::CSocketMessage(const FrameHeader& header, ByteView payload) : m_block(kFrameHeaderSize + payload.size())
{
    WriteHeader({header.messageId, header.kind, header.dataType, static_cast<std::int32_t>(payload.size())});
    std::ranges::copy(payload, m_block.begin() + kFrameHeaderSize);
}

FrameHeader CSocketMessage::GetHeader() const
{
    return FrameHeader::Read(GetBuffer().first<kFrameHeaderSize>());
}

void CSocketMessage::SetMessageId(std::uint32_t messageId)
{
    FrameHeader header = GetHeader();
    header.messageId = messageId;
    WriteHeader(header);
}

void CSocketMessage::SetKind(FrameKind kind)
{
    FrameHeader header = GetHeader();
    header.kind = kind;
    WriteHeader(header);
}

void CSocketMessage::WriteHeader(const FrameHeader& header)
{
    std::memcpy(m_block.data(), &header, sizeof header);
}

MessageCategory SocketMessageGetCategory(const CSocketMessage& frame)
{
    switch (frame.GetDataType())
    {
    case DataType::ClientUpdate2:
        return MessageCategory::ClientUpdate;
    case DataType::ServerUpdate:
        return MessageCategory::ServerUpdate;
    case DataType::ClientDisconnected:
        return MessageCategory::ClientDisconnected;
    case DataType::ServerClientRecovering:
        return MessageCategory::ClientRecovering;
    case DataType::HTTPGet:
        return MessageCategory::HTTPGet;
    default:
        return MessageCategory::Other;
    }
}

UpdateData SocketMessageGetUpdateData(const CSocketMessage& frame)
{
    if (frame.GetDataType() != DataType::ClientUpdate2)
        return {};
    const auto update = ReadPayload<CClientUpdate2Message>(frame);
    return update ? UpdateData{update->priority != 0, update->data} : UpdateData{};
}

} // namespace libSecureSockets
