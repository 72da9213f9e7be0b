#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/OleDateTime.h"

#include <gtest/gtest.h>

TEST(Rect, IntersectsAndUnitesAsWindowsDoes)
{
    const CRect rects[] = {{0, 0, 10, 10}, {5, -5, 20, 5}, {10, 0, 20, 10}, {3, 3, 3, 9}, {9, 9, 1, 1}, {}};
    for (const CRect& a : rects)
    {
        for (const CRect& b : rects)
        {
            CRect common, both;
            ::IntersectRect(&common, &a, &b);
            ::UnionRect(&both, &a, &b);
            EXPECT_EQ(a & b, common);
            EXPECT_EQ(a | b, both);
        }
    }
}

TEST(Rect, KeptInsideMovesTheLeastAndCutsWhatIsTooLong)
{
    const CRect screen(0, 0, 1280, 1024);
    const struct
    {
        CRect window, kept;
    } cases[] = {{{100, 100, 900, 600}, {100, 100, 900, 600}},     // already inside
                 {{639, 511, 1441, 1002}, {478, 511, 1280, 1002}}, // past the right edge
                 {{-30, 900, 770, 1390}, {0, 534, 800, 1024}},     // past the left and bottom edges
                 {{-10, -10, 1400, 1100}, {0, 0, 1280, 1024}}};    // larger than the screen
    for (const auto& [window, kept] : cases)
        EXPECT_EQ(KeepRectInside(screen, window), kept) << window.left << "," << window.top;
    EXPECT_EQ(KeepRectInside({1280, -200, 2304, 568}, {100, 100, 900, 600}), CRect(1280, 68, 2080, 568));
}

TEST(OleDateTime, ConvertsBetweenDaysAndCalendarParts)
{
    const struct
    {
        double days;
        COleDateTime value;
        const wchar_t* text;
    } cases[] = {{0.0, {1899, 12, 30, 0, 0, 0}, L"1899-12-30 00:00:00"},
                 {5.875, {1900, 1, 4, 21, 0, 0}, L"1900-01-04 21:00:00"},
                 {-1.25, {1899, 12, 29, 6, 0, 0}, L"1899-12-29 06:00:00"},
                 {36585.5, {2000, 2, 29, 12, 0, 0}, L"2000-02-29 12:00:00"}};
    for (const auto& [days, value, text] : cases)
    {
        EXPECT_EQ(value.GetDays(), days);
        EXPECT_EQ(COleDateTime(days).Format(L"%Y-%m-%d %H:%M:%S"), text);
    }

    const COleDateTime late(2011, 12, 31, 23, 59, 59);
    EXPECT_EQ(late.GetSecond(), 59);
    EXPECT_EQ(late.PlusSeconds(1).GetYear(), 2012);
    EXPECT_EQ(COleDateTime(2012, 1, 1, 0, 0, 2).SecondsSince(late), 3.0);
    EXPECT_EQ(COleDateTime::Parse(late.ToString()).SecondsSince(late), 0.0);
}

TEST(OleDateTime, WhatIsNoDateHasNoParts)
{
    for (const COleDateTime& value :
         {COleDateTime(2001, 2, 29, 0, 0, 0), COleDateTime(2001, 257, 1, 0, 0, 0), COleDateTime(2001, 1, 1, 24, 0, 0),
          COleDateTime(-1, -1, -1, -1, -1, -1), COleDateTime::Parse(L"soon"), COleDateTime(1e300)})
        EXPECT_EQ(value.GetYear(), -1);
}

TEST(Gdi, NestedSelectionsAreUndoneAndTheirObjectsDeleted)
{
    const CAutoCompatibleDC dc;
    const HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(dc, OBJ_BRUSH);
    HGDIOBJ created[2];
    {
        const CAutoPen red(dc, PS_SOLID, 1, RGB(255, 0, 0));
        const CAutoBrush blue(dc, RGB(0, 0, 255));
        created[0] = ::GetCurrentObject(dc, OBJ_PEN);
        created[1] = ::GetCurrentObject(dc, OBJ_BRUSH);
        const CAutoSelectObject none(dc, NULL_PEN);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), ::GetStockObject(NULL_PEN));
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush);
    for (const HGDIOBJ object : created)
        EXPECT_EQ(::GetObjectType(object), 0u);
}

TEST(Menu, ReachesItemsOfSubmenusAndDestroysThemWithItself)
{
    constexpr UINT kItem = 7;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const CMenuHandle devices = menu.AppendSubMenu(L"Devices");
    devices.AppendItem(kItem, L"Old", MF_CHECKED);
    menu.SetItemText(kItem, L"Headset");
    menu.EnableItem(kItem, false);

    EXPECT_EQ(devices.GetItemText(0, MF_BYPOSITION), L"Headset");
    EXPECT_TRUE(menu.IsItemChecked(kItem));
    EXPECT_FALSE(menu.IsItemEnabled(kItem));
    EXPECT_FALSE(menu.IsItemChecked(kItem + 1));
    menu.Reset();
    EXPECT_FALSE(::IsMenu(devices));
}
