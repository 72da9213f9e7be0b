// An owner-drawn combo box whose rows have a key, several columns and a colour. It needs the styles
// CBS_OWNERDRAWVARIABLE and CBS_HASSTRINGS. Enter and Tab are reported to the parent.
#pragma once

#include "framework/Controls.h"

#include <map>

namespace CorvaneClient
{

// Sent without parameters. The parent answers kTabInComboBoxMessage with true to let the focus move on.
inline constexpr UINT kEnterInComboBoxMessage = WM_USER + 15;
inline constexpr UINT kTabInComboBoxMessage = WM_USER + 16;

class CConferenceComboBox : public CComboBox
{
public:
    // Begins the text of a header cell, which is drawn grey and without it. It also sorts the row first.
    static constexpr std::wstring_view kHeaderPrefix = L"   ";

    CConferenceComboBox();

    void SetColumnCount(int count);

    // Returns the index at which sorting put the row. Whoever passes noResize calls AutoSizeColumns in the end.
    int AddItem(const std::wstring& key, const std::wstring& firstColumn, const std::wstring& secondColumn,
                bool noResize = false);
    void SetItemTextColor(int index, COLORREF colour);

    // Both are empty for an index outside the rows.
    std::wstring GetItemKey(int index) const;
    std::wstring GetItemText(int index, int column = 0) const;

    // Fits each column to its widest text, and the list to the columns.
    void AutoSizeColumns();

    bool PreTranslateMessage(MSG& message) override;

private:
    // Column 0 is the list text, which the list box keeps.
    struct Row
    {
        std::wstring key;
        std::map<int, std::wstring> cells;
        COLORREF textColour = 0;
    };

    const Row* FindRow(LPARAM itemData) const;
    // Gives a row that has none its record.
    Row& GetRow(int index);
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void DrawCells(CDC dc, const CRect& textRect, const std::wstring& listText, const Row& row) const;
    void OnItemDeleted(const DELETEITEMSTRUCT& item) override { m_rows.erase(static_cast<LPARAM>(item.itemData)); }
    HBRUSH OnControlColor(CDC dc);

    // The drop-down list, placed by the box each time it opens (PlaceList). The box draws and forgets the list's rows,
    // which the framework now hands to the list.
    class CListOnScreen : public CWnd
    {
    public:
        explicit CListOnScreen(CConferenceComboBox& box);

    private:
        void DrawItem(const DRAWITEMSTRUCT& item) override { m_box.DrawItem(item); }
        void OnItemDeleted(const DELETEITEMSTRUCT& item) override { m_box.OnItemDeleted(item); }

        CConferenceComboBox& m_box;
    };
    void KeepListOnScreen();
    void PlaceList(WINDOWPOS& position) const;
    void RefitOpenList();
    struct ListMetrics
    {
        int row;   // a row's height
        int frame; // the list's border, above and below together
    };
    ListMetrics MeasureList() const;

    CListOnScreen m_list{*this};
    std::vector<int> m_columnWidths;
    int m_listWidth = 0;          // of all columns
    std::map<LPARAM, Row> m_rows; // by item data
    LPARAM m_lastItemData = 0;
};

} // namespace CorvaneClient
