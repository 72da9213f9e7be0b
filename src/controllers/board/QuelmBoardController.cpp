#include "controllers/board/QuelmBoardController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/board/BoardToolXml.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "settings/NamedPreferences.h"

namespace CorvaneClient
{
namespace
{

constexpr int32_t kOpenBoard = 0;
constexpr int32_t kOpenVirtualBoard = 12;

ToolSettings ToolOfWindow(ICurrentToolModel& tools, int window)
{
    switch (tools.GetToolClass(window))
    {
    case ToolClass::Pen:
        return {ToolClass::Pen, tools.GetToolWidth(window), tools.GetToolColor(window), tools.IsHighlighter(window)};
    case ToolClass::Eraser:
        return {ToolClass::Eraser, tools.GetEraserWidth(window)};
    default:
        return {};
    }
}

} // namespace

bool IsVirtualBoardsEnabled()
{
    if (!g_pControllerManager ||
        g_pControllerManager->GetApplicationStateModel().GetClientMode() != ClientMode::MeetingRoom)
        return false;
    const CPreferenceZorbelEnableVirtualBoards preference;
    return preference.Exists() && preference.Get();
}

bool IsBoardStatusOpen(int32_t status)
{
    return status == kOpenBoard || (status == kOpenVirtualBoard && IsVirtualBoardsEnabled());
}

CQuelmBoardController::~CQuelmBoardController()
{
    GetStatCollector()->Record(StatCategory::Application, "si", "BoardState", m_maxBoardState);
}

void CQuelmBoardController::ResetForConference()
{
    ClearAwareAreas();
    m_currentTool.Subscribe(m_manager.GetCurrentToolController());
}

void CQuelmBoardController::SetBoardState(BoardState state)
{
    m_maxBoardState = std::max(m_maxBoardState, state);
    CQuelmBoard::SetBoardState(state);
}

bool CQuelmBoardController::IsPresenting() const
{
    return m_manager.GetApplicationState() == AppState::Presenter && m_manager.GetHostInfo();
}

void CQuelmBoardController::UpdateBoardAwareRects(std::vector<BoardAwareRect> areas)
{
    if (IsPresenting())
    {
        const std::vector<BoardAwareRect> onScreen = std::exchange(areas, {});
        for (const SharedDisplay& display : m_manager.GetHostInfo()->GetDisplays())
            std::ranges::copy(AreasOnDisplay(onScreen, display.displayId), std::back_inserter(areas));
    }
    SetAwareAreas(std::move(areas));
}

std::vector<BoardAwareRect> CQuelmBoardController::AreasOnDisplay(const std::vector<BoardAwareRect>& areas,
                                                                  int displayId) const
{
    const CRect display = GetDisplayRect(displayId);
    std::vector<BoardAwareRect> onDisplay;
    for (BoardAwareRect area : areas)
    {
        if (!area.rect.Intersects(display))
            continue;
        area.rect = area.rect - display.TopLeft();
        area.displayId = displayId;
        onDisplay.push_back(area);
    }
    if (std::ranges::any_of(onDisplay, &BoardAwareRect::aware))
        return onDisplay;
    // The meeting-room product takes the ink everywhere.
    if (IsMeetingRoomMode())
        return {{.rect = display - display.TopLeft(), .aware = true, .windowFlag = true, .displayId = displayId}};
    return {};
}

// On the screen; empty when there is no such display.
CRect CQuelmBoardController::GetDisplayRect(int displayId) const
{
    if (IsPresenting())
        return m_manager.GetHostInfo()->GetSharedRect(displayId);
    const CConferenceWindowUIController* windows = m_manager.GetConferenceWindowUIController(false);
    return windows ? windows->GetModel().GetWindowRect(displayId) : CRect();
}

int CQuelmBoardController::FindBoardOnDisplay(int displayId) const
{
    const CRect display = GetDisplayRect(displayId);
    if (!IsValidWindowIndex(displayId) || display.IsRectEmpty())
        return kNoSuchDisplay;
    for (const BoardRect& board : GetBoardRects())
    {
        if (board.rect.Intersects(display))
            return board.boardId;
    }
    return kNoBoard;
}

int CQuelmBoardController::FindDisplayForBoard(int boardId) const
{
    const std::optional<CRect> board = FindBoardRect(boardId);
    if (!board)
    {
        LogError(L"Could NOT find the Board Rect Angle of Board %d", boardId);
        return kNoDisplay;
    }
    if (!IsPresenting())
    {
        const CConferenceWindowUIController* windows = m_manager.GetConferenceWindowUIController(false);
        return windows ? windows->GetModel().FindWindowAtRect(*board) : kNoDisplay;
    }
    for (const SharedDisplay& display : m_manager.GetHostInfo()->GetDisplays())
    {
        if ((*board & display.sharedRect) == display.sharedRect)
            return display.displayId;
    }
    return kNoDisplay;
}

void CQuelmBoardController::UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update)
{
    if (hint == CurrentToolHint::Refresh || update.fromBoard)
        return;
    SetBoardTool({.key = {.contactMode = update.contactMode},
                  .displayId = update.windowIndex,
                  .tool = ToolOfWindow(*m_currentTool.GetModel(), update.windowIndex)},
                 false);
}

std::optional<BoardToolText> CQuelmBoardController::BuildToolXml(const BoardToolChange& change) const
{
    const int boardId = FindBoardOnDisplay(change.displayId);
    // With every pen in the tray, it is a finger that will write.
    const ContactMode contactMode = IsBoardPenSelected(boardId) ? change.key.contactMode : ContactMode::Finger;
    const std::optional<std::wstring> xml = FormatBoardTool(change.tool, contactMode);
    if (!xml || !ShouldSendToolToBoard(boardId, change.displayId, change.tool.toolClass))
        return std::nullopt;
    return BoardToolText{boardId, *xml};
}

bool CQuelmBoardController::ShouldSendToolToBoard(int boardId, int displayId, ToolClass toolClass) const
{
    if (boardId != kNoBoard)
        return boardId > kNoBoard;
    // The whiteboard application takes its tools from the board service even without a board.
    const bool forInkwold = IsPresenting() && IsInkwoldOnSharedDisplay() &&
                            m_manager.GetMonitorController()->GetModel().GetMonitor(displayId).primary;
    return forInkwold || toolClass == ToolClass::Cursor;
}

bool CQuelmBoardController::AcceptsBoardToolOnDisplay(int displayId) const
{
    if (IsPresenting())
        return m_manager.GetAnnotationsController()->GetModel().GetAcetateType(displayId) == AcetateType::Corvane;
    return m_manager.GetApplicationState() == AppState::Viewer;
}

void CQuelmBoardController::HandleXMLToolChange(int boardId, const std::wstring& xml, bool meetingRoomClient,
                                                int callerIndex)
{
    const int displayId = FindDisplayForBoard(boardId);
    if (!IsValidWindowIndex(displayId) || (callerIndex != kBoardView && !AcceptsBoardToolOnDisplay(displayId)))
        return;
    if (meetingRoomClient && IsPresenting())
    {
        LogTrace(L"Got OnXMLToolChange, Zorbel is the presenter, setting to no tool");
        SetBoardTool({.key = {.id = boardId}, .displayId = displayId, .source = ToolSource::None, .tool = {}}, true);
        return;
    }

    LogTrace(L"QUELM BOARD Got OnXMLToolChange %s from board %i display %i", xml, boardId, displayId);
    if (std::optional<BoardToolChange> change = ParseBoardTool(xml, boardId))
    {
        change->displayId = displayId;
        SetBoardTool(*change, true);
    }
}

} // namespace CorvaneClient
