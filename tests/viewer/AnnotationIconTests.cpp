#include "annotation/PageFormat.h"
#include "graphics/BackingStore.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "support/GraphicsEnvironment.h"
#include "viewer/InstalledIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace CorvaneClient
{
namespace
{

constexpr AnnotationIcon kIcons[] = {AnnotationIcon::WebLink, AnnotationIcon::FileLink,   AnnotationIcon::PageLink,
                                     AnnotationIcon::Sound,   AnnotationIcon::Attachment, AnnotationIcon::Cloner,
                                     AnnotationIcon::Lock};

// A transparent sheet, on which whatever is drawn shows by its alpha.
struct Sheet
{
    static constexpr int kSide = 40;

    Sheet() : bitmap(std::make_shared<QDBitmap>(kSide, kSide)), context(bitmap) {}

    // The painted pixels, as x + y * kSide.
    std::set<int> Painted() const
    {
        std::set<int> painted;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                ARGB pixel = 0;
                bitmap->GetPixel(x, y, pixel);
                if (pixel >> 24 != 0)
                    painted.insert(x + y * kSide);
            }
        return painted;
    }

    std::vector<ARGB> Pixels() const
    {
        std::vector<ARGB> pixels;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }

    ARGB At(int x, int y) const
    {
        ARGB pixel = 0;
        EXPECT_EQ(bitmap->GetPixel(x, y, pixel), S_OK);
        return pixel;
    }

    std::shared_ptr<QDBitmap> bitmap;
    QDGraphicsContext context;
};

// Whether every pixel lies in the square of that side whose top left corner is (left, top).
bool AllInside(const std::set<int>& pixels, int left, int top, int side)
{
    return std::ranges::all_of(pixels, [&](int pixel) {
        const int x = pixel % Sheet::kSide;
        const int y = pixel / Sheet::kSide;
        return x >= left && x < left + side && y >= top && y < top + side;
    });
}

TEST(AnnotationIconRenderer, DrawsEachPictureAtSixteenPixelsInTheMiddleOfItsBox)
{
    CAnnotationIconRenderer renderer;
    std::set<std::vector<ARGB>> looks;
    for (const AnnotationIcon icon : kIcons)
    {
        Sheet sheet;
        renderer.DrawIcon(sheet.context, icon, RectF(10, 10, 18, 18));
        const std::set<int> painted = sheet.Painted();
        EXPECT_TRUE(AllInside(painted, 11, 11, 16)) << static_cast<int>(icon);
        EXPECT_GT(painted.size(), 16u * 16 / 3) << static_cast<int>(icon);
        looks.insert(sheet.Pixels());

        // Twice the zoom and half the box are the same pixels.
        Sheet zoomed;
        zoomed.context.ScaleTransform(2, 2);
        renderer.DrawIcon(zoomed.context, icon, RectF(5, 5, 9, 9));
        EXPECT_EQ(zoomed.Painted(), painted) << static_cast<int>(icon);

        // A box smaller than the picture takes it whole, and nothing lies beyond it.
        Sheet small;
        renderer.DrawIcon(small.context, icon, RectF(4, 4, 10, 10));
        EXPECT_TRUE(AllInside(small.Painted(), 4, 4, 10)) << static_cast<int>(icon);
        EXPECT_FALSE(small.Painted().empty()) << static_cast<int>(icon);
    }
    // Nor does a mirrored page show a picture backwards.
    for (const AnnotationIcon icon : kIcons)
    {
        Sheet upright;
        renderer.DrawIcon(upright.context, icon, RectF(10, 10, 18, 18));
        Sheet mirrored;
        mirrored.context.TranslateTransform(Sheet::kSide, 0);
        mirrored.context.ScaleTransform(-1, 1);
        renderer.DrawIcon(mirrored.context, icon, RectF(Sheet::kSide - 28, 10, 18, 18));
        EXPECT_TRUE(mirrored.Pixels() == upright.Pixels()) << static_cast<int>(icon);
    }
    EXPECT_EQ(looks.size(), std::size(kIcons));
}

TEST(AnnotationIconRenderer, DrawsAFlatButtonFaceInTheSystemsColours)
{
    CAnnotationIconRenderer renderer;
    Sheet sheet;
    sheet.context.ScaleTransform(0.5f, 0.5f);
    renderer.DrawButtonFace(sheet.context, RectF(8, 8, 32, 32)); // 16 pixels from (4, 4)
    EXPECT_EQ(sheet.At(12, 12), OpaqueArgbFromColorRef(GetSysColor(COLOR_BTNFACE)));
    for (const auto& [x, y] : {std::pair(4, 12), std::pair(19, 12), std::pair(12, 4), std::pair(12, 19)})
        EXPECT_EQ(sheet.At(x, y), OpaqueArgbFromColorRef(GetSysColor(COLOR_BTNSHADOW))) << x << ", " << y;
    EXPECT_TRUE(AllInside(sheet.Painted(), 4, 4, 16));
}

TEST(AnnotationIconRenderer, DrawsNothingInABoxWithoutSizeOrPlace)
{
    CAnnotationIconRenderer renderer;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const RectF& box : {RectF(10, 10, 0, 18), RectF(10, 10, -18, -18), RectF(10, 10, kInfinity, kInfinity),
                             RectF(nan, 10, 18, 18), RectF(10, 10, nan, nan)})
    {
        Sheet sheet;
        renderer.DrawIcon(sheet.context, AnnotationIcon::Lock, box);
        renderer.DrawButtonFace(sheet.context, box);
        EXPECT_TRUE(sheet.Painted().empty()) << box.X << ", " << box.Y << ", " << box.Width;
    }
    Sheet flattened;
    flattened.context.ScaleTransform(0, 1);
    renderer.DrawIcon(flattened.context, AnnotationIcon::Lock, RectF(10, 10, 18, 18));
    EXPECT_TRUE(flattened.Painted().empty());
}

// A page at one and a half times its size with one annotation of each sort, kept as build/screenshots/
// annotation-icons.png for a person to look at.
TEST(AnnotationIconRenderer, ShowsEveryIconOnAPage)
{
    const CInstalledIcons icons;
    constexpr float kScale = 1.5f;
    QDBackingStore page(420, 300, false);
    page.FillWithColor(0xFFC8D0D8);
    QDGraphicsContext& context = *page.GetGraphicsContext();
    context.ScaleTransform(kScale, kScale);
    context.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);

    const auto square = [](int x, int y, const std::string& attributes) {
        return "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
               "' width='60' height='50' stroke='#2f3b4a' stroke-width='2' fill='#ffffff' " + attributes + "/>";
    };
    const std::string texts[] = {
        square(20, 30, "shortcut='http://a' soundtoken='a.wav'"),
        square(110, 30, "shortcut='file://a.doc'"),
        square(200, 30, "shortcut='nextPage();' transform='rotate(20,0,0)'"),
        square(20, 130, "locked='1' soundtoken='a.wav'"),
        square(110, 130, "cloner='1'"),
        square(200, 130, "shortcut='http://a'"),
    };
    for (const std::string& text : texts)
    {
        AnnotationPtr annotation;
        ASSERT_EQ(LoadAnnotationFromXmlString(text, annotation), S_OK) << text;
        annotation->DrawInRect(context, nullptr, false, kScale);
        annotation->DrawShortcutIcon(context, kScale);
        annotation->DrawSoundIcon(context, kScale);
        annotation->DrawSelection(context, kScale, HitCode::ResizeHandle | HitCode::CornerButton, false);
    }
    context.ResetTransform();

    const std::shared_ptr<QDBitmap> pixels = page.GetBitmap();
    ARGB pixel = 0;
    // The lock's amber body, left of the middle of the button inside the top right corner of the locked square's
    // frame. The square's stroke reaches from 14 to 86 and from 124 to 186.
    const long buttonLeft = std::lround((86 + 3.5f / kScale) * kScale - 4 - 8);
    const long buttonTop = std::lround((124 - 3.5f / kScale) * kScale + 4 - 8);
    ASSERT_EQ(pixels->GetPixel(buttonLeft + 6, buttonTop + 10, pixel), S_OK);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xF5A623u) << std::hex << pixel;
    // The shortcut's badge at the bottom left of the first square.
    ASSERT_EQ(pixels->GetPixel(static_cast<int>(14 * kScale) + 2, static_cast<int>(86 * kScale) - 9, pixel), S_OK);
    EXPECT_TRUE(IsIconBadge(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF))) << std::hex << pixel;

    CreateDirectoryW(L"..\\screenshots", nullptr);
    EXPECT_EQ(page.SaveToFile(L"..\\screenshots\\annotation-icons.png"), S_OK);
}

} // namespace
} // namespace CorvaneClient
