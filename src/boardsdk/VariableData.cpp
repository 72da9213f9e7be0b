#include "boardsdk/VariableData.h"

#include "boardsdk/StringUtil.h"

namespace
{
bool IsKnownType(uint8_t type)
{
    return type >= VariableType::Byte && type <= VariableType::WideChar;
}

// The one other type that a stored value may be read as.
uint8_t PartnerOf(uint8_t type)
{
    switch (type)
    {
    case VariableType::Char:
        return VariableType::WideChar;
    case VariableType::WideChar:
        return VariableType::Char;
    case VariableType::AnsiString:
        return VariableType::WideString;
    case VariableType::WideString:
        return VariableType::AnsiString;
    default:
        return 0;
    }
}

// The type byte and the value, in the field encodings.
void Encode(const VariableValue& item, CWriteCursor& cursor)
{
    const auto integer = [&] { return std::get<int64_t>(item.value); };
    CMessageCodec::WriteByte(cursor, item.type);
    switch (item.type)
    {
    case VariableType::Byte:
        CMessageCodec::WriteByte(cursor, static_cast<uint8_t>(integer()));
        break;
    case VariableType::Bool:
        CMessageCodec::WriteBool(cursor, integer() != 0);
        break;
    case VariableType::Char:
        CMessageCodec::WriteChar(cursor, static_cast<char>(integer()));
        break;
    case VariableType::Short:
        CMessageCodec::WriteShort(cursor, static_cast<uint16_t>(integer()));
        break;
    case VariableType::Int:
        CMessageCodec::WriteInt(cursor, static_cast<int32_t>(integer()));
        break;
    case VariableType::Float:
        CMessageCodec::WriteFloat(cursor, static_cast<float>(std::get<double>(item.value)));
        break;
    case VariableType::Double:
        CMessageCodec::WriteDouble(cursor, std::get<double>(item.value));
        break;
    case VariableType::AnsiString:
        CMessageCodec::WriteAnsiString(cursor, std::get<std::string>(item.value));
        break;
    case VariableType::Buffer:
        CMessageCodec::WriteBuffer(cursor, std::get<Bytes>(item.value));
        break;
    case VariableType::WideString:
        CMessageCodec::WriteString(cursor, std::get<std::wstring>(item.value));
        break;
    case VariableType::WideChar:
        CMessageCodec::WriteWChar(cursor, static_cast<wchar_t>(integer()));
        break;
    }
}

// The type byte and the value.
int32_t EncodedSize(const VariableValue& item)
{
    return CMessageCodec::SizeOfByte() + [&] {
        switch (item.type)
        {
        case VariableType::Byte:
            return CMessageCodec::SizeOfByte();
        case VariableType::Bool:
            return CMessageCodec::SizeOfBool();
        case VariableType::Char:
            return CMessageCodec::SizeOfChar();
        case VariableType::Short:
            return CMessageCodec::SizeOfShort();
        case VariableType::WideChar:
            return CMessageCodec::SizeOfWChar();
        case VariableType::Int:
            return CMessageCodec::SizeOfInt();
        case VariableType::Float:
            return CMessageCodec::SizeOfFloat();
        case VariableType::Double:
            return CMessageCodec::SizeOfDouble();
        case VariableType::AnsiString:
            return CMessageCodec::SizeOfAnsiString(std::get<std::string>(item.value));
        case VariableType::Buffer:
            return CMessageCodec::SizeOfBuffer(std::get<Bytes>(item.value));
        case VariableType::WideString:
            return CMessageCodec::SizeOfString(std::get<std::wstring>(item.value));
        default:
            return 0;
        }
    }();
}

// Reads the value after the type byte into the output, as the output's type. False when the bytes run short.
bool Decode(CReadCursor& cursor, const VariableOut& output)
{
    std::visit(
        [&](auto* target) {
            using Target = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<Target, uint8_t>)
                *target = CMessageCodec::ReadByte(cursor);
            else if constexpr (std::is_same_v<Target, bool>)
                *target = CMessageCodec::ReadBool(cursor);
            else if constexpr (std::is_same_v<Target, char>)
                *target = CMessageCodec::ReadChar(cursor);
            else if constexpr (std::is_same_v<Target, int16_t>)
                *target = static_cast<int16_t>(CMessageCodec::ReadShort(cursor));
            else if constexpr (std::is_same_v<Target, int32_t>)
                *target = CMessageCodec::ReadInt(cursor);
            else if constexpr (std::is_same_v<Target, float>)
                *target = CMessageCodec::ReadFloat(cursor);
            else if constexpr (std::is_same_v<Target, double>)
                *target = CMessageCodec::ReadDouble(cursor);
            else if constexpr (std::is_same_v<Target, std::string>)
                *target = CMessageCodec::ReadAnsiString(cursor).value_or(std::string());
            else if constexpr (std::is_same_v<Target, Bytes>)
                CMessageCodec::ReadBuffer(cursor, *target);
            else if constexpr (std::is_same_v<Target, std::wstring>)
                *target = CMessageCodec::ReadString(cursor).value_or(std::wstring());
            else
                *target = CMessageCodec::ReadWChar(cursor);
        },
        output.target);
    return !cursor.failed;
}
} // namespace

CVariableData::CVariableData(std::initializer_list<VariableValue> values)
{
    Build({values.begin(), values.size()});
}

CVariableData::CVariableData(const std::vector<VariableValue>& values)
{
    Build(values);
}

void CVariableData::Build(std::span<const VariableValue> values)
{
    for (const VariableValue& item : values)
    {
        if (!IsKnownType(item.type))
        {
            Clear();
            return;
        }
        CIntfRef<MessageBufferIntf> element;
        CreateMessageBuffer(element, EncodedSize(item));
        CWriteCursor cursor(element->Span());
        Encode(item, cursor);
        m_elements.push_back(element);
    }
}

CVariableData::CVariableData(const CVariableData& other)
{
    *this = other;
}

CVariableData& CVariableData::operator=(const CVariableData& other)
{
    if (this == &other)
        return *this;
    m_elements.clear();
    for (const CIntfRef<MessageBufferIntf>& element : other.m_elements)
    {
        CIntfRef<MessageBufferIntf> copy;
        const std::span<uint8_t> bytes = element ? element->Span() : std::span<uint8_t>();
        CreateMessageBuffer(copy, Bytes(bytes.begin(), bytes.end()));
        m_elements.push_back(copy);
    }
    return *this;
}

bool CVariableData::GetValues(std::initializer_list<VariableOut> outputs) const
{
    if (outputs.size() < 1 || outputs.size() > m_elements.size())
        return false;
    size_t index = 0;
    for (const VariableOut& output : outputs)
    {
        const std::span<uint8_t> element = m_elements[index++]->Span();
        CReadCursor cursor(element);
        const uint8_t stored = CMessageCodec::ReadByte(cursor);
        if (cursor.failed || (output.type != stored && output.type != PartnerOf(stored)))
            return false;
        if (!Decode(cursor, output))
            return false;
    }
    return true;
}

void CVariableData::Resize(int32_t n)
{
    Clear();
    for (int32_t i = 0; i < n; ++i)
    {
        CIntfRef<MessageBufferIntf> element;
        CreateMessageBuffer(element, 0);
        m_elements.push_back(element);
    }
}

int32_t CVariableData::GetSerializedSize() const
{
    int32_t size = CMessageCodec::SizeOfInt();
    for (const CIntfRef<MessageBufferIntf>& element : m_elements)
        size += CMessageCodec::SizeOfInt() + element->GetSize();
    return size;
}

void CVariableData::Serialize(CWriteCursor& cursor) const
{
    CMessageCodec::WriteInt(cursor, GetCount());
    for (const CIntfRef<MessageBufferIntf>& element : m_elements)
        CMessageCodec::WriteBuffer(cursor, element->Span());
}

bool CVariableData::Deserialize(CReadCursor& cursor)
{
    Clear();
    const int32_t count = CMessageCodec::ReadInt(cursor);
    // Each element takes at least its 4-byte length.
    if (!cursor.CanHold(count, CMessageCodec::SizeOfInt()))
        return false;
    m_elements.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        Bytes bytes;
        CMessageCodec::ReadBuffer(cursor, bytes);
        if (cursor.failed)
        {
            Clear();
            return false;
        }
        CIntfRef<MessageBufferIntf> element;
        CreateMessageBuffer(element, std::move(bytes));
        m_elements.push_back(element);
    }
    return true;
}

void CreateVariableDataAsyncMessage(CIntfRef<MessageIntf>& message, int32_t messageId, const CVariableData* data)
{
    message = new CVariableDataAsyncMessage(messageId, data);
}

void CreateVariableDataRequestMessage(CIntfRef<MessageIntf>& message, int32_t messageId, int32_t responseId,
                                      const CVariableData* data)
{
    message = new CVariableDataRequestMessage(messageId, responseId, data);
}

void CreateVariableDataResponseMessage(CIntfRef<MessageIntf>& message, int32_t messageId, int32_t correlationId,
                                       const CVariableData* data)
{
    message = new CVariableDataResponseMessage(messageId, correlationId, data);
}
