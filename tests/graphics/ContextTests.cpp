#include "graphics/GraphicsTest.h"

#include "graphics/BackingStore.h"
#include "graphics/BufferedContexts.h"
#include "graphics/Font.h"
#include "graphics/GraphicsPath.h"
#include "graphics/ImageDrawing.h"
#include "graphics/Matrix.h"
#include "graphics/MetaFile.h"
#include "graphics/Pen.h"
#include "graphics/Region.h"
#include "graphics/StringFormat.h"
#include "support/GdiObjectCount.h"
#include "support/Waiting.h"

namespace
{
constexpr int kSide = 60;

// A red square from (20, 20) to (40, 40), drawn through a transform, on white.
void DrawScene(QDGraphicsContext& context)
{
    Fill(context, kOpaqueWhite, 0, 0, kSide, kSide);
    context.TranslateTransform(10, 10);
    context.ScaleTransform(2, 2);
    Fill(context, kRed, 5, 5, 10, 10);
    context.ResetTransform();
}

template <class Surface>
bool ShowsScene(const Surface& surface)
{
    return PixelOf(surface, 20, 20) == kRed && PixelOf(surface, 39, 39) == kRed &&
           PixelOf(surface, 19, 20) == kOpaqueWhite && PixelOf(surface, 39, 40) == kOpaqueWhite;
}

class Canvas : public testing::Test
{
protected:
    ARGB Pixel(int x, int y) { return PixelOf(m_dc, x, y); }

    QDBitmapGraphicsContext m_context{kSide, kSide};
    HDC m_dc = m_context.GetHDC();
};
using MaskPen = Canvas;
using BackingStore = Canvas;
} // namespace

TEST(Contexts, DrawOnAWindowAlsoWithAMaskPen)
{
    const CScopedHandle<HWND, DestroyWindow> window(CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"",
                                                                    WS_POPUP | WS_VISIBLE, 50, 50, kSide, kSide,
                                                                    nullptr, nullptr, nullptr, nullptr));
    UpdateWindow(window);
    QDGraphicsContext context(window.Get());
    const CAutoDC dc(window);
    const QDPen highlighter(kYellow, 4, true);

    // Drawing is lost until the window manager has shown the window.
    EXPECT_TRUE(WaitUntil([&] {
        DrawScene(context);
        context.SetClip(RectF(0, 0, 30, 30));
        context.DrawLine(&highlighter, 0, 5, kSide, 5);
        context.ResetClip();
        return ShowsScene(dc.Handle()) && PixelOf(dc, 10, 5) == kYellow && PixelOf(dc, 40, 5) == kOpaqueWhite;
    }));
}

TEST(Contexts, DrawIntoABitmapAndADoubleBuffer)
{
    const auto bitmap = std::make_shared<QDBitmap>(kSide, kSide);
    DrawScene(*CreateQDGraphicsContext(bitmap));
    EXPECT_TRUE(ShowsScene(*bitmap));
    EXPECT_EQ(CreateQDGraphicsContext(std::shared_ptr<QDBitmap>()), nullptr);

    QDDoubleBufferingGraphicsContext buffered(kSide, kSide);
    DrawScene(buffered);
    EXPECT_TRUE(ShowsScene(QDBitmap(buffered.GetBufferHBITMAP().Get())));
}

TEST_F(Canvas, PlaysBackWhatAMetafileRecorded)
{
    QDMetaFile metafile(m_dc, RectF(0, 0, kSide, kSide), Gdiplus::MetafileFrameUnitPixel, Gdiplus::EmfTypeEmfPlusOnly,
                        L"scene");
    {
        QDGraphicsContext recorder(metafile);
        DrawScene(recorder);
    }
    const auto recording =
        std::make_shared<QDImage>(std::make_shared<Gdiplus::Metafile>(metafile.GetHENHMETAFILE(), TRUE));
    ASSERT_EQ(m_context.DrawImage(recording, 0, 0, kSide, kSide), S_OK);
    EXPECT_EQ(Pixel(30, 30), kRed);
    EXPECT_EQ(Pixel(10, 10), kOpaqueWhite);
}

TEST_F(Canvas, TranslatorKeepsThePixelsBelowAndDeliversAtItsEnd)
{
    Fill(m_context, kGreen, 10, 10, 5, 5);
    {
        CSafeQDGraphicsAndHDCTranslator translator({10, 10, 30, 30}, m_dc);
        Fill(translator, kRed, 10, 10, 50, 50);
        EXPECT_EQ(Pixel(20, 20), kOpaqueWhite);
    }
    EXPECT_EQ(Pixel(10, 10), kGreen);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(30, 30), kOpaqueWhite);
}

TEST_F(Canvas, OnlyAMirroredDeviceContextGetsTheBackgroundAroundAnImage)
{
    const auto image = SolidBitmap(10, 10, kRed);
    DrawImageOnDC(m_dc, {0, 0, 20, 20}, image, RGB(0, 0, 255));
    SetLayout(m_dc, LAYOUT_RTL);
    DrawImageOnDC(m_dc, {0, 0, 20, 20}, image, RGB(0, 0, 255));
    DrawImageOnDCWithTransparency(m_dc, {0, 30, 20, 50}, image, 0);
    SetLayout(m_dc, 0);

    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(15, 5), kOpaqueWhite);
    EXPECT_EQ(Pixel(kSide - 5, 5), kRed);
    EXPECT_EQ(Pixel(kSide - 15, 5), kBlue);
    EXPECT_EQ(Pixel(kSide - 25, 5), kOpaqueWhite);
    EXPECT_EQ(Pixel(kSide - 5, 35), kRed);
    EXPECT_EQ(Pixel(kSide - 15, 35), kOpaqueWhite);
}

TEST(Contexts, TransparencyScalesAlphaAndIsClamped)
{
    for (const auto& [transparency, alpha] : {std::pair(-5, 255), {128, 127}, {300, 0}})
    {
        const auto target = std::make_shared<QDBitmap>(8, 8);
        DrawImageWithTransparency(*CreateQDGraphicsContext(target), SolidBitmap(8, 8, kRed), transparency,
                                  {0, 0, 8, 8});
        EXPECT_NEAR(PixelOf(*target, 4, 4) >> 24, alpha, 1) << transparency;
    }
}

TEST_F(Canvas, OutlinesLeaveTheInsideAndFillsCoverIt)
{
    const QDPen pen(kRed, 3);
    const QDSolidBrush brush(kBlue);
    const PointF triangle[] = {{30, 0}, {60, 0}, {60, 30}};
    EXPECT_EQ(m_context.DrawEllipse(&pen, 5, 5, 20, 20), S_OK);
    EXPECT_EQ(m_context.DrawArc(&pen, 5, 35, 20, 20, 0, 180), S_OK);
    EXPECT_EQ(m_context.FillPolygon(&brush, triangle), S_OK);
    EXPECT_EQ(m_context.FillPie(&brush, {30, 30, 30, 30}, 0, 90), S_OK);

    EXPECT_THAT((std::array{Pixel(15, 5), Pixel(15, 55)}), testing::Each(kRed));
    EXPECT_THAT((std::array{Pixel(55, 5), Pixel(50, 50)}), testing::Each(kBlue));
    EXPECT_THAT((std::array{Pixel(15, 15), Pixel(15, 35), Pixel(35, 20), Pixel(40, 50)}), testing::Each(kOpaqueWhite));
}

TEST_F(Canvas, RefusesMissingArguments)
{
    const QDPen pen(kRed, 1);
    const QDFont font(L"Arial", 10, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    EXPECT_THAT((std::array{m_context.DrawLine(nullptr, 0, 0, 1, 1), m_context.DrawPolygon(&pen, {}),
                            m_context.DrawRectangle(&pen, RectF(0, 0, 0, 5)), m_context.DrawPath(&pen, nullptr),
                            m_context.FillEllipse(nullptr, 0, 0, 1, 1), m_context.DrawImage(nullptr, 0, 0),
                            m_context.DrawImage(std::make_shared<QDImage>(L"no such picture.png"), 0, 0),
                            m_context.DrawString(L"a", &font, PointF(), nullptr)}),
                testing::Each(E_INVALIDARG));
    EXPECT_EQ(m_context.DrawString(L"", nullptr, PointF(), nullptr), S_OK);
    EXPECT_EQ(QDGraphicsContext(HDC{}).DrawLine(&pen, 0, 0, 1, 1), E_FAIL);
}

TEST_F(Canvas, RestoresTheLastSavedState)
{
    for (int step = 0; step < 3; ++step)
    {
        m_context.Save();
        m_context.TranslateTransform(10, 0);
    }
    m_context.Restore();
    QDMatrix transform;
    m_context.GetTransform(transform);
    EXPECT_THAT(transform.TransformPoint({}), IsAt(20, 0));
}

TEST_F(Canvas, DrawsTextWhereItMeasuresItEvenInAnUnknownFamily)
{
    const QDFont font(L"No such family", 20, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    QDFontFamily family;
    ASSERT_EQ(font.GetFamily(family), S_OK);
    EXPECT_GT(family.GetLineSpacing(Gdiplus::FontStyleBold), family.GetCellAscent(Gdiplus::FontStyleBold));

    const QDSolidBrush brush(kBlue);
    RectF bounds;
    ASSERT_EQ(m_context.MeasureString(L"HH", &font, PointF(10, 10), bounds), S_OK);
    ASSERT_EQ(m_context.DrawString(L"HH", &font, PointF(10, 10), &brush), S_OK);
    int inside = 0;
    int outside = 0;
    for (int i = 0; i < kSide * kSide; ++i)
        (bounds.Contains(i % kSide, i / kSide) ? inside : outside) += Pixel(i % kSide, i / kSide) != kOpaqueWhite;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    QDStringFormat format;
    format.SetMeasurableCharacterRanges(std::array{QDCharacterRange(1, 1)});
    QDRegion secondLetter;
    ASSERT_EQ(m_context.MeasureCharacterRanges(L"HH", &font, {10, 10, 50, 50}, &format, secondLetter), S_OK);
    EXPECT_TRUE(secondLetter.IsVisible({35, 20}));
    EXPECT_FALSE(secondLetter.IsVisible({18, 20}));
}

TEST_F(MaskPen, AndsItsColourWithThePixelsBelowAndRestoresTheDeviceContext)
{
    Fill(m_context, kCyan, 0, 0, 30, kSide);
    const HGDIOBJ previousPen = GetCurrentObject(m_dc, OBJ_PEN);
    QDPen pen(kYellow, 3.9f);
    ASSERT_EQ(pen.SetMaskPen(true), S_OK);
    ASSERT_EQ(m_context.DrawLines(&pen, std::array{PointF(5, 10), PointF(50, 10), PointF(50, 50)}), S_OK);

    EXPECT_THAT((std::array{Pixel(20, 8), Pixel(20, 9), Pixel(20, 11), Pixel(20, 12), Pixel(50, 30)}),
                testing::ElementsAre(kCyan, kGreen, kGreen, kCyan, kYellow));
    EXPECT_EQ(GetROP2(m_dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), previousPen);
}

TEST_F(MaskPen, ScalingMovesARectangleButResizesADot)
{
    const QDPen pen(kYellow, 0.5f, true);
    m_context.ScaleTransform(2, 2);
    ASSERT_EQ(m_context.DrawRectangle(&pen, 10, 10, 20, 20), S_OK);
    ASSERT_EQ(m_context.DrawMaskPenDot(&pen, 0, 0, 20, 8), S_OK);

    EXPECT_THAT((std::array{Pixel(20, 20), Pixel(39, 39), Pixel(8, 8), Pixel(14, 8)}), testing::Each(kYellow));
    EXPECT_THAT((std::array{Pixel(30, 30), Pixel(41, 39), Pixel(1, 1), Pixel(18, 8)}), testing::Each(kOpaqueWhite));
}

TEST_F(BackingStore, TransfersStopAtItsEdges)
{
    QDBackingStore store(20, 10, false);
    store.FillWithColor(kBlue);
    Fill(*store.GetGraphicsContext(), kRed, 0, 0, 5, 5);
    store.BlitTo(m_dc, {10, 10, 500, 500}, {-5, -5});
    store.DrawTo(m_context, {0, 40, 4, 4}, {3, 0}, false);
    store.DrawTo(m_context, {20, 40, 40, 20}, {0, 0}, true);

    EXPECT_THAT((std::array{Pixel(10, 10), Pixel(1, 41), Pixel(27, 47)}), testing::Each(kRed));
    EXPECT_THAT((std::array{Pixel(29, 19), Pixel(3, 41), Pixel(55, 55)}), testing::Each(kBlue));
    EXPECT_THAT((std::array{Pixel(30, 19), Pixel(29, 20), Pixel(5, 41)}), testing::Each(kOpaqueWhite));
}

TEST_F(BackingStore, KeepsAlphaInBlendsAndSnapshots)
{
    QDBackingStore store(20, 10, true);
    store.GetGraphicsContext()->DrawImage(SolidBitmap(10, 10, kBlue), 0, 0, 10, 10);
    store.AlphaBlendTo(m_dc, {0, 0, kSide, kSide}, {}, 0.5f);
    EXPECT_EQ(Pixel(5, 5), 0xFF8080FF);
    EXPECT_EQ(Pixel(15, 5), kOpaqueWhite);

    const auto bitmap = store.TakeBitmap();
    EXPECT_EQ(PixelOf(*bitmap, 5, 5), kBlue);
    EXPECT_EQ(PixelOf(*bitmap, 15, 5), 0u);
    EXPECT_EQ(store.GetBitmap(), nullptr);
    EXPECT_EQ(store.GetGraphicsContext(), nullptr);
}

TEST_F(BackingStore, OnlyGetBitmapFreezesThePicture)
{
    QDBackingStore store(4, 4, false);
    store.DrawTo(m_context, {0, 0, 4, 4}, {}, false);
    store.FillWithColor(kRed);
    EXPECT_EQ(PixelOf(*store.GetBitmap(), 1, 1), kRed);
    store.FillWithColor(kBlue);
    EXPECT_EQ(PixelOf(*store.GetBitmap(), 1, 1), kRed);
}

TEST_F(Canvas, ThousandsOfRepaintsLeakNoGdiObject)
{
    const auto image = SolidBitmap(8, 8, kRed);
    const auto repaint = [&] {
        QDBackingStore store(16, 16, true);
        const QDPen highlighter(kYellow, 3, true);
        store.FillWithColor(kOpaqueWhite);
        store.GetGraphicsContext()->SetClip(RectF(0, 0, 8, 8));
        store.GetGraphicsContext()->DrawEllipse(&highlighter, 0, 0, 9, 9);
        store.GetGraphicsContext()->DrawMaskPenDot(&highlighter, 0, 0, 4, 4);
        store.BlitTo(m_dc, {0, 0, 16, 16}, {});
        QDBitmapGraphicsContext(8, 8).DrawImage(store.TakeBitmap(), 0, 0);
        CSafeQDGraphicsAndHDCTranslator({0, 0, 8, 8}, m_dc).DrawImage(image, 0, 0);
    };
    repaint();
    const int before = CountGdiObjects();
    for (int i = 0; i < 2000; ++i)
        repaint();
    EXPECT_EQ(CountGdiObjects(), before);

    const CBrush proofThatTheCountMoves(CreateSolidBrush(0));
    EXPECT_EQ(CountGdiObjects(), before + 1);
}
