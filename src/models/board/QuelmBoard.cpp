/*
 * Answers where the boards are, which tools they carry and which screen areas take ink, from three
 * lists that are searched from the front. Tool reports pass through SetBoardTool into StoreTool
 * and are announced afterwards, so a handler can already look up the stored state. Hit tests on
 * the aware areas rely on that list running from the top window down. Lookups return copies, which
 * stay valid when the lists change. DumpBoardTable prints the tools and rectangles as text tables.
 */
#include "models/board/QuelmBoard.h"

#include "framework/Format.h"

namespace CorvaneClient
{
namespace
{

using Lines = std::vector<std::wstring>;

struct TableHead
{
    const wchar_t* title;
    const wchar_t* columns;
    std::size_t width;

    std::wstring Rule() const { return std::wstring(width, L'-'); }
    void AppendTo(Lines& lines) const { lines.insert(lines.end(), {title, columns, Rule()}); }
};

// The row format must take the six arguments of FormatToolRow in their order and types: id,
// contact mode, tool, width, color, highlighter. The flag selects which tool states are listed
// under this head.
struct ToolTable
{
    bool ofPointers;
    TableHead head;
    const wchar_t* row;
    const wchar_t* yes;
    const wchar_t* no;
};

constexpr ToolTable kToolTables[] = {
    {false,
     {L"----------------- Quelm Board Data ----- Board ID -----------------------------",
      L" Board ID | Contact Mode | Tool       | Width   | Color          | Highlighter ", 79},
     L"%-10i|%-14s|%-12s|%-9i|%-16s|%-14s",
     L"yes",
     L"no"},
    {true,
     {L"----------------- Quelm Board Data ----- Pointer ID -----------------------------",
      L" Pointer ID | Contact Mode | Tool       | Width   | Color          | Highlighter", 81},
     L"%-12i|%-14s|%-12s|%-9i|%-16s|%-14s",
     L"Yes",
     L"No"},
};

constexpr TableHead kRectTable{L"---Quelm Board Data ----- Board Rectangle ----",
                               L" Board ID | Left   | Top    | Right  | Bottom ", 46};

const wchar_t* ContactModeToText(ContactMode mode)
{
    // Indexed by the enum's number, so the order must follow ContactMode.
    constexpr const wchar_t* kTexts[] = {L"none", L"mouse", L"pen", L"finger", L"eraser"};
    // The cast turns a negative mode into a very large index, so the one check below covers both
    // ends: -1 and 5 both give an empty text.
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(kTexts) ? kTexts[index] : L"";
}

std::wstring FormatToolRow(const ToolTable& table, const CBoardToolState& state)
{
    const ToolSettings& tool = state.tool;
    const std::wstring color =
        Format(L"RGB(%d,%d,%d)", GetRValue(tool.color), GetGValue(tool.color), GetBValue(tool.color));
    return Format(table.row, state.key.id, ContactModeToText(state.key.contactMode), ToolClassToText(tool.toolClass),
                  tool.width, color, tool.highlighter ? table.yes : table.no);
}

// Leaves out zOrder. When only the numbers differ, the model keeps the old ones, which is enough
// for GetAwareAreaAt, as it compares them only with each other.
bool AreAlike(const BoardAwareRect& a, const BoardAwareRect& b)
{
    return a.rect == b.rect && a.aware == b.aware && a.windowFlag == b.windowFlag && a.displayId == b.displayId;
}

} // namespace

bool CQuelmBoard::IsInkwoldOnSharedDisplay() const
{
    // The answer arrives during this call and may change the member, so the member is read only
    // afterwards. If nobody answers, the last known value is returned.
    NotifyObservers(Hint::QueryInkwold);
    return m_inkwoldOnSharedDisplay;
}

std::optional<CRect> CQuelmBoard::FindBoardRect(int boardId) const
{
    const auto found = std::ranges::find(m_boardRects, boardId, &BoardRect::boardId);
    return found == m_boardRects.end() ? std::nullopt : std::optional(found->rect);
}

bool CQuelmBoard::IsRectOnBoard(const CRect& rect) const
{
    // The intersection equals the rectangle only if nothing sticks out. On a board from x 0 to
    // 1920, a rectangle from 1900 to 2000 is cut to 1900 to 1920 and fails. One that spans two
    // adjoining boards fails too, since each board is tested alone.
    return std::ranges::any_of(m_boardRects, [&rect](const BoardRect& board) { return (board.rect & rect) == rect; });
}

std::optional<CBoardToolState> CQuelmBoard::FindToolState(const BoardToolKey& key) const
{
    const auto found = std::ranges::find(m_tools, key, &CBoardToolState::key);
    return found == m_tools.end() ? std::nullopt : std::optional(*found);
}

bool CQuelmBoard::IsBoardPenSelected(int boardId) const
{
    // The key left at its defaults means a board, not a pointer, with contact mode None. A board
    // without such an entry counts as having no pen selected.
    const auto state = FindToolState({.id = boardId});
    return state && state->penSelected;
}

void CQuelmBoard::SetBoardTool(const BoardToolChange& change, bool fromBoard)
{
    if (fromBoard && change.source != ToolSource::Unknown && change.key.contactMode >= ContactMode::None)
        StoreTool(change);
    NotifyObservers(fromBoard ? Hint::ToolReported : Hint::ToolChosen, {.change = change});
}

void CQuelmBoard::StoreTool(const BoardToolChange& change)
{
    auto state = std::ranges::find(m_tools, change.key, &CBoardToolState::key);
    // Inserting may move the vector's storage, so the iterator is replaced by the one that insert
    // returns; the code below still uses it.
    if (state == m_tools.end())
        state = m_tools.insert(state, {change.key, change.tool});
    else if (std::exchange(state->tool, change.tool) == change.tool)
        return;
    // Only reports from the pen tray move this flag. A pen sets it, an eraser leaves it as it was,
    // and any other tool clears it.
    if (change.source == ToolSource::None && change.tool.toolClass != ToolClass::Eraser)
        state->penSelected = change.tool.toolClass == ToolClass::Pen;
}

void CQuelmBoard::SetAwareAreas(std::vector<BoardAwareRect> areas)
{
    // The order counts as well: the same areas in another sequence are a change, because the
    // sequence decides which window is on top.
    if (!std::ranges::equal(areas, m_awareAreas, AreAlike))
        SetAndNotify(m_awareAreas, std::move(areas), Hint::AwareAreas);
}

int CQuelmBoard::CountAwareAreas(int displayId) const
{
    return static_cast<int>(std::ranges::count_if(
        m_awareAreas, [displayId](const BoardAwareRect& area) { return area.aware && area.displayId == displayId; }));
}

bool CQuelmBoard::IntersectsAwareArea(const CRect& rect) const
{
    return std::ranges::any_of(m_awareAreas,
                               [&rect](const BoardAwareRect& area) { return area.rect.Intersects(rect); });
}

AwareAreaHit CQuelmBoard::GetAwareAreaAt(CPoint point, int displayId) const
{
    // The first match is the topmost piece. A covering window's piece therefore hides an aware one
    // further down the list.
    const auto top = std::ranges::find_if(m_awareAreas, [=](const BoardAwareRect& area) {
        return area.displayId == displayId && area.rect.PtInRect(point);
    });
    // On a miss the flag is true only if the display has no aware area at all, as when it holds
    // nothing but covering windows.
    if (top == m_awareAreas.end() || !top->aware)
        return {.windowFlag = CountAwareAreas(displayId) == 0};

    AwareAreaHit hit{.found = true, .windowFlag = top->windowFlag};
    // Pieces of one window share its zOrder. If a window is cut into two pieces, a point in either
    // returns both rectangles.
    for (const BoardAwareRect& area : m_awareAreas)
    {
        if (area.displayId == displayId && area.zOrder == top->zOrder)
            hit.region.push_back(area.rect);
    }
    return hit;
}

bool CQuelmBoard::IsPointOnAwareArea(CPoint point, int displayId) const
{
    return CountAwareAreas(displayId) == 0 || GetAwareAreaAt(point, displayId).found;
}

void CQuelmBoard::DumpBoardTable(Lines& lines) const
{
    // Boards come first, then pointers. A table without rows still gets its head and closing rule.
    for (const ToolTable& table : kToolTables)
    {
        table.head.AppendTo(lines);
        for (const CBoardToolState& state : m_tools)
        {
            if (state.key.isPointer == table.ofPointers)
                lines.push_back(FormatToolRow(table, state));
        }
        lines.insert(lines.end(), {table.head.Rule(), L" "});
    }
    kRectTable.AppendTo(lines);
    // The binding takes the fields of BoardRect by position, so a field added or moved there must
    // be followed here.
    for (const auto& [boardId, rect] : m_boardRects)
        lines.push_back(Format(L"%-10i|%-8i|%-8i|%-8i|%-8i", boardId, rect.left, rect.top, rect.right, rect.bottom));
    lines.push_back(kRectTable.Rule());
}

} // namespace CorvaneClient
