// A pen must not grow sluggish as the page fills. Each move is timed with the repaint that it causes.
#include "annotation/PageFormat.h"
#include "annotation/layers/AnnotationCreationLayer.h"
#include "annotation/layers/EraserLayer.h"
#include "annotation/layers/ForegroundLayer.h"
#include "annotation/layers/LayeredDisplay.h"
#include "annotation/tools/ToolManager.h"
#include "graphics/BackingStore.h"
#include "graphics/Startup.h"
#include "support/Measure.h"

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPointsInStroke = 40;

// Stands in for the window that holds a page. Invalidate() paints into an off-screen store before
// it returns, so a repaint asked for during PointerMove() falls within the time of that move.
class CPageWindow : public IPageParent
{
public:
    explicit CPageWindow(int strokes)
    {
        for (int i = 0; i < strokes; ++i)
            AddHandwriting(i);
        m_tools.SetTool(kDefaultInputStream, R"(<polyline stroke="#ff0000" stroke-width="3"/>)");
        m_display.SetPage(&m_controller, &m_page, this);
        m_display.AddLayer(std::make_unique<CForegroundLayer>());
        m_display.AddLayer(std::make_unique<CEraserLayer>(m_tools));
        m_display.AddLayer(std::make_unique<CAnnotationCreationLayer>(m_tools));
    }

    // Writes in the free space below the rest.
    double MeasureStroke()
    {
        // The baseline is at 1030 and the wave swings 20 either way, so the stroke stays between
        // 1010 and 1050. A thousand strokes of handwriting fill 25 rows of 38 pixels and end above
        // 950, so the two never meet.
        constexpr float kBaseline = kHeight - 50;
        m_display.PointerDown({}, {0, kBaseline});
        float x = 0;
        const double seconds = MeasureSeconds(
            [&] {
                x += 5;
                m_display.PointerMove({}, {x, kBaseline + 20 * std::sin(x / 20)}, 0);
            },
            kPointsInStroke, 1);
        // Outside the timing. The stroke is cancelled rather than finished, as the next round
        // starts another at the same place.
        m_display.CancelStroke(kDefaultInputStream);
        return seconds;
    }

private:
    void Invalidate(const RECT* rect, bool) override { m_display.Paint(*m_store.GetGraphicsContext(), *rect); }

    void AddHandwriting(int index)
    {
        constexpr int kPerRow = 40;
        constexpr int kRowHeight = 38;
        // The divisions are of integers: 40 strokes a row, each in a cell of 48 by 38 pixels.
        // Stroke 41 starts at (48, 38). A stroke is 39 wide and at most 30 high, so neighbours do
        // not touch.
        const PointF origin(index % kPerRow * (kWidth / kPerRow), index / kPerRow * kRowHeight);
        InkPoints points;
        for (float i = 0; i < kPointsInStroke; ++i)
            points.push_back({origin + PointF(i, 15 + 15 * std::sin(i / 2))});
        const AnnotationPtr ink = CreateAnnotationObject(AnnotationKind::Pen);
        ink->SetPoints(points);
        m_controller.AddAnnotation(ink);
    }

    // The order matters: the controller is made from the page, and the display, declared last,
    // goes first, while the tools, page and controller that it was given still exist.
    QDBackingStore m_store{kWidth, kHeight, false};
    CToolManager m_tools;
    CPageModel m_page;
    CPageController m_controller{m_page};
    CLayeredDisplay m_display;
};

// The two pages take turns, so that other load on the machine meets both alike.
double MeasureFullAgainstEmptyPage()
{
    CPageWindow empty(0), full(1000);
    // Infinity lets the first round set both values. The least of 25 rounds is the one that other
    // load disturbed least.
    double emptySeconds = INFINITY, fullSeconds = INFINITY;
    for (int round = 0; round < 25; ++round)
    {
        emptySeconds = std::min(emptySeconds, empty.MeasureStroke());
        fullSeconds = std::min(fullSeconds, full.MeasureStroke());
    }
    std::printf("a point takes %.0f us on an empty page\n", emptySeconds * 1e6);
    return fullSeconds / emptySeconds;
}
} // namespace

int main()
{
    ULONG_PTR token = 0;
    if (FAILED(QDStartup(token)))
        return 1;
    ReportAtMost("adding a point on a page of 1,000 strokes, against an empty page", MeasureFullAgainstEmptyPage(), 2);
    QDShutdown(token);
}
