#include "framework/CommonControls.h"

namespace
{
constexpr UINT kUncheckedImage = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kCheckedImage = INDEXTOSTATEIMAGEMASK(2);

// The structures serve for reading and writing alike, so their text pointers are not const.
wchar_t* AsItemText(const std::wstring& text)
{
    return const_cast<wchar_t*>(text.c_str());
}

// These controls do not tell the length of a text: `fetch` is given larger buffers until one is not filled.
template <class Item, class Fetch>
std::wstring FetchItemText(Item& item, Fetch fetch)
{
    for (size_t capacity = 128;; capacity *= 2)
    {
        std::wstring buffer(capacity, L'\0');
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(capacity);
        fetch();
        std::wstring text = item.pszText ? item.pszText : L"";
        if (text.size() + 1 < capacity)
            return text;
    }
}

LVITEMW ListItem(int index, UINT mask)
{
    LVITEMW item{};
    item.iItem = index;
    item.mask = mask;
    return item;
}

TCITEMW TabItem(UINT mask)
{
    TCITEMW item{};
    item.mask = mask;
    return item;
}

CRect QueryRect(CWindow control, UINT message, int wParam, CRect rect = {})
{
    control.Send(message, wParam, &rect);
    return rect;
}
} // namespace

bool CImageList::Create(CSize imageSize, UINT flags)
{
    Reset(::ImageList_Create(imageSize.cx, imageSize.cy, flags, 0, 1));
    return Get() != nullptr;
}

// CListCtrl

void CListCtrl::SetImageList(HIMAGELIST images, int kind) const
{
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    Send(LVM_SETIMAGELIST, kind, images);
}

int CListCtrl::InsertColumn(int column, const std::wstring& heading, int width, int format) const
{
    LVCOLUMNW description{};
    description.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    description.pszText = AsItemText(heading);
    description.cx = width;
    description.fmt = format;
    return Ask(LVM_INSERTCOLUMNW, column, &description);
}

int CListCtrl::InsertItem(int index, const std::wstring& text, int image, LPARAM data) const
{
    LVITEMW item = ListItem(index, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    item.pszText = AsItemText(text);
    item.iImage = image;
    item.lParam = data;
    return Ask(LVM_INSERTITEMW, 0, &item);
}

std::wstring CListCtrl::GetItemText(int index, int column) const
{
    LVITEMW item = ListItem(index, LVIF_TEXT);
    item.iSubItem = column;
    return FetchItemText(item, [&] { Send(LVM_GETITEMTEXTW, index, &item); });
}

void CListCtrl::SetItemText(int index, int column, const std::wstring& text) const
{
    LVITEMW item = ListItem(index, LVIF_TEXT);
    item.iSubItem = column;
    item.pszText = AsItemText(text);
    Send(LVM_SETITEMW, 0, &item);
}

void CListCtrl::SetItemImage(int index, int image) const
{
    LVITEMW item = ListItem(index, LVIF_IMAGE);
    item.iImage = image;
    Send(LVM_SETITEMW, 0, &item);
}

LPARAM CListCtrl::GetItemData(int index) const
{
    LVITEMW item = ListItem(index, LVIF_PARAM);
    Send(LVM_GETITEMW, 0, &item);
    return item.lParam;
}

void CListCtrl::SetItemData(int index, LPARAM data) const
{
    LVITEMW item = ListItem(index, LVIF_PARAM);
    item.lParam = data;
    Send(LVM_SETITEMW, 0, &item);
}

void CListCtrl::SetItemState(int index, UINT state, UINT mask) const
{
    LVITEMW item = ListItem(index, LVIF_STATE);
    item.state = state;
    item.stateMask = mask;
    Send(LVM_SETITEMSTATE, index, &item);
}

bool CListCtrl::IsChecked(int index) const
{
    return GetItemState(index, LVIS_STATEIMAGEMASK) == kCheckedImage;
}

void CListCtrl::SetCheck(int index, bool checked) const
{
    SetItemState(index, checked ? kCheckedImage : kUncheckedImage, LVIS_STATEIMAGEMASK);
}

void CListCtrl::SetCurSel(int index) const
{
    for (const int other : GetSelItems())
    {
        if (other != index)
            SetItemState(other, 0, LVIS_SELECTED);
    }
    if (index < 0)
        return;
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(index);
}

std::vector<int> CListCtrl::GetSelItems() const
{
    std::vector<int> indices;
    for (int index = GetCurSel(); index >= 0; index = GetNextItem(index, LVNI_SELECTED))
        indices.push_back(index);
    return indices;
}

CRect CListCtrl::GetItemRect(int index, int part) const
{
    return QueryRect(this, LVM_GETITEMRECT, index, {part, 0, 0, 0});
}

int CListCtrl::HitTest(CPoint client) const
{
    LVHITTESTINFO test{};
    test.pt = client;
    return Ask(LVM_HITTEST, 0, &test);
}

// CTabCtrl

int CTabCtrl::InsertItem(int index, const std::wstring& text, int image, LPARAM data) const
{
    TCITEMW item = TabItem(TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM);
    item.pszText = AsItemText(text);
    item.iImage = image;
    item.lParam = data;
    return Ask(TCM_INSERTITEMW, index, &item);
}

std::wstring CTabCtrl::GetItemText(int index) const
{
    TCITEMW item = TabItem(TCIF_TEXT);
    return FetchItemText(item, [&] { Send(TCM_GETITEMW, index, &item); });
}

void CTabCtrl::SetItemText(int index, const std::wstring& text) const
{
    TCITEMW item = TabItem(TCIF_TEXT);
    item.pszText = AsItemText(text);
    Send(TCM_SETITEMW, index, &item);
}

void CTabCtrl::SetItemImage(int index, int image) const
{
    TCITEMW item = TabItem(TCIF_IMAGE);
    item.iImage = image;
    Send(TCM_SETITEMW, index, &item);
}

LPARAM CTabCtrl::GetItemData(int index) const
{
    TCITEMW item = TabItem(TCIF_PARAM);
    Send(TCM_GETITEMW, index, &item);
    return item.lParam;
}

CRect CTabCtrl::GetItemRect(int index) const
{
    return QueryRect(this, TCM_GETITEMRECT, index);
}

int CTabCtrl::HitTest(CPoint client) const
{
    TCHITTESTINFO test{client, 0};
    return Ask(TCM_HITTEST, 0, &test);
}

CRect CTabCtrl::GetDisplayRect() const
{
    return QueryRect(this, TCM_ADJUSTRECT, FALSE, GetClientRect());
}

// CSliderCtrl

void CSliderCtrl::SetRange(int minimum, int maximum) const
{
    Send(TBM_SETRANGEMIN, FALSE, minimum);
    Send(TBM_SETRANGEMAX, TRUE, maximum);
}
