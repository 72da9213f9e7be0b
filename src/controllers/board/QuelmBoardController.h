// Stands between the board view and the rest of the client: stores what the view learns, tells which board shows which
// display, and passes tools both ways.
#pragma once

#include "controllers/Controller.h"
#include "models/annotation/CurrentTool.h"
#include "models/board/QuelmBoard.h"

namespace CorvaneClient
{

// Virtual boards count only for the meeting-room client whose product allows them.
bool IsVirtualBoardsEnabled();
// A status of the board SDK's.
bool IsBoardStatusOpen(int32_t status);

struct BoardToolText
{
    int boardId = 0;
    std::wstring xml;
};

class CQuelmBoardController : public CController<CQuelmBoard>
{
public:
    // Answers of FindBoardOnDisplay.
    static constexpr int kNoBoard = 0;
    static constexpr int kNoSuchDisplay = -2;

    // The caller of HandleXMLToolChange that is not a window.
    static constexpr int kBoardView = -1;

    explicit CQuelmBoardController(CControllerManager& manager) : m_manager(manager) {}
    ~CQuelmBoardController();

    // The application calls these as it creates and destroys the views of the viewer or the presenter state.
    void ResetForConference();
    void Unsubscribe() { m_currentTool.Unsubscribe(); }
    using CQuelmBoard::ClearToolStates;
    using CQuelmBoard::SetMeetingRoomMode;

    // From the board view.
    void SetBoardState(BoardState state);
    using CQuelmBoard::SetBoardRects;
    using CQuelmBoard::SetInkwoldOnSharedDisplay;

    // The presenter gives screen coordinates; a viewer gives what the presenter sent.
    void UpdateBoardAwareRects(std::vector<BoardAwareRect> areas);

    // The windows that boards may write on.
    void AddPresenterWindow(HWND window) { RegisterWindow(window); }
    void RemovePresenterWindow(HWND window) { UnregisterWindow(window); }

    // For QuelmBoardHint::ToolChosen. Nothing when the tool is not to be sent.
    std::optional<BoardToolText> BuildToolXml(const BoardToolChange& change) const;

    // A board reports a tool, to the board view or to the window with that index.
    void HandleXMLToolChange(int boardId, const std::wstring& xml, bool meetingRoomClient, int callerIndex);

    // In the viewer state a display is the key of a conference window. The second may answer kNoDisplay.
    int FindBoardOnDisplay(int displayId) const;
    int FindDisplayForBoard(int boardId) const;

    void DumpBoardTable(std::vector<std::wstring>& lines) const { CQuelmBoard::DumpBoardTable(lines); }

private:
    bool IsPresenting() const;
    std::vector<BoardAwareRect> AreasOnDisplay(const std::vector<BoardAwareRect>& areas, int displayId) const;
    CRect GetDisplayRect(int displayId) const;
    bool ShouldSendToolToBoard(int boardId, int displayId, ToolClass toolClass) const;
    bool AcceptsBoardToolOnDisplay(int displayId) const;
    void UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update);

    CControllerManager& m_manager;
    BoardState m_maxBoardState = BoardState::None;
    ICurrentToolObserver m_currentTool{this, &CQuelmBoardController::UpdateCurrentTool};
};

} // namespace CorvaneClient
