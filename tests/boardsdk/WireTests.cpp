// The board bus's frames and field encodings, against bytes worked out by hand.
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/Message.h"
#include "boardsdk/TypedMessages.h"

#include <gmock/gmock.h>

using testing::ElementsAreArray;

namespace
{
// Runs write over a buffer of room bytes and cuts off what it left unused, so the result is just
// the encoded field. A field longer than the default 64 bytes needs a larger room.
template <class Write>
Bytes Encoded(Write write, size_t room = 64)
{
    Bytes bytes(room);
    CWriteCursor cursor(bytes);
    write(cursor);
    bytes.resize(bytes.size() - cursor.Remaining());
    return bytes;
}
} // namespace

TEST(BoardBusCodec, WritesFieldsBigEndianAsTheServiceExpects)
{
    // One row for each field encoding. The lambdas take the cursor as auto& and are stored in a
    // std::function, so calls with different argument types fit in one table.
    struct Case
    {
        const char* field;
        std::function<void(CWriteCursor&)> write;
        // Expected bytes as hex text. A string starts with a two-byte length that counts UTF-8
        // bytes, not characters: the three characters of the string row become C3 A9, 74 and C3
        // A9, so the length is 5. An unpaired surrogate has no UTF-8 form, and the whole string is
        // then written as empty.
        const char* bytes;
    } cases[] = {
        {"int", [](auto& c) { CMessageCodec::WriteInt(c, 0x01020304); }, "01 02 03 04"},
        {"negative int", [](auto& c) { CMessageCodec::WriteInt(c, -2); }, "FF FF FF FE"},
        {"short", [](auto& c) { CMessageCodec::WriteShort(c, 0xBEEF); }, "BE EF"},
        {"bool", [](auto& c) { CMessageCodec::WriteBool(c, true); }, "01"},
        {"float", [](auto& c) { CMessageCodec::WriteFloat(c, 1.0f); }, "3F 80 00 00"},
        {"double", [](auto& c) { CMessageCodec::WriteDouble(c, 1.0); }, "3F F0 00 00 00 00 00 00"},
        {"narrow character", [](auto& c) { CMessageCodec::WriteChar(c, '\xE9'); }, "00 E9"},
        {"wide character", [](auto& c) { CMessageCodec::WriteWChar(c, L'\x20AC'); }, "20 AC"},
        {"string", [](auto& c) { CMessageCodec::WriteString(c, L"\x00E9t\x00E9"); }, "00 05 C3 A9 74 C3 A9"},
        {"empty string", [](auto& c) { CMessageCodec::WriteString(c, L""); }, "00 00"},
        {"unpaired surrogate", [](auto& c) { CMessageCodec::WriteString(c, L"a\xD800"); }, "00 00"},
        {"buffer", [](auto& c) { CMessageCodec::WriteBuffer(c, HexBytes("0A 0B 0C")); }, "00 00 00 03 0A 0B 0C"},
        {"no buffer", [](auto& c) { CMessageCodec::WriteBuffer(c, {}); }, "00 00 00 00"},
    };
    for (const Case& test : cases)
        EXPECT_THAT(Encoded(test.write), ElementsAreArray(HexBytes(test.bytes))) << test.field;
    // The sizes include the length prefix: 2 + 3 UTF-8 bytes for the string, 4 + 3 for the buffer.
    EXPECT_EQ(CMessageCodec::SizeOfString(L"\x00E9t"), 5);
    EXPECT_EQ(CMessageCodec::SizeOfBuffer(HexBytes("01 02 03")), 7);
}

TEST(BoardBusCodec, ReadsFieldsAndStopsAtTheEndOfTheBody)
{
    // A narrow character takes two bytes on the wire, and reading keeps the low one: 01 is dropped
    // and E9 stays.
    const Bytes character = HexBytes("01 E9");
    CReadCursor narrow(character);
    EXPECT_EQ(static_cast<uint8_t>(CMessageCodec::ReadChar(narrow)), 0xE9);

    const Bytes text = HexBytes("00 05 C3 A9 74 C3 A9");
    CReadCursor string(text);
    EXPECT_EQ(CMessageCodec::ReadString(string), L"\x00E9t\x00E9");

    const Bytes empty = HexBytes("00 00");
    CReadCursor none(empty);
    // An empty string also reads as nullopt, so only the cursor's failed flag tells it from a
    // string that was cut short.
    EXPECT_EQ(CMessageCodec::ReadString(none), std::nullopt);
    EXPECT_FALSE(none.failed);

    // Lengths that reach past the body are refused without reading or allocating beyond it.
    struct Hostile
    {
        // Each body promises more than it holds: a buffer of 0x7FFFFFFF bytes with one present, a
        // string of 0xFFFF bytes with one present, and an int with three of its four bytes.
        const char* body;
        std::function<void(CReadCursor&)> read;
    } hostile[] = {
        {"7F FF FF FF 01",
         [](CReadCursor& cursor) {
             Bytes data;
             CMessageCodec::ReadBuffer(cursor, data);
             EXPECT_TRUE(data.empty());
         }},
        {"FF FF 41", [](CReadCursor& cursor) { EXPECT_EQ(CMessageCodec::ReadString(cursor), std::nullopt); }},
        {"00 00 00", [](CReadCursor& cursor) { CMessageCodec::ReadInt(cursor); }},
    };
    for (const Hostile& test : hostile)
    {
        CGuardedMessageBuffer body(HexBytes(test.body));
        CReadCursor cursor(body.Span());
        test.read(cursor);
        EXPECT_TRUE(cursor.failed) << test.body;
    }
}

// A body starts with a four-byte id and a kind byte: 01 for a plain message, 02 for a request, 03
// for a response. Requests and responses add a four-byte correlation id, which makes 9 bytes.
TEST(BoardBusMessages, SerialisesHeadersAndTheRegistration)
{
    EXPECT_THAT(BodyOf(*CIntfRef<MessageIntf>(new CEmptyMessage(0x10))), ElementsAreArray(HexBytes("00 00 00 10 01")));

    CIntfRef<MessageIntf> registration;
    CreateRegistrationMessage(registration, 7);
    EXPECT_THAT(BodyOf(*registration), ElementsAreArray(HexBytes("00 00 00 01 | 01 | 00 00 00 07")));

    // The second argument, 7, does not show up in the body: its 9 bytes are the id, the kind and
    // the correlation id.
    const CIntfRef<CEmptyRequestMessage> request(new CEmptyRequestMessage(6, 7));
    const Bytes body = BodyOf(*request);
    ASSERT_EQ(body.size(), 9u);
    EXPECT_THAT(Bytes(body.begin(), body.begin() + 5), ElementsAreArray(HexBytes("00 00 00 06 02")));
    // The correlation id is not known beforehand, so it is read back from offset 5 and compared
    // with the message. It must not be zero, as PeekCorrelationId returns zero for a body without
    // one, and two requests must not share it.
    CReadCursor correlation(std::span<const uint8_t>(body).subspan(5));
    EXPECT_EQ(CMessageCodec::ReadInt(correlation), request->GetCorrelationID());
    EXPECT_NE(request->GetCorrelationID(), 0);
    EXPECT_NE(CIntfRef<CEmptyRequestMessage>(new CEmptyRequestMessage(6, 7))->GetCorrelationID(),
              request->GetCorrelationID());
}

TEST(BoardBusMessages, ReadsOnlyItsOwnIdAndKind)
{
    // The answer is built with correlation id 0 and takes 0x1234 from the body.
    const CIntfRef<CEmptyResponseMessage> answer(new CEmptyResponseMessage(9, 0));
    EXPECT_TRUE(Reads(*answer, HexBytes("00 00 00 09 | 03 | 00 00 12 34")));
    EXPECT_EQ(answer->GetCorrelationID(), 0x1234);

    const CIntfRef<CEmptyRequestMessage> request(new CEmptyRequestMessage(9, 10));
    EXPECT_FALSE(Reads(*request, HexBytes("00 00 00 09 | 03 | 00 00 12 34"))) << "a response is not a request";
    EXPECT_FALSE(Reads(*answer, HexBytes("00 00 00 08 | 03 | 00 00 12 34"))) << "another id";
    EXPECT_FALSE(Reads(*answer, HexBytes("00 00 00 09 | 03 | 00 00"))) << "a cut correlation id";
    // A null body is refused like a malformed one.
    EXPECT_FALSE(answer->Deserialize(nullptr));
}

TEST(BoardBusMessages, PeeksAtIdsWithoutReadingPastShortBodies)
{
    // The id needs four bytes. The correlation id needs all nine and kind 03, so the same nine
    // bytes with kind 02 give 0. Whatever cannot be read is reported as 0, and a cut correlation
    // id does not spoil the id before it.
    struct Case
    {
        const char* body;
        int32_t id;
        int32_t correlation;
    } cases[] = {
        {"00 00 00 05 03 00 00 00 2A", 5, 42},
        {"00 00 00 05 02 00 00 00 2A", 5, 0}, // a request is not an answer
        {"00 00 00 05 03 00 00 00", 5, 0},
        {"00 00 05", 0, 0},
        {"", 0, 0},
    };
    for (const Case& test : cases)
    {
        CGuardedMessageBuffer body(HexBytes(test.body));
        EXPECT_EQ(PeekMessageId(body), test.id) << test.body;
        EXPECT_EQ(PeekCorrelationId(body), test.correlation) << test.body;
    }
}
