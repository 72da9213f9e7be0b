#include "framework/Controls.h"

#include "framework/WinApp.h"

#include <algorithm>

namespace
{
constexpr ItemListMessages kListBoxMessages{
    LB_GETCOUNT,    LB_ADDSTRING,     LB_INSERTSTRING,    LB_DELETESTRING, LB_RESETCONTENT, LB_GETTEXT,
    LB_GETTEXTLEN,  LB_FINDSTRING,    LB_FINDSTRINGEXACT, LB_GETCURSEL,    LB_SETCURSEL,    LB_GETITEMDATA,
    LB_SETITEMDATA, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT,   LB_GETTOPINDEX,  LB_SETTOPINDEX};
constexpr ItemListMessages kComboBoxMessages{
    CB_GETCOUNT,     CB_ADDSTRING,     CB_INSERTSTRING,    CB_DELETESTRING, CB_RESETCONTENT, CB_GETLBTEXT,
    CB_GETLBTEXTLEN, CB_FINDSTRING,    CB_FINDSTRINGEXACT, CB_GETCURSEL,    CB_SETCURSEL,    CB_GETITEMDATA,
    CB_SETITEMDATA,  CB_GETITEMHEIGHT, CB_SETITEMHEIGHT,   CB_GETTOPINDEX,  CB_SETTOPINDEX};

TextSelection QuerySelection(CWindow control, UINT message)
{
    TextSelection selection;
    control.Send(message, &selection.start, &selection.end);
    return selection;
}

SCROLLINFO QueryScrollInfo(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(window, bar, &info);
    return info;
}
} // namespace

bool CControl::Create(const std::wstring& text, DWORD style, const CRect& rect, CWindow parent, UINT id, DWORD exStyle)
{
    InitialiseCommonControls();
    if (!CreateEx(exStyle, m_className, text, style | WS_CHILD, rect, parent, id))
        return false;

    // A WM_CREATE handler may have chosen a font already.
    if (const HFONT font = GetFont(); !font || font == ::GetStockObject(SYSTEM_FONT))
        SetFont(parent.GetFont() ? parent.GetFont() : GetDefaultGuiFont(), false);
    return true;
}

TextSelection CEdit::GetSel() const
{
    return QuerySelection(this, EM_GETSEL);
}

std::wstring CItemList::GetItemText(int index) const
{
    const int length = Ask(m_messages.getTextLength, index);
    if (length <= 0)
        return {};
    std::wstring text(length, L'\0');
    text.resize(std::clamp(Ask(m_messages.getText, index, text.data()), 0, length));
    return text;
}

CListBox::CListBox() : CItemList(L"ListBox", kListBoxMessages) {}

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> indices(std::max(Ask(LB_GETSELCOUNT), 0));
    if (!indices.empty())
        Send(LB_GETSELITEMS, indices.size(), indices.data());
    return indices;
}

CRect CListBox::GetItemRect(int index) const
{
    CRect rect;
    Send(LB_GETITEMRECT, index, &rect);
    return rect;
}

CComboBox::CComboBox() : CItemList(L"ComboBox", kComboBoxMessages) {}

TextSelection CComboBox::GetEditSel() const
{
    return QuerySelection(this, CB_GETEDITSEL);
}

int GetRequestedScrollPos(CWindow window, int bar, UINT code, int lineSize)
{
    const SCROLLINFO info = QueryScrollInfo(window, bar);
    const int page = std::max(static_cast<int>(info.nPage), 1);
    const int last = std::max(info.nMin, info.nMax - page + 1);
    const auto within = [&](int position) { return std::clamp(position, info.nMin, last); };
    switch (code)
    {
    case SB_LINEUP:
        return within(info.nPos - lineSize);
    case SB_LINEDOWN:
        return within(info.nPos + lineSize);
    case SB_PAGEUP:
        return within(info.nPos - page);
    case SB_PAGEDOWN:
        return within(info.nPos + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return within(info.nTrackPos);
    case SB_TOP:
        return info.nMin;
    case SB_BOTTOM:
        return last;
    default:
        return info.nPos;
    }
}

void CScrollBar::SetScrollRange(int minimum, int maximum, UINT page) const
{
    const SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, minimum, maximum, page, 0, 0};
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, TRUE);
}

SCROLLINFO CScrollBar::GetScrollInfo() const
{
    return QueryScrollInfo(m_hWnd, SB_CTL);
}
