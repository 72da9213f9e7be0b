/*
 * Drives the assembled layers with pointer input and XML commands, and checks the ink left on the
 * page, the reports and the repaints. Most checks compare two results that have to agree: a
 * sending stack against one that is fed its reports, or a window patched area by area against a
 * fresh paint. Strokes are relayed while they are being drawn, through a hook on the sender,
 * whereas erasures pile up in the sender and have to be relayed after each drag. Time comes from a
 * manual clock and from the lag passed with each move, so no test waits.
 */
#include "annotation_layers/LayerStack.h"
#include "graphics/BackingStore.h"
#include "graphics/GraphicsTest.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace
{
constexpr PointerInput kRemote{.remote = true};
const Path kLevel = Through({{20, 100}, {380, 100}});
const Path kWave = Through({{20, 60}, {120, 160}, {220, 60}, {320, 160}, {380, 40}});
// Stops 5 degrees short of closing, as a loop drawn by hand may.
const Path kLoop = Around({200, 150}, 120, 120, 0, 355);

// Repeats what the sender reports of its strokes, piece by piece.
void RelayStrokes(LayerStack& sender, LayerStack& receiver)
{
    // The count of points already sent lives in the hook itself and is reset by each "started".
    // Both stacks are held by reference, so they must outlive the drawing.
    sender.onStroke = [&, sent = size_t{}](const std::string& event, IAnnotation4Base& stroke) mutable {
        if (event == "added")
            return;
        // The stroke hands over all of its points at every report, not just the new ones.
        const Path points = PositionsOf(stroke.GetPoints(PointSpace::Page));
        if (event == "started")
        {
            receiver.tools.SetTool(0, sender.tools.GetToolXml(0));
            receiver.display.PointerDown(kRemote, points.front());
            // The press has already delivered the first point.
            sent = 1;
        }
        // Sends the points from the old count onwards and stores the new count. If 1 was sent and
        // the stroke now has 5, points 1 to 4 go out; at 8, points 5 to 7 follow. The tail has to
        // go out before the release below.
        receiver.display.PointerPoints(kRemote, std::span(points).subspan(std::exchange(sent, points.size())));
        if (event == "ended")
            receiver.display.PointerUp(kRemote, points.back());
    };
}

void RelayErasures(LayerStack& sender, LayerStack& receiver)
{
    // Taking the list empties it, so a later call replays only newer erasures.
    for (const std::string& command : std::exchange(sender.erasures, {}))
        EXPECT_EQ(receiver.display.ProcessXml(command, true), S_OK);
}

// Lists every run of every annotation in page order, so comparing two lists shows differences in
// position, order and cuts. It does not tell which annotation a run belongs to, nor its colour.
std::vector<std::string> InkOnPage(const LayerStack& stack)
{
    std::vector<std::string> runs;
    for (int i = 0; i < stack.page.GetCount(); ++i)
    {
        for (const Path& run : stack.RunsOf(i))
            runs.push_back(FormatPointList(run));
    }
    return runs;
}

// A window's back buffer.
struct Canvas
{
    static constexpr CRect kArea{0, 0, 400, 300};

    // Paints everything at once, so a temporary canvas serves as the reference for what the page
    // should look like now.
    explicit Canvas(LayerStack& stack) : display(stack.display) { Paint(kArea); }

    void Paint(const CRect& area)
    {
        // A clip left from earlier drawing would keep parts of the area from being painted.
        // Without smoothing, pixels have the exact ink colour and can be compared with it. The
        // white fill removes ink that is no longer on the page.
        context->ResetClip();
        context->SetSmoothingMode(Gdiplus::SmoothingModeNone);
        Fill(*context, kOpaqueWhite, area.left, area.top, area.Width(), area.Height());
        display.Paint(*context, area);
    }

    ARGB At(int x, int y) const
    {
        // Drawing that GDI+ still holds back has to reach the bitmap before GDI reads a pixel from
        // it.
        context->FlushForGdi();
        return PixelOf(context->GetHDC(), x, y);
    }

    // Counts those that are white on only one of the two.
    int CountPixelsUnlike(const Canvas& other) const
    {
        int count = 0;
        // Looks at every second pixel both ways, 200 by 150 samples, to keep the slow pixel reads
        // down.
        for (int y = 0; y < kArea.bottom; y += 2)
        {
            for (int x = 0; x < kArea.right; x += 2)
                count += (At(x, y) == kOpaqueWhite) != (other.At(x, y) == kOpaqueWhite);
        }
        return count;
    }

    CLayeredDisplay& display;
    // The context comes from the store, so the store has to be declared first.
    QDBackingStore store{kArea.right, kArea.bottom, false};
    std::shared_ptr<QDGraphicsContext> context = store.GetGraphicsContext();
};
} // namespace

TEST(Page, IdsSurviveRemovalAndStartAgainAfterClearing)
{
    LayerStack stack;
    for (int i = 0; i < 4; ++i)
        stack.AddInk(kLevel);
    // Serials 0 to 3 become 0, 2, 3, and then 0, 2 once the last is discarded. Index 1 therefore
    // holds serial 2: the ones behind a gap are not renumbered.
    stack.display.RemoveAnnotation(1);
    stack.display.DiscardLastAnnotation();
    ASSERT_EQ(stack.page.GetCount(), 2);
    EXPECT_EQ(GetPropertyOr(*stack.page.GetAt(1), PropertyId::PageSerial, -1), 2);
    EXPECT_EQ(stack.repaints.back(), LayerStack::kWholePage);

    stack.controller.Clear();
    stack.AddInk(kLevel);
    EXPECT_TRUE(stack.page.FindById(0));
}

TEST(Display, APressWithoutAToolIsLeftToTheWindow)
{
    LayerStack stack;
    stack.tools.SetTool(0, kNoToolXml);
    // The move and the release are refused like the press, so the window gets the whole gesture
    // and not just its start.
    EXPECT_EQ(stack.display.PointerDown({}, {5, 5}), E_NOTIMPL);
    EXPECT_EQ(stack.display.PointerMove({}, {50, 5}, 0), E_NOTIMPL);
    EXPECT_EQ(stack.display.PointerUp({}, {50, 5}), E_NOTIMPL);
}

TEST(Display, ThinsLocalMovesAndRepaintsLaggingOnesTogether)
{
    LayerStack stack;
    stack.Press(kPen, {{0, 0}});
    // About 1.4 units from the press is too little to be taken; the next move, about 2.2 units
    // away, is.
    stack.display.PointerMove({}, {1, 1}, 0);
    EXPECT_THAT(stack.repaints, IsEmpty());
    stack.display.PointerMove({}, {2, 1}, 0);
    EXPECT_THAT(std::exchange(stack.repaints, {}), SizeIs(1));

    stack.display.PointerMove({}, {2, 150}, 20); // too short for its age
    // Taken into the stroke, but its repaint is held back because the move is lagging. The first
    // move without lag releases one repaint for all of them: it is over 200 wide, so it reaches
    // back over this move, and it ends above 20, so the point at y = 150 was left out.
    stack.display.PointerMove({}, {300, 1}, 20);
    stack.display.PointerMove({}, {310, 1}, 10);
    EXPECT_THAT(stack.repaints, IsEmpty());
    stack.display.PointerMove({}, {310, 1}, 0);
    ASSERT_THAT(stack.repaints, SizeIs(1));
    EXPECT_GT(stack.repaints[0].Width(), 200);
    EXPECT_LT(stack.repaints[0].bottom, 20);

    // Remote moves are neither thinned nor held back: one unit with the same lag repaints at once.
    stack.display.PointerDown(kRemote, {0, 0});
    stack.display.PointerMove(kRemote, {1, 0}, 20);
    EXPECT_THAT(stack.repaints, SizeIs(2));
}

TEST(Display, AWholePageRepaintInABatchHappensAtItsEnd)
{
    LayerStack stack;
    {
        // The inner scope matters, since the batch lets the repaint go when it is destroyed. The
        // repaint then arrives as immediate, although it was asked for as deferred.
        const CUpdateBatch batch(stack.display);
        stack.display.Invalidate(nullptr, true);
        EXPECT_THAT(stack.repaints, IsEmpty());
    }
    EXPECT_THAT(stack.repaints, ElementsAre(LayerStack::kWholePage));
    EXPECT_FALSE(stack.lastRepaintDeferred);
}

TEST(Display, RepaintingOnlyWhatIsInvalidatedKeepsTheWindowRight)
{
    LayerStack stack;
    Canvas window(stack);
    // A whole-page repaint is larger than the canvas, so it is cut down to the canvas first.
    stack.onRepaint = [&](const CRect& area) { window.Paint(area & Canvas::kArea); };
    const PointerInput input{.context = window.context.get()};

    stack.Press(kPen, Through({{20, 20}, {380, 20}}, 90), input);
    EXPECT_EQ(window.At(100, 20), kRed);
    stack.display.PointerUp(input, {380, 20});
    stack.Drag(kPen, {{30, 280}}, input);
    stack.Drag(kHighlighter, Through({{20, 100}, {200, 116}, {380, 100}}), input);
    stack.AddInk({{20, 220}, {200, 220}, {380, 220}}, R"(stroke="#0000ff" stroke-width="60")");
    stack.Drag(R"(<polyline stroke="#000000" stroke-width="3" magicpen="1"/>)", Around({300, 160}, 25, 25, 0, 360),
               input);
    stack.Drag(kEraser, Through({{200, 0}, {200, 225}}), input);
    // A cancelled stroke has been on the screen already, so its pixels have to be repainted away.
    stack.Press(kPen, Through({{100, 150}, {150, 170}}), input);
    stack.display.CancelStroke(0);

    EXPECT_EQ(window.At(378, 20), kRed);
    // The highlighter's centre is at about y = 107 here and its width is 30, so y = 100 lies well
    // inside it.
    EXPECT_EQ(window.At(100, 100), kYellow);
    // The eraser went down x = 200 and cut the first line here, while its far end at 378 stays.
    EXPECT_EQ(window.At(200, 20), kOpaqueWhite);
    EXPECT_EQ(window.CountPixelsUnlike(Canvas(stack)), 0);
}

TEST(Drawing, ASecondStackArrivesAtTheSamePage)
{
    LayerStack sender, receiver;
    RelayStrokes(sender, receiver);
    sender.Drag(kPen, Shaky(kWave));
    sender.Drag(kPen, {{5, 5}});
    sender.Drag(kHighlighter, Shaky(kLevel));
    sender.Drag(kHighlighter, kWave);
    ASSERT_EQ(receiver.page.GetCount(), 4);
    EXPECT_THAT(sender.events, Contains("extended").Times(testing::Gt(10)));
    EXPECT_THAT(receiver.events, Contains("remote added").Times(4));
    // The shaky level highlighter has become a straight line of two points, and the comparison
    // below requires the same on the receiver.
    EXPECT_THAT(sender.RunsOf(2), ElementsAre(SizeIs(2)));
    EXPECT_EQ(InkOnPage(receiver), InkOnPage(sender));

    const Path erasures[] = {
        {{120, 160}},                                           // a tap
        Through({{300, 30}, {300, 143}}),                       // ends with a short step, after a full piece
        Through({{60, 60}, {60, 140}, {60, 60}, {160, 60}}),    // returns to where it was pressed
        Through({{150, 0}, {150, 300}, {400, 300}, {400, 20}}), // several pieces
    };
    for (const Path& path : erasures)
    {
        const auto before = InkOnPage(sender);
        sender.Drag(kEraser, path);
        RelayErasures(sender, receiver);
        // Without this, an erasure that did nothing on either side would pass the comparison.
        EXPECT_NE(InkOnPage(sender), before);
        EXPECT_EQ(InkOnPage(receiver), InkOnPage(sender));
    }
}

TEST(Drawing, LocalAndRemoteStrokesOnOneStreamLiveApart)
{
    LayerStack stack;
    stack.Press(kPen, {{0, 0}, {9, 9}});
    // Uses the same stream number as the open local stroke. The remote stroke runs to its end,
    // while the local one has only started and is still there afterwards. Strokes this short
    // report no extension.
    stack.Drag(kPen, {{50, 50}, {60, 60}}, kRemote);
    EXPECT_TRUE(stack.lastRepaintDeferred);
    EXPECT_TRUE(stack.display.IsPenStrokeOnStream(0));
    EXPECT_THAT(stack.events, ElementsAre("started", "remote started", "remote ended", "remote added"));
}

TEST(Drawing, CancellingOneStreamDropsItsStrokeAndCancellingAllCommitsThem)
{
    LayerStack stack;
    for (const int stream : {0, 1, 2})
        stack.Press(kPen, kLevel, {.stream = stream});
    stack.Press(kPen, kLevel, kRemote);

    EXPECT_TRUE(stack.display.CancelStroke(1));
    EXPECT_FALSE(stack.display.IsDrawingOnStream(1));
    // Commits the strokes on streams 0 and 2, which are the two annotations counted below. Stream
    // 1 was dropped on its own before, and the remote stroke adds nothing even when its release
    // arrives late.
    EXPECT_TRUE(stack.display.CancelStroke(kAllInputStreams));
    EXPECT_FALSE(stack.display.IsDrawing());
    stack.display.DiscardRemoteStrokes();
    stack.display.PointerUp(kRemote, {0, 0});
    EXPECT_EQ(stack.page.GetCount(), 2);

    stack.display.PointerMove({.stream = 1}, {0, 0}, 0);
    EXPECT_TRUE(stack.display.IsDrawingOnStream(1)) << "its pointer is still down";
}

TEST(Drawing, ACallbackMayCancelTheStrokeThatItIsToldOf)
{
    for (const char* trigger : {"started", "extended", "ended", "added"})
    {
        LayerStack stack;
        // The hook calls back into the display while the display is still reporting. Whichever
        // report sets it off, the line must end up on the page once, neither lost nor doubled.
        stack.onStroke = [&](const std::string& event, IAnnotation4Base&) {
            if (event == trigger)
                stack.display.CancelStroke(kAllInputStreams);
        };
        stack.Drag(kPen, kLevel);
        EXPECT_EQ(stack.page.GetCount(), 1) << trigger;
    }
}

TEST(Drawing, ALineGoesOnWithTheToolThatABoardReports)
{
    LayerStack stack;
    stack.Press(kPen, kLevel);
    // The line was started on stream 0, and the tool is reported for stream 7. The first part is
    // committed, and a blue one goes on from where it stopped, at (380, 100), until stream 7 is
    // released.
    EXPECT_EQ(stack.display.SetTool(7, R"(<polyline stroke="#0000ff" stroke-width="3"/><tool_meta_data mode="pen"/>)"),
              S_OK);
    stack.display.PointerUp({.stream = 7}, {380, 200});
    ASSERT_EQ(stack.page.GetCount(), 2);
    EXPECT_THAT(stack.RunsOf(1)[0].front(), IsAt(380, 100));
    EXPECT_EQ(GetPropertyOr(*stack.page.GetAt(1), PropertyId::StrokeColor, kAnnotationColorNone), RGB(0, 0, 255));
}

TEST(Drawing, RecognisingPensReplaceShapesAndKeepOtherInk)
{
    constexpr char kShapePen[] = R"(<polyline shaperecognition="1"/>)";
    constexpr char kMagicPen[] = R"(<polyline magicpen="1"/>)";
    LayerStack stack;
    // The loop and the square are taken as commands: they open the two tools and leave no ink.
    stack.Drag(kMagicPen, kLoop);
    stack.Drag(kMagicPen, Through({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}));
    EXPECT_THAT(stack.events, testing::IsSupersetOf({"beamora", "magnifier"}));
    EXPECT_EQ(stack.page.GetCount(), 0);

    stack.Drag(kShapePen, kLoop);
    stack.Drag(kShapePen, kWave);
    // A wave is no command, so it stays as ink. So does the remote loop after it, which makes four
    // annotations with the two from the shape pen.
    stack.Drag(kMagicPen, kWave);
    stack.Drag(kMagicPen, kLoop, kRemote);
    ASSERT_EQ(stack.page.GetCount(), 4);
    EXPECT_EQ(stack.page.GetAt(0)->GetKind(), AnnotationKind::Shape);
    EXPECT_EQ(stack.page.GetAt(1)->GetKind(), AnnotationKind::Pen);
}

TEST(Erasing, CutsABandAndSparesLockedInk)
{
    LayerStack stack;
    stack.AddInk({{0, 100}, {400, 100}});
    // The eraser crosses this line too, so its single run shows that the lock held.
    stack.AddInk({{0, 110}, {400, 110}}, R"(stroke-width="3" locked="1")");
    stack.Press(kEraser, {{200, 0}, {200, 300}});
    EXPECT_TRUE(stack.display.IsErasing());
    stack.display.PointerUp({}, {200, 300});
    EXPECT_FALSE(stack.display.IsErasing());
    EXPECT_THAT(stack.RunsOf(0),
                ElementsAre(ElementsAre(IsAt(0, 100), IsAt(185, 100)), ElementsAre(IsAt(215, 100), IsAt(400, 100))));
    EXPECT_THAT(stack.RunsOf(1), SizeIs(1));
}

// A cut changes a stroke away from the eraser: the dashes of what is left start again after the gap, and an arrow at
// the end may turn. What the window repaints then shows what a fresh paint of the page would.
TEST(Erasing, ACutRepaintsTheWholeOfADashedStrokeOrOneThatEndsInAnArrow)
{
    // The second string needs its own delimiter, because the attribute contains a bracket followed
    // by a quote, which would end a plain raw string.
    for (const char* attributes : {R"(stroke="#ff0000" stroke-width="6" stroke-dasharray="18,6")",
                                   R"x(stroke="#ff0000" stroke-width="6" duvize-end="url(#ArrowEnd)")x"})
    {
        SCOPED_TRACE(attributes);
        LayerStack stack;
        Canvas window(stack);
        stack.onRepaint = [&](const CRect& area) { window.Paint(area & Canvas::kArea); };
        stack.AddInk(Through({{20, 150}, {200, 160}, {380, 150}}), attributes);
        stack.Drag(kEraser, Through({{110, 100}, {110, 200}}));
        // The comparison would say little if the eraser had missed the stroke.
        ASSERT_EQ(stack.RunsOf(0).size(), 2u);
        EXPECT_EQ(window.CountPixelsUnlike(Canvas(stack)), 0);
    }
}

TEST(Erasing, AShortMoveWaitsASecond)
{
    LayerStack stack;
    stack.AddInk(kLevel);
    // At y = 95 the eraser already reaches down to 110, past the ink at 100, so it is the waiting
    // and not the distance that spares the line. After a second, a further move of 5 units cuts
    // it.
    stack.Press(kEraser, {{200, 85}, {200, 95}});
    EXPECT_THAT(stack.RunsOf(0), SizeIs(1));
    stack.clock.Advance(1001);
    stack.display.PointerMove({}, {200, 100}, 0);
    EXPECT_THAT(stack.RunsOf(0), SizeIs(2));
}

TEST(Erasing, IgnoresTheOtherButtonAndAReleaseWithoutAPress)
{
    LayerStack stack;
    stack.AddInk(kLevel);
    stack.Press(kEraser, {{200, 0}}, {.flags = kSecondButton});
    stack.display.PointerMove({}, {200, 300}, 0);
    // Ends the ignored press. The next release has no press at all, and must not erase from the
    // last position down across the line.
    stack.display.PointerUp({.flags = kSecondButton}, {200, 0});
    stack.display.PointerUp({.flags = kSecondButton}, {200, 300});
    EXPECT_THAT(stack.RunsOf(0), SizeIs(1));
}

TEST(Erasing, ATapSoonAfterALoopEmptiesItForEveryone)
{
    const struct
    {
        bool enabled;
        DWORD pauseMs;
        PointF tap;
        bool emptied;
    } cases[] = {
        {true, 999, {200, 90}, true},
        {true, 1000, {200, 90}, false},
        {true, 0, {85, 35}, false},
        {false, 0, {200, 90}, false},
    };
    for (const auto& test : cases)
    {
        LayerStack sender, receiver;
        // The ink ends 50 from the loop's centre, 70 short of its edge, and the tap lands 60 above
        // it. Neither reaches it with an eraser of half-width 15, so only the emptying can remove
        // it.
        for (LayerStack* stack : {&sender, &receiver})
            stack->AddInk(Through({{150, 150}, {250, 150}}));
        sender.eraser->SetCircleAndTap(test.enabled);
        sender.Drag(kEraser, kLoop);
        // Only the sender's clock moves. The receiver goes by the command it is sent, not by
        // timing the tap itself.
        sender.clock.Advance(test.pauseMs);
        sender.Drag(kEraser, {test.tap});
        RelayErasures(sender, receiver);
        EXPECT_EQ(InkOnPage(sender).empty(), test.emptied);
        EXPECT_EQ(InkOnPage(receiver).empty(), test.emptied);
    }
}

TEST(Erasing, BadCommandsEraseNothing)
{
    // S_OK means that the command could be read, not that it erased something. The last case gives
    // the largest width there is, far from the ink, and the line must still survive.
    const std::pair<const char*, HRESULT> cases[] = {
        {"<erase", E_FAIL},
        {R"(<erase points=""/>)", E_INVALIDARG},
        {R"(<erase points="1,1 2,2" circleandtap="1"/>)", S_OK},
        {R"(<erase points="1e30,nan -1e30,inf" stroke-width="-5"/>)", S_OK},
        {R"(<erase points="9000,9000 9000,9000" stroke-width="2147483647"/>)", S_OK},
    };
    LayerStack stack;
    stack.AddInk(kLevel);
    const auto before = InkOnPage(stack);
    for (const auto& [xml, result] : cases)
    {
        EXPECT_EQ(stack.display.ProcessXml(xml, true), result) << xml;
        EXPECT_EQ(InkOnPage(stack), before) << xml;
    }
}

TEST(Erasing, OnABoardLeavesATrailUntilTheRelease)
{
    LayerStack stack;
    // Locked, so that the eraser leaves the ink alone and any change of colour comes from the
    // trail painted over it. Once the pointer is released, the blue shows again.
    stack.AddInk(kLevel, R"(stroke="#0000ff" stroke-width="80" locked="1")");
    stack.tools.SetTool(0, kEraser);
    stack.display.PointerDown({}, {100, 100}, true);
    stack.display.PointerMove({}, {300, 100}, 0);
    EXPECT_NE(Canvas(stack).At(200, 100), kBlue);
    stack.display.PointerUp({}, {300, 100});
    EXPECT_EQ(Canvas(stack).At(200, 100), kBlue);
}
