/*
 * Checks the plain values of the board SDK without any connection: the defaults of a settings
 * record, the copying of edge points, and lists of contacts and camera targets, including the
 * conversion of contacts from screen to client coordinates.
 */
#include "boardsdk/ContactValues.h"
#include "boardsdk/Records.h"

#include "framework/Wnd.h"

#include <gmock/gmock.h>

TEST(BoardRecords, DefaultBoardSettingsAreThoseOfAnUnknownBoard)
{
    const BoardSettingsRecord record = BoardSettingsRecord::MakeDefault(5);
    // Starts from a default-constructed record, so a default that changes in any compared field
    // other than these five fails the test too.
    BoardSettingsRecord expected;
    expected.boardId = 5;
    expected.kindCode = 133;
    expected.status = 4;
    expected.boardFlag = true;
    EXPECT_EQ(record, expected);
}

TEST(BoardRecords, EdgePointsCopyTheirRowsAndIgnoreANullSource)
{
    EdgePointsRecord record;
    record.groups[2].Resize(2, 2);
    record.groups[2].values = {1, 2, 3, 4};
    record.values = {0.5f, 0, 0, 0};
    EdgePointsRecord copy;
    copy.CopyFrom(&record);
    EXPECT_EQ(copy, record);
    // Values lie row after row: with two columns, row 1 begins at index 2. Row 2 is past the end
    // and gives an empty row.
    EXPECT_THAT(copy.groups[2].Row(1), testing::ElementsAre(3.0f, 4.0f));
    EXPECT_TRUE(copy.groups[2].Row(2).empty());
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy, record);
}

TEST(BoardContacts, ConvertScreenPositionsToTheirWindowsClientArea)
{
    CWnd window;
    // A popup without border or caption has its client origin at the window's corner, here (10,
    // 10).
    ASSERT_TRUE(window.CreateEx(0, RegisterWindowClass(L"BoardContactTest"), L"", WS_POPUP | WS_VISIBLE,
                                {10, 10, 200, 200}, {}));
    CQBSDKContactList contacts;
    contacts.Add(CQBSDKContact(QBSDKWindowRef(window.Handle()), 1, 2u, 3, 100.7f, -3.6f, {}));
    contacts.Add(CQBSDKContact(QBSDKWindowRef(reinterpret_cast<HWND>(0x1234)), 1, 2u, 3, 100.7f, 20.2f, {}));
    contacts.Add(CQBSDKContact(QBSDKWindowRef(), 0, 0u, 0, 1e30f, std::nanf(""), {}));
    contacts.ConvertToClient();

    CQBSDKContact contact;
    float x = 0, y = 0;
    ASSERT_TRUE(contacts.GetContact(0, contact));
    contact.GetPoint(nullptr, nullptr, nullptr, &x, &y);
    // Truncation goes towards zero and comes before the shift: 100.7 becomes 100 and then 90, -3.6
    // becomes -3 and then -13. Rounding down would have given -14.
    EXPECT_EQ(std::pair(x, y), std::pair(90.0f, -13.0f));
    ASSERT_TRUE(contacts.GetContact(1, contact));
    contact.GetPoint(nullptr, nullptr, nullptr, &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0f, 20.0f)) << "a handle that is no window keeps the truncated point";
    ASSERT_TRUE(contacts.GetContact(2, contact));
    EXPECT_EQ(contact.m_fY, 0.0f) << "a position beyond any integer is not undefined";

    EXPECT_FALSE(contacts.GetContact(-1, contact));
    EXPECT_FALSE(contacts.GetContact(3, contact));
    CQBSDKCameraTargetList targets;
    targets.Add(CQBSDKCameraTarget(1, 2, 3, 4));
    CQBSDKCameraTarget target;
    EXPECT_TRUE(targets.GetTarget(0, target));
    EXPECT_EQ(target, CQBSDKCameraTarget(1, 2, 3, 4));
    EXPECT_FALSE(targets.GetTarget(1, target));
}
