#include "boardsdk/MessageBuffer.h"

namespace
{
constexpr size_t kIdSize = 4;
constexpr size_t kKindOffset = 4;
constexpr size_t kCorrelationOffset = 5;
constexpr size_t kBlockingHeaderSize = 9;
} // namespace

void CreateMessageBuffer(CIntfRef<MessageBufferIntf>& buffer, int32_t size)
{
    buffer = new CMessageBuffer(size);
}

void CreateMessageBuffer(CIntfRef<MessageBufferIntf>& buffer, Bytes data)
{
    buffer = new CMessageBuffer(std::move(data));
}

int32_t PeekMessageId(MessageBufferIntf& buffer)
{
    const std::span<uint8_t> body = buffer.Span();
    if (body.size() < kIdSize)
        return 0;
    CReadCursor cursor(body);
    return CMessageCodec::ReadInt(cursor);
}

int32_t PeekCorrelationId(MessageBufferIntf& buffer)
{
    const std::span<uint8_t> body = buffer.Span();
    if (body.size() < kBlockingHeaderSize || body[kKindOffset] != MessageKind::Response)
        return 0;
    CReadCursor cursor(body.subspan(kCorrelationOffset));
    return CMessageCodec::ReadInt(cursor);
}

uint8_t PeekMessageKind(MessageBufferIntf& buffer)
{
    const std::span<uint8_t> body = buffer.Span();
    return body.size() > kKindOffset ? body[kKindOffset] : MessageKind::OneWay;
}
