/*
 * Checks the byte layout of the meeting room's blocks and the decoding of percent escapes in a
 * mail link's body. Encoded blocks are compared with bytes or sizes worked out by hand, then
 * decoded again. A block that is cut short or runs on must be refused whole.
 */
#include "client/meetingroom/MeetingRoomBlocks.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

TEST(MeetingRoomBlocks, LayOutThePresenterBlockByteByByte)
{
    // An empty name is just its 4-byte count, so 4 + 8 + 1 + 8 = 21.
    EXPECT_EQ(EncodeBlock(PresenterBlock{}), Bytes(21, 0));

    PresenterBlock block{L"Al", BlockRect::From({-1920, 10, -1900, 50}), true, BlockRect::From({1, 2, 4, 8})};
    // Numbers go low byte first: -1920 is 0xF880, hence 0x80, 0xF8. The width is -1900 + 1920 =
    // 20.
    const Bytes expected = {2,    0,    0,  0, 'A', 0, 'l', 0, // the name
                            0x80, 0xF8, 10, 0, 20,  0, 40,  0, // shared: left, top, width, height
                            1,                                 // presenting
                            1,    0,    2,  0, 3,   0, 6,   0};
    EXPECT_EQ(EncodeBlock(block), expected);

    const std::optional<PresenterBlock> read = DecodeBlock<PresenterBlock>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sharedRect.ToRect(), CRect(-1920, 10, -1900, 50));
    EXPECT_EQ(read->viewingRect.ToRect(), CRect(1, 2, 4, 8));
}

TEST(MeetingRoomBlocks, RefuseAMoveBlockThatIsCutShortOrRunsOn)
{
    const Bytes whole = EncodeBlock(MoveToConferenceBlock{L"host:8080", L"pw", L"room 7", L"1"});
    // Four counts of 4 bytes, then 18 characters of 2 bytes: 52.
    EXPECT_EQ(whole.size(), 16u + 2 * (9 + 2 + 6 + 1));
    const std::optional<MoveToConferenceBlock> read = DecodeBlock<MoveToConferenceBlock>(whole);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->conferenceId, L"room 7");
    EXPECT_EQ(read->joinedByKnocking, L"1");

    EXPECT_FALSE(DecodeBlock<MoveToConferenceBlock>(std::span(whole).first(whole.size() - 1)));
    Bytes longer = whole;
    longer.push_back(0);
    EXPECT_FALSE(DecodeBlock<MoveToConferenceBlock>(longer));
    // A count that claims more than there is.
    Bytes boasting = whole;
    // Claims 255 characters, 510 bytes, in a block of 52.
    boasting[0] = 0xFF;
    EXPECT_FALSE(DecodeBlock<MoveToConferenceBlock>(boasting));
    EXPECT_FALSE(DecodeBlock<MoveToConferenceBlock>({}));
}

TEST(MeetingRoomBlocks, DecodeTheEscapesOfAMailLinkBody)
{
    const struct
    {
        const wchar_t* escaped;
        const wchar_t* plain;
    } cases[] = {
        {L"100%25 sure", L"100% sure"},
        {L"one%0d%0atwo%09three", L"one\r\ntwo\tthree"},
        {L"ends in %", L"ends in %"},
        {L"ends in %2", L"ends in %2"},
        {L"%zz stays", L"%zz stays"},
        {L"%4g one digit", L"\x04 one digit"},
        {L"", L""},
    };
    // In "%4g" the 4 alone gives the value and the g is swallowed, while "%zz" has no digit and
    // stays.
    for (const auto& row : cases)
        EXPECT_EQ(DecodeMailLinkEscapes(row.escaped), row.plain) << row.escaped;
}

} // namespace
} // namespace CorvaneClient
