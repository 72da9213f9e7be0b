/*
 * Draws with the mouse on one client, or feeds it handwritten XML, and checks which annotations,
 * acetate and tool the clients end up with. Draw and SendInkTo carry a stroke as the controller
 * cuts it up, while Receive lets a test pick the sender, the stroke id and the places where the
 * text breaks. Received pieces are gathered, and normally the last one puts the annotation on the
 * page. Timers are fired by hand, so no test waits for real time.
 */
#include "annotation/PageFormat.h"
#include "annotation_controllers/InkMeeting.h"
#include "controllers/application/ExitController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "support/LogCapture.h"

namespace CorvaneClient
{
namespace
{

using Ink = InkMeeting;

// The repainted area is the smallest rectangle around what was invalidated so far, so it may hold
// points that were not repainted themselves. A null rectangle counts as a repaint but adds no
// area.
struct CWindow : IPageParent
{
    void Invalidate(const RECT* rect, bool) override
    {
        ++repaints;
        if (rect)
            repainted |= *rect;
    }

    int repaints = 0;
    CRect repainted;
};

// The first piece has to open the element and the last to close it, since the texts are joined as
// they are; a piece may break off inside the points attribute.
void Receive(CInkClient& client, std::uint32_t sender, std::uint32_t strokeId, const wchar_t* text, bool complete)
{
    CAnnotationMessage message(0, text, complete, 0);
    message.senderId = sender;
    message.annotationId = strokeId;
    client.Ink().ProcessAnnotationMessage(message);
}

std::size_t PointCount(const AnnotationPtr& ink)
{
    return ink->GetPoints(PointSpace::Page).size();
}

COLORREF ColorOf(const AnnotationPtr& ink)
{
    return GetPropertyOr(*ink, PropertyId::StrokeColor, kAnnotationColorUnset);
}

TEST_F(Ink, AppearsLiveAndEndsAsOneAnnotation)
{
    CWindow window;
    presenter.Display().AddParent(&window);
    // Received strokes are drawn live only once the initial connect is complete, so the repaint
    // check below depends on this.
    presenter.manager.GetUserInfoController()->SetInitialConnectComplete();

    viewer.Press(kRedPen, 20);
    EXPECT_TRUE(viewer.Ink().IsDrawingInProgress(kAllWindows));
    // The pointer is still down, so the presenter gets an unfinished stroke: its acetate goes up
    // and the ink is painted, but the page stays empty.
    viewer.SendInkTo(presenter);
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_TRUE(window.repainted.PtInRect({150, 100}));
    EXPECT_EQ(presenter.Page().GetCount(), 0);
    EXPECT_FALSE(presenter.Ink().IsDrawingInProgress(kAllWindows));

    viewer.Release();
    viewer.SendInkTo(presenter);
    ASSERT_EQ(presenter.Page().GetCount(), 1);
    const AnnotationPtr copy = presenter.Page().GetAt(0);
    EXPECT_EQ(PointCount(copy), PointCount(viewer.Page().GetAt(0)));
    EXPECT_EQ(ColorOf(copy), kRed);
    EXPECT_EQ(GetPropertyOr(*copy, PropertyId::StrokeWidth, 0), 6);
    EXPECT_EQ(copy->GetInkSource().userName, L"\u674E \"points=\"");
    EXPECT_EQ(copy->GetInkSource().userId, L"2");
    // Received ink must not be recorded as new pieces, or two clients would pass it back and
    // forth.
    EXPECT_TRUE(presenter.pieces.empty());
}

TEST_F(Ink, PiecesJoinToTheSavedElementEvenAfterACancelledStroke)
{
    // The pieces of this stroke are thrown away below; anything the controller still kept of it
    // would show up in the next stroke's text.
    viewer.Press(kRedPen, 30);
    viewer.Display().CancelStroke(kDefaultInputStreamId);
    viewer.pieces.clear();

    viewer.Draw();
    std::wstring joined;
    for (const CAnnotationMessage& piece : viewer.pieces)
        joined += piece.annotationXml;
    std::string saved;
    SaveAnnotationToXmlString(viewer.Page().GetAt(0).Get(), saved);
    EXPECT_GT(viewer.pieces.size(), 2u);
    // The head was sent when the stroke was a dot, and names another centre of rotation.
    EXPECT_TRUE(joined.starts_with(L"<polyline "));
    EXPECT_EQ(WideToUtf8(joined.substr(joined.find(L"xml:id"))), saved.substr(saved.find("xml:id")));
}

TEST_F(Ink, StrokesOfDifferentSendersKeepApartAndLeaveLocalToolsAlone)
{
    viewer.manager.GetUserInfoController()->SetInitialConnectComplete();
    const wchar_t* red = LR"(<polyline stroke="#ff0000" stroke-width="3" points="1,1 )";
    Receive(viewer, 1, 0, red, false);
    // Sender and stroke id are swapped between the two strokes, 1 and 0 against 0 and 1, so a key
    // that mixed them up would join the two.
    Receive(viewer, 0, 1, LR"(<polyline stroke="#0000ff" stroke-width="3" points="50,50 )", false);
    // The opening comes a second time, yet the stroke ends with three points, (1, 1), (2, 9) and
    // (3, 1): the repeat adds none.
    Receive(viewer, 1, 0, red, false);
    Receive(viewer, 1, 0, L"2,9 3,1 ", false);
    Receive(viewer, 0, 1, L"60,70 \"/>", true);
    Receive(viewer, 1, 0, L"\"/>", true);

    ASSERT_EQ(viewer.Page().GetCount(), 2);
    // The page lists strokes in the order they end, so the blue one is first although it began
    // second.
    EXPECT_EQ(ColorOf(viewer.Page().GetAt(0)), RGB(0, 0, 255));
    EXPECT_EQ(PointCount(viewer.Page().GetAt(0)), 2u);
    EXPECT_EQ(PointCount(viewer.Page().GetAt(1)), 3u);
    EXPECT_EQ(viewer.Tool(), ToolClass::Cursor);
}

TEST_F(Ink, NoPieceIsLostWhileTheClientIsStillJoining)
{
    CWindow window;
    viewer.Display().AddParent(&window);
    // Sender 7 finishes before the client has joined and still gets its four points, from (1, 1)
    // to (40, 5). Sender 8 stays unfinished at (400, 400).
    for (const std::uint32_t sender : {7, 8})
    {
        Receive(viewer, sender, 0, LR"(<polyline stroke="#ff0000" points="1,1 )", false);
        Receive(viewer, sender, 0, sender == 7 ? L"20,9 30,1 " : L"400,400 ", false);
    }
    Receive(viewer, 7, 0, L"40,5 \"/>", true);
    EXPECT_EQ(PointCount(viewer.Page().GetAt(0)), 4u);

    EXPECT_FALSE(window.repainted.PtInRect({400, 400}));
    // Completing the connect is what paints the unfinished stroke, from the pieces gathered until
    // then.
    viewer.manager.GetUserInfoController()->SetInitialConnectComplete();
    EXPECT_TRUE(window.repainted.PtInRect({400, 400}));
}

// Every piece was appended: 12,000 pieces took a receiver from 76 to 435 MB, and then it crashed.
TEST_F(Ink, AStrokeThatNeverEndsKeepsItsFirstPiecesWholeAndTheStrokesUnderWayAreBounded)
{
    CLogCapture log;
    viewer.manager.GetUserInfoController()->SetInitialConnectComplete();
    const std::wstring head = LR"(<polyline stroke="#ff0000" points="3,3 )";
    std::wstring piece; // of points that differ from their neighbours, which a stroke would otherwise merge
    for (int i = 0; i < 500; ++i)
        piece += L"1,1 2,2 ";
    Receive(viewer, 7, 0, head.c_str(), false);
    for (int i = 0; i < 500; ++i)
        Receive(viewer, 7, 0, piece.c_str(), false);
    Receive(viewer, 7, 0, (piece + L"\"/>").c_str(), true);

    ASSERT_EQ(viewer.Page().GetCount(), 1);
    // Integer division, because a piece of 4,000 characters is kept whole or not at all. Each kept
    // piece gives 1,000 points and the opening gives one. If 100 pieces fitted, the count would be
    // 100,001 and the log would name 401 of the 501 as left out. The last piece is among those,
    // yet its complete flag still ends the stroke.
    const std::size_t keptPieces = (CAnnotationReplay::kMostStrokeBytes - head.size()) / piece.size();
    EXPECT_EQ(PointCount(viewer.Page().GetAt(0)), 1 + 1000 * keptPieces);
    EXPECT_EQ(log.Count(L"its later pieces are left out"), 1);
    EXPECT_TRUE(log.Contains(Format(L"ended with %d of its pieces left out", int(501 - keptPieces))));

    // Two strokes more than the limit push out the oldest two, ids 1 and 2, which land on the page
    // as they are: 1 + 2 = 3 annotations. A late end for stroke 1 adds nothing, while stroke 3 is
    // still open and ends with (3, 3) and (9, 9).
    for (std::uint32_t stroke = 1; stroke <= CAnnotationReplay::kMostStrokes + 2; ++stroke)
        Receive(viewer, 8, stroke, head.c_str(), false);
    EXPECT_EQ(viewer.Page().GetCount(), 3);
    Receive(viewer, 8, 1, L"9,9 \"/>", true);
    EXPECT_EQ(viewer.Page().GetCount(), 3);
    Receive(viewer, 8, 3, L"9,9 \"/>", true);
    ASSERT_EQ(viewer.Page().GetCount(), 4);
    EXPECT_EQ(PointCount(viewer.Page().GetAt(3)), 2u);
}

TEST_F(Ink, WhileParticipantsMayNotAnnotateOnlyTheOwnersAndThePresentersInkIsTaken)
{
    viewer.manager.GetUserInfoController()->SetInitialConnectComplete();
    viewer.manager.GetControlSettingsController()->HandleAnnotateMessage(CSetConferenceControlAnnotateMessage(false));
    constexpr std::uint32_t kOtherViewer = 9;
    for (const std::uint32_t sender : {kOtherViewer, kPresenter, kOwner})
        Receive(viewer, sender, 0, LR"(<polyline stroke="#ff0000" points="1,1 9,9 "/>)", true);
    EXPECT_EQ(viewer.Page().GetCount(), 2);

    viewer.manager.GetControlSettingsController()->HandleAnnotateMessage(CSetConferenceControlAnnotateMessage(true));
    Receive(viewer, kOtherViewer, 1, LR"(<polyline stroke="#ff0000" points="1,1 9,9 "/>)", true);
    // Three and not four: the stroke refused earlier was dropped, not kept for when permission
    // returns.
    EXPECT_EQ(viewer.Page().GetCount(), 3);
}

TEST_F(Ink, WholeElementsAreLoadedAndDamagedOnesIgnored)
{
    Receive(viewer, 7, 0, L"1,2 3,4 ", false);
    Receive(viewer, 7, 0, L"5,6 \"/>", true);
    Receive(viewer, 7, 1, L"<<stroke points", false);
    Receive(viewer, 7, 1, L"", true);
    EXPECT_EQ(viewer.Page().GetCount(), 0);

    Receive(viewer, 7, 2, LR"(<polyline stroke="#ff0000" points="1,1 9,9 "/>)", true);
    Receive(viewer, 7, 3, LR"(<polyline stroke="#ff0000" points=")", false);
    Receive(viewer, 7, 3, L"1,1 9,9 \"/>", true);
    Receive(viewer, 7, 4, LR"(<polyline stroke="#ff0000" points="1,1 )", false);
    // The display goes away in mid-stroke. The page and the gathered pieces do not depend on it,
    // so the stroke still lands as the third annotation.
    viewer.manager.RemoveLayeredDisplay(0);
    Receive(viewer, 7, 4, L"9,9 \"/>", true);
    EXPECT_EQ(viewer.Page().GetCount(), 3);
}

TEST_F(Ink, ErasingReachesTheOthersAlsoFromLeftOfTheDisplay)
{
    viewer.Draw();
    viewer.Draw({ToolClass::Eraser, 30}, 22);
    viewer.SendInkTo(presenter);
    EXPECT_EQ(PointCount(viewer.Page().GetAt(0)), 0u);
    EXPECT_EQ(PointCount(presenter.Page().GetAt(0)), 0u);

    presenter.Draw(kRedPen, 2);
    CEraseMessage message(40, 0);
    // The eraser comes from x = -5, outside the display. Its width of 40 reaches 20 beyond x = 20,
    // past the short stroke's end at 30.
    message.points = {{-5, 100}, {20, 100}};
    presenter.Ink().HandleEraseMessage(message);
    EXPECT_EQ(PointCount(presenter.Page().GetAt(1)), 0u);

    // The point is moved by the corner of the shared area, 1 + 100 and 2 + 200, and the 5 is
    // written as a width of 10.
    const PointF points[] = {{1, 2}};
    EXPECT_EQ(presenter.Ink().BuildEraseXml({points, 5, true}, 0),
              LR"(<erase points="101.0,202.0  " circleandtap="1" stroke-width="10" />)");
}

TEST_F(Ink, ThePresentersAcetateWaitsForASwitchUnderWay)
{
    CAnnotationsController& ink = presenter.Ink();
    presenter.Draw();
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);

    // Marks a switch as under way. Hiding now clears the page at once but leaves the acetate up
    // until None reports the switch as finished.
    ink.ResumeBlockedAcetateAction(AcetateSwitch::Show, 0);
    ink.HandleHideAcetate(0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_EQ(presenter.Page().GetCount(), 0);
    ink.ResumeBlockedAcetateAction(AcetateSwitch::None, 0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::None);
    EXPECT_EQ(presenter.Tool(), ToolClass::Cursor);

    // The other way round: received ink and a tool choice both ask for the acetate while it is
    // being hidden. Neither is lost; both take effect once the switch ends.
    ink.ResumeBlockedAcetateAction(AcetateSwitch::Hide, 0);
    viewer.Draw();
    viewer.SendInkTo(presenter);
    presenter.Tools().SelectEraser(0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::None);
    EXPECT_EQ(presenter.Tool(), ToolClass::Cursor);
    ink.ResumeBlockedAcetateAction(AcetateSwitch::None, 0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_EQ(presenter.Tool(), ToolClass::Eraser);
    EXPECT_EQ(presenter.Page().GetCount(), 1);
}

// Others' ink puts the acetate up without taking the foreground; the presenter's own pen, then or later, takes it.
TEST_F(Ink, OnlyThePresentersOwnPenLetsTheAcetateTakeTheForeground)
{
    CAnnotationsController& ink = presenter.Ink();
    viewer.Draw();
    viewer.SendInkTo(presenter);
    ASSERT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_TRUE(ink.IsAcetateForReceivedInk(0));
    presenter.Tools().SelectEraser(0);
    EXPECT_FALSE(ink.IsAcetateForReceivedInk(0));

    // Hiding starts the question afresh, so the next acetate is judged by who brings it up: the
    // viewer's ink here, the presenter's own pen further down.
    ink.HandleHideAcetate(0);
    viewer.Draw();
    viewer.SendInkTo(presenter);
    ASSERT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_TRUE(ink.IsAcetateForReceivedInk(0));
    ink.HandleHideAcetate(0);
    ASSERT_EQ(presenter.Acetate(), AcetateType::None);
    presenter.Draw();
    EXPECT_EQ(presenter.Acetate(), AcetateType::Corvane);
    EXPECT_FALSE(ink.IsAcetateForReceivedInk(0));
}

TEST_F(Ink, GoesWithAPauseTheAcetateOrTheClient)
{
    presenter.Draw();
    presenter.SendInkTo(viewer);
    viewer.Ink().SetAcetateState(AcetateType::Corvane, 0);
    ASSERT_EQ(viewer.Page().GetCount(), 1);

    presenter.manager.GetHostInfoPresenterController()->HandlePauseSharing(0);
    EXPECT_EQ(presenter.Acetate(), AcetateType::None);
    viewer.Ink().SetAcetateState(AcetateType::None, 0);
    EXPECT_EQ(viewer.Page().GetCount(), 0);

    viewer.Draw();
    // Closing the window leaves the ink in place; Quit removes it.
    viewer.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
    EXPECT_EQ(viewer.Page().GetCount(), 1);
    viewer.manager.GetExitController()->SetExitState(ExitCode::Quit);
    EXPECT_EQ(viewer.Page().GetCount(), 0);
}

TEST_F(Ink, AChangeOfRoleLeavesNoLayerToolOrWindowBehind)
{
    CWindow window;
    viewer.Display().AddParent(&window);
    viewer.Draw();
    viewer.ChangeState(AppState::Presenter);
    EXPECT_EQ(viewer.manager.GetLayeredDisplay(0, false), nullptr);
    EXPECT_EQ(viewer.Tool(), ToolClass::Cursor);
    // Counted from zero after the role change, so a repaint now would mean that the page still
    // knows the old window.
    window.repaints = 0;
    viewer.Ink().ClearAcetate(0);
    EXPECT_EQ(window.repaints, 0);

    viewer.Ink().UnsubscribeFromHostInfoClient();
    viewer.Ink().SubscribeToHostInfoPresenter(true);
    viewer.Ink().DoHideAceatete(0);
    EXPECT_EQ(viewer.Acetate(), AcetateType::Aware);

    viewer.ChangeState(AppState::Viewer);
    viewer.Ink().UnsubscribeFromHostInfoPresenter();
    viewer.Ink().SubscribeToHostInfoClient();
    viewer.Ink().SetAcetateState(AcetateType::None, 0);
    EXPECT_EQ(viewer.Acetate(), AcetateType::None);
}

TEST_F(Ink, OverAnAwareAreaAViewerShowsItForAWhile)
{
    const auto countAfter = [this](DWORD milliseconds) {
        viewer.clock.Advance(milliseconds);
        viewer.Ink().OnTimer(CAnnotationsController::kRemovalTimer);
        return viewer.Page().GetCount();
    };
    viewer.Board().UpdateBoardAwareRects({{.rect = {0, 0, 500, 500}, .aware = true, .displayId = 0}});
    viewer.Draw();
    // A stroke lasts 6,000 ms and 16 ms more for each point. With 21 points that is 6,336: it is
    // still there at 6,335 and gone two milliseconds later.
    EXPECT_EQ(countAfter(5999 + 16 * PointCount(viewer.Page().GetAt(0))), 1);
    EXPECT_EQ(countAfter(2), 0);

    viewer.Ink().SetStreamWindowFlag(true, kDefaultInputStreamId);
    viewer.Draw();
    viewer.Press(kRedPen, 3);
    EXPECT_EQ(countAfter(5001), 1);
    viewer.Release();
    // Two strokes have been made since the page was empty, so one must have been removed by now.
    EXPECT_EQ(countAfter(0), 1);

    // Later ink gets the ids of the cleared page.
    viewer.Ink().ClearAcetate(0);
    viewer.Board().UpdateBoardAwareRects({});
    for (int i = 0; i < 3; ++i)
        viewer.Draw();
    // Removal times noted under the old ids would take these strokes away if clearing the page
    // left them behind.
    EXPECT_EQ(countAfter(30000), 3);
}

TEST_F(Ink, AMeetingRoomThatOwnsTheMeetingIsAskedToCaptureIt)
{
    presenter.manager.GetConferenceInfoController()->SetMeetingRoomMeeting(true);
    presenter.Draw();
    // The owner is not yet known to be a meeting room here, and by the second hide there is no new
    // ink, so neither asks for a capture.
    presenter.Ink().DoHideAceatete(0);
    presenter.Announce(kOwner, [](auto& owner) { owner.clientMode = ClientMode::MeetingRoom; });
    presenter.Ink().DoHideAceatete(0);
    EXPECT_TRUE(presenter.server.Take<CDoAutoCaptureMessage>().empty());

    presenter.Draw();
    presenter.Ink().DoHideAceatete(0);
    const auto requests = presenter.server.Take<CDoAutoCaptureMessage>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].recipientId, kOwner);
    EXPECT_EQ(requests[0].senderId, kPresenter);

    // Blocking starts a timer that ends it, so updates do not stay blocked if nothing else lifts
    // it.
    viewer.Ink().SetBlockingSharingUpdates(true);
    EXPECT_TRUE(viewer.Ink().IsTimerRunning(CAnnotationsController::kUnblockTimer));
    viewer.Ink().OnTimer(CAnnotationsController::kUnblockTimer);
    EXPECT_FALSE(viewer.Ink().GetModel().IsBlockingSharingUpdates());
}

} // namespace
} // namespace CorvaneClient
