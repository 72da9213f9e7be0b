// The body of one frame: everything after the 4-byte length that only the socket sees.
//
//     length (4) | message id (4) | kind (1) | correlation id (4, requests and responses only) | payload
//
// A buffer is filled by one thread and only read once it has been handed on.
#pragma once

#include "boardsdk/MessageCodec.h"
#include "boardsdk/Object.h"

#include <cstdint>
#include <span>

class MessageBufferIntf : public virtual ObjectIntf
{
public:
    virtual int32_t GetSize() = 0;
    // Replaces the bytes; the old ones are freed.
    virtual void SetData(Bytes data) = 0;
    // Either pointer may be null.
    virtual void GetData(uint8_t** data, int32_t* size) = 0;

    std::span<uint8_t> Span()
    {
        uint8_t* data = nullptr;
        int32_t size = 0;
        GetData(&data, &size);
        return {data, static_cast<size_t>(size)};
    }
};

class CMessageBuffer : public MessageBufferIntf
{
public:
    // `size` zeroed bytes.
    explicit CMessageBuffer(int32_t size = 0) : m_data(size > 0 ? size : 0) {}
    explicit CMessageBuffer(Bytes data) : m_data(std::move(data)) {}

    int32_t GetSize() override { return static_cast<int32_t>(m_data.size()); }
    void SetData(Bytes data) override { m_data = std::move(data); }
    void GetData(uint8_t** data, int32_t* size) override
    {
        if (data)
            *data = m_data.empty() ? nullptr : m_data.data();
        if (size)
            *size = GetSize();
    }

private:
    Bytes m_data;
};

void CreateMessageBuffer(CIntfRef<MessageBufferIntf>& buffer, int32_t size);
void CreateMessageBuffer(CIntfRef<MessageBufferIntf>& buffer, Bytes data);

// What identifies a frame, read from the front of its body without decoding it.
namespace MessageKind
{
inline constexpr uint8_t OneWay = 1;
inline constexpr uint8_t Request = 2;
inline constexpr uint8_t Response = 3;
} // namespace MessageKind

// 0 for a body shorter than 4 bytes.
int32_t PeekMessageId(MessageBufferIntf& buffer);
// The correlation id of a response (kind 3) of at least 9 bytes; 0 for every other body.
int32_t PeekCorrelationId(MessageBufferIntf& buffer);
// The kind byte of a body of at least 5 bytes, else one-way.
uint8_t PeekMessageKind(MessageBufferIntf& buffer);
