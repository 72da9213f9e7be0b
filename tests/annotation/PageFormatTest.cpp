/*
 * Checks the XML page format in both directions, along with the brushes, texture files and
 * exported pictures that go with it. Most tests load text, save it again and compare strings, or
 * draw the result and probe pixels; others feed in malformed, deeply nested or extreme input and
 * expect a refusal or a normal finish. Brush definitions outlive the annotation they were loaded
 * with, so tests that define brushes share that table and the ids in it.
 */
#include "annotation/AnnotationTest.h"

#include "annotation/BrushDefinitions.h"
#include "annotation/ImageExport.h"
#include "annotation/objects/Placement.h"
#include "annotation/Links.h"
#include "foundation/Base64.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "graphics/ImageFiles.h"
#include "support/ScratchFile.h"

#include <random>

using testing::HasSubstr;
using testing::Not;

namespace
{
// Wraps the core in the given number of open and close pairs, by recursion; a depth of 0 returns
// the core alone.
std::string Nested(const std::string& open, const std::string& core, const std::string& close, int depth)
{
    return depth == 0 ? core : open + Nested(open, core, close, depth - 1) + close;
}

void ExpectPicture(IAnnotation4Base* annotation, const std::vector<Probe>& probes)
{
    // A fresh canvas for each picture keeps an earlier drawing from satisfying a probe. Colours
    // must match exactly.
    CCanvas canvas;
    canvas.Draw(annotation);
    for (const Probe& probe : probes)
        EXPECT_EQ(canvas.At(probe.x, probe.y), probe.color) << probe.x << ", " << probe.y;
}
} // namespace

TEST(PageFormat, EveryKindSurvivesSavingAndLoadingAndIsDrawnTheSame)
{
    for (const Sample& sample : Samples())
    {
        SCOPED_TRACE(sample.text);
        const AnnotationPtr original = Load(sample.text);
        const std::string saved = Save(original);
        const AnnotationPtr copy = Load(saved);
        // The saved text need not equal the sample, but loading and saving it once more must
        // change nothing.
        EXPECT_EQ(Save(copy), saved);
        ExpectPicture(original, sample.probes);
        ExpectPicture(copy, sample.probes);
    }
}

TEST(PageFormat, WritesAttributesInTheOrderAndSpellingThatPeersExpect)
{
    // In the first case the incomplete point is dropped, the width 8 over the original 4 gives the
    // multiplier 2.00, and mirroring about the centre x = 60 needs a shift of -120. In the second
    // the polygon becomes a path with its closing point dropped and its corners in reverse order,
    // turned about its centre (5, 5).
    const std::pair<std::string, std::string> cases[] = {
        {"<polyline points='10,20  110,60 x' xml:id='a' locked='1' opacity='0.5' stroke-width='8' OrigWidth='4' "
         "stroke='#FF0080' hilighter='1' inksource-username='Zo\u00EB' shortcut='HTTP://x' "
         "transform='rotate(30,0,0) scale(-1,1)'/>",
         "<polyline fill='none' stroke-linecap='round' stroke-linejoin='round' inksource-username='Zo\u00EB' "
         "hilighter='1' OrigWidth='4' thicknessMultiplier='2.00' stroke='#ff0080' stroke-width='8' shortcut='HTTP://x' "
         "shortcutArea='0' transform='rotate(30.00,60.00,40.00)scale(-1,1)translate(-120,0)' opacity='0.50' "
         "locked='30' xml:id='a' points='10.0,20.0 110.0,60.0 '/>"},
        {"<polygon points='0,0 0,10 10,10 0,0' fill='#010203' st_id='9' stroke='none' stroke-width='2' "
         "stroke-dasharray='1,2,3,4' xml:id='b'/>",
         "<path fill-rule='evenodd' d='M10.00 10.00 L0.00 10.00 L0.00 0.00 z' fill='#010203' st_id='9' stroke='none' "
         "stroke-width='2' stroke-dasharray='6,2,2,2' transform='rotate(0.00,5.00,5.00)' xml:id='b'/>"},
    };
    // The expected texts use single quotes for legibility, while saving writes double ones.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Save(Load(text)), ReplaceAll(expected, "'", "\""));
}

TEST(PageFormat, NamesLineEndsAndDefinesThemOnlyForSvg)
{
    const AnnotationPtr pen = Load(Polyline("0,0 9,9", "duvize-start='url(#Diamond7)' duvize-end='url(#Arrow3)'"));
    const std::string saved = Save(pen);
    // The checks stop before the number in each name, so they do not depend on which one saving
    // picks.
    EXPECT_THAT(saved, HasSubstr("duvize-start=\"url(#Diamond"));
    EXPECT_THAT(saved, HasSubstr("duvize-end=\"url(#ArrowEnd"));
    EXPECT_THAT(saved, Not(HasSubstr("<duvize")));
    EXPECT_THAT(Save(pen, SaveMode::Svg), HasSubstr(R"(refX="2.50" refY="2.50" duvizeWidth="5")"));
}

TEST(PageFormat, RefusesWhatItCannotBuild)
{
    // Broken XML, a tag in the wrong case, an empty group and a text of definitions alone give
    // E_INVALIDARG. The later cases fail with E_FAIL, such as an ellipse without ry, a path that
    // draws before it moves, or a group holding a link without a target.
    const std::pair<std::string, HRESULT> cases[] = {
        {"<polyline", E_INVALIDARG},
        {"<POLYLINE/>", E_INVALIDARG},
        {"<g/>", E_INVALIDARG},
        {"<g class='group'/>", E_INVALIDARG},
        {"<defs/><defs/>", E_INVALIDARG},
        {"<FlashPanel/>", E_FAIL},
        {"<line/>", E_FAIL},
        {"<g class='FancyPen'/>", E_FAIL},
        {"<ellipse cx='1' cy='1' rx='1'/>", E_FAIL},
        {"<path d='L1 1 z'/>", E_FAIL},
        {"<g class='group'><polyline/><a/></g>", E_FAIL},
    };
    for (const auto& [text, expected] : cases)
    {
        AnnotationPtr annotation;
        EXPECT_EQ(LoadAnnotationFromXmlString(text, annotation), expected) << text;
        // A failed load must leave the caller's pointer empty, so no half-built object gets out.
        EXPECT_FALSE(annotation);
    }
}

TEST(PageFormat, AGroupDropsUnknownMembersAndGivesALinkToTheOneBefore)
{
    const auto members = QueryAnnotationList(Load("<g class='x'><text/><polyline/><a xlink:href='nextPage();'/></g>"));
    ASSERT_EQ(members->GetCount(), 1);
    EXPECT_EQ(GetPropertyOr(*members->GetAt(0), PropertyId::Shortcut, std::wstring()), L"nextPage();");
    // The scheme of a file link is matched in any case, that of a page link is not, and a leading
    // space spoils the match.
    EXPECT_EQ(ClassifyLink(L"FILE://c"), LinkKind::File);
    EXPECT_FALSE(ClassifyLink(L"Page://1"));
    EXPECT_FALSE(ClassifyLink(L" http://x"));
}

TEST(PageFormat, CutsOffExcessiveNesting)
{
    EXPECT_THAT(Save(Load(Nested("<g class='group'>", Polyline("1,1"), "</g>", 10))), HasSubstr("polyline"));
    // Past the limit the load still succeeds, only without the innermost content. Pens inside pens
    // are cut off much sooner, already at a depth of 2.
    EXPECT_THAT(Save(Load(Nested("<g class='group'>", Polyline("1,1"), "</g>", 200))), Not(HasSubstr("polyline")));
    const std::string pen = "<g class='fancypen' pentype='1'><g class='penink' inkstyle='2'>";
    EXPECT_THAT(Save(Load(Nested(pen, Polyline("1,1"), "</g></g>", 2))), Not(HasSubstr("polyline")));
}

TEST(PageFormat, HostileNumbersAndDamagedTextNeitherCrashNorHang)
{
    const std::string hostile[] = {"0", "-1", "1e38", "-1e999", "nan", "2147483647", "0.00001", ""};
    const char digits[] = "0123456789";
    // The fixed seed gives the same damaged texts on each run, so a failure can be repeated.
    std::mt19937 random(1);
    CCanvas canvas;
    for (const Sample& sample : Samples())
    {
        for (int round = 0; round < 40; ++round)
        {
            std::string text = sample.text;
            // The search starts before the last digit, so it finds one. It may start in the middle
            // of a number, in which case only the rest of its digits is replaced.
            const size_t start = text.find_first_of(digits, random() % text.find_last_of(digits));
            text.replace(start, text.find_first_not_of(digits, start) - start, hostile[random() % std::size(hostile)]);
            if (round % 4 == 0)
                text.erase(random() % text.size(), random() % 12);
            SCOPED_TRACE(text);
            AnnotationPtr annotation;
            // Refusing the damaged text is a valid outcome; what does load must survive drawing,
            // erasing, hit testing and saving.
            if (FAILED(LoadAnnotationFromXmlString(text, annotation)))
                continue;
            canvas.Draw(annotation);
            CRect dirty;
            annotation->EraseAtPoint({100, 100}, 10, dirty);
            annotation->HitTest({100, 100}, 1, HitCode::Body | HitCode::Shortcut);
            // Some Microsoft runtimes print infinity and not-a-number with these marks, which
            // would make the saved text unreadable as numbers.
            EXPECT_THAT(Save(annotation), Not(testing::AnyOf(HasSubstr("#IN"), HasSubstr("#QNAN"))));
        }
    }
}

TEST(PageFormat, FiguresOfTheLargestSizeAreDrawnToTheEnd)
{
    CCanvas canvas;
    // Each text is left open so that the stroke attributes can be appended below. No pixel is
    // checked: the test is that drawing ends.
    for (const std::string figure :
         {"<ellipse cx='9' cy='9' rx='1e9' ry='1e9' fill='#00ff00'", "<ellipse cx='9' cy='9' rx='9' ry='9'",
          "<arc pointx='0' pointy='0' width='1e9' height='1e9' start-angle='270' sweep-angle='180'",
          "<polyline points='0,0 1e9,1e9 -1e9,1e9' duvize-end='url(#Circle0)'"})
    {
        for (const char* width : {"3", "99999"})
            canvas.Draw(Load(figure + " stroke='#000000' transform='rotate(30,0,0)' stroke-width='" + width + "'/>"));
    }
}

TEST(Brushes, ALaterDefinitionReplacesAnEarlierOneAndRaisesTheNextId)
{
    const auto define = [](const std::string& color) {
        // The annotation is dropped at once, so the lookup below finds a definition kept outside
        // it. The empty polyline gives the load something to build.
        Load("<defs><pattern id='9000000' st_hbfgcolor='" + color + "' st_hbbkcolor='#000000' st_hbstyle='1'/></defs>" +
             Polyline(""));
    };
    define("#ff0000");
    define("#00ff00");
    QDBrushConfigure brush;
    ASSERT_TRUE(FindBrushDefinition("9000000", brush));
    EXPECT_EQ(brush.hatch.foreColor, kGreen);
    brush.AssignNewId();
    EXPECT_GT(brush.id, 9000000);
    // An opacity of 0.5 is 127.5 of 255 and is cut down to 0x7F. Without an opacity the alpha is
    // 0, not opaque.
    EXPECT_EQ(ParseStopStyle("stop-color:rgb(1,2,3);stop-opacity:0.5"), 0x7F010203u);
    EXPECT_EQ(ParseStopStyle("stop-color:rgb(1,2,3)"), 0x00010203u);
}

TEST(Brushes, AFillsKeyIsReadAsPeersReadIt)
{
    // The results fit a reader that strips leading characters as long as they occur in
    // "fill:url(#", then stops at the closing bracket. So "lifill:url(#(#7);x" gives 7, while a
    // leading x stops the stripping at once and the whole text up to the bracket remains. A
    // missing # or closing bracket gives an empty key.
    const std::pair<const char*, const char*> cases[] = {
        {"fill:url(#7)", "7"},
        {"fill:url(##7)", "7"},
        {"lifill:url(#(#7);x", "7"},
        {"x;fill:url(#7)", "x;fill:url(#7"},
        {"fill:url(7)", ""},
        {"fill:url(#7", ""},
        {"fill:red", ""},
    };
    for (const auto& [style, key] : cases)
        EXPECT_EQ(ExtractFillUrlId(style), key) << style;
}

TEST(Brushes, ATextureIsReadOnlyFromALocalFile)
{
    const CScratchFile file;
    ASSERT_EQ(SaveImageToFile(SolidBitmap(4, 4, kCyan), file.Path(), kMimeTypePng), S_OK);
    const std::string saved =
        Save(Load("<defs><pattern class='st_texture' id='8'><image xlink:href='" + WideToUtf8(file.Path()) +
                  "'/></pattern></defs><rect x='0' y='0' width='99' height='99' style='fill:url(#8)'/>"));
    EXPECT_EQ(Save(Load(saved)), saved);
    ExpectPicture(Load(saved), {{50, 50, kCyan}});

    // Shares, pipes and web addresses are refused, but a drive letter is not enough either: COM1
    // is a device, and a colon after the file name selects an alternate stream. Relative and empty
    // paths fail too.
    for (const wchar_t* path : {L"\\\\host\\share\\a.png", L"//host/a.png", L"\\\\.\\pipe\\a", L"\\\\?\\UNC\\host\\a",
                                L"http://host/a.png", L"C:\\COM1", L"C:\\a.png:stream", L"a.png", L""})
        EXPECT_FALSE(IsLocalFilePath(path)) << path;
}

TEST(Shape, ThePictureOfAShapeOfSeveralOutlinesLiesOverItsStrokeAndTheWhiteUnderIt)
{
    // A picture that is transparent throughout: the white beneath shows, and the inner half of the stroke stays.
    const CScratchFile file;
    ASSERT_EQ(SaveImageToFile(SolidBitmap(4, 4, 0), file.Path(), kMimeTypePng), S_OK);
    const AnnotationPtr shape =
        Load("<defs><pattern class='st_texture' id='8'><image xlink:href='" + WideToUtf8(file.Path()) +
             "'/></pattern></defs><path d='M20 20 L180 20 L180 180 L20 180 M70 70 L130 70 L130 130 L70 130 z' "
             "style='fill:url(#8)' stroke='#ff0000' stroke-width='10'/>");
    // The outer outline at x = 20 has a stroke from 15 to 25, so 16 and 23 probe its outer and
    // inner halves; 45 lies in the filled ring, clear of both outlines.
    ExpectPicture(shape, {{16, 100, kRed}, {23, 100, kRed}, {45, 100, kOpaqueWhite}});
}

TEST(ImageExport, TheBoardGetsAPictureOfWhatIsMirrored)
{
    const std::string saved =
        Save(Load(Polyline("20,20 120,20", "hilighter='1' transform='rotate(0,0,0)scale(1,-1)'")), SaveMode::Board);
    EXPECT_THAT(saved, HasSubstr(R"(x="9.00" y="9.00" width="121.00" height="22.00")"));
    // The picture data runs from here to the last quote in the text, so it has to be the last
    // attribute value written.
    const size_t start = saved.find("base64,") + std::strlen("base64,");
    const auto picture = QDBitmapFromBytes(Base64Decode(saved.substr(start, saved.rfind('"') - start)).value());
    ASSERT_TRUE(picture);
    // The picture starts at (9, 9) on the page, so its pixel (60, 12) is page point (69, 21), on
    // the line. The mask drops the alpha, so only the colour is compared.
    EXPECT_EQ(PixelOf(*picture, 60, 12) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelOf(*picture, 0, 0), 0u);
}

TEST(ImageExport, KeepsTheAspectAndLimitsTheSize)
{
    const auto sizeOf = [](const std::string& points, int width, int height) {
        const auto bitmap = RenderToBitmap(Load(Polyline(points)), width, height, true);
        return std::pair(bitmap->GetWidth(), bitmap->GetHeight());
    };
    // The points span 279 by 79, and 21 more each way gives 300 by 100. A limit of 0 leaves that
    // side free; with 600 by 50 the height is the tighter limit, and the width follows it to 150.
    EXPECT_EQ(sizeOf("20,20 299,99", 0, 0), std::pair(300, 100));
    EXPECT_EQ(sizeOf("20,20 299,99", 150, 0), std::pair(150, 50));
    EXPECT_EQ(sizeOf("20,20 299,99", 600, 50), std::pair(150, 50));
    EXPECT_EQ(sizeOf("20,20 1e30,99", 0, 0).first, kMaxExportSide);
}

TEST(PageFormat, AnEmptyOrMissingTransformLeavesThePlacementAsItWas)
{
    for (const char* element : {"<rect transform=''/>", "<rect/>"})
    {
        TiXmlDocument document;
        ASSERT_HRESULT_SUCCEEDED(XmlParseString(document, element));
        // Both values differ from an unturned, unmirrored placement, so a reader that reset them
        // would be noticed.
        Placement placement{.rotation = 30, .mirroredHorizontally = true};
        placement.ReadTransform(*XmlRootElement(&document), "transform");
        EXPECT_EQ(placement.rotation, 30) << element;
        EXPECT_TRUE(placement.mirroredHorizontally) << element;
    }
}
