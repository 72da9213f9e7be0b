/*
 * Checks how tools, boards, pointers and the remote cursor react to local choices and to messages,
 * and which hints their models raise. CHintRecorder collects those hints, and Take returns and
 * empties them, so an expectation covers what happened since the last Take. The four aliases name
 * the same fixture, which gives each subject its own suite in the test report. Board tool text is
 * parsed without any client.
 */
#include "annotation_controllers/InkMeeting.h"
#include "controllers/annotation/CursorController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/board/BoardToolXml.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/ConferenceWindowUIController.h"

namespace CorvaneClient
{
namespace
{

using Tools = InkMeeting;
using Board = InkMeeting;
using Pointers = InkMeeting;
using Cursor = InkMeeting;

TEST_F(Tools, TellWhatChangedAndComeBackAsTheyWere)
{
    using enum CurrentToolHint;
    // Rows build on each other, so their order matters. A new colour raises Color; a new class,
    // width or highlighter raises Tool; a repeat raises nothing.
    const std::pair<ToolSettings, std::vector<CurrentToolHint>> steps[] = {
        {kRedPen, {Color, CurrentToolHint::Tool}},
        {kRedPen, {}},
        {{ToolClass::Pen, 6, 1}, {Color}},
        {{ToolClass::Pen, 9, 1}, {CurrentToolHint::Tool}},
        {{ToolClass::Pen, 9, 1, true}, {CurrentToolHint::Tool}},
        {{ToolClass::Eraser, 30}, {CurrentToolHint::Tool}},
        {{ToolClass::Eraser, 30}, {}}};
    ICurrentToolModel& model = viewer.Tools().GetModel();
    CHintRecorder hints(model);
    for (const auto& [tool, expected] : steps)
    {
        viewer.Tools().HandleChangePen(tool, 2);
        EXPECT_EQ(hints.Take(), expected);
    }
    EXPECT_EQ(hints.GetLastData().windowIndex, 2);
    EXPECT_EQ(model.GetToolClass(0), ToolClass::Cursor);

    // The last pen was the highlighter of the fifth row, and the pen tab brings it back past the
    // eraser. SelectPen asks for the plain pen and finds its last width, 9 from the fourth row.
    viewer.Tools().SelectPenTab(2);
    EXPECT_TRUE(model.IsHighlighter(2));
    viewer.Tools().SelectPen(2);
    EXPECT_FALSE(model.IsHighlighter(2));
    EXPECT_EQ(model.GetToolWidth(2), 9);
}

TEST_F(Tools, TakeTheParticipantsColourInEitherRole)
{
    for (CInkClient* client : {&presenter, &viewer})
    {
        client->Tools().SelectCursor(0);
        // participantValue1 carries the colour. It has to reach pens chosen later, in windows 0
        // and 1 alike.
        client->Announce(client->manager.GetMyUserId(), [](auto& user) { user.participantValue1 = kRed; });
        for (const int window : {0, 1})
        {
            client->Tools().SelectPen(window);
            EXPECT_EQ(client->Tools().GetModel().GetToolColor(window), kRed);
        }
    }
}

TEST_F(Tools, NeedTheRightAndTheOwnersPermission)
{
    for (CInkClient* client : {&presenter, &viewer})
    {
        client->Tools().SelectPen(0);
        client->manager.GetControlSettingsController()->HandleAnnotateMessage(
            CSetConferenceControlAnnotateMessage(false));
    }
    EXPECT_EQ(presenter.Tool(), ToolClass::Pen);
    EXPECT_EQ(viewer.Tool(), ToolClass::Cursor);

    presenter.manager.GetMasterServerConnectionController()->SetPermissions(kRightShareDesktop);
    presenter.manager.GetMasterServerConnectionController()->SetPortalMode(true);
    CHintRecorder messages(presenter.manager.GetSimpleMessageController()->GetModel());
    // Going to the default tool is allowed without a message; the eraser and the pointer below are
    // refused with one each.
    presenter.Tools().HandleChangePen({}, 0);
    EXPECT_TRUE(messages.Take().empty());
    presenter.Tools().SelectEraser(0);
    presenter.manager.GetPointerDataController()->AddPointer(0);
    EXPECT_EQ(messages.Take().size(), 2u);
    EXPECT_EQ(presenter.Tool(), ToolClass::Cursor);
    EXPECT_TRUE(presenter.manager.GetPointerDataController()->GetModel().GetPointers().empty());
}

TEST(BoardToolText, NamesTheToolAndWhereItCameFrom)
{
    // A pointer_id replaces board 4 as the key. The mode counts only with a known source: without
    // one, or with an unknown one, it comes out as None. A tool contact that names no mode is
    // Missing, and a mode with an unknown name is Unknown.
    const std::tuple<const wchar_t*, BoardToolKey, ToolSource> origins[] = {
        {L"", {false, 4, ContactMode::None}, ToolSource::None},
        {L"pointer_id='9' mode='pen'", {true, 9, ContactMode::None}, ToolSource::None},
        {L"source='tool contact' mode='eraser'", {false, 4, ContactMode::Eraser}, ToolSource::ToolContact},
        {L"source='tool contact'", {false, 4, ContactMode::Missing}, ToolSource::ToolContact},
        {L"source='software'", {false, 4, ContactMode::None}, ToolSource::Software},
        {L"source='software' mode='elbow'", {false, 4, ContactMode::Unknown}, ToolSource::Software},
        {L"source='other' mode='pen'", {false, 4, ContactMode::None}, ToolSource::Unknown}};
    for (const auto& [attributes, key, source] : origins)
    {
        const auto change = ParseBoardTool(
            L"<polyline stroke='#ff0000' stroke-width='6'/><tool_meta_data " + std::wstring(attributes) + L"/>", 4);
        ASSERT_TRUE(change) << attributes;
        EXPECT_EQ(change->tool, kRedPen);
        EXPECT_EQ(change->key, key) << attributes;
        EXPECT_EQ(change->source, source) << attributes;
    }
    EXPECT_FALSE(ParseBoardTool(L"<polyline", 4));
    EXPECT_FALSE(FormatBoardTool(kRedPen, ContactMode::Mouse));
}

TEST(BoardToolText, OnlyThePensFingersAndErasersOfABoardChooseATool)
{
    for (int mode = -2; mode <= 6; ++mode)
        EXPECT_EQ(ChoosesToolFromBoard(ContactMode(mode)), mode == 0 || (mode >= 2 && mode <= 4)) << mode;
}

TEST_F(Board, ToolsPassBothWaysWithoutAnEcho)
{
    CQuelmBoardController& board = presenter.Board();
    CHintRecorder hints(board.GetModel());
    // Builds the text from the newest recorded hint, so Take must not be relied on to clear that.
    // An empty result means there is nothing to send, as before a board is known.
    const auto choose = [&](const ToolSettings& tool) {
        presenter.Tools().HandleChangePen(tool, 0);
        const auto text = board.BuildToolXml(BoardToolChange(hints.GetLastData().change));
        return text ? text->xml : L"";
    };
    EXPECT_EQ(choose(kRedPen), L"");

    board.SetBoardRects({{4, {0, 0, 1920, 1080}}});
    EXPECT_EQ(choose({ToolClass::Eraser, 20}),
              LR"(<eraser_tool stroke-width="20" auto-size="0" /><tool_meta_data mode="finger" />)");

    // Drops the hints of the choices above, so that the list below holds the report alone. A
    // further hint would be the tool going back to the board that sent it.
    hints.Take();
    board.HandleXMLToolChange(4, L"<polyline stroke='#00ff00' stroke-width='4'/>", false, board.kBoardView);
    EXPECT_EQ(hints.Take(), std::vector{QuelmBoardHint::ToolReported});
    EXPECT_EQ(presenter.Tools().GetModel().GetToolColor(0), RGB(0, 255, 0));
    EXPECT_EQ(choose(kRedPen),
              LR"(<polyline stroke="#ff0000" stroke-width="6" hilighter="0" /><tool_meta_data mode="pen" />)");

    // The eraser mode of the contact wins over the polyline. The report gives no width, and the
    // result is 50, not the 20 chosen earlier.
    board.HandleXMLToolChange(4, L"<polyline/><tool_meta_data source='tool contact' mode='eraser'/>", false, 0);
    EXPECT_EQ(presenter.Tool(), ToolClass::Eraser);
    EXPECT_EQ(presenter.Tools().GetModel().GetEraserWidth(0), 50);
    board.HandleXMLToolChange(4, L"<polyline/>", true, 0);
    EXPECT_EQ(presenter.Tool(), ToolClass::Cursor);
}

TEST_F(Board, BelongsToTheViewersWindowThatItTouches)
{
    CQuelmBoardController& board = viewer.Board();
    viewer.manager.GetConferenceWindowUIController()->HandleShowConferenceWindowAtRect({50, 50, 600, 600}, 0);
    // The window begins at x = 50 and reaches past 500, where board 5 starts, so the two overlap;
    // board 4 at 2000 is out of reach.
    board.SetBoardRects({{4, {2000, 0, 3000, 700}}, {5, {500, 0, 1500, 700}}});
    EXPECT_EQ(board.FindBoardOnDisplay(0), 5);
    EXPECT_EQ(board.FindBoardOnDisplay(65), board.kNoSuchDisplay);
    EXPECT_EQ(board.FindDisplayForBoard(5), 0);
    EXPECT_EQ(board.FindDisplayForBoard(4), kNoDisplay);

    viewer.ChangeState(AppState::MeetingList);
    board.HandleXMLToolChange(5, L"<no_tool/>", false, board.kBoardView);
    EXPECT_FALSE(board.GetModel().FindToolState({.id = 5}));
}

TEST_F(Board, AwareAreasDecideWhoTakesTheInk)
{
    IQuelmBoardModel& model = presenter.Board().GetModel();
    const BoardAwareRect cover{.rect = {100, 200, 200, 300}};
    // Relative to the shared area, cover becomes (0, 0, 100, 100) and the aware one (50, 50, 300,
    // 300). Both hold (60, 60), where cover with the lower zOrder lies on top and hides the
    // awareness; (150, 150) lies on the aware one alone. The region returned is the whole area,
    // with the covered corner left in.
    presenter.Board().UpdateBoardAwareRects({cover, {.rect = {150, 250, 400, 500}, .zOrder = 1, .aware = true}});
    EXPECT_EQ(presenter.Acetate(), AcetateType::Aware);
    EXPECT_FALSE(model.IsPointOnAwareArea({60, 60}, 0));
    EXPECT_EQ(model.GetAwareAreaAt({150, 150}, 0).region, std::vector{CRect(50, 50, 300, 300)});
    EXPECT_TRUE(model.IsPointOnAwareArea({60, 60}, 1));

    // A pen does not replace the acetate while an aware area is there; taking the area away lets
    // it.
    presenter.Tools().SelectPen(0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::Aware);
    presenter.Board().UpdateBoardAwareRects({cover});
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);

    presenter.Board().SetMeetingRoomMode(true);
    presenter.Board().UpdateBoardAwareRects({cover});
    // In meeting room mode the whole display counts as aware, though no aware area is reported.
    EXPECT_EQ(model.GetAwareAreaAt({60, 60}, 0).region, std::vector{CRect(0, 0, 800, 600)});
}

TEST_F(Board, TheDebugTableListsWhatBoardsAndPointersCarryAndWhereTheBoardsAre)
{
    CQuelmBoardController& board = presenter.Board();
    board.SetBoardRects({{4, {0, 0, 1920, 1080}}});
    CHintRecorder hints(board.GetModel());
    // The third report names a pointer and so goes into the second table, leaving board 4 as it
    // was. The fourth has an unknown source, so its no_tool does not replace the pen, though it
    // still raises a hint.
    for (const wchar_t* report :
         {L"<polyline stroke='#00ff00' stroke-width='4'/>", L"<polyline stroke='#00ff00' stroke-width='4'/>",
          L"<eraser_tool stroke-width='40'/><tool_meta_data pointer_id='7' source='software' "
          L"mode='pen'/>",
          L"<no_tool/><tool_meta_data source='elsewhere'/>"})
        board.HandleXMLToolChange(4, report, false, board.kBoardView);
    EXPECT_EQ(hints.Take(), std::vector(4, QuelmBoardHint::ToolReported));

    std::vector<std::wstring> lines;
    board.DumpBoardTable(lines);
    // Parentheses are needed: with braces each would be a string of two characters.
    const std::wstring boards(79, L'-'), pointers(81, L'-'), rects(46, L'-');
    EXPECT_EQ(lines,
              (std::vector<std::wstring>{
                  L"----------------- Quelm Board Data ----- Board ID -----------------------------",
                  L" Board ID | Contact Mode | Tool       | Width   | Color          | Highlighter ", boards,
                  L"4         |none          |pen         |4        |RGB(0,255,0)    |no            ", boards, L" ",
                  L"----------------- Quelm Board Data ----- Pointer ID -----------------------------",
                  L" Pointer ID | Contact Mode | Tool       | Width   | Color          | Highlighter", pointers,
                  L"7           |pen           |eraser      |40       |RGB(0,0,0)      |No            ", pointers, L" ",
                  L"---Quelm Board Data ----- Board Rectangle ----", L" Board ID | Left   | Top    | Right  | Bottom ",
                  rects, L"4         |0       |0       |1920    |1080    ", rects}));
}

TEST_F(Pointers, StartWithinTheDisplayAndBlinkSevenTimes)
{
    CPointerData pointers;
    // The starting place is moved into the rectangle: to its top-left corner (600, 400) here, and
    // in the next call to 48 short of right and bottom, 520 - 48 = 472 and 320 - 48 = 272. The
    // third call finds that pointer present and leaves it where it is.
    pointers.AddPointer({1, 0}, {600, 400, 1000, 800});
    pointers.AddPointer({1, 1}, {0, 0, 520, 320});
    pointers.AddPointer({1, 1}, {0, 0, 1024, 768});
    EXPECT_EQ(pointers.FindPointer(1, 0)->position, CPoint(600, 400));
    EXPECT_EQ(pointers.FindPointer(1, 1)->position, CPoint(472, 272));

    pointers.RemovePointer(1, 0);
    CHintRecorder hints(pointers);
    // Nine ticks but seven hints: the timer stops after the seventh change, which leaves the
    // pointer unhighlighted.
    for (int tick = 0; tick < 9; ++tick)
        pointers.OnTimer(CPointerData::kBlinkTimer);
    EXPECT_EQ(hints.Take(), std::vector(7, PointerHint::Changed));
    EXPECT_FALSE(pointers.FindPointer(1, 1)->highlighted);
    EXPECT_FALSE(pointers.IsTimerRunning(CPointerData::kBlinkTimer));
}

TEST_F(Pointers, TurnWhenDraggedByTheTip)
{
    using enum PointerDirection;
    CPointerDataController& pointers = *presenter.manager.GetPointerDataController();
    const auto own = [&] { return *pointers.GetModel().FindPointer(kPresenter, 0); };
    pointers.HandlePointerMessage({kViewer, 500, 300, 0, false, 0, 0});
    pointers.AddPointer(0);

    // Both pointers lie at (500, 300), and the presenter's own must be the one taken. Held at (10,
    // 10) from its corner, it moves by (0, 100) without turning.
    pointers.MoveLocalPointer({510, 310}, 0);
    pointers.DragPointer({510, 410});
    pointers.ReleasePointer();
    EXPECT_EQ(own().position, CPoint(500, 400));
    EXPECT_EQ(own().direction, Right);

    CPoint point{540, 410};
    pointers.MoveLocalPointer(point, 0);
    // Now it is held 40 to the right of its corner and turns. Each move counts from the one
    // before, and the longer side decides. Equal sides give Right for (40, -40), Down for (-5, 5)
    // and Up for (-5, -5).
    const std::pair<CSize, PointerDirection> moves[] = {{{30, -40}, Up}, {{40, -40}, Right}, {{-5, 5}, Down},
                                                        {{-5, -5}, Up},  {{-6, 5}, Left},    {{0, 1}, Down}};
    for (const auto& [move, direction] : moves)
    {
        pointers.DragPointer(point += move);
        EXPECT_EQ(own().direction, direction);
    }

    CHintRecorder hints(pointers.GetModel());
    pointers.RemoveAllPointers();
    // The drag was not released, but its pointer is gone, so these two calls add nothing to the
    // two removals.
    pointers.DragPointer({});
    pointers.ReleasePointer();
    EXPECT_EQ(hints.Take(), std::vector(2, PointerHint::Removed));
}

TEST_F(Pointers, OfOthersFollowOnlyTheirMessages)
{
    CPointerDataController& pointers = *viewer.manager.GetPointerDataController();
    CHintRecorder hints(pointers.GetModel());
    // The second message changes nothing and raises no hint. At INT_MAX the rectangle must still
    // not come out empty, although adding a size to that would overflow.
    for (const int x : {5, 5, INT_MAX})
        pointers.HandlePointerMessage({kOwner, x, 5, 99, false, 0, 0});
    // The viewer cannot remove the owner's pointer itself; the presenter's message that names the
    // owner does.
    pointers.RemovePointer(kOwner, 0);
    EXPECT_FALSE(pointers.GetModel().FindPointer(kOwner, 0)->GetRect().IsRectEmpty());
    pointers.HandlePointerMessage({kPresenter, 0, 0, 0, true, kOwner, 0});
    EXPECT_EQ(hints.Take(), (std::vector{PointerHint::Added, PointerHint::Changed, PointerHint::Removed}));
}

TEST_F(Pointers, GoWithTheParticipantWhoLeavesFromEveryDisplay)
{
    CPointerDataController& pointers = *presenter.manager.GetPointerDataController();
    // Announced first, so that the later message is the departure of a known participant.
    presenter.Announce(kViewer);
    pointers.HandlePointerMessage({kViewer, 500, 300, 0, false, 0, 0});
    pointers.HandlePointerMessage({kViewer, 10, 10, 0, false, 0, 1});
    pointers.AddPointer(0);

    CHintRecorder hints(pointers.GetModel());
    presenter.Announce(kViewer, [](CParticipantMessage& message) { message.present = false; });
    EXPECT_EQ(hints.Take(), std::vector(2, PointerHint::Removed));
    EXPECT_FALSE(pointers.GetModel().FindPointer(kViewer, 0));
    EXPECT_FALSE(pointers.GetModel().FindPointer(kViewer, 1));
    EXPECT_TRUE(pointers.GetModel().FindPointer(kPresenter, 0));
}

TEST_F(Cursor, ReachesAViewerOnceItHasAValidShape)
{
    const std::vector<std::uint8_t> mask(4);
    CCursorDataMessage shape(2, 2, 1, 1, mask, {0, 0, 0, 0});
    CCursorController& cursor = *viewer.manager.GetCursorController();
    CHintRecorder hints(cursor.GetModel());
    // There is no shape yet, so this location raises no hint. The second round of the loop repeats
    // shape and position and raises none either.
    cursor.HandleCursorLocationMessage({5, 5, true, 0});
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        cursor.HandleCursorDataMessageAsViewer(shape);
        cursor.HandleCursorLocationMessage({10, 20, true, 0});
    }
    const std::vector both{CursorHint::Shape, CursorHint::Position};
    EXPECT_EQ(hints.Take(), both);
    EXPECT_EQ(cursor.GetModel().GetCursorRect(), CRect(9, 19, 11, 21));
    viewer.Announce(kOwner);
    EXPECT_EQ(hints.Take(), both);

    // A hotspot outside the two columns makes the shape invalid, and the earlier shape goes as
    // well.
    shape.hotspotX = 3;
    cursor.HandleCursorDataMessageAsViewer(shape);
    EXPECT_EQ(cursor.GetModel().GetCursorShape().width, 0u);

    presenter.manager.GetCursorController()->HandleCursorLocationMessage({10, 20, true, 0});
    EXPECT_FALSE(presenter.manager.GetCursorController()->GetModel().IsCursorVisible());
}

TEST_F(Cursor, KeepsPointingAtTheSamePlaceWhenTheShapeChanges)
{
    // An arrow points with its top-left pixel, an I-beam with its middle; the mouse does not move in between.
    const std::vector<std::uint8_t> mask(16);
    const std::vector<std::uint32_t> colours(16);
    CCursorController& cursor = *viewer.manager.GetCursorController();
    cursor.HandleCursorLocationMessage({10, 20, true, 0});
    cursor.HandleCursorDataMessageAsViewer({4, 4, 0, 0, mask, colours});
    EXPECT_EQ(cursor.GetModel().GetCursorRect(), CRect(10, 20, 14, 24));

    CHintRecorder hints(cursor.GetModel());
    // The place (10, 20) stays, and the corner moves by the new hotspot to 10 - 2 = 8 and 20 - 3 =
    // 17. No Position hint follows, so a listener has to repaint the previous rectangle on Shape
    // too.
    cursor.HandleCursorDataMessageAsViewer({4, 4, 2, 3, mask, colours});
    EXPECT_EQ(hints.Take(), std::vector{CursorHint::Shape});
    EXPECT_EQ(cursor.GetModel().GetCursorRect(), CRect(8, 17, 12, 21));
    // With false the hotspot is left out. The result equals the previous rectangle because the
    // arrow's hotspot was (0, 0).
    EXPECT_EQ(cursor.GetModel().GetCursorRect(false), CRect(10, 20, 14, 24));
    EXPECT_EQ(cursor.GetModel().GetPreviousCursorRect(), CRect(10, 20, 14, 24));
    EXPECT_EQ(cursor.GetModel().GetPreviousDisplay(), 0);
}

} // namespace
} // namespace CorvaneClient
