#include "client/participants/NotificationCell.h"

#include "controls/BubbleWindowBase.h"
#include "controls/Icons.h"
#include "resources/common/CommonIds.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

constexpr ScaledMetric kIconSize{32};
// As an edit control does, a word longer than the line breaks where the line ends.
constexpr UINT kFirstLineFormat = DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr UINT kWrappedTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr UINT kOneLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr const wchar_t* kLineBreaks = L"\r\n";
// A first line wider than this wraps.
constexpr ScaledMetric kMaxFirstLineWidth{560};

CFont MakeGuiFont(int height, int weight)
{
    LOGFONTW font = GetLogFont(nullptr);
    font.lfHeight = height;
    font.lfWeight = weight;
    return CFont(::CreateFontIndirectW(&font));
}

} // namespace

CNotificationCell::CNotificationCell(CWindow parent)
    : m_textFont(MakeGuiFont(kTextFontHeight, FW_NORMAL)), m_titleFont(MakeGuiFont(kTitleFontHeight, FW_BOLD))
{
    On<WM_CREATE>(&CNotificationCell::OnCreate);
    On<WM_PAINT>(&CNotificationCell::OnPaint);
    On<WM_ERASEBKGND>(&CNotificationCell::OnEraseBkgnd);
    // Clicks go through to the balloon; only the buttons take them.
    On<WM_NCHITTEST>([] { return LRESULT{HTTRANSPARENT}; });
    CreateEx(0, RegisterWindowClass(L"CorvaneNotificationCell", 0, ::LoadCursorW(nullptr, IDC_ARROW)), {},
             WS_CHILD | WS_CLIPCHILDREN, {}, parent);
}

int CNotificationCell::OnCreate()
{
    const LRESULT result = Default();
    SetFont(m_titleFont, true);
    return static_cast<int>(result);
}

void CNotificationCell::SetText(const std::wstring& text)
{
    m_text = text;
    m_desiredSize.reset();
    ResizeToFit();
}

void CNotificationCell::SetIcon(UINT iconResourceId)
{
    m_icon = LoadIconResourceAtSize(iconResourceId, kIconSize);
    m_desiredSize.reset();
}

HICON CNotificationCell::GetIcon() const
{
    if (!m_icon)
        m_icon = LoadIconResourceAtSize(IDI_CORVANE_WINDOW, kIconSize);
    return m_icon;
}

CSize CNotificationCell::GetIconSize() const
{
    const CSize icon = CorvaneClient::GetIconSize(GetIcon());
    return {icon.cx + 2 * kIconMargin, icon.cy + 2 * kIconMargin};
}

CBubbleWindowBase* CNotificationCell::GetParentBubble() const
{
    return dynamic_cast<CBubbleWindowBase*>(CWnd::FromHandle(GetParent()));
}

COLORREF CNotificationCell::GetBackgroundColor() const
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    return balloon ? balloon->GetFillColor() : ::GetSysColor(COLOR_INFOBK);
}

CSize CNotificationCell::MeasureText() const
{
    if (m_text.empty())
        return {};
    CAutoDC dc(Handle());
    CAutoSelectObject font(dc, m_titleFont.Get());
    // The first line ends where drawing ends it, also at a carriage return that a name from the network may hold.
    const std::size_t lineEnd = m_text.find_first_of(kLineBreaks);
    const std::wstring_view firstLine = std::wstring_view(m_text).substr(0, lineEnd);
    CSize size;
    if (!firstLine.empty())
    {
        size = dc.GetTextExtent(firstLine);
        const bool firstLineWraps = size.cx > GetFirstLineLimit();
        if (firstLineWraps)
            size = dc.MeasureText(firstLine, GetFirstLineLimit(), kFirstLineFormat);
        if (lineEnd != std::wstring::npos)
        {
            const std::size_t restStart = m_text.compare(lineEnd, 2, L"\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
            const std::wstring_view rest = std::wstring_view(m_text).substr(restStart);
            const CSize wrapped =
                dc.MeasureText(rest.empty() ? std::wstring_view(L" ") : rest, size.cx, kFirstLineFormat);
            size.cy += wrapped.cy;
            size.cx = std::max(size.cx, wrapped.cx);
        }
        // The cell draws the whole text at this width, where the first line, wrapped at the wider limit, may break
        // again and take a line more than was measured: the last line would then be cut off below the buttons.
        if (firstLineWraps || lineEnd != std::wstring::npos)
            size.cy = std::max<int>(size.cy, dc.MeasureText(m_text, size.cx, kFirstLineFormat).cy);
    }
    else
    {
        size = dc.GetTextExtent(m_text);
    }
    size.cx += 2 * kTextMargin + GetCloseButtonRoom();
    size.cy += 2 * kTextMargin;
    return size;
}

// A long name would carry the balloon past the screen's edge, and a balloon that is given less room has its cells wrap
// to it: but never narrower than their buttons, which make the cell as wide anyway.
int CNotificationCell::GetFirstLineLimit() const
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    const int cellLimit = balloon ? balloon->GetCellWidthLimit() : 0;
    if (cellLimit <= 0)
        return kMaxFirstLineWidth;
    const int besides = GetIconSize().cx + 2 * kTextMargin + GetCloseButtonRoom();
    const int besideButtons = GetExtraSize().cx - 2 * kTextMargin - GetCloseButtonRoom();
    return std::min<int>(kMaxFirstLineWidth, std::max({cellLimit - besides, besideButtons, 1}));
}

// The width that the balloon's close button takes beside the first line, which the text must leave free.
int CNotificationCell::GetCloseButtonRoom() const
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    return balloon && balloon->HasChildren() ? balloon->GetCloseButtonSize().cx + balloon->GetCloseButtonMargin() : 0;
}

CSize CNotificationCell::GetDesiredSize() const
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    const bool withCloseBox = balloon && balloon->HasChildren();
    const int widthLimit = balloon ? balloon->GetCellWidthLimit() : 0;
    if (m_desiredSize && m_desiredSize->withCloseBox == withCloseBox && m_desiredSize->widthLimit == widthLimit)
        return m_desiredSize->size;
    const CSize icon = GetIconSize();
    const CSize text = MeasureText();
    const CSize extra = GetExtraSize();
    const CSize size(std::max(icon.cx + extra.cx, icon.cx + text.cx), std::max(icon.cy, text.cy + extra.cy));
    m_desiredSize = MeasuredSize{size, withCloseBox, widthLimit};
    return size;
}

CRect CNotificationCell::GetDesiredRect() const
{
    const CRect window = GetWindowRect();
    const CSize size = GetDesiredSize();
    return {window.left, window.top, window.left + size.cx, window.top + size.cy};
}

void CNotificationCell::ResizeToFit()
{
    m_desiredSize.reset();
    if (CBubbleWindowBase* const balloon = GetParentBubble())
        balloon->CellResized();
    FitToBalloon();
    if (IsWindow())
        Invalidate(); // what it shows has changed, whether or not its size has
}

void CNotificationCell::FitToBalloon()
{
    if (!IsWindow())
        return;
    CRect rect = GetDesiredRect();
    if (const CBubbleWindowBase* const balloon = GetParentBubble())
        rect.right = rect.left + std::max<int>(rect.Width(), balloon->GetMaxChildWidth());
    if (rect.Size() == GetWindowRect().Size())
        return;
    ::SetWindowPos(Handle(), nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

int CNotificationCell::GetCellWidth() const
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    return balloon ? balloon->GetMaxChildWidth() : GetDesiredSize().cx;
}

// In a balloon that is given a width, the buttons leave less room beside their captions, so that a row of them fits
// where the balloon's texts wrap.
CSize CNotificationCell::MeasureButtonText(const std::wstring& text) const
{
    CAutoDC dc(Handle());
    CAutoSelectObject font(dc, m_textFont.Get());
    const CSize extent = dc.GetTextExtent(text);
    const CBubbleWindowBase* const balloon = GetParentBubble();
    const int padding = balloon && balloon->GetCellWidthLimit() > 0 ? kNarrowButtonPadX : kButtonPadX;
    return {extent.cx + 2 * padding, extent.cy + 2 * kButtonPadY};
}

void CNotificationCell::DrawCellIcon(CDC dc, int x, int y) const
{
    ::DrawIconEx(dc, x + kIconMargin, y + kIconMargin, GetIcon(), 0, 0, 0, nullptr, DI_NORMAL);
}

void CNotificationCell::DrawCellText(CDC dc, int x, int y) const
{
    const CSize size = MeasureText();
    CAutoSelectObject font(dc, m_titleFont.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    const bool multiline =
        m_text.find_first_of(kLineBreaks) != std::wstring::npos || dc.GetTextExtent(m_text).cx > GetFirstLineLimit();
    // The text wraps at the width that it was measured at: wider, by the close button's room, its first line would
    // run under the corner that the cell leaves out for the button, and lose its last letters there.
    const int left = x + kTextMargin;
    const int top = y + kTextMargin;
    dc.DrawText(m_text, {left, top, x + size.cx - kTextMargin - GetCloseButtonRoom(), y + size.cy - kTextMargin},
                multiline ? kWrappedTextFormat : kOneLineFormat);
}

// The balloon draws its close button in the top right corner of its first cells, so the cells leave it out.
void CNotificationCell::UpdateRegion()
{
    const CBubbleWindowBase* const balloon = GetParentBubble();
    if (!balloon || !balloon->HasChildren())
        return;
    const int margin = balloon->GetCloseButtonMargin();
    const CSize corner(balloon->GetCloseButtonSize().cx + margin, balloon->GetCloseButtonSize().cy + margin);
    const CRect client = GetClientRect();
    CRgn region(::CreateRectRgn(client.left, client.top, client.right - corner.cx, client.top + corner.cy));
    const CRgn below(::CreateRectRgn(client.left, client.top + corner.cy, client.right, client.bottom));
    ::CombineRgn(region, region, below, RGN_OR);
    // A cell that grew, or whose corner moved, paints again with its new region: drawn in the old one, it would leave
    // what stood in the new parts on screen, among it the close button where the balloon's old corner was.
    const CRgn current(::CreateRectRgn(0, 0, 0, 0));
    const bool changed = ::GetWindowRgn(Handle(), current) == ERROR || !::EqualRgn(current, region);
    if (changed)
        ::SetWindowRgn(Handle(), region.Release(), TRUE); // the window owns the region from here on
}

void CNotificationCell::Paint(CDC dc)
{
    const CSize icon = GetIconSize();
    DrawCellIcon(dc, 0, 0);
    DrawCellText(dc, icon.cx, 0);
    PlaceButtons(GetCellWidth() - GetExtraSize().cx, MeasureText().cy);
    UpdateRegion();
}

void CNotificationCell::PlaceButton(CButton& button, CWindow cell, UINT id, const std::wstring& caption,
                                    const CRect& rect, HFONT font)
{
    if (button.IsWindow())
    {
        // Moved with repainting, so that the cell paints again where the button was: a cell moves its buttons while it
        // paints, and the place they leave was kept out of that paint.
        if (button.GetRectInParent() != rect)
            button.MoveWindow(rect, true);
    }
    else if (button.Create(caption, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, cell, id))
        button.SetFont(font, true);
    button.RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CNotificationCell::OnPaint()
{
    CPaintDC dc(Handle());
    Paint(dc);
}

bool CNotificationCell::OnEraseBkgnd(CDC dc)
{
    dc.FillSolidRect(GetClientRect(), GetBackgroundColor());
    return true;
}

} // namespace CorvaneClient
