/*
 * Builds small cursor shapes by hand and checks what the viewer makes of them: a red outline, a
 * reduced image, a blend over a picture, or a refusal. Shapes travel as a message of a size, a
 * mask and a colour per pixel, both stored row by row, so a pixel lies at y * width + x. The last
 * test goes the other way and grabs the system's arrow into the same kind of message.
 */
#include "framework/Gdi.h"
#include "framework/Geometry.h"
#include "sharing/capture/CursorView.h"
#include "sharing/viewer/CursorHelper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kRed = RGB(255, 0, 0);

// A square of the given side, opaque inside `solid` and of one colour.
CCursorDataMessage MakeShape(int side, const CRect& solid, std::uint32_t colour)
{
    // Both vectors start zeroed, so a pixel outside `solid` has mask 0 and colour 0; the outline
    // test relies on that for its transparent pixel.
    std::vector<std::uint8_t> mask(side * side);
    std::vector<std::uint32_t> pixels(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (solid.PtInRect({x, y}))
            {
                mask[y * side + x] = kOpaqueCursorPixel;
                pixels[y * side + x] = colour;
            }
    return CCursorDataMessage(side, side, 0, 0, mask, std::move(pixels));
}

TEST(CursorHelper, OutlinesTheOpaquePixelsOnTheEdgeOrNextToTransparentOnes)
{
    // The right and bottom edges of a rectangle are not part of it: the opaque pixels run from 0
    // to 4 each way, so (4, 4) is the last one and touches clear pixels at 5.
    const CCursorDataMessage shape = MakeShape(8, {0, 0, 5, 5}, RGB(0, 0, 255));
    const CCursorDataMessage outlined = OutlineCursorShape(shape);
    const auto at = [&](int x, int y) { return outlined.pixels[y * 8 + x]; };
    EXPECT_EQ(at(0, 2), kRed);           // on the image's edge, with opaque neighbours inside
    EXPECT_EQ(at(4, 4), kRed);           // beside the transparent part
    EXPECT_EQ(at(2, 2), RGB(0, 0, 255)); // inside
    EXPECT_EQ(at(6, 6), 0u);             // transparent stays as it was
}

TEST(CursorHelper, ShrinksToTheRectangleButNeverEnlarges)
{
    const CCursorDataMessage shape = MakeShape(32, {0, 0, 32, 32}, RGB(10, 20, 30));
    // 16 halves the side exactly, 31 gives a ratio that is no whole number, and 40 is larger than
    // the shape, which must stay at 32.
    for (const auto& [target, expected] : {std::pair(16, 16), std::pair(40, 32), std::pair(31, 31)})
    {
        const CursorImage image = ShrinkCursorShape(shape, target, target);
        EXPECT_EQ(image.width, expected) << target;
        EXPECT_EQ(image.height, expected) << target;
        EXPECT_EQ(image.At(0, 0), (CursorPixel{RGB(10, 20, 30), 255})) << target;
    }
}

TEST(CursorHelper, AveragesTheOpaquePixelsAndTheirOpacity)
{
    // Every other column opaque: two of them make one pixel, half opaque, of the opaque colour.
    std::vector<std::uint8_t> mask(4 * 2);
    // The clear pixels get a colour of their own to show that it does not leak in: averaged with
    // them, red would be 150 instead of 100.
    std::vector<std::uint32_t> pixels(4 * 2, RGB(200, 200, 200));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; x += 2)
        {
            mask[y * 4 + x] = kOpaqueCursorPixel;
            pixels[y * 4 + x] = RGB(100, 0, 50);
        }
    const CursorImage image = ShrinkCursorShape(CCursorDataMessage(4, 2, 0, 0, mask, pixels), 2, 2);
    ASSERT_EQ(image.width, 2);
    // Each result pixel covers two columns of one row, one opaque and one clear: (255 + 0) / 2 =
    // 127.5, cut to 127.
    EXPECT_EQ(image.At(1, 1), (CursorPixel{RGB(100, 0, 50), 127}));
}

// Each channel becomes (opacity × cursor + (255 − opacity) × picture) / 256, in whole levels.
TEST(CursorHelper, BlendsEachChannelOverThePictureInTwoHundredFiftySixths)
{
    // At full opacity the grey's share is 0, yet dividing by 256 still costs a level: 255 × 200 /
    // 256 = 199.2, drawn as 199.
    constexpr COLORREF kGrey = RGB(128, 128, 128);
    // The negative height makes the rows run top-down.
    BITMAPINFO format{{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB}};
    void* bits = nullptr;
    const CBitmap picture(::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoCompatibleDC dc(nullptr);
    const CAutoSelectObject selection(dc, picture);
    const auto drawn = [&](const CCursorDataMessage& shape, CSize room, CPoint at) {
        // The blend depends on what lies beneath, so each call starts from plain grey and not from
        // the cursor drawn before.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ::SetPixel(dc, x, y, kGrey);
        CCursorHelper helper;
        helper.SetShape(shape);
        helper.Draw(dc, 0, 0, room.cx + 1, room.cy + 1);
        return ::GetPixel(dc, at.x, at.y);
    };

    // An opaque pixel inside the shape, drawn at its own size.
    EXPECT_EQ(drawn(MakeShape(8, {0, 0, 8, 8}, RGB(200, 100, 50)), {8, 8}, {3, 3}), RGB(199, 99, 49));

    // Every other column opaque, and so outlined red: two columns make one half-opaque pixel of 127.
    std::vector<std::uint8_t> mask(4 * 2);
    std::vector<std::uint32_t> pixels(4 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; x += 2)
        {
            mask[y * 4 + x] = kOpaqueCursorPixel;
            pixels[y * 4 + x] = RGB(100, 0, 50);
        }
    // Red is (127 × 255 + 128 × 128) / 256 = 190.5, cut to 190; green and blue keep only the
    // grey's share, 128 × 128 / 256 = 64.
    EXPECT_EQ(drawn(CCursorDataMessage(4, 2, 0, 0, mask, pixels), {2, 2}, {1, 1}), RGB(190, 64, 64));
}

TEST(CursorHelper, RefusesAShapeThatDoesNotHoldTheBytesItClaims)
{
    CLogCapture log;
    CCursorHelper helper;
    // The vectors hold 32 × 32 = 1,024 entries, while the width set below claims 64 × 32 = 2,048.
    CCursorDataMessage lying = MakeShape(32, {0, 0, 32, 32}, 0);
    lying.width = 64; // the peer says 64 but sent 32 by 32
    helper.SetShape(lying);
    EXPECT_FALSE(helper.HasShape());
    EXPECT_EQ(helper.BuildSystemCursor(lying), nullptr);

    CCursorDataMessage huge;
    // The product of these sides, 10,000,000,000, does not fit in 32 bits.
    huge.width = huge.height = 100'000;
    EXPECT_FALSE(IsDrawableCursorShape(huge));
    EXPECT_TRUE(ShrinkCursorShape(huge, 16, 16).pixels.empty());

    // A refusal must not spoil the helper: the same one takes a sound shape afterwards.
    helper.SetShape(MakeShape(32, {4, 4, 20, 20}, RGB(1, 2, 3)));
    EXPECT_TRUE(helper.HasShape());
    EXPECT_NE(helper.BuildSystemCursor(MakeShape(32, {4, 4, 20, 20}, RGB(1, 2, 3))), nullptr);
}

TEST(CursorView, GrabsTheArrowWithItsOutlineAndBodyOpaqueAndTheRestClear)
{
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ::ShowCursor(TRUE);
    CCursorDataMessage arrow;
    ASSERT_TRUE(CCursorView::GrabCursor(arrow));
    ::SetCursor(previous);
    // These two stop the test on failure, because the last check reads entry 31 * 32 + 31 = 1,023
    // directly.
    ASSERT_EQ(arrow.width, 32u);
    ASSERT_EQ(arrow.mask.size(), 32u * 32u);
    int opaque = 0;
    bool sawBlack = false;
    bool sawWhite = false;
    for (size_t at = 0; at < arrow.mask.size(); ++at)
    {
        // Colours under clear pixels do not count, or a black background could pass for the
        // arrow's outline.
        if (arrow.mask[at] != kOpaqueCursorPixel)
            continue;
        ++opaque;
        sawBlack |= arrow.pixels[at] == RGB(0, 0, 0);
        sawWhite |= arrow.pixels[at] == RGB(255, 255, 255);
    }
    // The bounds catch a mask that is nearly empty as well as one that is opaque throughout, which
    // would count 1,024 against the limit of 512.
    EXPECT_GT(opaque, 20);
    EXPECT_LT(opaque, 32 * 32 / 2);
    EXPECT_TRUE(sawBlack && sawWhite);
    EXPECT_EQ(arrow.mask[31 * 32 + 31], 0); // the bottom-right corner is clear
}

} // namespace
} // namespace CorvaneClient
