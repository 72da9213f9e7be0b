#include "boardsdk/Message.h"

#include "boardsdk/BusLog.h"

#include <atomic>

void CMessageCommonBase::WriteHeader(CWriteCursor& cursor)
{
    CMessageCodec::WriteInt(cursor, GetMessageID());
    CMessageCodec::WriteByte(cursor, GetMessageKind());
}

bool CMessageCommonBase::CheckHeader(CReadCursor& cursor)
{
    const int32_t id = CMessageCodec::ReadInt(cursor);
    const uint8_t kind = CMessageCodec::ReadByte(cursor);
    return !cursor.failed && id == GetMessageID() && kind == GetMessageKind();
}

void CMessageCommonBase::SerializeWith(CIntfRef<MessageBufferIntf>& buffer, int32_t correlationId, bool withCorrelation)
{
    CIntfRef<MessageBufferIntf> body;
    CreateMessageBuffer(body, GetMessageSize());
    CWriteCursor cursor(body->Span());
    WriteHeader(cursor);
    if (withCorrelation)
        CMessageCodec::WriteInt(cursor, correlationId);
    SerializePayload(cursor);
    if (cursor.failed || cursor.Remaining() != 0)
    {
        LogMessage("CMessageCommonBase::Serialize: message %d does not fill its announced size.\n", GetMessageID());
        buffer.Reset();
        return;
    }
    buffer = body;
}

// Bytes after the payload are ignored: some layouts reserve room that they do not fill.
bool CMessageCommonBase::ReadBody(MessageBufferIntf* buffer, CBlockingMessageCommonBase* blocking)
{
    if (!buffer)
        return false;
    const CIntfRef<MessageBufferIntf> hold(buffer);
    CReadCursor cursor(buffer->Span());
    if (!CheckHeader(cursor))
        return false;
    if (blocking)
    {
        const int32_t correlationId = CMessageCodec::ReadInt(cursor);
        if (cursor.failed)
            return false;
        blocking->SetCorrelationID(correlationId);
    }
    return DeserializePayload(cursor) && !cursor.failed;
}

void CAsyncMessageBase::Serialize(CIntfRef<MessageBufferIntf>& buffer)
{
    SerializeWith(buffer, 0, false);
}

bool CAsyncMessageBase::Deserialize(MessageBufferIntf* buffer)
{
    return ReadBody(buffer, nullptr);
}

void CBlockingMessageCommonBase::Serialize(CIntfRef<MessageBufferIntf>& buffer)
{
    SerializeWith(buffer, m_iCorrelationID, true);
}

bool CBlockingMessageCommonBase::Deserialize(MessageBufferIntf* buffer)
{
    return ReadBody(buffer, this);
}

namespace
{
int32_t NextCorrelationId()
{
    static std::atomic<uint32_t> last{0};
    uint32_t id;
    do
        id = last.fetch_add(1, std::memory_order_relaxed) + 1;
    while (id == 0);
    return static_cast<int32_t>(id);
}
} // namespace

CBlockingRequestMessageBase::CBlockingRequestMessageBase(int32_t messageId, int32_t responseId)
    : CBlockingMessageCommonBase(messageId, NextCorrelationId()), m_iResponseID(responseId)
{
}

void CBlockingRequestMessageBase::SetResponse(MessageBufferIntf* buffer)
{
    {
        const CCriticalSectionProtectScope hold(m_responseLock);
        m_response = buffer;
    }
    m_responseEvent.Set();
}

void CBlockingRequestMessageBase::WaitForResponse(CIntfRef<MessageBufferIntf>& buffer, DWORD timeOutMs)
{
    buffer.Reset();
    if (::WaitForSingleObject(m_responseEvent.GetHandle(), timeOutMs) != WAIT_OBJECT_0)
        return;
    const CCriticalSectionProtectScope hold(m_responseLock);
    buffer = m_response;
}

void CRegistrationMessage::Dump()
{
    DebugTrace("CRegistrationMessage: m_iRegistrationID = %d.\n", m_iRegistrationID);
}

void CreateRegistrationMessage(CIntfRef<MessageIntf>& message, int32_t registrationId)
{
    message = new CRegistrationMessage(registrationId);
}
