#include "client/join/ConferenceComboBox.h"

#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/Gdi.h"

#include <algorithm>
#include <numeric>

namespace CorvaneClient
{
namespace
{
constexpr int kDefaultColumnWidth = 50;
constexpr int kInitialColumnCount = 100;
constexpr int kColumnPadding = 10;
constexpr int kLastColumnIndent = 5;
constexpr COLORREF kSeparatorColour = RGB(192, 192, 192);
constexpr COLORREF kHeaderColour = RGB(160, 160, 160);

// A header and one meeting: the meeting looks chosen, since it is the only one there is.
constexpr int kRowsOfSingleMeeting = 2;

bool IsHeaderCell(const std::wstring& text)
{
    return text.starts_with(CConferenceComboBox::kHeaderPrefix);
}

// A row without a key that has text in its first column only, such as the line that says that no meeting matches, is
// no row of the table: it is drawn across the list without the columns' lines, in a list sized to its text.
template <class Row>
bool IsLineOfItsOwn(const Row& row)
{
    return row.key.empty() &&
           std::ranges::all_of(row.cells, [](const auto& cell) { return cell.first == 0 || cell.second.empty(); });
}
} // namespace

CConferenceComboBox::CConferenceComboBox() : m_columnWidths(kInitialColumnCount, kDefaultColumnWidth)
{
    OnControlColors([this](CDC dc, HWND) { return OnControlColor(dc); });
}

CConferenceComboBox::CListOnScreen::CListOnScreen(CConferenceComboBox& box) : m_box(box)
{
    On<WM_WINDOWPOSCHANGING>([this](WINDOWPOS& position) {
        if (!(position.flags & SWP_NOMOVE))
            m_box.PlaceList(position);
        Default();
    });
}

// Where the list goes as it opens, on the work area of the field's monitor:
// - as wide as its columns, and never narrower than the box: Wine gave a list that was set narrower than the one before
//   the width of the box, so that the owners' column went missing when typing left fewer meetings;
// - starting at the box's left edge, or further left where a list of long owners' names would run off the screen, and
//   back at that edge when it opens narrower;
// - below the field, or above it where it fits only there. Where it fits on neither side, the combo box puts it at the
//   top of the screen, over the field and what the user types: it then takes the larger side, in whole rows, and
//   scrolls.
void CConferenceComboBox::PlaceList(WINDOWPOS& position) const
{
    const CRect field = GetWindowRect();
    const CRect work = GetWorkAreaOfPoint(field.CenterPoint());
    const int width = std::min(std::max(m_listWidth, field.Width()), work.Width());
    int height = position.flags & SWP_NOSIZE ? m_list.GetWindowRect().Height() : position.cy;

    const int below = work.bottom - field.bottom;
    const int above = field.top - work.top;
    const bool under = height <= below || (height > above && below >= above);
    if (height > (under ? below : above))
    {
        const ListMetrics list = MeasureList();
        height = std::max((std::max(below, above) - list.frame) / list.row, 1) * list.row + list.frame;
    }
    // In a right-to-left layout the list grows leftwards from the box's right edge.
    const int start = GetExStyle() & WS_EX_LAYOUTRTL ? field.right - width : field.left;
    position.x = std::max<int>(work.left, std::min<int>(start, work.right - width));
    position.y = under ? field.bottom : field.top - height;
    position.cx = width;
    position.cy = height;
    position.flags &= ~SWP_NOSIZE;
}

// The list's rows are all of one height.
CConferenceComboBox::ListMetrics CConferenceComboBox::MeasureList() const
{
    const int row = static_cast<int>(m_list.Send(LB_GETITEMHEIGHT, 0));
    return {std::max(row, 1), m_list.GetWindowRect().Height() - m_list.GetClientRect().Height()};
}

// The list exists with the combo box, which a dialog may have made from its template.
void CConferenceComboBox::KeepListOnScreen()
{
    if (m_list.Handle() || !m_hWnd)
        return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (::GetComboBoxInfo(m_hWnd, &info) && info.hwndList)
        m_list.SubclassWindow(info.hwndList);
}

void CConferenceComboBox::SetColumnCount(int count)
{
    m_columnWidths.resize(std::max(count, 0), kDefaultColumnWidth);
    if (m_hWnd)
        Invalidate();
}

int CConferenceComboBox::AddItem(const std::wstring& key, const std::wstring& firstColumn,
                                 const std::wstring& secondColumn, bool noResize)
{
    const int index = AddString(firstColumn);
    if (index < 0)
        return index;
    Row& row = GetRow(index);
    row.key = key;
    row.cells[1] = secondColumn;
    if (!noResize)
        AutoSizeColumns();
    return index;
}

CConferenceComboBox::Row& CConferenceComboBox::GetRow(int index)
{
    const LPARAM data = GetItemData(index);
    if (data != 0 && data != CB_ERR && m_rows.contains(data))
        return m_rows[data];
    SetItemData(index, ++m_lastItemData);
    return m_rows[m_lastItemData];
}

const CConferenceComboBox::Row* CConferenceComboBox::FindRow(LPARAM itemData) const
{
    const auto found = m_rows.find(itemData);
    return found == m_rows.end() ? nullptr : &found->second;
}

void CConferenceComboBox::SetItemTextColor(int index, COLORREF colour)
{
    if (index < 0 || index >= GetCount())
        return;
    GetRow(index).textColour = colour;
    Invalidate();
}

std::wstring CConferenceComboBox::GetItemKey(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    const Row* row = FindRow(GetItemData(index));
    return row ? row->key : std::wstring();
}

std::wstring CConferenceComboBox::GetItemText(int index, int column) const
{
    if (index < 0 || index >= GetCount())
        return {};
    if (column == 0)
        return CComboBox::GetItemText(index);
    const Row* row = FindRow(GetItemData(index));
    if (!row)
        return {};
    const auto cell = row->cells.find(column);
    return cell == row->cells.end() ? std::wstring() : cell->second;
}

void CConferenceComboBox::AutoSizeColumns()
{
    const int rows = GetCount();
    if (rows <= 0)
    {
        std::fill(m_columnWidths.begin(), m_columnWidths.end(), 0);
        m_listWidth = 0;
        SetDroppedWidth(0);
        return;
    }

    CAutoDC dc(m_hWnd);
    CAutoSelectObject font(dc, GetDefaultGuiFont());
    for (int column = 0; column < static_cast<int>(m_columnWidths.size()); ++column)
    {
        int widest = 0;
        for (int index = 0; index < rows; ++index)
        {
            const std::wstring text = GetItemText(index, column);
            if (!text.empty())
                widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
        }
        m_columnWidths[column] = widest + kColumnPadding;
    }
    m_listWidth = std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0);
    SetDroppedWidth(m_listWidth);
    KeepListOnScreen();
    RefitOpenList();
}

// The combo box sizes its list only as it opens it, and the rows change as the user types into the open list.
void CConferenceComboBox::RefitOpenList()
{
    if (!m_list.Handle() || !m_list.IsVisible())
        return;
    int rows = GetCount();
    if (const int most = static_cast<int>(Send(CB_GETMINVISIBLE)); most > 0)
        rows = std::min(rows, most);
    const ListMetrics list = MeasureList();
    const CRect shown = m_list.GetWindowRect();
    m_list.SetWindowPos(nullptr, {shown.TopLeft(), CSize(shown.Width(), rows * list.row + list.frame)},
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CConferenceComboBox::PreTranslateMessage(MSG& message)
{
    const CWindow parent = GetParent();
    if (message.message != WM_KEYDOWN || !parent)
        return CComboBox::PreTranslateMessage(message);
    if (message.wParam == VK_RETURN)
    {
        parent.Send(kEnterInComboBoxMessage);
        return true;
    }
    if (message.wParam == VK_TAB)
        return parent.Send(kTabInComboBoxMessage) != TRUE || CComboBox::PreTranslateMessage(message);
    return CComboBox::PreTranslateMessage(message);
}

HBRUSH CConferenceComboBox::OnControlColor(CDC dc)
{
    Default();
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void CConferenceComboBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    const int rows = GetCount();
    if (rows <= 0 || static_cast<int>(item.itemID) < 0 || static_cast<int>(item.itemID) >= rows)
        return;

    const Row* row = FindRow(static_cast<LPARAM>(item.itemData));
    if (!row)
        LogError(L"Item data passed to ConfComboBox::DrawItem is NULL");
    static const Row kNoData;
    const Row& data = row ? *row : kNoData;

    const CDC dc(item.hDC);
    const std::wstring listText = CComboBox::GetItemText(static_cast<int>(item.itemID));
    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBackground = GetBkColor(dc);

    const bool selected = item.itemState & ODS_SELECTED;
    const bool highlighted = (selected || rows == kRowsOfSingleMeeting) && !data.key.empty();
    if (highlighted)
    {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        dc.FillSolidRect(item.rcItem, GetSysColor(COLOR_HIGHLIGHT));
    }
    else
    {
        dc.FillSolidRect(item.rcItem, GetBkColor(dc));
    }

    CRect textRect = item.rcItem;
    textRect.DeflateRect(1, 0);
    if (row && (!highlighted || data.textColour != 0))
    {
        LogTrace(L"Change conference list item text color; item '%s'.", data.key);
        SetTextColor(dc, data.textColour);
    }

    constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (m_columnWidths.size() < 2 || IsLineOfItsOwn(data))
        dc.DrawText(listText, textRect, kCellFormat);
    else
        DrawCells(dc, textRect, listText, data);

    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBackground);
}

void CConferenceComboBox::DrawCells(CDC dc, const CRect& textRect, const std::wstring& listText, const Row& row) const
{
    LogTrace(L"Display mutliple columns for conference list item '%s'.", row.key);
    CAutoPen pen(dc, PS_SOLID, 1, kSeparatorColour);
    const int last = static_cast<int>(m_columnWidths.size()) - 1;
    int offset = 0;
    for (int column = 0; column <= last; ++column)
    {
        const int width = m_columnWidths[column];
        if (column < last)
            dc.DrawLine({textRect.left + offset + width, textRect.top},
                        {textRect.left + offset + width, textRect.bottom});
        else
            offset += kLastColumnIndent;

        CRect cell(textRect.left + offset + 1, textRect.top, textRect.left + offset + width, textRect.bottom);
        if (column == last)
            cell.right = textRect.right;

        const auto stored = row.cells.find(column);
        const std::wstring* text = column == 0 ? &listText : stored == row.cells.end() ? nullptr : &stored->second;
        if (text)
        {
            std::wstring_view shown = *text;
            if (IsHeaderCell(*text))
            {
                shown.remove_prefix(kHeaderPrefix.size());
                SetTextColor(dc, kHeaderColour);
            }
            // The list is no wider than the screen, so a long owner's name may end early.
            dc.DrawText(shown, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        offset += width;
    }
}

} // namespace CorvaneClient
