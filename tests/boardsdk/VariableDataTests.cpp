/*
 * Checks the typed value list that the board bus messages carry, both as bytes and as values read
 * back. Serialised turns a list into bytes and Parsed does the reverse from hex text, so a test
 * can look at either side of the format on its own. A list is a four-byte count, then for each
 * value a four-byte length, a type byte and the value itself, with numbers big-endian. The last
 * test sends a list through a whole request message.
 */
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/VariableData.h"

#include <gmock/gmock.h>

using testing::ElementsAreArray;

namespace
{
Bytes Serialised(const CVariableData& data)
{
    // The buffer is exactly as large as GetSerializedSize says, so the Remaining check below fails
    // if that size is larger than what Serialize writes.
    Bytes bytes(static_cast<size_t>(data.GetSerializedSize()));
    CWriteCursor cursor(bytes);
    data.Serialize(cursor);
    EXPECT_EQ(cursor.Remaining(), 0u);
    return bytes;
}

CVariableData Parsed(std::string_view hex, bool* accepted = nullptr)
{
    CGuardedMessageBuffer body(HexBytes(hex));
    CReadCursor cursor(body.Span());
    CVariableData data;
    // The list is returned even after a refusal, so that a test can see what a failed Deserialize
    // leaves behind.
    const bool read = data.Deserialize(cursor);
    if (accepted)
        *accepted = read;
    return data;
}
} // namespace

TEST(BoardBusVariableData, SerialisesTypedValuesWithTheirLengths)
{
    // Each length counts the type byte: the int is 1 + 4 = 5 bytes, and the string is 1 + 2 for
    // its own length + 2 characters = 5.
    EXPECT_THAT(Serialised({VariableValue::Int(7), VariableValue::WideString(L"ab")}),
                ElementsAreArray(HexBytes("00 00 00 02 | 00 00 00 05 05 00 00 00 07 | 00 00 00 05 0A 00 02 61 62")));
    // A null string is written as one of length zero, so its element is 1 + 2 = 3 bytes. The empty
    // buffer has a four-byte length of its own, hence 5.
    EXPECT_THAT(Serialised({VariableValue::Float(0.5), VariableValue::WideString(nullptr), VariableValue::Buffer({})}),
                ElementsAreArray(HexBytes("00 00 00 03 | 00 00 00 05 06 3F 00 00 00 | 00 00 00 03 0A 00 00 | "
                                          "00 00 00 05 09 00 00 00 00")));
    EXPECT_THAT(Serialised({}), ElementsAreArray(HexBytes("00 00 00 00")));
}

TEST(BoardBusVariableData, ReadsValuesAsTheirTypeOrItsPartner)
{
    const CVariableData data = Parsed("00 00 00 02 | 00 00 00 05 05 00 00 00 07 | 00 00 00 05 0A 00 02 61 62");
    int32_t number = 0;
    std::string narrow;
    EXPECT_TRUE(data.GetValues({&number, &narrow}));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(narrow, "ab");

    int16_t shortNumber = 0;
    std::wstring wide;
    EXPECT_FALSE(data.GetValues({&shortNumber, &wide})) << "an int is not a short";

    int32_t first = 0;
    EXPECT_TRUE(data.GetValues({&first}));
    int32_t a = -1, c = -1;
    std::wstring b = L"untouched";
    // The count is checked before any output is written, so a and b keep their old values although
    // the list could have filled them.
    EXPECT_FALSE(data.GetValues({&a, &b, &c})) << "three values from a list of two";
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, L"untouched");

    const CVariableData characters(
        {VariableValue::Char(0xE9), VariableValue::WideChar(L'x'), VariableValue::Buffer({})});
    wchar_t wideCharacter = 0;
    char narrowCharacter = 0;
    Bytes none = {1};
    EXPECT_TRUE(characters.GetValues({&wideCharacter, &narrowCharacter, &none}));
    EXPECT_EQ(wideCharacter, 0xE9);
    EXPECT_EQ(narrowCharacter, 'x');
    EXPECT_TRUE(none.empty());
}

TEST(BoardBusVariableData, RefusesCountsAndLengthsThatDoNotFitTheBody)
{
    // In turn: a huge count with nothing after it, two elements announced but one present, an
    // element length far past the two bytes that follow, and a count that is -1 as a signed int.
    for (const char* hostile :
         {"7F FF FF FF", "00 00 00 02 | 00 00 00 01 05", "00 00 00 01 | 7F FF FF F0 05 00", "FF FF FF FF"})
    {
        bool accepted = true;
        const CVariableData data = Parsed(hostile, &accepted);
        EXPECT_FALSE(accepted) << hostile;
        EXPECT_EQ(data.GetCount(), 0) << hostile;
    }
    // An element too short for its value reads as a refusal, not past its end.
    const CVariableData shortElement = Parsed("00 00 00 01 | 00 00 00 02 05 00");
    int32_t number = 0;
    EXPECT_FALSE(shortElement.GetValues({&number}));
}

TEST(BoardBusVariableData, TravelsInsideTheThreeGenericMessages)
{
    const CVariableData sent({VariableValue::Int(3), VariableValue::AnsiString("pen")});
    CIntfRef<MessageIntf> request;
    CreateVariableDataRequestMessage(request, 207, 208, &sent);
    // The receiver starts with no list, so the values read below can only come from the body.
    const CIntfRef<CVariableDataRequestMessage> received(new CVariableDataRequestMessage(207, 208, nullptr));
    ASSERT_TRUE(Reads(*received, BodyOf(*request)));
    int32_t board = 0;
    std::wstring text;
    EXPECT_TRUE(received->GetVariableData().GetValues({&board, &text}));
    EXPECT_EQ(board, 3);
    EXPECT_EQ(text, L"pen");
}
