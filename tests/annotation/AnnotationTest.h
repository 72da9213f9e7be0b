// What the tests of the annotation objects share.
#pragma once

#include "annotation/PageFormat.h"
#include "graphics/BackingStore.h"
#include "graphics/GraphicsTest.h"

// Takes annotations from XML and back, draws them on a white page of 200 by 200 pixels, and
// supplies sample annotations with the colours to look for. Text from Polyline or Samples can go
// through Load, be drawn by a CCanvas, and be checked pixel by pixel with At. The checks inside
// the helpers use EXPECT_EQ, which records a failure and lets the test go on, so a caller may
// still receive an empty result.
inline AnnotationPtr Load(const std::string& text)
{
    AnnotationPtr annotation;
    EXPECT_EQ(LoadAnnotationFromXmlString(text, annotation), S_OK) << text;
    return annotation;
}

inline std::string Save(IAnnotation4Base* annotation, SaveMode mode = SaveMode::Full)
{
    std::string text;
    EXPECT_EQ(SaveAnnotationToXmlString(annotation, text, mode), S_OK);
    return text;
}

// A red stroke, four units wide.
inline std::string Polyline(const std::string& points, const std::string& attributes = "")
{
    return "<polyline stroke='#ff0000' stroke-width='4' " + attributes + " points='" + points + "'/>";
}

// A white page.
class CCanvas
{
public:
    // Pixels run from 0 to 199 both ways, and the samples' points are chosen to fit.
    static constexpr int kSide = 200;

    CCanvas() { m_store.FillWithColor(kOpaqueWhite); }

    QDGraphicsContext& Context() { return *m_store.GetGraphicsContext(); }
    void Draw(IAnnotation4Base* annotation) { EXPECT_EQ(annotation->DrawInRect(Context(), nullptr, false, 1), S_OK); }
    // Later drawing is not seen.
    ARGB At(int x, int y) { return PixelOf(*m_store.GetBitmap(), x, y); }
    void SaveTo(const std::wstring& path) { m_store.SaveToFile(path); }

private:
    QDBackingStore m_store{kSide, kSide, false};
};

// A white probe matters as much as a coloured one: it shows that nothing was drawn where a wrong
// shape would be.
struct Probe
{
    int x;
    int y;
    ARGB color;
};

// One annotation of every kind and fill, with colours that its picture must show.
struct Sample
{
    std::string text;
    std::vector<Probe> probes;
};

inline std::vector<Sample> Samples()
{
    // Blue, unlike the red and green of the fills, so that a probe can tell outline from inside.
    const std::string stroke = " stroke='#0000ff' stroke-width='6'";
    // Left without its end, so that a sample can add its own fill and close the tag.
    const std::string box = "<rect x='40' y='40' width='120' height='120'" + stroke;
    const std::string tile =
        "<rect x='0' y='0' width='9' height='9' fill='#00ff00' stroke='#00ff00' stroke-width='1'/>";
    // The probes sit where a mistake would show. The first line runs along y 100 and is turned
    // about its middle, so (100,30) is red and (30,100) white; unturned, it would be the other way
    // round. A width of 4 times 2 reaches 4 units from the line, which covers y 102. The path's
    // two squares run the same way round, so only the even-odd rule leaves the hole at (100,100).
    // The gradient's stops, like the pattern's two colours, are equal, so the probe does not
    // depend on the blend or the hatching.
    return {
        {Polyline("20,100 180,100", "transform='rotate(90,0,0)'"), {{100, 30, kRed}, {30, 100, kOpaqueWhite}}},
        {Polyline("20,20 180,20 180,180", "transform='rotate(0,0,0)scale(-1,1)' stroke-dasharray='12,4'"),
         {{180, 100, kOpaqueWhite}, {175, 20, kRed}}},
        {Polyline("30,100 170,100", "OrigWidth='4' thicknessMultiplier='2'"), {{100, 102, kRed}}},
        {Polyline("100,100"), {{100, 100, kRed}}},
        {Polyline("20,100 180,100", "hilighter='1'"), {{100, 100, kRed}}},
        {"<ellipse cx='100' cy='100' rx='80' ry='40' fill='#00ff00'" + stroke + "/>",
         {{100, 100, kGreen}, {100, 60, kBlue}, {30, 65, kOpaqueWhite}}},
        {"<arc pointx='20' pointy='40' width='160' height='160' start-angle='180' sweep-angle='180'" + stroke + "/>",
         {{100, 40, kBlue}, {100, 120, kOpaqueWhite}}},
        {"<path d='M20 20 L180 20 L180 180 L20 180 M70 70 L130 70 L130 130 L70 130 z' fill='#00ff00'" + stroke + "/>",
         {{40, 100, kGreen}, {100, 100, kOpaqueWhite}}},
        {"<defs><linearGradient id='7' st_lgmode='1' st_lgcolors='2'><stop style='stop-color:rgb(255,0,0);"
         "stop-opacity:1'/><stop style='stop-color:rgb(255,0,0);stop-opacity:1'/></linearGradient></defs>" +
             box + " style='fill:url(#7)'/>",
         {{100, 100, kRed}, {40, 100, kBlue}}},
        {"<defs><pattern id='word' st_hbfgcolor='#00ff00' st_hbbkcolor='#00ff00' st_hbstyle='4'/></defs>" + box +
             " style='fill:url(#word)'/>",
         {{100, 100, kGreen}}},
        {"<g class='fancypen' pentype='1' stroke-width='20' points='20,100 180,100'><g class='penink' inkstyle='1'>" +
             Polyline("0,0 1,1") + "</g><g class='penink' inkstyle='2' tiled_size='8'>" + tile + "</g></g>",
         {{100, 100, kGreen}, {100, 110, kRed}}},
        {"<g class='fancypen' pentype='3' image_size='20' stroke-width='4' points='50,100 150,100'>"
         "<g class='penink' inkstyle='3'><g class='imageink'>" +
             tile + "</g></g></g>",
         {{50, 108, kGreen}, {100, 100, kOpaqueWhite}, {150, 92, kGreen}}},
        {"<g class='group' iwx_transform='rotate(90,0,0)'>" + Polyline("10,60 90,60", "transform='rotate(90,0,0)'") +
             "<ellipse cx='140' cy='130' rx='40' ry='10' fill='#00ff00' transform='rotate(90,0,0)'" + stroke + "/></g>",
         {{50, 25, kRed}, {140, 160, kGreen}, {170, 130, kOpaqueWhite}}},
    };
}
