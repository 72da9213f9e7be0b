// The field encodings of the board bus: every integer big-endian, strings as UTF-8 behind a 16-bit byte count,
// buffers behind a 32-bit length.
//
// Writers advance a write cursor; readers advance a read cursor and answer 0, false or nothing once a field runs past
// the end of the body, after which the cursor stays failed. Nothing outside the cursor's bytes is read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct CWriteCursor
{
    CWriteCursor(uint8_t* begin, uint8_t* end) : pos(begin), end(end) {}
    explicit CWriteCursor(std::span<uint8_t> bytes) : CWriteCursor(bytes.data(), bytes.data() + bytes.size()) {}

    // Room for n more bytes, or the cursor becomes failed and nothing is written.
    uint8_t* Take(size_t n);
    size_t Remaining() const { return static_cast<size_t>(end - pos); }

    uint8_t* pos;
    uint8_t* end;
    bool failed = false;
};

struct CReadCursor
{
    CReadCursor(const uint8_t* begin, const uint8_t* end) : pos(begin), end(end) {}
    explicit CReadCursor(std::span<const uint8_t> bytes) : CReadCursor(bytes.data(), bytes.data() + bytes.size()) {}

    // The next n bytes, or null and a failed cursor when fewer remain.
    const uint8_t* Take(size_t n);
    size_t Remaining() const { return failed ? 0 : static_cast<size_t>(end - pos); }
    // Whether `count` items of at least `itemSize` bytes each can still follow; a failed cursor otherwise. Tested
    // before a count read from the wire sizes an allocation.
    bool CanHold(int64_t count, int64_t itemSize);

    const uint8_t* pos;
    const uint8_t* end;
    bool failed = false;
};

class CMessageCodec
{
public:
    // The most UTF-8 bytes that a string field holds.
    static constexpr size_t kMaxStringBytes = 0xFFFF;

    static constexpr int32_t SizeOfByte() { return 1; }
    static constexpr int32_t SizeOfBool() { return 1; }
    static constexpr int32_t SizeOfShort() { return 2; }
    static constexpr int32_t SizeOfChar() { return 2; }
    static constexpr int32_t SizeOfWChar() { return 2; }
    static constexpr int32_t SizeOfInt() { return 4; }
    static constexpr int32_t SizeOfFloat() { return 4; }
    static constexpr int32_t SizeOfDouble() { return 8; }
    static int32_t SizeOfBuffer(std::span<const uint8_t> data) { return 4 + static_cast<int32_t>(data.size()); }
    static int32_t SizeOfString(std::wstring_view text);
    static int32_t SizeOfAnsiString(std::string_view text);

    static void WriteByte(CWriteCursor& cursor, uint8_t value);
    static void WriteBool(CWriteCursor& cursor, bool value);
    static void WriteShort(CWriteCursor& cursor, uint16_t value);
    static void WriteChar(CWriteCursor& cursor, char value);
    static void WriteWChar(CWriteCursor& cursor, wchar_t value);
    static void WriteInt(CWriteCursor& cursor, int32_t value);
    static void WriteFloat(CWriteCursor& cursor, float value);
    static void WriteDouble(CWriteCursor& cursor, double value);
    static void WriteBuffer(CWriteCursor& cursor, std::span<const uint8_t> data);
    // No text, a text that is not valid UTF-16, and a text of more than kMaxStringBytes in UTF-8 go as count 0.
    static void WriteString(CWriteCursor& cursor, std::wstring_view text);
    static void WriteAnsiString(CWriteCursor& cursor, std::string_view text);

    static uint8_t ReadByte(CReadCursor& cursor);
    static bool ReadBool(CReadCursor& cursor);
    static uint16_t ReadShort(CReadCursor& cursor);
    static char ReadChar(CReadCursor& cursor);
    static wchar_t ReadWChar(CReadCursor& cursor);
    static int32_t ReadInt(CReadCursor& cursor);
    static float ReadFloat(CReadCursor& cursor);
    static double ReadDouble(CReadCursor& cursor);
    // The stored length, with the bytes in `data` (empty for a length of 0 or less). A length beyond the body fails.
    static int32_t ReadBuffer(CReadCursor& cursor, Bytes& data);
    // Nothing for count 0, and for bytes that are not UTF-8 (the cursor then stays valid).
    static std::optional<std::wstring> ReadString(CReadCursor& cursor);
    static std::optional<std::string> ReadAnsiString(CReadCursor& cursor);

    // The UTF-8 form that a string field carries: empty for what goes as count 0.
    static std::string WireForm(std::wstring_view text);
};
