// A page with its three layers, assembled as in the client, that records what it reports and repaints.
#pragma once

#include "annotation/AttributeValues.h"
#include "annotation/PageGeometry.h"
#include "annotation/layers/AnnotationCreationLayer.h"
#include "annotation/layers/EraserLayer.h"
#include "annotation/layers/ForegroundLayer.h"
#include "annotation/layers/LayeredDisplay.h"
#include "annotation/tools/SiblingTools.h"
#include "annotation/tools/ToolManager.h"
#include "annotation_layers/Strokes.h"
#include "framework/Format.h"
#include "support/ManualClock.h"

#include <functional>

inline constexpr char kPen[] = R"(<polyline stroke="#ff0000" stroke-width="6"/>)";
inline constexpr char kHighlighter[] = R"(<polyline stroke="#ffff00" stroke-width="30" hilighter="1"/>)";
// Half the width is cleared on either side of the path: drawn down x = 200, it leaves a level line
// ending at 185 and starting again at 215.
inline constexpr char kEraser[] = R"(<eraser_tool stroke-width="30"/>)";

struct LayerStack : IAnnotationCallbackLD, IPageParent, ISiblingTools
{
    LayerStack()
    {
        // The plain pointer is taken before the layer is moved away, so that tests can still reach
        // the eraser's settings. The display owns the layer.
        auto eraserLayer = std::make_unique<CEraserLayer>(tools, clock);
        eraser = eraserLayer.get();
        display.SetPage(&controller, &page);
        display.AddLayer(std::make_unique<CForegroundLayer>());
        display.AddLayer(std::move(eraserLayer));
        display.AddLayer(std::make_unique<CAnnotationCreationLayer>(tools, this));
        display.SetAnnotationCallback(this);
        display.AddParent(this);
    }

    // Leaves the pointer down, so that a test can look at a stroke in progress. The path must not
    // be empty; its first point is sent twice, as the press and as the first move.
    void Press(const char* tool, const Path& path, const PointerInput& input = {})
    {
        tools.SetTool(input.stream, tool);
        display.PointerDown(input, path.front());
        for (const PointF& point : path)
            display.PointerMove(input, point, 0);
    }

    void Drag(const char* tool, const Path& path, const PointerInput& input = {})
    {
        Press(tool, path, input);
        display.PointerUp(input, path.back());
    }

    // The attributes are pasted into the tag as they are, so they have to be well-formed XML.
    void AddInk(const Path& path, const char* attributes = "")
    {
        display.ProcessXml("<polyline points=\"" + FormatPointList(path) + "\" " + attributes + "/>", true);
    }

    // Gives one path for each unbroken piece, so a line that was cut once gives two.
    std::vector<Path> RunsOf(int index) const { return SplitIntoRuns(page.GetAt(index)->GetPoints(PointSpace::Page)); }

    void StrokeStarted(IAnnotation4Base& stroke, bool remote, int) override { Record("started", stroke, remote); }
    void StrokeExtended(IAnnotation4Base& stroke, bool remote, int) override { Record("extended", stroke, remote); }
    void StrokeEnded(IAnnotation4Base& stroke, bool remote, int) override { Record("ended", stroke, remote); }
    void AnnotationAdded(const CRect&, IAnnotation4Base& annotation, bool remote, int, int) override
    {
        Record("added", annotation, remote);
    }
    void PointsErased(std::span<const PointF> points, int radius, bool circleAndTap, bool) override
    {
        // Kept in the form that ProcessXml takes, so that another stack can replay it.
        erasures.push_back(FormatNarrow(R"(<erase points="%s" circleandtap="%d" stroke-width="%d"/>)",
                                        FormatPointList(points), circleAndTap ? 1 : 0, radius));
    }
    void StartMagnifier() override { events.push_back("magnifier"); }
    void StartBeamora() override { events.push_back("beamora"); }

    void Invalidate(const RECT* rect, bool defer) override
    {
        // A null rectangle means the whole page. It is replaced before the hook runs, so the hook
        // gets a real rectangle either way.
        repaints.push_back(rect ? CRect(*rect) : kWholePage);
        lastRepaintDeferred = defer;
        if (onRepaint)
            onRepaint(repaints.back());
    }

    void Record(const std::string& event, IAnnotation4Base& stroke, bool remote)
    {
        // Only the recorded name marks a remote stroke; the hook gets the bare name for both
        // kinds.
        events.push_back(remote ? "remote " + event : event);
        if (onStroke)
            onStroke(event, stroke);
    }

    static constexpr CRect kWholePage{0, 0, 10000, 10000};

    // Members are destroyed from last to first, so the display and its layers go before the clock,
    // tools and page that they were given.
    CManualClock clock;
    CToolManager tools;
    CPageModel page;
    CPageController controller{page};
    CLayeredDisplay display;
    CEraserLayer* eraser;

    std::vector<std::string> events;
    std::vector<std::string> erasures;
    std::vector<CRect> repaints;
    bool lastRepaintDeferred = false;
    std::function<void(const CRect&)> onRepaint;
    std::function<void(const std::string&, IAnnotation4Base&)> onStroke;
};
