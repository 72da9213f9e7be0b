// The interactive boards of this computer: where they are, which tools they carry, and on which areas of the screen an
// application takes their ink by itself ("aware" areas).
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"
#include "models/annotation/ToolSettings.h"
#include "models/display/DisplayInfo.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

enum class BoardState
{
    None = 0,
    Started = 1, // the board view runs
    NoBoard = 2,
    Connected = 3
};

struct BoardRect
{
    int boardId = 0;
    CRect rect; // on the desktop
};

// A visible piece of a window that boards may write on, or of one that covers it.
struct BoardAwareRect
{
    CRect rect;              // on the screen as the board view gives it; in the model, relative to the shared display
    int zOrder = 0;          // of its window, from the top
    bool aware = false;      // false for a covering window
    bool windowFlag = false; // what the window was registered with
    int displayId = kNoDisplay;
};

struct AwareAreaHit
{
    bool found = false;
    bool windowFlag = true;
    std::vector<CRect> region{}; // all the pieces of the window that was hit
};

// Whose tool it is: a board's or one of its pointers', for one kind of contact.
struct BoardToolKey
{
    bool isPointer = false;
    int id = -1;
    ContactMode contactMode = ContactMode::None;

    bool operator==(const BoardToolKey&) const = default;
};

enum class ToolSource
{
    Unknown = -1,
    None = 0, // the pen tray
    Software = 1,
    ToolContact = 2
};

struct BoardToolChange
{
    BoardToolKey key;
    int displayId = kNoDisplay;
    ToolSource source = ToolSource::Unknown;
    ToolSettings tool;
};

struct CBoardToolState
{
    BoardToolKey key;
    ToolSettings tool;
    bool penSelected = false; // a pen is out of the tray
};

enum class QuelmBoardHint
{
    Subscribed = 0,
    Changed = 1,      // the state, the boards' rectangles or one of the two flags
    ToolChosen = 2,   // in this client, and to be sent to the display's board; data: `change`
    ToolReported = 3, // by a board; data: `change`, whose tool counts only if FindToolState knows the key
    AwareAreas = 4,
    RegisterWindow = 6,   // data: `window`
    UnregisterWindow = 7, // data: `window`
    QueryInkwold = 8      // the board view answers at once, with SetInkwoldOnSharedDisplay
};

struct QuelmBoardNote
{
    BoardToolChange change{};
    HWND window = nullptr;
};

class CQuelmBoard : public CObservable<QuelmBoardHint, QuelmBoardNote>
{
public:
    BoardState GetBoardState() const { return m_boardState; }

    // This is the meeting-room client, or the meeting-room product runs on this computer.
    bool IsMeetingRoomMode() const { return m_meetingRoomMode; }

    // Whether the whiteboard application's window is seen on a shared display. Asks the board view first.
    bool IsInkwoldOnSharedDisplay() const;

    const std::vector<BoardRect>& GetBoardRects() const { return m_boardRects; }
    int GetBoardCount() const { return static_cast<int>(m_boardRects.size()); }
    std::optional<CRect> FindBoardRect(int boardId) const;
    // Wholly on one board.
    bool IsRectOnBoard(const CRect& rect) const;

    std::optional<CBoardToolState> FindToolState(const BoardToolKey& key) const;
    bool IsBoardPenSelected(int boardId) const;

    // From the top window down. Only CountAwareAreas leaves out the covering windows.
    const std::vector<BoardAwareRect>& GetAwareAreas() const { return m_awareAreas; }
    int GetAwareAreaCount() const { return static_cast<int>(m_awareAreas.size()); }
    int CountAwareAreas(int displayId) const;
    bool IntersectsAwareArea(const CRect& rect) const;

    // Found when the topmost piece under the point is aware.
    AwareAreaHit GetAwareAreaAt(CPoint point, int displayId) const;
    // On a display without aware areas, true everywhere.
    bool IsPointOnAwareArea(CPoint point, int displayId) const;

    void DumpBoardTable(std::vector<std::wstring>& lines) const;

    void SetBoardState(BoardState state) { SetIfChanged(m_boardState, state, Hint::Changed); }
    void SetInkwoldOnSharedDisplay(bool seen) { SetIfChanged(m_inkwoldOnSharedDisplay, seen, Hint::Changed); }
    void SetMeetingRoomMode(bool on) { SetIfChanged(m_meetingRoomMode, on, Hint::Changed); }
    void SetBoardRects(std::vector<BoardRect> rects) { SetAndNotify(m_boardRects, std::move(rects), Hint::Changed); }

    // Areas that differ only in their windows' numbers are no change.
    void SetAwareAreas(std::vector<BoardAwareRect> areas);

    // Always notifies. Only a board's report is stored, and only if its source and contact mode were understood.
    void SetBoardTool(const BoardToolChange& change, bool fromBoard);

    void RegisterWindow(HWND window) { NotifyObservers(Hint::RegisterWindow, {.window = window}); }
    void UnregisterWindow(HWND window) { NotifyObservers(Hint::UnregisterWindow, {.window = window}); }

    // Neither notifies.
    void ClearToolStates() { m_tools.clear(); }
    void ClearAwareAreas() { m_awareAreas.clear(); }

private:
    void StoreTool(const BoardToolChange& change);

    BoardState m_boardState = BoardState::None;
    bool m_inkwoldOnSharedDisplay = false;
    bool m_meetingRoomMode = false;
    std::vector<BoardRect> m_boardRects;
    std::vector<BoardAwareRect> m_awareAreas;
    std::vector<CBoardToolState> m_tools;
};

using IQuelmBoardModel = const CQuelmBoard;
using IQuelmBoardObserver = CObserver<CQuelmBoard>;

} // namespace CorvaneClient
