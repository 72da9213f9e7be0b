// The standard controls. Each is either created with Create or bound to a dialog's control with CDialog::Bind, and is
// a base for controls of our own. Messages that have no function here go through Send. Indices count from 0; -1 is
// none.
#pragma once

#include "framework/Wnd.h"

class CControl : public CWnd
{
public:
    // WS_CHILD is added to the style. The control gets its parent's font, or else the default GUI font.
    bool Create(const std::wstring& text, DWORD style, const CRect& rect, CWindow parent, UINT id = kNoId,
                DWORD exStyle = 0);
    bool Create(DWORD style, const CRect& rect, CWindow parent, UINT id = kNoId, DWORD exStyle = 0)
    {
        return Create({}, style, rect, parent, id, exStyle);
    }

    static constexpr UINT kNoId = 0xFFFF;

protected:
    explicit CControl(const wchar_t* className) : m_className(className) {}

    template <class Result = int, class W = WPARAM, class L = LPARAM>
    Result Ask(UINT message, W wParam = 0, L lParam = 0) const
    {
        if constexpr (std::is_pointer_v<Result>)
            return reinterpret_cast<Result>(Send(message, wParam, lParam));
        else
            return static_cast<Result>(Send(message, wParam, lParam));
    }

private:
    const wchar_t* m_className;
};

// A control does not own the icons and bitmaps that it is given.
class CStatic : public CControl
{
public:
    CStatic() : CControl(L"Static") {}

    void SetIcon(HICON icon) const { Send(STM_SETICON, icon); }
};

class CButton : public CControl
{
public:
    CButton() : CControl(L"Button") {}

    bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetCheck(bool checked) const { Send(BM_SETCHECK, checked); }
    HICON GetIcon() const { return Ask<HICON>(BM_GETIMAGE, IMAGE_ICON); }
    virtual void SetIcon(HICON icon) { Send(BM_SETIMAGE, IMAGE_ICON, icon); }
};

// Character positions; `end` is the first one not selected.
struct TextSelection
{
    int start = 0;
    int end = 0;
    bool operator==(const TextSelection&) const = default;
};

class CEdit : public CControl
{
public:
    CEdit() : CControl(L"Edit") {}

    int GetTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void LimitText(int characters) const { Send(EM_LIMITTEXT, characters); }

    TextSelection GetSel() const;
    void SetSel(int start, int end) const { Send(EM_SETSEL, start, end); }
    void SelectAll() const { SetSel(0, -1); }
    void ReplaceSel(const std::wstring& text) const { Send(EM_REPLACESEL, FALSE, text.c_str()); }

    int GetLineCount() const { return Ask(EM_GETLINECOUNT); }
    void ScrollToCaret() const { Send(EM_SCROLLCARET); }
    void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly); }
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }

protected:
    explicit CEdit(const wchar_t* className) : CControl(className) {}
};

struct ItemListMessages
{
    UINT getCount, add, insert, remove, reset, getText, getTextLength, find, findExact;
    UINT getSelection, setSelection, getData, setData, getHeight, setHeight, getTop, setTop;
};

// What list boxes and combo boxes share; they differ only in their message numbers.
class CItemList : public CControl
{
public:
    int GetCount() const { return Ask(m_messages.getCount); }

    // Both return the item's index.
    int AddString(const std::wstring& text) const { return Ask(m_messages.add, 0, text.c_str()); }
    int InsertString(int index, const std::wstring& text) const { return Ask(m_messages.insert, index, text.c_str()); }
    void DeleteString(int index) const { Send(m_messages.remove, index); }
    void ResetContent() const { Send(m_messages.reset); }

    // Empty for an index out of range. An owner-drawn list needs its HASSTRINGS style.
    std::wstring GetItemText(int index) const;

    // Both ignore case; FindString matches the beginning of an item.
    int FindString(const std::wstring& prefix) const { return Ask(m_messages.find, -1, prefix.c_str()); }
    int FindStringExact(const std::wstring& text) const { return Ask(m_messages.findExact, -1, text.c_str()); }

    // Selecting does not notify.
    int GetCurSel() const { return m_hWnd ? Ask(m_messages.getSelection) : -1; }
    void SetCurSel(int index) const { Send(m_messages.setSelection, index); }

    LPARAM GetItemData(int index) const { return Send(m_messages.getData, index); }
    void SetItemData(int index, LPARAM data) const { Send(m_messages.setData, index, data); }

    // For a combo box, index -1 is the edit field.
    int GetItemHeight(int index) const { return Ask(m_messages.getHeight, index); }

protected:
    CItemList(const wchar_t* className, const ItemListMessages& messages) : CControl(className), m_messages(messages) {}

private:
    const ItemListMessages& m_messages;
};

class CListBox : public CItemList
{
public:
    CListBox();

    // For lists with multiple selection.
    void SetSel(int index, bool selected = true) const { Send(LB_SETSEL, selected, index); }
    std::vector<int> GetSelItems() const;

    CRect GetItemRect(int index) const;
};

class CComboBox : public CItemList
{
public:
    CComboBox();

    bool IsDroppedDown() const { return Send(CB_GETDROPPEDSTATE); }
    void ShowDropDown(bool show = true) const { Send(CB_SHOWDROPDOWN, show); }
    void SetDroppedWidth(int pixels) const { Send(CB_SETDROPPEDWIDTH, pixels); }

    // The edit field, which a drop-down list lacks.
    CWindow GetEdit() const { return m_hWnd ? ::FindWindowExW(m_hWnd, nullptr, L"Edit", nullptr) : nullptr; }
    void LimitText(int characters) const { Send(CB_LIMITTEXT, characters); }
    TextSelection GetEditSel() const;
    void SetEditSel(int start, int end) const { Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
};

// The position that a WM_HSCROLL or WM_VSCROLL code asks for, kept within the range. `bar` is SB_CTL for a scroll-bar
// control, or SB_HORZ or SB_VERT for a window's own.
int GetRequestedScrollPos(CWindow window, int bar, UINT code, int lineSize);

class CScrollBar : public CControl
{
public:
    CScrollBar() : CControl(L"ScrollBar") {}

    // `page` is the visible part, so the last position is maximum - page + 1.
    void SetScrollRange(int minimum, int maximum, UINT page = 0) const;
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    void SetScrollPos(int position) const { ::SetScrollPos(m_hWnd, SB_CTL, position, TRUE); }
    SCROLLINFO GetScrollInfo() const;
};
