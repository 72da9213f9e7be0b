// The messages of the board bus: one-way notifications, requests that expect an answer, and the answers.
//
// A sender builds a message, hands it to the bus, and the thread that sends it serialises it once. A receiver builds an
// empty message of the expected class and id and lets it Deserialize the body. A message is filled by one thread;
// once handed on, only its count and, for a request, its wait event and answer are touched by others.
#pragma once

#include "boardsdk/Locks.h"
#include "boardsdk/MessageBuffer.h"
#include "boardsdk/MessageCodec.h"

#include <cstdint>

class MessageIntf : public virtual ObjectIntf
{
public:
    virtual int32_t GetMessageID() = 0;
    virtual uint8_t GetMessageKind() = 0;
    // Of the body: header and payload.
    virtual int32_t GetMessageSize() = 0;
    // A new buffer with the body; empty only when the payload did not fit its announced size (a fault of the class).
    virtual void Serialize(CIntfRef<MessageBufferIntf>& buffer) = 0;
    // False for no buffer, another id or kind, or a payload that is short or refused. Fields read before a refusal
    // keep their new values.
    virtual bool Deserialize(MessageBufferIntf* buffer) = 0;
    virtual void Dump() = 0;
    virtual int32_t GetPayloadSize() = 0;
    virtual void SerializePayload(CWriteCursor& cursor) = 0;
    // False refuses the body. A read past the end fails the cursor, which refuses it too.
    virtual bool DeserializePayload(CReadCursor& cursor) = 0;
};

class CMessageCommonBase : public MessageIntf
{
public:
    static constexpr int32_t kHeaderSize = 5; // id and kind

    explicit CMessageCommonBase(int32_t messageId) : m_iMessageID(messageId) {}

    int32_t GetMessageID() override { return m_iMessageID; }
    int32_t GetHeaderSize() const { return kHeaderSize; }
    void WriteHeader(CWriteCursor& cursor);
    // Reads id and kind; true when both are the message's own.
    bool CheckHeader(CReadCursor& cursor);

protected:
    void SerializeWith(CIntfRef<MessageBufferIntf>& buffer, int32_t correlationId, bool withCorrelation);
    bool ReadBody(MessageBufferIntf* buffer, class CBlockingMessageCommonBase* blocking);

private:
    int32_t m_iMessageID;
};

class CAsyncMessageBase : public CMessageCommonBase
{
public:
    using CMessageCommonBase::CMessageCommonBase;

    uint8_t GetMessageKind() override { return MessageKind::OneWay; }
    int32_t GetMessageSize() override { return kHeaderSize + GetPayloadSize(); }
    void Serialize(CIntfRef<MessageBufferIntf>& buffer) override;
    bool Deserialize(MessageBufferIntf* buffer) override;
    void Dump() override {}
};

class CBlockingMessageCommonBase : public CMessageCommonBase
{
public:
    static constexpr int32_t kBlockingHeaderSize = 9; // id, kind and correlation id

    CBlockingMessageCommonBase(int32_t messageId, int32_t correlationId)
        : CMessageCommonBase(messageId), m_iCorrelationID(correlationId)
    {
    }

    int32_t GetCorrelationID() const { return m_iCorrelationID; }
    void SetCorrelationID(int32_t id) { m_iCorrelationID = id; }

    int32_t GetMessageSize() override { return kBlockingHeaderSize + GetPayloadSize(); }
    void Serialize(CIntfRef<MessageBufferIntf>& buffer) override;
    bool Deserialize(MessageBufferIntf* buffer) override;
    void Dump() override {}

private:
    int32_t m_iCorrelationID;
};

// A request. Its correlation id, set at construction, is never 0 and no other live request of the process has it.
// SetResponse is called on the bus's incoming-queue thread; WaitForResponse on the thread that sent the request.
class CBlockingRequestMessageBase : public CBlockingMessageCommonBase
{
public:
    // In the board SDK's pairs the answer's id is the request's plus one.
    CBlockingRequestMessageBase(int32_t messageId, int32_t responseId);

    uint8_t GetMessageKind() override { return MessageKind::Request; }
    int32_t GetResponseID() const { return m_iResponseID; }

    // Keeps the answer's body and wakes the waiter.
    void SetResponse(MessageBufferIntf* buffer);
    // Empties `buffer`, waits up to the time-out and hands over the answer when it came.
    void WaitForResponse(CIntfRef<MessageBufferIntf>& buffer, DWORD timeOutMs);

private:
    int32_t m_iResponseID;
    CWaitEvent m_responseEvent;
    CSCriticalSection m_responseLock;
    CIntfRef<MessageBufferIntf> m_response;
};

class CBlockingResponseMessageBase : public CBlockingMessageCommonBase
{
public:
    // A message built only to read a received body may take any correlation id: reading replaces it.
    using CBlockingMessageCommonBase::CBlockingMessageCommonBase;

    uint8_t GetMessageKind() override { return MessageKind::Response; }
};

// The first frame that a client sends on a new connection: the version of the SDK that it speaks.
class CRegistrationMessage : public CAsyncMessageBase
{
public:
    static constexpr int32_t kMessageId = 1;

    explicit CRegistrationMessage(int32_t registrationId = 0)
        : CAsyncMessageBase(kMessageId), m_iRegistrationID(registrationId)
    {
    }

    int32_t GetRegistrationID() const { return m_iRegistrationID; }

    void Dump() override;
    int32_t GetPayloadSize() override { return CMessageCodec::SizeOfInt(); }
    void SerializePayload(CWriteCursor& cursor) override { CMessageCodec::WriteInt(cursor, m_iRegistrationID); }
    bool DeserializePayload(CReadCursor& cursor) override
    {
        m_iRegistrationID = CMessageCodec::ReadInt(cursor);
        return true;
    }

private:
    int32_t m_iRegistrationID;
};

void CreateRegistrationMessage(CIntfRef<MessageIntf>& message, int32_t registrationId);
