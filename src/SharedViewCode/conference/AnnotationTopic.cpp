/*
 * Carries ink, erasures, pointers, pen colour, tab positions and board rectangles between the
 * local controllers and the conference server. The constructor wires the incoming messages, some
 * straight to a controller and some through a handler here. In the other direction, EnterRole
 * subscribes to the models, and the Update methods turn their changes into posted messages until
 * LeaveRole ends the subscriptions. Two things are gathered before they move on: received
 * rectangles, until their series is complete, and moved tabs, until their turn comes.
 */
#include "SharedViewCode/conference/AnnotationTopic.h"

#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "models/InputStreamId.h"

#include <utility>

namespace CorvaneClient
{

namespace
{

// HandleDrawableRectangle empties the gathered list once it has grown past this, so a series that
// never reaches its last message cannot fill memory. The test comes before the append, so the list
// may pass the limit by one message.
constexpr std::size_t kMaxReceivedRectangles = 100'000;

} // namespace

// Forward pairs a controller getter with a method of that controller, so the message bypasses this
// class. Route is for messages that need a decision or some unpacking here first.
CAnnotationTopic::CAnnotationTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    link.Forward(When::InMeeting, m_manager.GetAnnotationsController,
                 &CAnnotationsController::ProcessAnnotationMessage);
    link.Forward(When::InMeeting, m_manager.GetAnnotationsController, &CAnnotationsController::HandleEraseMessage);
    link.Forward(When::InMeeting, m_manager.GetPointerDataController, &CPointerDataController::HandlePointerMessage);
    link.Forward(When::Always, m_manager.GetParticipantListController,
                 &CParticipantListController::HandlePenColorMessage);
    link.Forward(When::Viewing, m_manager.GetCorvaneTabController, &CCorvaneTabController::HandleTabMoveMessage);
    // Not limited to viewing, because the handler itself tells presenting from not presenting and
    // has work to do in both cases.
    link.Route(When::Always, this, &CAnnotationTopic::HandleDrawableRectangle);
    link.Route(When::InMeeting, this, &CAnnotationTopic::HandleDoAutoCapture);
    link.Route<CAcetateTypeMessage>(When::Viewing, [this](const auto& message) {
        m_manager.GetAnnotationsController()->SetAcetateState(message.acetateType, message.displayId);
    });
}

void CAnnotationTopic::EnterRole(AppState role)
{
    m_pointers.Subscribe(m_manager.GetPointerDataController());
    m_annotations.Subscribe(m_manager.GetAnnotationsController());
    m_tool.Subscribe(m_manager.GetCurrentToolController());
    // The presenter's tab and boards are the ones that the others follow. A viewer must not
    // observe its own, or it would post changes that incoming messages made there.
    if (role == AppState::Presenter)
    {
        m_tab.Subscribe(m_manager.GetCorvaneTabController());
        m_board.Subscribe(m_manager.GetQuelmBoardController());
    }
}

// Ends all five subscriptions whatever the role was, so the last two may not have been made. Tabs
// already noted stay in m_movedTabs, which is why SendMovedTabs asks for the subscription again.
void CAnnotationTopic::LeaveRole()
{
    m_pointers.Unsubscribe();
    m_annotations.Unsubscribe();
    m_tool.Unsubscribe();
    m_tab.Unsubscribe();
    m_board.Unsubscribe();
}

void CAnnotationTopic::HandleDrawableRectangle(const CDrawableRectangleMessage& message)
{
    // A presenter sends these areas and does not take them in. Pieces gathered before the change
    // to presenting are dropped here too, so they cannot mix with a later series.
    if (IsPresenting())
    {
        m_trace.Log(LogLevel::Trace, L"Purge drawablerectanglemessage (presenter): %d rects",
                    m_receivedRectangles.size());
        m_receivedRectangles.clear();
        return;
    }

    // Index 0 starts a new series, so the remains of an unfinished one go first. A series of three
    // has the indexes 0, 1 and 2 and the count 3: the first clears the list, all three append, and
    // the last completes it because 2 + 1 == 3. This counts on the messages arriving in order.
    if (message.messageIndex == 0 || m_receivedRectangles.size() > kMaxReceivedRectangles)
        m_receivedRectangles.clear();
    for (const DrawableRectangle& area : message.rectangles)
        m_receivedRectangles.push_back(
            {area.rect, static_cast<int>(area.groupId), area.drawable, area.hitResult, area.displayId});
    // Widened to 64 bits so that adding one to the largest index cannot overflow. The exchange
    // hands the list over and leaves an empty one for the next series.
    if (std::int64_t{message.messageIndex} + 1 == message.messageCount)
        m_manager.GetQuelmBoardController()->UpdateBoardAwareRects(std::exchange(m_receivedRectangles, {}));
}

// The picture is to be captured as it is now, before the messages that follow change it.
AfterMessage CAnnotationTopic::HandleDoAutoCapture(const CDoAutoCaptureMessage& message)
{
    m_manager.GetAnnotationsController()->HandleDoAutoCapture(message.displayId);
    return AfterMessage::WaitForNextTick;
}

// Reads through m_tab, so it needs the subscription that EnterRole makes for the presenter.
void CAnnotationTopic::SendTabPosition(int displayId)
{
    m_link.PostToServer(CTabMoveMessage(static_cast<std::uint32_t>(m_tab->GetTabEdge(displayId)),
                                        static_cast<std::uint32_t>(m_tab->GetTabDistanceEdge(displayId)),
                                        m_tab->GetTabDistance(displayId), displayId));
}

void CAnnotationTopic::SendAcetateType(int displayId)
{
    m_link.PostToServer(CAcetateTypeMessage(m_annotations->GetAcetateType(displayId), displayId));
}

// With no rectangles there is still one message, which clears the viewers' lists.
void CAnnotationTopic::SendBoardRectangles()
{
    const std::vector<BoardAwareRect>& areas = m_board->GetAwareAreas();
    LogTrace(L"CCSV::UpdateQuelmBoard: %d rects", areas.size());

    // Starting with one empty batch makes back() valid for the first area, and gives index 0 of 1
    // when there are no areas at all.
    std::vector<std::vector<DrawableRectangle>> series(1);
    for (const BoardAwareRect& area : areas)
    {
        // A full batch is closed only when another area follows, so an exact multiple of the limit
        // leaves no empty batch behind. With a limit of n, 2n areas make two messages and 2n + 1
        // make three.
        if (series.back().size() == CDrawableRectangleMessage::kMaxRectangles)
            series.emplace_back();
        series.back().push_back(
            {area.rect, static_cast<std::uint32_t>(area.zOrder), area.displayId, area.aware, area.windowFlag});
    }
    const int count = static_cast<int>(series.size());
    for (int index = 0; index < count; ++index)
        m_link.PostToServer(CDrawableRectangleMessage(index, count, std::move(series[index])));
}

// The hint decides which member of the note may be read: piece for the three stroke hints, erase
// for Erased. Erasures marked as remote are not posted, or a received one would go out again.
void CAnnotationTopic::UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint == AnnotationsHint::AcetateType && IsPresenting() && IsValidWindowIndex(note.windowKey))
        SendAcetateType(note.windowKey);
    else if (hint == AnnotationsHint::StrokeBegun || hint == AnnotationsHint::StrokeContinued ||
             hint == AnnotationsHint::StrokeEnded)
        SendStrokePiece(*note.piece, hint == AnnotationsHint::StrokeEnded, note.windowKey);
    else if (hint == AnnotationsHint::Erased && !note.erase->remote)
        SendErase(*note.erase, note.windowKey);
}

// One stroke goes out as several messages with the same annotationId, and only the piece for
// StrokeEnded is marked complete.
void CAnnotationTopic::SendStrokePiece(const SStrokePieceData& piece, bool complete, int displayId)
{
    CAnnotationMessage message(0, piece.xml, complete, displayId);
    message.senderId = m_manager.GetMyUserId();
    message.annotationId = piece.strokeId;
    m_link.PostToServer(message);
}

void CAnnotationTopic::SendErase(const SEraseData& erase, int displayId)
{
    CEraseMessage message(erase.width, displayId);
    message.circleAndTap = erase.circleAndTap;
    for (const auto& point : erase.points)
        message.points.emplace_back(static_cast<int>(point.X), static_cast<int>(point.Y));
    m_link.PostToServer(message);
}

// Looks the pointer up afresh, since the hint alone does not tell where it is. The local user's
// own pointer is posted with its position, but not for a Dragged hint. A pointer that is gone is
// posted as removed, whoever owned it.
void CAnnotationTopic::UpdatePointerData(PointerHint hint, const PointerKey& key)
{
    const std::optional<CPointerInfo> pointer = m_pointers->FindPointer(key.ownerId, key.displayId);
    if (pointer && key.ownerId == m_manager.GetMyUserId() && hint != PointerHint::Dragged)
        m_link.PostToServer(CPointerMessage(key.ownerId, pointer->position.x, pointer->position.y,
                                            static_cast<std::uint32_t>(pointer->direction), false, 0, key.displayId));
    else if (!pointer && hint == PointerHint::Removed)
        m_link.PostToServer(CPointerMessage(key.ownerId, 0, 0, 0, true, key.ownerId, key.displayId));
}

void CAnnotationTopic::UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update)
{
    if (hint == CurrentToolHint::Color && m_tool->GetToolClass(update.windowIndex) == ToolClass::Pen)
        m_link.PostToServer(CChangePenColorMessage(m_tool->GetToolColor(update.windowIndex), m_manager.GetMyUserId()));
}

void CAnnotationTopic::UpdateCorvaneTab(TabHint hint, int windowId)
{
    // Positions along a drag are not noted. A Changed hint that comes once the drag is over is.
    if (hint != TabHint::Changed || !IsValidWindowIndex(windowId) || m_tab->IsDragging(windowId))
        return;
    m_movedTabs.insert(windowId);
    m_tabTurns.Note();
}

void CAnnotationTopic::SendMovedTabs()
{
    // The set is emptied before the loop, so a tab noted during the sending waits for the next
    // turn instead of changing the set under the loop. The role may have ended since the tab was
    // noted, and SendTabPosition cannot read the tab without a subscription.
    for (const int windowId : std::exchange(m_movedTabs, {}))
        if (m_tab.IsSubscribed())
            SendTabPosition(windowId);
}

void CAnnotationTopic::UpdateQuelmBoard(QuelmBoardHint hint)
{
    if (hint == QuelmBoardHint::AwareAreas)
        SendBoardRectangles();
}

} // namespace CorvaneClient
