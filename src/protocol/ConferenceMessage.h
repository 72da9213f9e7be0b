// The base of everything that client and servers say to each other. A message is a plain value with public fields,
// used by one thread at a time.
//
// To receive, decode the payload with a bare CConferenceMessage, which reads the header only; switch on its typeId;
// then decode the same payload with the class of that type. The reply to a request has the request's class.
#pragma once

#include "protocol/FieldArchive.h"
#include "protocol/MessageType.h"

namespace CorvaneClient
{

// Images and video frames travel in blocks of at most this many bytes.
inline constexpr std::size_t kMaxBlockSize = 3992;

class CConferenceMessage
{
public:
    CConferenceMessage() = default;
    explicit CConferenceMessage(MessageType type) : typeId(type) {}
    CConferenceMessage(const CConferenceMessage&) = default;
    CConferenceMessage& operator=(const CConferenceMessage&) = default;
    virtual ~CConferenceMessage();

    // Header and fields, laid out as `version` demands.
    std::vector<std::uint8_t> Encode() const;
    std::size_t GetEncodedSize() const;

    // False when the sender is too old or a field is cut short or absurd; the fields from there on keep their
    // values. Bytes after the last field are ignored, as newer peers may add fields.
    [[nodiscard]] bool Decode(std::span<const std::uint8_t> payload);

    // Sets the fields that follow the header from `source`. False where the class refuses what it was given.
    [[nodiscard]] bool Fill(IFieldSource& source);

    static constexpr std::size_t GetHeaderSize(std::uint32_t version)
    {
        return version >= kExtendedProtocolVersion ? 16 : 8;
    }

    std::uint32_t version = kProtocolVersion; // the sender's, once decoded
    MessageType typeId = MessageType::BaseTypeInvalid;
    std::uint32_t extraWord1 = 0;
    std::uint32_t extraWord2 = 0;

protected:
    // Lists what follows the header, in wire order. Changes the message only when the archive is reading.
    virtual void Fields(CFieldArchive& fields);

private:
    void HeaderAndFields(CFieldArchive& fields);
};

// Gives a message class its type id.
template <MessageType Type>
class CTypedMessage : public CConferenceMessage
{
public:
    static constexpr MessageType kType = Type;

    CTypedMessage() : CConferenceMessage(Type) {}
};

// A message that only turns something on or off.
template <MessageType Type>
class CSwitchMessage : public CTypedMessage<Type>
{
public:
    explicit CSwitchMessage(bool enabled = false) : enabled(enabled) {}

    bool enabled;

private:
    void Fields(CFieldArchive& fields) override { fields(enabled); }
};

// Whether the server offers a feature. The client asks with (true, false); the server also tells unasked.
template <MessageType Type>
class CServerFeatureMessage : public CTypedMessage<Type>
{
public:
    CServerFeatureMessage() = default;
    CServerFeatureMessage(bool spareFlag, bool enabled) : spareFlag(spareFlag), enabled(enabled) {}

    bool spareFlag = false;
    bool enabled = false;

private:
    void Fields(CFieldArchive& fields) override { fields(spareFlag, enabled); }
};

} // namespace CorvaneClient
