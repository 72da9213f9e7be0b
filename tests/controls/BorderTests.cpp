/*
 * Draws borders on a host window and compares regions and single pixels with positions worked out
 * by hand from kFrame. One test covers the plain ring. The others use CFixedTabStyle, which
 * answers FindTab with a given tab, so that GetRegion and Draw must lead the bands around it. Tab
 * rectangles count from the frame's top left corner, regions and pixels from the host's.
 */
#include "controls/TabbedColorBorderStyle.h"
#include "controls/ControlTest.h"
#include "support/GdiObjectCount.h"

namespace CorvaneClient
{
namespace
{
constexpr CRect kFrame(10, 10, 110, 70);
constexpr COLORREF kOuter = RGB(120, 180, 120), kMiddle = RGB(20, 150, 20), kInner = RGB(40, 100, 40);

struct CFixedTabStyle : CTabbedColorBorderStyle
{
    // SetTab is called in the body, when tab already holds its value, so a FindTab reached from
    // there returns the right one.
    explicit CFixedTabStyle(const DockedTab& fixed) : tab(fixed) { SetTab(true, 0); }
    DockedTab FindTab() const override { return tab; }
    DockedTab tab;
};

TEST(ColorBorderStyle, DrawsThreeBandsInsideItsRing)
{
    CColorBorderStyle style;
    EXPECT_TRUE(style.SetBorderState(BorderState::WideOuter));
    EXPECT_FALSE(style.SetBorderState(BorderState::WideOuter));
    EXPECT_TRUE(style.SetBorderState(BorderState::Unchanged));
    CRegion ring(kFrame);
    ring.SubtractRect(15, 15, 105, 65);
    EXPECT_TRUE(style.GetRegion(kFrame).IsEqual(ring));

    const CHostDialog host;
    const CAutoDC dc(host);
    style.Draw(dc, kFrame, BorderScheme::Green);
    const COLORREF face = GetPixel(dc, 50, 40);
    // One entry per pixel going inwards: at the top y = 9 is still face, 10 and 11 outer, 12 and
    // 13 middle, 14 inner, 15 face again. The right side starts at x = 110, which the frame
    // excludes.
    const COLORREF expected[] = {face, kOuter, kOuter, kMiddle, kMiddle, kInner, face};
    for (int depth = 0; depth < std::ssize(expected); ++depth)
    {
        EXPECT_EQ(GetPixel(dc, 50, 9 + depth), expected[depth]);
        EXPECT_EQ(GetPixel(dc, 110 - depth, 40), expected[depth]);
    }
}

TEST(TabbedColorBorderStyle, EnclosesTheTabOnEachEdge)
{
    // The top tab ends at y = 10 + 15 = 25 and the region goes on for three pixels, 25 to 27, so
    // (60, 27) is inside and (60, 28) is not.
    const struct
    {
        DockedTab tab;
        CPoint lastInside;
        CSize inwards;
    } cases[] = {{{TabEdge::Top, {30, 0, 70, 15}}, {60, 27}, {0, 1}},
                 {{TabEdge::Bottom, {30, 45, 70, 60}}, {60, 52}, {0, -1}},
                 {{TabEdge::Left, {0, 15, 15, 45}}, {27, 40}, {1, 0}},
                 {{TabEdge::Right, {85, 15, 100, 45}}, {92, 40}, {-1, 0}}};
    for (const auto& [tab, lastInside, inwards] : cases)
    {
        CFixedTabStyle style(tab);
        EXPECT_FALSE(style.SetBorderState(BorderState::WideMiddle));
        const CRegion region = style.GetRegion(kFrame);
        const CPoint outside = lastInside + inwards;
        EXPECT_TRUE(region.ContainsPoint(lastInside.x, lastInside.y));
        EXPECT_FALSE(region.ContainsPoint(outside.x, outside.y));
        EXPECT_EQ(region.GetBoundingBox(), kFrame);
    }
    // A default tab gives an empty region, not the plain ring.
    EXPECT_TRUE(CFixedTabStyle({}).GetRegion(kFrame).IsEmpty());
}

TEST(TabbedColorBorderStyle, LeadsItsBandsAroundTheTabWithoutLeaks)
{
    const CHostDialog host;
    const CAutoDC dc(host);
    const CFixedTabStyle style({TabEdge::Top, {30, 0, 70, 15}});
    const int before = CountGdiObjects();
    for (int repaint = 0; repaint < 1000; ++repaint)
        style.Draw(dc, kFrame, BorderScheme::Green);
    EXPECT_LE(CountGdiObjects(), before);
    EXPECT_EQ(GetPixel(dc, 60, 25), kOuter);
    EXPECT_EQ(GetPixel(dc, 60, 26), kMiddle);
    EXPECT_EQ(GetPixel(dc, 60, 27), kInner);
}

TEST(TabbedColorBorderStyle, JoinsTheNeighbouringEdgeInEachCorner)
{
    const DockedTab tabs[] = {{TabEdge::Top, {0, 0, 40, 15}},     {TabEdge::Top, {60, 0, 100, 15}},
                              {TabEdge::Bottom, {0, 45, 40, 60}}, {TabEdge::Bottom, {60, 45, 100, 60}},
                              {TabEdge::Left, {0, 0, 15, 30}},    {TabEdge::Left, {0, 30, 15, 60}},
                              {TabEdge::Right, {85, 0, 100, 30}}, {TabEdge::Right, {85, 30, 100, 60}}};
    const CHostDialog host;
    const CAutoDC dc(host);
    for (int index = 0; index < std::ssize(tabs); ++index)
    {
        // Four frames to a row with 10 pixels between them: index 5 is shifted by (110, 70).
        const CRect frame = kFrame + CSize(index % 4 * 110, index / 4 * 70);
        CFixedTabStyle(tabs[index]).Draw(dc, frame, BorderScheme::Green);
        if (index == 0)
        {
            // Where the tab's lower edge meets the frame's left edge, the bands step diagonally,
            // one pixel each. The other corners are only in the screenshot.
            EXPECT_NE(GetPixel(dc, 9, 25), kOuter);
            EXPECT_EQ(GetPixel(dc, 10, 25), kOuter);
            EXPECT_EQ(GetPixel(dc, 11, 26), kMiddle);
            EXPECT_EQ(GetPixel(dc, 12, 27), kInner);
        }
    }
    SaveScreenshot(host, L"borders");
}
} // namespace
} // namespace CorvaneClient
