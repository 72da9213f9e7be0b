// A self-describing list of typed values, carried by the three generic messages of the board SDK.
//
//     count (i32) | count × ( length n (i32) | type (byte) | value (n − 1 bytes) )
//
// Values are built from typed items and read back into typed outputs; a value may be read as its own type or as its
// partner (narrow and wide character, narrow and wide string).
#pragma once

#include "boardsdk/Message.h"

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace VariableType
{
inline constexpr uint8_t Byte = 1;
inline constexpr uint8_t Bool = 2;
inline constexpr uint8_t Char = 3;
inline constexpr uint8_t Short = 4;
inline constexpr uint8_t Int = 5;
inline constexpr uint8_t Float = 6;
inline constexpr uint8_t Double = 7;
inline constexpr uint8_t AnsiString = 8;
inline constexpr uint8_t Buffer = 9;
inline constexpr uint8_t WideString = 10;
inline constexpr uint8_t WideChar = 11;
} // namespace VariableType

// One value to store, made by the factory of its type.
struct VariableValue
{
    static VariableValue Byte(int value) { return {VariableType::Byte, static_cast<int64_t>(value)}; }
    static VariableValue Bool(bool value) { return {VariableType::Bool, static_cast<int64_t>(value)}; }
    static VariableValue Char(int value) { return {VariableType::Char, static_cast<int64_t>(value)}; }
    static VariableValue Short(int value) { return {VariableType::Short, static_cast<int64_t>(value)}; }
    static VariableValue Int(int32_t value) { return {VariableType::Int, static_cast<int64_t>(value)}; }
    // Stored in single precision.
    static VariableValue Float(double value) { return {VariableType::Float, value}; }
    static VariableValue Double(double value) { return {VariableType::Double, value}; }
    // Multibyte text of the current locale; null is no text.
    static VariableValue AnsiString(const char* text)
    {
        return {VariableType::AnsiString, std::string(text ? text : "")};
    }
    static VariableValue Buffer(std::span<const uint8_t> data)
    {
        return {VariableType::Buffer, Bytes(data.begin(), data.end())};
    }
    static VariableValue WideString(const wchar_t* text)
    {
        return {VariableType::WideString, std::wstring(text ? text : L"")};
    }
    static VariableValue WideChar(int value) { return {VariableType::WideChar, static_cast<int64_t>(value)}; }

    uint8_t type;
    std::variant<int64_t, double, std::string, std::wstring, Bytes> value;
};

// One output to read into; its type follows from the pointer. Strings and buffers read as empty for none.
struct VariableOut
{
    VariableOut(uint8_t* byte) : type(VariableType::Byte), target(byte) {}
    VariableOut(bool* flag) : type(VariableType::Bool), target(flag) {}
    VariableOut(char* character) : type(VariableType::Char), target(character) {}
    VariableOut(int16_t* number) : type(VariableType::Short), target(number) {}
    VariableOut(int32_t* number) : type(VariableType::Int), target(number) {}
    VariableOut(float* number) : type(VariableType::Float), target(number) {}
    VariableOut(double* number) : type(VariableType::Double), target(number) {}
    VariableOut(std::string* text) : type(VariableType::AnsiString), target(text) {}
    VariableOut(Bytes* data) : type(VariableType::Buffer), target(data) {}
    VariableOut(std::wstring* text) : type(VariableType::WideString), target(text) {}
    VariableOut(wchar_t* character) : type(VariableType::WideChar), target(character) {}

    uint8_t type;
    std::variant<uint8_t*, bool*, char*, int16_t*, int32_t*, float*, double*, std::string*, Bytes*, std::wstring*,
                 wchar_t*>
        target;
};

class CVariableData
{
public:
    CVariableData() = default;
    // A type outside 1 to 11 leaves the list empty.
    CVariableData(std::initializer_list<VariableValue> values);
    explicit CVariableData(const std::vector<VariableValue>& values);
    CVariableData(const CVariableData& other);
    CVariableData& operator=(const CVariableData& other);
    virtual ~CVariableData() = default;

    // Reads the first outputs.size() values in order. False, with the values before the stop written, when there are
    // fewer values, a type differs, or a value is malformed; nothing is written when there are fewer values.
    bool GetValues(std::initializer_list<VariableOut> outputs) const;

    int32_t GetCount() const { return static_cast<int32_t>(m_elements.size()); }
    void Clear() { m_elements.clear(); }
    // Clears, then makes n empty elements.
    void Resize(int32_t n);

    int32_t GetSerializedSize() const;
    void Serialize(CWriteCursor& cursor) const;
    // False, leaving the list empty, for a count or an element length that does not fit the body.
    bool Deserialize(CReadCursor& cursor);

private:
    void Build(std::span<const VariableValue> values);

    std::vector<CIntfRef<MessageBufferIntf>> m_elements;
};

// A list as the whole payload; the three kinds of message share the layout. Each copies the list it is given.
template <class Base>
class CVariableDataMessageBase : public Base
{
public:
    template <class... BaseArguments>
    explicit CVariableDataMessageBase(const CVariableData* data, BaseArguments... arguments)
        : Base(arguments...), m_data(data ? *data : CVariableData())
    {
    }
    CVariableData& GetVariableData() { return m_data; }

    int32_t GetPayloadSize() override { return m_data.GetSerializedSize(); }
    void SerializePayload(CWriteCursor& cursor) override { m_data.Serialize(cursor); }
    bool DeserializePayload(CReadCursor& cursor) override { return m_data.Deserialize(cursor); }

private:
    CVariableData m_data;
};

class CVariableDataAsyncMessage : public CVariableDataMessageBase<CAsyncMessageBase>
{
public:
    CVariableDataAsyncMessage(int32_t messageId, const CVariableData* data) : CVariableDataMessageBase(data, messageId)
    {
    }
};

class CVariableDataRequestMessage : public CVariableDataMessageBase<CBlockingRequestMessageBase>
{
public:
    CVariableDataRequestMessage(int32_t messageId, int32_t responseId, const CVariableData* data)
        : CVariableDataMessageBase(data, messageId, responseId)
    {
    }
};

class CVariableDataResponseMessage : public CVariableDataMessageBase<CBlockingResponseMessageBase>
{
public:
    CVariableDataResponseMessage(int32_t messageId, int32_t correlationId, const CVariableData* data)
        : CVariableDataMessageBase(data, messageId, correlationId)
    {
    }
};

void CreateVariableDataAsyncMessage(CIntfRef<MessageIntf>& message, int32_t messageId, const CVariableData* data);
void CreateVariableDataRequestMessage(CIntfRef<MessageIntf>& message, int32_t messageId, int32_t responseId,
                                      const CVariableData* data);
void CreateVariableDataResponseMessage(CIntfRef<MessageIntf>& message, int32_t messageId, int32_t correlationId,
                                       const CVariableData* data);
