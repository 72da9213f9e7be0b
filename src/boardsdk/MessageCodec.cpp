#include "boardsdk/MessageCodec.h"

#include "boardsdk/BusLog.h"
#include "boardsdk/StringUtil.h"

#include <bit>
#include <cstring>

uint8_t* CWriteCursor::Take(size_t n)
{
    if (failed || Remaining() < n)
    {
        failed = true;
        return nullptr;
    }
    return std::exchange(pos, pos + n);
}

const uint8_t* CReadCursor::Take(size_t n)
{
    if (failed || static_cast<size_t>(end - pos) < n)
    {
        failed = true;
        return nullptr;
    }
    return std::exchange(pos, pos + n);
}

bool CReadCursor::CanHold(int64_t count, int64_t itemSize)
{
    if (count < 0 || itemSize < 0 || (itemSize > 0 && count > static_cast<int64_t>(Remaining()) / itemSize))
        failed = true;
    return !failed;
}

namespace
{
void WriteBigEndian(CWriteCursor& cursor, uint32_t value, int bytes)
{
    if (uint8_t* at = cursor.Take(bytes))
    {
        for (int i = 0; i < bytes; ++i)
            at[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

uint32_t ReadBigEndian(CReadCursor& cursor, int bytes)
{
    const uint8_t* at = cursor.Take(bytes);
    uint32_t value = 0;
    for (int i = 0; at && i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}
} // namespace

std::string CMessageCodec::WireForm(std::wstring_view text)
{
    std::optional<std::string> utf8 = CStringUtil::WideToUtf8(text);
    if (!utf8)
        return {};
    if (utf8->size() > kMaxStringBytes)
    {
        LogMessage("CMessageCodec: a string of %u bytes does not fit a field and is sent empty.\n",
                   static_cast<unsigned>(utf8->size()));
        return {};
    }
    return std::move(*utf8);
}

int32_t CMessageCodec::SizeOfString(std::wstring_view text)
{
    return 2 + static_cast<int32_t>(WireForm(text).size());
}

int32_t CMessageCodec::SizeOfAnsiString(std::string_view text)
{
    return SizeOfString(CStringUtil::AnsiToWide(text).value_or(std::wstring()));
}

void CMessageCodec::WriteByte(CWriteCursor& cursor, uint8_t value)
{
    WriteBigEndian(cursor, value, 1);
}

void CMessageCodec::WriteBool(CWriteCursor& cursor, bool value)
{
    WriteBigEndian(cursor, value ? 1 : 0, 1);
}

void CMessageCodec::WriteShort(CWriteCursor& cursor, uint16_t value)
{
    WriteBigEndian(cursor, value, 2);
}

void CMessageCodec::WriteChar(CWriteCursor& cursor, char value)
{
    WriteBigEndian(cursor, static_cast<uint8_t>(value), 2);
}

void CMessageCodec::WriteWChar(CWriteCursor& cursor, wchar_t value)
{
    WriteBigEndian(cursor, static_cast<uint16_t>(value), 2);
}

void CMessageCodec::WriteInt(CWriteCursor& cursor, int32_t value)
{
    WriteBigEndian(cursor, static_cast<uint32_t>(value), 4);
}

void CMessageCodec::WriteFloat(CWriteCursor& cursor, float value)
{
    WriteBigEndian(cursor, std::bit_cast<uint32_t>(value), 4);
}

void CMessageCodec::WriteDouble(CWriteCursor& cursor, double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    WriteBigEndian(cursor, static_cast<uint32_t>(bits >> 32), 4);
    WriteBigEndian(cursor, static_cast<uint32_t>(bits), 4);
}

void CMessageCodec::WriteBuffer(CWriteCursor& cursor, std::span<const uint8_t> data)
{
    WriteInt(cursor, static_cast<int32_t>(data.size()));
    if (uint8_t* at = cursor.Take(data.size()); at && !data.empty())
        std::memcpy(at, data.data(), data.size());
}

void CMessageCodec::WriteString(CWriteCursor& cursor, std::wstring_view text)
{
    const std::string utf8 = WireForm(text);
    WriteShort(cursor, static_cast<uint16_t>(utf8.size()));
    if (uint8_t* at = cursor.Take(utf8.size()); at && !utf8.empty())
        std::memcpy(at, utf8.data(), utf8.size());
}

void CMessageCodec::WriteAnsiString(CWriteCursor& cursor, std::string_view text)
{
    WriteString(cursor, CStringUtil::AnsiToWide(text).value_or(std::wstring()));
}

uint8_t CMessageCodec::ReadByte(CReadCursor& cursor)
{
    return static_cast<uint8_t>(ReadBigEndian(cursor, 1));
}

bool CMessageCodec::ReadBool(CReadCursor& cursor)
{
    return ReadBigEndian(cursor, 1) != 0;
}

uint16_t CMessageCodec::ReadShort(CReadCursor& cursor)
{
    return static_cast<uint16_t>(ReadBigEndian(cursor, 2));
}

char CMessageCodec::ReadChar(CReadCursor& cursor)
{
    return static_cast<char>(ReadBigEndian(cursor, 2) & 0xFF);
}

wchar_t CMessageCodec::ReadWChar(CReadCursor& cursor)
{
    return static_cast<wchar_t>(ReadBigEndian(cursor, 2));
}

int32_t CMessageCodec::ReadInt(CReadCursor& cursor)
{
    return static_cast<int32_t>(ReadBigEndian(cursor, 4));
}

float CMessageCodec::ReadFloat(CReadCursor& cursor)
{
    return std::bit_cast<float>(ReadBigEndian(cursor, 4));
}

double CMessageCodec::ReadDouble(CReadCursor& cursor)
{
    const uint64_t high = ReadBigEndian(cursor, 4);
    const uint64_t low = ReadBigEndian(cursor, 4);
    return std::bit_cast<double>(high << 32 | low);
}

int32_t CMessageCodec::ReadBuffer(CReadCursor& cursor, Bytes& data)
{
    data.clear();
    const int32_t length = ReadInt(cursor);
    if (length <= 0)
        return length;
    if (const uint8_t* at = cursor.Take(static_cast<size_t>(length)))
        data.assign(at, at + length);
    return length;
}

std::optional<std::wstring> CMessageCodec::ReadString(CReadCursor& cursor)
{
    const uint16_t count = ReadShort(cursor);
    const uint8_t* at = cursor.Take(count);
    if (!at || count == 0)
        return std::nullopt;
    return CStringUtil::Utf8ToWide({reinterpret_cast<const char*>(at), count});
}

std::optional<std::string> CMessageCodec::ReadAnsiString(CReadCursor& cursor)
{
    const std::optional<std::wstring> text = ReadString(cursor);
    if (!text)
        return std::nullopt;
    return CStringUtil::WideToAnsi(*text);
}
