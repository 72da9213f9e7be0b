#include "foundation/Region.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Region, CombinesIntoBands)
{
    CRegion region;
    EXPECT_TRUE(region.IsEmpty() && region.GetRects().empty());
    region.AddRect(0, 0, 10, 10);
    region.AddRect(10, 0, 20, 10);
    region.SubtractRect(5, 5, 20, 10);
    EXPECT_THAT(region.GetRects(), ElementsAre(CRect(0, 0, 20, 5), CRect(0, 5, 5, 10)));
    EXPECT_TRUE(region.ContainsPoint(19, 4));
    EXPECT_FALSE(region.ContainsPoint(20, 4));

    const POINT square[] = {{30, 30}, {40, 30}, {40, 40}, {30, 40}};
    region.AddPolygon(square, 4, WINDING);
    region.Intersect(CRegion(25, 25, 35, 100));
    EXPECT_EQ(region.GetBoundingBox(), CRect(30, 30, 35, 40));
}

// A few rectangles fit the buffer that GetRects() tries first; more take one of their size.
TEST(Region, ListsEveryRectangleHoweverMany)
{
    for (const int count : {16, 17, 100})
    {
        CRegion region;
        std::vector<CRect> squares;
        for (int index = 0; index < count; ++index)
        {
            squares.emplace_back(index * 3, index, index * 3 + 1, index + 1);
            region.AddRect(squares.back());
        }
        EXPECT_EQ(region.GetRects(), squares) << count;
    }
}

TEST(Region, CopiesAreIndependentAndSelfAssignmentKeepsTheArea)
{
    CRegion source(0, 0, 10, 10);
    CRegion copy = source;
    source.SetEmpty();
    const CRegion& same = copy;
    copy = same;
    EXPECT_TRUE(copy.IsEqual(CRegion(0, 0, 10, 10)));
}

TEST(Region, MapsBetweenFramesRoundingHalfUp)
{
    CRegion region(110, 10, 121, 21);
    region.MapFromRectToRect({100, 0, 200, 100}, {0, 7, 50, 57});
    EXPECT_THAT(region.GetRects(), ElementsAre(CRect(5, 12, 11, 18)));
    region.MapFromRectToRect({}, {0, 0, 50, 50});
    EXPECT_TRUE(region.IsEmpty());
}
