#include "registrations/PackedGeometry.h"
#include "registrations/RegisteredMessages.h"

#include <gtest/gtest.h>

TEST(RegisteredMessages, HaveTheNumberThatAPartnerGetsForTheSameName)
{
    const UINT ours = uiShowMicButotn_G;
    EXPECT_EQ(ours, RegisterWindowMessageW(L"CORVANE_ShowMicButotn"));
    EXPECT_NE(ours, RegisterWindowMessageW(L"CORVANE_ShowMicButton"));
}

TEST(RegisteredMessages, AreNamedForTheLog)
{
    EXPECT_EQ(GetRegisteredMessageName(uiQuitApp_G), L"CORVANE_QuitApp");
    EXPECT_EQ(GetRegisteredMessageName(WM_COPYDATA), L"");
}

TEST(PackedGeometry, KeepsTheSignOfAMonitorLeftOfAndAboveThePrimary)
{
    const CRect rect(-1280, -2, 0, 1022);
    const PackedRect packed = PackRect(rect);
    EXPECT_EQ(packed.wParam, 0xFFFEFB00u);
    EXPECT_EQ(packed.lParam, 0x04000500);
    EXPECT_EQ(UnpackRect(packed.wParam, packed.lParam), rect);
}
