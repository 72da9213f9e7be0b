// A stroke that a participant sends is drawn on every other participant's user-interface thread: its time must grow
// with its points, not with their square, or one long stroke would freeze the meeting.
#include "annotation/PageFormat.h"
#include "graphics/BackingStore.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Startup.h"
#include "support/Measure.h"

#include <cmath>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A scribble that sweeps to and fro over the page, as a long drawing would.
AnnotationPtr MakeStroke(int pointCount, const char* tool)
{
    AnnotationPtr ink;
    if (FAILED(LoadAnnotationFromXmlString(tool, ink)))
        return nullptr;
    InkPoints points;
    for (int i = 0; i < pointCount; ++i)
    {
        const float x = 100 + std::fmod(i * 3.0f, 1700.0f);
        const float y = 100 + 400 * (1 + std::sin(i / 900.0f)) + 30 * std::sin(i / 7.0f);
        points.push_back({PointF(x, y)});
    }
    ink->SetPoints(points);
    return ink;
}

double MeasureDrawing(QDBackingStore& store, int pointCount, const char* tool)
{
    const AnnotationPtr ink = MakeStroke(pointCount, tool);
    const RectF page(0, 0, kWidth, kHeight);
    return MeasureSeconds([&] { ink->Draw(*store.GetGraphicsContext(), page, false, 1); }, 1, 3);
}

// Seconds for each point of the long stroke, against those of the short one.
double MeasureGrowth(const char* what, const char* tool)
{
    constexpr int kShort = 12'500;
    constexpr int kLong = 100'000;
    QDBackingStore store(kWidth, kHeight, false);
    const double shortSeconds = MeasureDrawing(store, kShort, tool);
    const double longSeconds = MeasureDrawing(store, kLong, tool);
    std::printf("%s: %d points take %.0f ms, %d points %.0f ms\n", what, kShort, shortSeconds * 1e3, kLong,
                longSeconds * 1e3);
    return (longSeconds / kLong) / (shortSeconds / kShort);
}
} // namespace

int main()
{
    ULONG_PTR token = 0;
    if (FAILED(QDStartup(token)))
        return 1;
    ReportAtMost("a point of a pen stroke of 100,000 points, against one of 12,500",
                 MeasureGrowth("pen", R"(<polyline stroke="#ff0000" stroke-width="3"/>)"), 2);
    ReportAtMost("the same for a highlighter",
                 MeasureGrowth("highlighter", R"(<polyline hilighter="1" stroke="#ffff00" stroke-width="12"/>)"), 2);
    QDShutdown(token);
}
