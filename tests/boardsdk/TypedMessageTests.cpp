// The payloads of the board SDK's typed messages, against bytes worked out by hand.
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/RecordMessages.h"
#include "boardsdk/TypedMessages.h"

#include <gmock/gmock.h>

using testing::ElementsAreArray;

namespace
{
constexpr int32_t kId = 0x42;

// The payload: the body without its 5-byte one-way header.
Bytes PayloadOf(MessageIntf& message)
{
    const Bytes body = BodyOf(message);
    // A body too short for a header gives an empty payload, so a failed write shows up as a
    // mismatch and not as a read out of range.
    return body.size() < 5 ? Bytes() : Bytes(body.begin() + 5, body.end());
}

Bytes WithHeader(std::string_view payload)
{
    // The first four bytes are kId written out by hand, so the two have to change together.
    Bytes body = HexBytes("00 00 00 42 01");
    const Bytes bytes = HexBytes(payload);
    body.insert(body.end(), bytes.begin(), bytes.end());
    return body;
}

// Builds a message with kId in front of the arguments. A braced list has no type to deduce here,
// which is why the variable int messages are created with new directly.
template <class Message, class... Arguments>
CIntfRef<Message> Make(Arguments&&... arguments)
{
    return CIntfRef<Message>(new Message(kId, std::forward<Arguments>(arguments)...));
}
} // namespace

TEST(BoardTypedMessages, WritePayloadsAsTheServiceLaysThemOut)
{
    const uint8_t bytes[] = {0x0A, 0x0B, 0x0C};
    const float floats[] = {1.0f};
    // Integers, floats and doubles are written highest byte first. A long takes four bytes and a
    // boolean one; a string has a two-byte length and here one byte per ASCII letter. A buffer has
    // its own four-byte length, and these messages repeat the length behind it. A null pointer
    // writes no data: the float array then also writes count 0, whereas CBuf2UCMessage keeps the 3
    // it was given, which its reader refuses in the next test.
    struct Case
    {
        const char* name;
        CIntfRef<MessageIntf> message;
        const char* payload;
    } cases[] = {
        {"int", Make<CIntMessage>(7), "00 00 00 07"},
        {"long", Make<CLongMessage>(7), "00 00 00 07"},
        {"boolean", Make<CBooleanMessage>(true), "01"},
        {"five doubles", Make<C5DMessage>(1.0, 1.0, 1.0, 1.0, 1.0),
         "3FF0000000000000 3FF0000000000000 3FF0000000000000 3FF0000000000000 3FF0000000000000"},
        {"two ints and a buffer", Make<C2IBufMessage>(1, 2, bytes, 3),
         "00 00 00 01 | 00 00 00 02 | 00 00 00 03 0A 0B 0C | 00 00 00 03"},
        {"a length without data", Make<CBuf2UCMessage>(nullptr, 3, uint8_t{0xAA}, uint8_t{0xBB}),
         "00 00 00 00 | 00 00 00 03 | AA | BB"},
        {"variable ints", CIntfRef<MessageIntf>(new CVariableIntMessage(kId, {5, 6})), "00 00 00 05 00 00 00 06"},
        {"162's order: three ints, a bool, a string", Make<C2i1bStringMessage>(1, 2, 3, true, L"x"),
         "00 00 00 01 | 00 00 00 02 | 00 00 00 03 | 01 | 00 01 78"},
        {"tool", Make<CToolMessage>(1, 2, 3u, 1.0f, 4u, 1.0f, -1),
         "00000001 00000002 00000003 3F800000 00000004 3F800000 FFFFFFFF"},
        {"window and five ints", Make<C5i1uiMessage>(1, 2, 3, 4, 5, 0x10203040u),
         "00000001 00000002 00000003 00000004 00000005 10203040"},
        {"floats", Make<CFloatArrayMessage>(floats, 1), "00 00 00 01 3F 80 00 00"},
        {"no floats", Make<CFloatArrayMessage>(nullptr, 5), "00 00 00 00"},
        {"int and string", Make<C1i1StringMessage>(9, L"ab"), "00 00 00 09 00 02 61 62"},
    };
    for (const Case& test : cases)
        EXPECT_THAT(PayloadOf(*test.message), ElementsAreArray(HexBytes(test.payload))) << test.name;
}

TEST(BoardTypedMessages, ReadWhatTheyWroteAndRefuseWhatDoesNotAgree)
{
    const CIntfRef<CBooleanMessage> flag = Make<CBooleanMessage>();
    // The writer produces 01 for true, but another value that is not zero has to read as true as
    // well.
    ASSERT_TRUE(Reads(*flag, WithHeader("02")));
    EXPECT_TRUE(flag->GetValue());

    const CIntfRef<CBuf2UCMessage> withoutData = Make<CBuf2UCMessage>(nullptr, 3, uint8_t{1}, uint8_t{2});
    EXPECT_FALSE(Reads(*Make<CBuf2UCMessage>(), BodyOf(*withoutData))) << "the length disagrees with the buffer";
    // The buffer holds two bytes while the length behind it says three, so the message is refused
    // although nothing is cut off.
    EXPECT_FALSE(Reads(*Make<C2IBufMessage>(), WithHeader("00000001 00000002 | 00000002 0A0B | 00000003")));

    // The number of values is not sent; the reader expects as many as it was built with. Three
    // need 12 bytes and the payload has 8.
    const CIntfRef<CVariableIntMessage> three(new CVariableIntMessage(kId, std::vector<int32_t>(3)));
    EXPECT_FALSE(Reads(*three, WithHeader("00 00 00 05 00 00 00 06"))) << "a frame too short for three";
    const CIntfRef<CVariableIntMessage> one(new CVariableIntMessage(kId, std::vector<int32_t>(1)));
    // The reverse is allowed: a reader for one value takes the 5 and leaves the rest of the
    // payload alone.
    ASSERT_TRUE(Reads(*one, WithHeader("00 00 00 05 00 00 00 06")));
    int32_t value = 0, unused = 0;
    EXPECT_FALSE(one->GetValues({&value, &unused})) << "the count must match";
    EXPECT_TRUE(one->GetValues({&value}));
    EXPECT_EQ(value, 5);

    const CIntfRef<C3IntMessage> ints = Make<C3IntMessage>(1, 2, 3);
    int32_t a = 0, b = 0;
    // The outputs are filled together or not at all, so a and b keep their zeros although their
    // pointers are valid.
    ints->GetValues(&a, &b, nullptr);
    EXPECT_EQ(a + b, 0) << "one missing output fills none";

    const CIntfRef<C2i1bStringMessage> text = Make<C2i1bStringMessage>();
    ASSERT_TRUE(Reads(*text, WithHeader("00000001 00000002 00000003 01 0005 68656C6C6F")));
    int32_t x = 0, y = 0, z = 0;
    bool on = false;
    wchar_t cut[4];
    // The received text is "hello". The buffer has room for four characters, so three are copied
    // and the last place is left for the terminator.
    text->GetValues(&x, &y, &z, &on, cut, std::size(cut));
    EXPECT_EQ(std::wstring(cut), L"hel");
    EXPECT_EQ(x + y + z, 6);
    EXPECT_TRUE(on);
}

TEST(BoardTypedMessages, OrientationCountsTravelReversedAndPadToEightyEntries)
{
    OrientationRecord record(1, 6);
    record.SetName(L"N");
    // The counts multiply to 2 * 3 = 6, which covers exactly the six entries filled below.
    record.countA = 2;
    record.countB = 3;
    for (int32_t i = 0; i < 6; ++i)
        record.entries[i] = {i, i, i, i};
    const CIntfRef<COrientDataMessage> message = Make<COrientDataMessage>(record);
    const Bytes payload = PayloadOf(*message);
    // The 32 bytes are six integers before the name and the two counts after it. The name takes 3,
    // its length and one letter, and 80 entries of 16 bytes make 1280, however few are in use.
    ASSERT_EQ(payload.size(), 32u + 3 + 1280);
    // countB goes out before countA, hence 3 before 2. The comparison of the records at the end
    // proves that reading turns them round again.
    EXPECT_THAT(Bytes(payload.begin(), payload.begin() + 24 + 3 + 8),
                ElementsAreArray(HexBytes("00000001 00000000 00000000 00000000 00000000 00000006 | 0001 4E | "
                                          "00000003 00000002")));
    // The entries begin at 24 + 3 + 8 = 35, so the sixth lies 80 bytes further on.
    EXPECT_THAT(Bytes(payload.begin() + 35 + 16 * 5, payload.begin() + 35 + 16 * 6),
                ElementsAreArray(HexBytes("00000005 00000005 00000005 00000005")));
    // Of the 80 entries 6 are in use; the other 74 must be written as zeros.
    EXPECT_TRUE(std::all_of(payload.end() - 74 * 16, payload.end(), [](uint8_t byte) { return byte == 0; }));

    const CIntfRef<COrientDataMessage> received = Make<COrientDataMessage>();
    ASSERT_TRUE(Reads(*received, BodyOf(*message)));
    OrientationRecord copy;
    received->GetOrientation(copy);
    EXPECT_EQ(copy, record);
}

TEST(BoardTypedMessages, BoardSettingsTravelInTwoSectionsWithThePaddingAtTheEnd)
{
    BoardSettingsRecord board = BoardSettingsRecord::MakeDefault(1);
    // One times one covers a single point, so one of the 80 goes out with the board and 79 are
    // left as padding.
    board.pointCountA = 1;
    board.pointCountB = 1;
    board.points[0] = {1, 2, 3, 4};
    // The edges travel in the order top, left, bottom, right; four different values make a swap
    // visible.
    board.screenRect = {.top = 10, .left = 20, .bottom = 30, .right = 40};
    board.boardName[0] = L'B';
    board.flagA = true;
    board.valueD = 9;
    const std::vector<BoardSettingsRecord> boards = {board};
    const CIntfRef<CBoardSettingsMessage> message = Make<CBoardSettingsMessage>(&boards);
    const Bytes payload = PayloadOf(*message);
    // Four bytes for the number of boards, 1390 and 22 for the two sections apart from the name,
    // and 3 for the name: 1419 in all.
    ASSERT_EQ(payload.size(), 4u + 1390 + 3 + 22);
    // The bytes up to the padding: 4 + 22 + 16 for the point + 16 for the rectangle + 3 for the
    // name + 72 zeros + 22 for the second section = 155. The 85 is the kind code 133 in
    // hexadecimal.
    const Bytes expected =
        HexBytes("00000001 | 00000000 00000001 85 00000004 01 00000001 00000001 | "
                 "00000001 00000002 00000003 00000004 | 0000000A 00000014 0000001E 00000028 | "
                 "0001 42 |" +
                 std::string(18 * 8, '0') + "| 01 00000000 00000000 00000000 00 00 00 00 00000009 00");
    EXPECT_THAT(Bytes(payload.begin(), payload.begin() + expected.size()), ElementsAreArray(expected));
    EXPECT_TRUE(std::all_of(payload.begin() + expected.size(), payload.end(), [](uint8_t byte) { return byte == 0; }));
    // 1419 - 155 = 1264 bytes are left, the 79 unused points. They follow the second section and
    // do not stand next to the point in use.
    EXPECT_EQ(payload.size() - expected.size(), 79u * 16);

    const CIntfRef<CBoardSettingsResponseMessage> answer(new CBoardSettingsResponseMessage(17, 5, &boards));
    const CIntfRef<CBoardSettingsResponseMessage> received(new CBoardSettingsResponseMessage(17, 0));
    ASSERT_TRUE(Reads(*received, BodyOf(*answer)));
    std::vector<BoardSettingsRecord> copy;
    received->GetBoardSettings(copy);
    EXPECT_THAT(copy, ElementsAreArray(boards));
}

TEST(BoardTypedMessages, ContactsOfOtherRecordSizesReadAsFarAsTheyReach)
{
    // Window 5, fields 1, 2, 3, then x = 1.0 and y = 2.0; 24 bytes a record.
    const CIntfRef<CMulitPointContactMessage> shortRecords = Make<CMulitPointContactMessage>();
    ASSERT_TRUE(Reads(*shortRecords, WithHeader("00000001 00000018 | 00000005 00000001 00000002 00000003 "
                                                "3F800000 40000000")));
    CQBSDKContactList contacts;
    shortRecords->GetContacts(contacts);
    CQBSDKContact contact;
    ASSERT_TRUE(contacts.GetContact(0, contact));
    EXPECT_EQ(contact.m_Window.ToWire(), 5);
    EXPECT_EQ(contact.m_uField2, 2u);
    EXPECT_EQ(contact.m_fY, 2.0f);
    // The record ended before these fields, so they read as zeros.
    EXPECT_EQ(contact.m_fExtra, (std::array<float, 8>{}));

    // 60-byte records: all fourteen fields, then 4 bytes skipped before the next contact.
    std::string longRecords = "00000002 0000003C";
    for (int i = 0; i < 2; ++i)
        longRecords +=
            "00000007 00000001 00000002 00000003" + std::string(10, ' ') + std::string(80, '0') + " FFFFFFFF";
    const CIntfRef<CMulitPointContactMessage> longOnes = Make<CMulitPointContactMessage>();
    ASSERT_TRUE(Reads(*longOnes, WithHeader(longRecords)));
    // The list still holds the contact from the first half. A count of 2 afterwards shows that
    // reading replaces the contents instead of adding to them.
    longOnes->GetContacts(contacts);
    ASSERT_EQ(contacts.GetCount(), 2);
    ASSERT_TRUE(contacts.GetContact(1, contact));
    // Had the last 4 bytes of the first record not been skipped, the window would read as
    // FFFFFFFF.
    EXPECT_EQ(contact.m_Window.ToWire(), 7);
    EXPECT_EQ(contact.m_fExtra[7], 0.0f);
}

TEST(BoardTypedMessages, HostileCountsAreRefusedWithoutExhaustingMemory)
{
    // Each payload defeats a simple check. Records of size 0 fit any body however many are
    // claimed; 0x40000000 floats of 4 bytes, like 0x10000 times 0x10000 points, give 2 to the
    // power of 32, which is 0 in 32 bits. Rows without values need no bytes from the body but
    // would still need memory. A count therefore has to be held against the bytes that are left
    // before anything is allocated.
    struct Case
    {
        const char* name;
        CIntfRef<MessageIntf> reader;
        const char* payload;
    } cases[] = {
        {"contacts of no size", Make<CMulitPointContactMessage>(), "7FFFFFFF 00000000"},
        {"contacts beyond the body", Make<CMulitPointContactMessage>(), "7FFFFFFF 00000038"},
        {"a negative record size", Make<CMulitPointContactMessage>(), "00000001 FFFFFFF0 00000000"},
        {"boards", Make<CBoardSettingsMessage>(), "7FFFFFFF 00000000"},
        {"floats", Make<CFloatArrayMessage>(), "40000000 3F800000"},
        {"camera lists", Make<CCameraTargetListsMessage>(), "00000000 7FFFFFFF 00000000"},
        {"camera targets", Make<CCameraTargetListsMessage>(), "00000000 00000001 7FFFFFFF"},
        {"edge rows whose product wraps", Make<CEdgeOrientPtsMessage>(), "00000000 00010000 00010000"},
        {"edge rows without values", Make<CEdgeOrientPtsMessage>(), "00000000 7FFFFFFF 00000000"},
        {"a buffer beyond the body", Make<C2IBufMessage>(), "00000001 00000002 7FFFFFFF 00"},
    };
    for (const Case& test : cases)
        EXPECT_FALSE(Reads(*test.reader, WithHeader(test.payload))) << test.name;
    // Counts whose product overflows 32 bits cover no points rather than a wrapped number.
    const CIntfRef<COrientDataMessage> orientation = Make<COrientDataMessage>();
    // Six integers, an empty name and the two counts, with no entries behind them. The counts
    // cover the full 80 entries, so 1280 bytes are missing; the next check adds them as 2560
    // digits and is accepted.
    EXPECT_FALSE(Reads(*orientation, WithHeader(std::string(48, '0') + "0000 00010000 00010000")));
    EXPECT_TRUE(
        Reads(*orientation, WithHeader(std::string(48, '0') + "0000 00010000 00010000" + std::string(2560, '0'))));
    // The product is limited to the 80 points a record can hold, where 32 bits would have wrapped
    // to 0. A negative count covers nothing.
    EXPECT_EQ(CoveredPoints(0x10000, 0x10000), 80);
    EXPECT_EQ(CoveredPoints(-1, 5), 0);
}

TEST(BoardTypedMessages, EveryTruncatedBodyIsRefusedWithoutReadingPastIt)
{
    EdgePointsRecord edges;
    edges.groups[1].Resize(2, 3);
    edges.groups[1].values = {1, 2, 3, 4, 5, 6};
    CQBSDKContactList contacts;
    contacts.Add(CQBSDKContact(QBSDKWindowRef::FromWire(3), 1, 2u, 3, 4, 5, {}));
    CQBSDKCameraTargetList targets;
    targets.Add(CQBSDKCameraTarget(1, 2, 3, 4));
    const int32_t ints[] = {7, 8};
    const std::vector<BoardSettingsRecord> oneBoard(1);
    // Pairs a written message with an empty reader of the same type. In the last two cases no
    // points are in use, so the padding is the full 80 * 16 = 1280 bytes.
    struct Case
    {
        const char* name;
        CIntfRef<MessageIntf> sent;
        CIntfRef<MessageIntf> reader;
        size_t padding = 0; // bytes at the end that a reader does not need
    } cases[] = {
        {"string", Make<CStringMessage>(L"text"), Make<CStringMessage>()},
        {"edge points", Make<CEdgeOrientPtsMessage>(4, &edges), Make<CEdgeOrientPtsMessage>()},
        {"contacts", Make<CMulitPointContactMessage>(contacts), Make<CMulitPointContactMessage>()},
        {"camera targets", Make<CCameraTargetListsMessage>(1, std::vector{targets}), Make<CCameraTargetListsMessage>()},
        {"int array", CIntfRef<MessageIntf>(new CIntArrayResponseMessage(kId, 1, ints, 2)),
         CIntfRef<MessageIntf>(new CIntArrayResponseMessage(kId, 0))},
        {"two ints and a string", Make<C2i1StringMessage>(1, 2, L"s"), Make<C2i1StringMessage>()},
        {"orientation", Make<COrientDataMessage>(OrientationRecord(1, 2)), Make<COrientDataMessage>(), 1280},
        {"board settings", Make<CBoardSettingsMessage>(&oneBoard), Make<CBoardSettingsMessage>(), 1280},
    };
    for (const Case& test : cases)
    {
        const Bytes body = BodyOf(*test.sent);
        // With an empty body the loop below would not run once, and the case would pass without
        // testing anything.
        ASSERT_FALSE(body.empty()) << test.name;
        EXPECT_TRUE(Reads(*test.reader, body)) << test.name;
        // Begins at length 0, so cuts inside the header are covered too. The padding is added on
        // the left because subtracting it from a shorter body would wrap to a huge unsigned
        // number.
        for (size_t length = 0; length + test.padding < body.size(); ++length)
            EXPECT_FALSE(Reads(*test.reader, std::span(body).first(length))) << test.name << " cut to " << length;
    }
}
