// List views, tabs, sliders, progress bars and image lists. See Controls.h for what all controls share.
#pragma once

#include "framework/Controls.h"

// Images of one size. Adding copies the image and returns its index.
class CImageList : public CScopedHandle<HIMAGELIST, ::ImageList_Destroy>
{
public:
    bool Create(CSize imageSize, UINT flags = ILC_COLOR32 | ILC_MASK);

    int Add(HICON icon) const { return ::ImageList_ReplaceIcon(Get(), -1, icon); }
    int Add(HBITMAP bitmap) const { return ::ImageList_Add(Get(), bitmap, nullptr); }
    int Add(HBITMAP bitmap, COLORREF transparent) const { return ::ImageList_AddMasked(Get(), bitmap, transparent); }
    void Draw(HDC dc, int index, CPoint at, UINT style = ILD_TRANSPARENT) const
    {
        ::ImageList_Draw(Get(), index, dc, at.x, at.y, style);
    }
};

class CListCtrl : public CControl
{
public:
    CListCtrl() : CControl(WC_LISTVIEWW) {}

    // LVS_EX_ flags.
    void SetExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }

    // The list stays the caller's.
    void SetImageList(HIMAGELIST images, int kind = LVSIL_SMALL) const;

    int InsertColumn(int column, const std::wstring& heading, int width, int format = LVCFMT_LEFT) const;
    void SetColumnWidth(int column, int width) const { Send(LVM_SETCOLUMNWIDTH, column, width); }

    int GetItemCount() const { return Ask(LVM_GETITEMCOUNT); }
    int InsertItem(int index, const std::wstring& text, int image = I_IMAGENONE, LPARAM data = 0) const;
    void DeleteItem(int index) const { Send(LVM_DELETEITEM, index); }
    void DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }

    std::wstring GetItemText(int index, int column = 0) const;
    void SetItemText(int index, int column, const std::wstring& text) const;
    void SetItemImage(int index, int image) const;
    LPARAM GetItemData(int index) const;
    void SetItemData(int index, LPARAM data) const;

    // LVIS_ flags; index -1 sets all items.
    UINT GetItemState(int index, UINT mask) const { return Ask<UINT>(LVM_GETITEMSTATE, index, mask); }
    void SetItemState(int index, UINT state, UINT mask) const;

    // With LVS_EX_CHECKBOXES.
    bool IsChecked(int index) const;
    void SetCheck(int index, bool checked) const;

    // The first selected item; SetCurSel makes one the only selected item and scrolls to it.
    int GetCurSel() const { return GetNextItem(-1, LVNI_SELECTED); }
    void SetCurSel(int index) const;
    std::vector<int> GetSelItems() const;
    int GetNextItem(int after, UINT flags) const { return m_hWnd ? Ask(LVM_GETNEXTITEM, after, flags) : -1; }

    void EnsureVisible(int index) const { Send(LVM_ENSUREVISIBLE, index, FALSE); }
    CRect GetItemRect(int index, int part = LVIR_BOUNDS) const;
    int HitTest(CPoint client) const;
};

class CTabCtrl : public CControl
{
public:
    CTabCtrl() : CControl(WC_TABCONTROLW) {}

    // The list stays the caller's.
    void SetImageList(HIMAGELIST images) const { Send(TCM_SETIMAGELIST, 0, images); }

    int GetItemCount() const { return Ask(TCM_GETITEMCOUNT); }
    int InsertItem(int index, const std::wstring& text, int image = -1, LPARAM data = 0) const;
    void DeleteItem(int index) const { Send(TCM_DELETEITEM, index); }
    void DeleteAllItems() const { Send(TCM_DELETEALLITEMS); }

    std::wstring GetItemText(int index) const;
    void SetItemText(int index, const std::wstring& text) const;
    void SetItemImage(int index, int image) const;
    LPARAM GetItemData(int index) const;

    // Selecting does not notify.
    int GetCurSel() const { return m_hWnd ? Ask(TCM_GETCURSEL) : -1; }
    void SetCurSel(int index) const { Send(TCM_SETCURSEL, index); }

    int GetRowCount() const { return Ask(TCM_GETROWCOUNT); }
    CRect GetItemRect(int index) const;
    int HitTest(CPoint client) const;

    // The part of the client area that the tabs leave for a page.
    CRect GetDisplayRect() const;
};

// Reports to its parent with WM_HSCROLL or WM_VSCROLL.
class CSliderCtrl : public CControl
{
public:
    CSliderCtrl() : CControl(TRACKBAR_CLASSW) {}

    void SetRange(int minimum, int maximum) const;
    int GetRangeMin() const { return Ask(TBM_GETRANGEMIN); }
    int GetRangeMax() const { return Ask(TBM_GETRANGEMAX); }
    int GetPos() const { return Ask(TBM_GETPOS); }
    void SetPos(int position) const { Send(TBM_SETPOS, TRUE, position); }
};

class CProgressCtrl : public CControl
{
public:
    CProgressCtrl() : CControl(PROGRESS_CLASSW) {}

    void SetRange(int minimum, int maximum) const { Send(PBM_SETRANGE32, minimum, maximum); }
    int GetPos() const { return Ask(PBM_GETPOS); }
    void SetPos(int position) const { Send(PBM_SETPOS, position); }
};
