/*
 * Draws and manages a pop-up balloon with a text, a column of cells and an optional tail. Changes
 * to text, tail, limits or cells lead to Refit, which sizes the window from ComputeSize and then
 * rebuilds its regions, while a hidden balloon catches up in OnShowWindow. Painting also does the
 * layout: OnPaint places the cells, the scroll bar and the close button. A CPlacement gathers
 * moves and refits into one step. Notifications come in through ShowNotices, which keeps the cells
 * that still apply and creates the others. A modal dialog that does not own the balloon holds it
 * back until the dialogs change again.
 */
#include "controls/BubbleWindowBase.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/participants/NotificationController.h"
#include "controls/Icons.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "registrations/LayoutMetrics.h"
#include "resources/frame/FrameIds.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace CorvaneClient
{

namespace
{

constexpr ScaledMetric kTailHeight{20};
constexpr ScaledMetric kTailWidth{20};
constexpr ScaledMetric kCornerSize{10};
constexpr ScaledMetric kTailOffset{20};
constexpr ScaledMetric kHorizontalMargin{8};
constexpr ScaledMetric kVerticalMargin{5};
constexpr ScaledMetric kTitleFontHeight{16};
constexpr ScaledMetric kCloseIconSize{16};
constexpr ScaledMetric kRoundedCloseInset{4};
// Room for the tail, its offset from the corner and both margins: 20 + 2 * 8 + 20 = 56 before
// scaling.
constexpr DerivedMetric kMinimumWidth{[] { return kTailWidth + 2 * kHorizontalMargin + kTailOffset; }};
// The height of one title line between its margins, 16 + 2 * 5 = 26 before scaling, which also
// holds for a balloon without text.
constexpr DerivedMetric kMinimumHeight{[] { return kTitleFontHeight + 2 * kVerticalMargin; }};

constexpr int kSquareCloseInset = 1;
constexpr int kTextInset = 5;   // not scaled
constexpr int kPlainBorder = 1; // the border of a balloon without a tail, not scaled
constexpr COLORREF kBorderColour = RGB(0, 0, 0);
constexpr COLORREF kSquareFill = RGB(255, 255, 255);
// The scroll bar counts cells, not pixels, so one line of scrolling is one cell.
constexpr int kCellsPerScrollLine = 1;
// Shared by MeasureText and DrawText, which must agree on what ends a line, or the measured height
// would not fit the drawn text.
constexpr const wchar_t* kLineBreaks = L"\r\n";

// The division drops the fraction: at one and a half times the design resolution the border is
// still 1 pixel, at twice it is 2. Below the design resolution the result would be 0, hence the
// lower bound.
int GetBorderWidth()
{
    return std::max(1, GetScreenDpiX() / kDesignDpi);
}

constexpr const wchar_t* kWindowClass = L"CorvaneBubbleWindow";

// Carries the owner sought and the rectangles found through the single LPARAM that the enumeration
// hands to its callback.
struct SShownBalloons
{
    HWND owner;
    std::vector<CRect> rects;
};

BOOL CALLBACK AddShownBalloon(HWND window, LPARAM context)
{
    auto& found = *reinterpret_cast<SShownBalloons*>(context);
    // The class name has 19 characters, so it fits the buffer. A longer name of another window is
    // cut to 63 and cannot match.
    wchar_t name[64] = {};
    if (::GetWindow(window, GW_OWNER) == found.owner && ::IsWindowVisible(window) &&
        ::GetClassNameW(window, name, static_cast<int>(std::size(name))) && name == std::wstring_view(kWindowClass))
        found.rects.push_back(CWindow(window).GetWindowRect());
    // TRUE keeps the enumeration going, since an owner may have several balloons.
    return TRUE;
}

CFont CreateTitleFont()
{
    LOGFONTW font = GetLogFont(nullptr);
    // A positive height asks for the height of the whole character cell; a negative one would mean
    // the characters alone and give a taller font.
    font.lfHeight = kTitleFontHeight;
    font.lfWeight = FW_BOLD;
    return CFont(::CreateFontIndirectW(&font));
}

} // namespace

// A null owner yields an empty list. The search covers the top-level windows of the owner's
// thread, so a balloon made on another thread is not found.
std::vector<CRect> CBubbleWindowBase::GetShownRectsOwnedBy(CWindow owner)
{
    SShownBalloons search{owner.Handle(), {}};
    // The enumeration finishes before it returns, so the callback may write into this local.
    if (search.owner)
        ::EnumThreadWindows(::GetWindowThreadProcessId(search.owner, nullptr), &AddShownBalloon,
                            reinterpret_cast<LPARAM>(&search));
    return search.rects;
}

// Connects the messages before any window exists, so that WM_CREATE already reaches OnCreate.
// Subscriptions wait for OnCreate, as they concern a live window.
CBubbleWindowBase::CBubbleWindowBase() : m_titleFont(CreateTitleFont())
{
    On<WM_CREATE>(&CBubbleWindowBase::OnCreate);
    On<WM_DESTROY>(&CBubbleWindowBase::OnDestroy);
    On<WM_SHOWWINDOW>(&CBubbleWindowBase::OnShowWindow);
    On<WM_WINDOWPOSCHANGING>(&CBubbleWindowBase::OnWindowPosChanging);
    On<WM_WINDOWPOSCHANGED>(&CBubbleWindowBase::OnWindowPosChanged);
    On<WM_PAINT>(&CBubbleWindowBase::OnPaint);
    On<WM_ERASEBKGND>(&CBubbleWindowBase::OnEraseBkgnd);
    On<WM_LBUTTONUP>(&CBubbleWindowBase::OnLButtonUp);
    On<WM_VSCROLL>(&CBubbleWindowBase::OnVScroll);
    On<WM_TIMER>(&CBubbleWindowBase::OnTimer);
    OnCommand(kCloseButtonId, &CBubbleWindowBase::OnCloseButton);
}

// Also runs for a balloon that never had a window, or whose OnDestroy has already done the same,
// so both calls must bear having nothing to undo.
CBubbleWindowBase::~CBubbleWindowBase()
{
    CDialogBase::RemoveModalObserver(*this);
    m_language.Unsubscribe();
}

// Calling it again on an existing window is allowed: the parent is then ignored and just the font
// is set anew. The window starts hidden; its size and shape come when it is shown.
bool CBubbleWindowBase::Create(CWindow parent)
{
    if (!IsWindow())
    {
        // As a pop-up, the balloon takes the parent as its owner, and Windows keeps an owned
        // window above its owner. Without one, topmost has to do that work.
        const DWORD exStyle = parent.Handle() ? WS_EX_TOOLWINDOW : WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        // The notice is also the window's text, for screen readers.
        if (!CreateEx(exStyle, RegisterWindowClass(kWindowClass, 0, ::LoadCursorW(nullptr, IDC_ARROW)), m_text,
                      WS_POPUP | WS_CLIPCHILDREN, {}, parent))
            return false;
    }
    SetFont(m_titleFont, true);
    return true;
}

int CBubbleWindowBase::OnCreate()
{
    // Returning -1 makes the creation of the window fail, so the base has to succeed before
    // anything is subscribed.
    if (CAutoHatchingWnd::OnCreate() == -1)
        return -1;
    if (g_pControllerManager)
        m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    CDialogBase::AddModalObserver(*this);
    return 0;
}

void CBubbleWindowBase::OnDestroy()
{
    CDialogBase::RemoveModalObserver(*this);
    // The object can outlive its window and be given another by Create. A mark left from the old
    // window would let the next modal change show the new one unasked.
    m_heldBack = false;
    m_language.Unsubscribe();
    CAutoHatchingWnd::OnDestroy();
}

void CBubbleWindowBase::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        Retranslate();
}

// An unchanged text costs nothing, which Retranslate has to get round. While the balloon is hidden
// the text is just stored, and OnShowWindow measures it.
void CBubbleWindowBase::SetText(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Keeps the window's own text, which screen readers read, in step with the drawn one.
    CAutoHatchingWnd::SetText(text);
    if (IsVisible())
        Refit();
}

// The tail adds to the window's height and shifts the body when it is on top, so a change needs a
// new size as well as a new region.
void CBubbleWindowBase::SetAnchor(TailPosition tail)
{
    if (tail == m_tail)
        return;
    m_tail = tail;
    if (IsVisible())
        Refit();
}

// The limit is for the whole window, tail included. Zero or less means no limit of its own, and
// the work area's height counts instead.
void CBubbleWindowBase::SetHeightLimit(int pixels)
{
    if (pixels == m_heightLimit)
        return;
    m_heightLimit = pixels;
    if (IsVisible())
        Refit();
}

// Limits the cells, not the text: a long text line can still make the balloon wider.
void CBubbleWindowBase::SetWidthLimit(int pixels)
{
    if (pixels == m_widthLimit)
        return;
    m_widthLimit = pixels;
    // The cells have to lay themselves out to the new width before the balloon can be measured, so
    // this goes through CellsChanged even while the balloon is hidden.
    if (HasChildren())
        return CellsChanged();
    if (IsVisible())
        Refit();
}

// Zero means no limit. At unscaled margins a limit of 300 leaves 300 - 2 * 8 = 284 for a cell,
// while a limit of 10 gives 1, not -6, so that a tiny limit is not taken for none.
int CBubbleWindowBase::GetCellWidthLimit() const
{
    return m_widthLimit > 0 ? std::max<int>(1, m_widthLimit - 2 * kHorizontalMargin) : 0;
}

// During a placement the point is only remembered, and the last one given wins; the window moves
// when the outermost CPlacement ends.
void CBubbleWindowBase::MoveTo(int x, int y)
{
    if (m_placements > 0)
    {
        m_placedAt = {x, y};
        return;
    }
    SetWindowPos(nullptr, {x, y, 0, 0}, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CBubbleWindowBase::CPlacement::CPlacement(CBubbleWindowBase& balloon) : m_balloon(balloon)
{
    // Placements may nest. The outermost one alone records where the balloon stands, so an inner
    // one does not overwrite a point already given to MoveTo.
    if (m_balloon.m_placements++ == 0)
        m_balloon.m_placedAt = m_balloon.GetWindowRect().TopLeft();
}

// One move, with the new size if there is one, takes the balloon from where it stood to where it was placed.
CBubbleWindowBase::CPlacement::~CPlacement()
{
    CBubbleWindowBase& balloon = m_balloon;
    // The count goes down first, even if the window has gone meanwhile; otherwise later calls of
    // MoveTo and Refit would be put off for good.
    if (--balloon.m_placements > 0 || !balloon.IsWindow())
        return;
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (std::exchange(balloon.m_refitWhenPlaced, false))
    {
        const CSize body = balloon.ComputeSize();
        balloon.SetWindowPos(nullptr, {balloon.m_placedAt, CSize(body.cx, body.cy + balloon.GetTailHeight())}, flags);
        // Follows the resize, because the region is built from the window's actual size.
        balloon.UpdateRegion();
    }
    else if (balloon.m_placedAt != balloon.GetWindowRect().TopLeft())
    {
        balloon.SetWindowPos(nullptr, {balloon.m_placedAt, CSize()}, flags | SWP_NOSIZE);
    }
}

// Within a placement it leaves a mark, so several changes of text, tail and cells end in a single
// resize. Outside one, the resize must precede the region, which reads the window's new size.
void CBubbleWindowBase::Refit()
{
    if (m_placements > 0)
    {
        m_refitWhenPlaced = true;
        return;
    }
    Resize();
    UpdateRegion();
}

int CBubbleWindowBase::GetTailHeight() const
{
    return m_tail == NONE ? 0 : kTailHeight.Pixels();
}

// The height the balloon wants for its present content, which the window may not have taken yet.
int CBubbleWindowBase::GetHeight() const
{
    return ComputeSize().cy + GetTailHeight();
}

// Tells where the balloon will stand and how large it will be, even in the middle of a placement,
// when the window itself still has its old rectangle.
CRect CBubbleWindowBase::GetDesiredRect() const
{
    const CPoint topLeft = m_placements > 0 ? m_placedAt : GetWindowRect().TopLeft();
    return {topLeft, CSize(GetWidth(), GetHeight())};
}

COLORREF CBubbleWindowBase::GetFillColor() const
{
    return m_shape == Shape::Rounded ? ::GetSysColor(COLOR_INFOBK) : kSquareFill;
}

CSize CBubbleWindowBase::MeasureText() const
{
    if (m_text.empty())
        return {};
    CAutoDC dc(Handle());
    CAutoSelectObject font(dc, m_titleFont.Get());
    CSize size;
    // The lines break where drawing breaks them: at a line feed, a carriage return, or both together. A text from
    // the network may hold a lone carriage return; counted as part of a line, it would draw a line more than was
    // measured, over the cells below.
    std::size_t start = 0;
    // The test includes the text's end, so a text that ends in a line break counts a last, empty
    // line: "a\n" measures two lines.
    while (start <= m_text.size())
    {
        const std::size_t end = std::min(m_text.find_first_of(kLineBreaks, start), m_text.size());
        const std::wstring_view line(m_text.data() + start, end - start);
        // An empty line is as high as any other.
        const CSize extent = dc.GetTextExtent(line.empty() ? std::wstring_view(L" ") : line);
        // The space stands in for the height alone; an empty line adds no width.
        size.cx = std::max(size.cx, line.empty() ? 0 : extent.cx);
        size.cy += extent.cy;
        // In "a\r\nb" the first line ends at 1 and the next starts at 3, so the pair counts as one
        // break. After the last line, end is the text's size and start goes past it, which ends
        // the loop.
        start = m_text.compare(end, 2, L"\r\n") == 0 ? end + 2 : end + 1;
    }
    return size;
}

// Slots in m_cells can be empty, as when there is no factory to make a cell. Positions in the
// returned list, such as m_firstCell, therefore need not be indices into m_cells.
std::vector<CBubbleCell*> CBubbleWindowBase::GetPresentCells() const
{
    std::vector<CBubbleCell*> cells;
    for (const auto& cell : m_cells)
        if (cell)
            cells.push_back(cell.get());
    return cells;
}

// Reads the sizes the cells have now, not those they want, so the cells must be laid out before
// the balloon is measured. CellsChanged keeps that order.
CSize CBubbleWindowBase::MeasureCells() const
{
    CSize cells;
    for (const CBubbleCell* cell : GetPresentCells())
    {
        const CRect client = cell->GetClientRect();
        cells.cx = std::max<int>(cells.cx, client.Width());
        cells.cy += client.Height();
    }
    return cells;
}

int CBubbleWindowBase::MeasureTallestCell() const
{
    int tallest = 0;
    for (const CBubbleCell* cell : GetPresentCells())
        tallest = std::max<int>(tallest, cell->GetClientRect().Height());
    return tallest;
}

// The body's height if nothing had to scroll. PlaceCells compares it with ComputeSize to tell
// whether the cells scroll.
int CBubbleWindowBase::MeasureNaturalHeight() const
{
    return std::max<int>(MeasureText().cy + 2 * kVerticalMargin + MeasureCells().cy, kMinimumHeight);
}

int CBubbleWindowBase::GetHeightLimit() const
{
    if (m_heightLimit > 0)
        return m_heightLimit;
    // The work area is that of the monitor under the balloon's centre, so the limit can change as
    // the balloon moves. Before there is a window, the screen's origin decides.
    return GetWorkAreaOfPoint(IsWindow() ? GetWindowRect().CenterPoint() : CPoint()).Height();
}

// A balloon of many cells, say the knocks of a crowd at the door, would run off the screen: beyond the limit it keeps
// its height and scrolls its cells instead, with a scroll bar to their right. It stays tall enough to show any of its
// cells whole, or it would show none.
CSize CBubbleWindowBase::ComputeSize() const
{
    const CSize text = MeasureText();
    const CSize cells = MeasureCells();
    int width = std::max(cells.cx, text.cx) + 2 * kHorizontalMargin;
    int height = text.cy + 2 * kVerticalMargin + cells.cy;
    // Sizes here are those of the body, so the tail comes off the limit.
    const int limit = GetHeightLimit() - GetTailHeight();
    // A balloon of text alone has nothing to scroll and may exceed the limit.
    if (cells.cy > 0 && height > limit)
    {
        // With a limit of 300, a text of 20, margins of 5 and a tallest cell of 60, the height is
        // 300; with a limit of 50 it is 20 + 10 + 60 = 90.
        height = std::max<int>(limit, text.cy + 2 * kVerticalMargin + MeasureTallestCell());
        width = std::max<int>(cells.cx + ::GetSystemMetrics(SM_CXVSCROLL), text.cx) + 2 * kHorizontalMargin;
    }
    return {std::max<int>(width, kMinimumWidth), std::max<int>(height, kMinimumHeight)};
}

// Each cell fits itself to this width as the cells are laid out, so measuring them all each time would make a change
// cost the square of their number.
int CBubbleWindowBase::GetMaxChildWidth() const
{
    // The width is kept as an optional, so that a width of 0 counts as known. Whatever changes the
    // cells has to call ForgetChildWidths, or they would be fitted to an old width.
    if (!m_maxChildWidth)
    {
        int width = 0;
        for (const auto& cell : m_cells)
            if (cell)
                width = std::max<int>(width, cell->GetDesiredSize().cx);
        m_maxChildWidth = width;
    }
    return *m_maxChildWidth;
}

// Empty slots do not count: a balloon whose slots are all empty behaves like one without cells.
bool CBubbleWindowBase::HasChildren() const
{
    return std::ranges::any_of(m_cells, [](const auto& cell) { return cell != nullptr; });
}

int CBubbleWindowBase::GetChildCount() const
{
    return static_cast<int>(std::ranges::count_if(m_cells, [](const auto& cell) { return cell != nullptr; }));
}

void CBubbleWindowBase::Resize()
{
    const CSize size = ComputeSize();
    SetSize({size.cx, size.cy + GetTailHeight()});
}

// Called with inset 0 for the window's outline and with the border's width for the body; the
// difference between the two regions is what shows as border. The body is one rectangle or rounded
// rectangle, and the tail is added to it row by row.
CRgn CBubbleWindowBase::BuildRegion(int inset, CSize window, CSize body) const
{
    const int d = inset;
    if (m_tail == NONE)
    {
        const int b = d == 0 ? 0 : kPlainBorder;
        return CRgn(m_shape == Shape::Rounded
                        ? ::CreateRoundRectRgn(b, b, window.cx - b, window.cy - b, kCornerSize, kCornerSize)
                        : ::CreateRectRgn(b, b, window.cx - b, window.cy - b));
    }
    const int t = kTailHeight;
    // A tail on top pushes the body down by the tail's height; one at the bottom hangs below it.
    const CRect rect =
        IsTailOnTop() ? CRect(d, t + d, body.cx - d, t + body.cy - d) : CRect(d, d, body.cx - d, body.cy - d);
    CRgn region(m_shape == Shape::Rounded
                    ? ::CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, kCornerSize, kCornerSize)
                    : ::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
    const int o = kTailOffset;
    const int tw = kTailWidth;
    const int w = window.cx;
    const int h = body.cy;
    // Each step adds a row one pixel high. With offset, width and height of 20 and no inset,
    // TOP_LEFT at i = 10 covers x from 20 to 30 at y = 10, and at i = 19 from 20 to 39: the left
    // side is upright and the tail widens towards the body.
    for (int i = 0; i < t; ++i)
    {
        CRect row;
        switch (m_tail)
        {
        case TOP_LEFT:
            row = {o + d, d + i, o + i, d + i + 1};
            break;
        case TOP_RIGHT:
            row = {w - o - i, d + i, w - o - d, d + i + 1};
            break;
        // A bottom tail narrows downwards. Without inset its first row runs from 20 to 40 on the
        // body's last row, which joins the two, and at i = 19 it is one pixel wide.
        case BOTTOM_LEFT:
            row = {o + d, h - d - 1 + i, o + tw - i, h - d + i};
            break;
        default:
            row = {w - o - tw + i, h - d - 1 + i, w - o - d, h - d + i};
            break;
        }
        // Near the tip the inset can use up the whole row: TOP_LEFT with an inset of 1 would run
        // at i = 0 from 21 to 20.
        if (row.left >= row.right)
            continue;
        const CRgn rowRegion(::CreateRectRgn(row.left, row.top, row.right, row.bottom));
        ::CombineRgn(region, region, rowRegion, RGN_OR);
    }
    return region;
}

// The new shape is built before anything paints: a paint without a body region would fill the whole balloon with the
// border's black until the region came. The paint that follows places the close button in the new corner.
void CBubbleWindowBase::UpdateRegion()
{
    const CRect client = GetWindowRect();
    const CSize window(client.Width(), client.Height());
    const CSize body = ComputeSize();
    CRgn windowRegion = BuildRegion(0, window, body);
    m_bodyRegion = BuildRegion(GetBorderWidth(), window, body);
    // Remembers the size of the body as now shaped, never larger than the window has room for. The
    // close button and the scroll bar are placed by it until the next region.
    m_shapeSize = m_tail == NONE
                      ? window
                      : CSize(std::min<int>(body.cx, window.cx), std::min<int>(body.cy, window.cy - GetTailHeight()));
    ::SetWindowRgn(Handle(), windowRegion.Release(), TRUE); // the window owns the region from here on
    // Asks for the paint at once. As painting also places the cells, a visible balloon gets its
    // new layout here too.
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Black goes over the whole client area and the fill over the body region, so the border is simply
// what the fill leaves uncovered.
void CBubbleWindowBase::FillBackground(CDC dc) const
{
    dc.FillSolidRect(GetClientRect(), kBorderColour);
    if (m_bodyRegion)
    {
        const CBrush fill(::CreateSolidBrush(GetFillColor()));
        ::FillRgn(dc, m_bodyRegion, fill);
    }
}

bool CBubbleWindowBase::OnEraseBkgnd(CDC dc)
{
    FillBackground(dc);
    return true;
}

// Placing the children here means that asking for a repaint is enough to lay them out again, as
// ScrollCellsTo does.
void CBubbleWindowBase::OnPaint()
{
    CPaintDC dc(Handle());
    FillBackground(dc);
    DrawText(dc);
    PlaceCells(MeasureText());
    PlaceCloseButton();
}

void CBubbleWindowBase::DrawText(CDC dc) const
{
    if (m_text.empty())
        return;
    CRect rect = GetClientRect();
    if (IsTailOnTop())
        rect.top += GetTailHeight();
    rect.DeflateRect(kTextInset, kTextInset);
    CAutoSelectObject font(dc, m_titleFont.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    // A single line would ignore the breaks, so a text with any takes the word-breaking form. Only
    // the single line is shortened with an ellipsis. Neither form takes an ampersand as a mark for
    // a shortcut key.
    const bool multiline = m_text.find_first_of(kLineBreaks) != std::wstring::npos;
    dc.DrawText(m_text, rect,
                multiline ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX
                          : DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

int CBubbleWindowBase::GetCellsTop(CSize text) const
{
    return kVerticalMargin + (IsTailOnTop() ? GetTailHeight() : 0) + text.cy;
}

// Finds the furthest cell that scrolling may start from, by filling the space from the end. Three
// cells of 40 in a height of 100: the last two take 80, the third would make 120, so the answer is
// 1. If not even the last cell fits, it is still the answer; without cells the result is 0.
int CBubbleWindowBase::GetLastFirstCell(int cellsHeight) const
{
    const std::vector<CBubbleCell*> cells = GetPresentCells();
    int first = static_cast<int>(cells.size());
    for (int height = 0; first > 0; --first)
    {
        height += cells[first - 1]->GetDesiredSize().cy;
        if (height > cellsHeight)
            break;
    }
    return std::min(first, std::max(0, static_cast<int>(cells.size()) - 1));
}

void CBubbleWindowBase::PlaceCells(CSize text)
{
    const std::vector<CBubbleCell*> cells = GetPresentCells();
    const CSize body = ComputeSize();
    // ComputeSize gives less than the natural height just when the limit has cut it.
    const bool scrolled = body.cy < MeasureNaturalHeight();
    const int top = GetCellsTop(text);
    // With no tail, a text of 20, margins of 5 and a body of 300, top is 25 and bottom is 25 + 300
    // - 10 - 20 = 295, one margin above the body's end.
    const int bottom = top + body.cy - 2 * kVerticalMargin - text.cy;
    // Cells may have gone since the last scrolling, so the position is brought back into range
    // here, and to 0 once all cells fit.
    m_firstCell = scrolled ? std::clamp(m_firstCell, 0, GetLastFirstCell(bottom - top)) : 0;

    int y = top;
    int shown = 0;
    // The balloon clips its cells, so only those that move paint again, each in its own turn: a balloon of many
    // cells is not held up moving and painting them all whenever one comes or goes.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
    {
        CBubbleCell* const cell = cells[i];
        const int height = cell->GetDesiredSize().cy;
        // A scrolled balloon shows only the cells that it holds whole, from the first one scrolled to.
        const bool show = !scrolled || (i >= m_firstCell && y + height <= bottom);
        if (!show)
        {
            // The style bit is the cell's own state. Asking whether the cell is visible would also
            // depend on the balloon being shown.
            if (cell->GetStyle() & WS_VISIBLE)
                cell->Show(false);
            continue;
        }
        const CPoint place(kHorizontalMargin, y);
        if (cell->GetRectInParent().TopLeft() != place)
        {
            cell->MoveTo(place);
            cell->Invalidate();
        }
        if (!(cell->GetStyle() & WS_VISIBLE))
            cell->Show();
        y += height;
        ++shown;
    }
    PlaceScrollBar(text, scrolled ? shown : 0);
}

void CBubbleWindowBase::PlaceScrollBar(CSize text, int shown)
{
    if (shown == 0)
    {
        if (m_scrollBar.IsWindow())
            m_scrollBar.Show(false);
        return;
    }
    // At the right edge of the shape as it stands, as the close button is: placed by the size that changed cells
    // want, a paint before the balloon takes it would put the bar past the shape's edge, cut, or inside the body.
    const CSize body = GetShapeSize();
    const int width = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cellsTop = GetCellsTop(text);
    // Below the close button, which stands in the top right corner.
    const int inset = GetCloseButtonMargin();
    // With an inset of 1, an icon of 16 and no tail this is 18. Without text the cells start at 5,
    // so the bar starts at 18; below a text of 20 it starts at 25, beside the first cell.
    const int closeBottom = inset + (IsTailOnTop() ? GetTailHeight() : 0) + GetCloseButtonSize().cy + inset;
    const CRect rect(body.cx - kHorizontalMargin - width, std::max(cellsTop, closeBottom), body.cx - kHorizontalMargin,
                     cellsTop + body.cy - 2 * kVerticalMargin - text.cy);
    if (!m_scrollBar.IsWindow())
        m_scrollBar.Create(WS_CHILD | SBS_VERT, rect, *this, kScrollBarId);
    else if (m_scrollBar.GetRectInParent() != rect)
        m_scrollBar.MoveWindow(rect);
    // The range runs over the present cells, the same count that m_firstCell uses.
    m_scrollBar.SetScrollRange(0, static_cast<int>(GetPresentCells().size()) - 1, shown);
    m_scrollBar.SetScrollPos(m_firstCell);
    if (!m_scrollBar.IsVisible())
        m_scrollBar.Show();
}

void CBubbleWindowBase::OnVScroll(UINT code, int, HWND control)
{
    if (!m_scrollBar.IsWindow() || control != m_scrollBar.Handle())
        return;
    ScrollCellsTo(GetRequestedScrollPos(m_scrollBar, SB_CTL, code, kCellsPerScrollLine));
}

void CBubbleWindowBase::ScrollCellsTo(int first)
{
    if (first == m_firstCell)
        return;
    m_firstCell = std::max(0, first);
    // Painting places the cells, and keeps the first one within what can be scrolled to.
    RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW);
}

CSize CBubbleWindowBase::GetCloseButtonSize() const
{
    return {kCloseIconSize, kCloseIconSize};
}

int CBubbleWindowBase::GetCloseButtonMargin() const
{
    return m_shape == Shape::Square ? kSquareCloseInset
                                    : std::max<int>(kRoundedCloseInset, 4 * GetScreenDpiX() / kDesignDpi);
}

// A balloon without cells gets no button, as a click on it hides it. The button is created by the
// first paint that finds cells and is only moved after that.
void CBubbleWindowBase::PlaceCloseButton()
{
    if (!HasChildren())
        return;
    const CSize icon = GetCloseButtonSize();
    const int inset = GetCloseButtonMargin();
    const int top = inset + (IsTailOnTop() ? GetTailHeight() : 0);
    // The corner of the shape as it stands. Cells that have changed may want another width, which the balloon takes
    // only with its next size and shape; placed by that width, a paint in between would put the button past the
    // shape's edge, cut, or in the middle of the body.
    const int width = GetShapeSize().cx;
    // For a width of 200, an icon of 16 and an inset of 1, the button runs from 183 to 199.
    const CRect rect(width - icon.cx - inset, top, width - inset, top + icon.cy + inset - 1);
    if (m_closeButton.IsWindow())
    {
        m_closeButton.MoveWindow(rect);
        return;
    }
    m_closeButton.Create({}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_FLAT | BS_ICON, rect, this, kCloseButtonId);
    // LR_SHARED leaves the icon with the system, so it must not be destroyed here.
    m_closeButton.Send(BM_SETIMAGE, IMAGE_ICON,
                       ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_BALLOON_CLOSE), IMAGE_ICON,
                                    kCloseIconSize, kCloseIconSize, LR_SHARED));
}

// The body's size without the tail. Until a region has been set, the client area stands in for it.
CSize CBubbleWindowBase::GetShapeSize() const
{
    if (m_shapeSize)
        return *m_shapeSize;
    const CRect client = GetClientRect();
    return {client.Width(), client.Height() - GetTailHeight()};
}

void CBubbleWindowBase::OnShowWindow(bool shown, UINT)
{
    Default();
    if (!shown)
        return;
    // The setters skip refitting while the balloon is hidden, so size and shape are settled here.
    // This does not go through Refit, so a placement under way does not delay it.
    Resize();
    UpdateRegion();
    constexpr UINT flags = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    // Puts the owner directly behind the balloon, so that no other window stays between them,
    // without activating either.
    if (const HWND parent = ::GetWindow(Handle(), GW_OWNER))
        ::SetWindowPos(parent, Handle(), 0, 0, 0, 0, flags);
    else if (GetExStyle() & WS_EX_TOPMOST)
        ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
}

// A balloon owned by the innermost modal dialog may stay; any other has to go while a dialog is
// up.
bool CBubbleWindowBase::MustStandAside() const
{
    const CWindow modal = CDialogBase::GetInnermostModal();
    return modal && ::GetWindow(Handle(), GW_OWNER) != modal.Handle();
}

void CBubbleWindowBase::OnModalChanged()
{
    if (!IsWindow())
        return;
    if (MustStandAside())
    {
        if (IsVisible())
        {
            // Hiding comes first: it passes through OnWindowPosChanging, which clears the mark, so
            // a mark set before it would be lost and the balloon would not come back.
            ShowWindow(SW_HIDE);
            m_heldBack = true;
        }
    }
    else if (std::exchange(m_heldBack, false))
        ShowWindow(SW_SHOWNOACTIVATE);
}

// Every way of showing the balloon comes here, so a balloon shown while it stands aside is only marked to come back.
// Hiding it forgets that.
void CBubbleWindowBase::OnWindowPosChanging(WINDOWPOS& position)
{
    if (position.flags & SWP_HIDEWINDOW)
        m_heldBack = false;
    else if ((position.flags & SWP_SHOWWINDOW) && MustStandAside())
    {
        // Only the showing is taken out of the request; a move or resize in the same call still
        // happens.
        position.flags &= ~SWP_SHOWWINDOW;
        m_heldBack = true;
    }
    Default();
}

// A balloon paints as it appears. Left to the next turn of the window's messages, which a busy moment can put off, it
// would stand on the screen unpainted, black, until then.
void CBubbleWindowBase::OnWindowPosChanged(WINDOWPOS& position)
{
    Default();
    if (position.flags & SWP_SHOWWINDOW)
        UpdateWindow();
}

void CBubbleWindowBase::OnLButtonUp(UINT, CPoint)
{
    if (!HasChildren())
        Show(false);
}

void CBubbleWindowBase::OnCloseButton()
{
    // For a list of notifications the controller is told instead, so that the choice to hide them
    // is kept there and not just in this window.
    if (!m_closeHidesNotifications)
        return Show(false);
    if (CNotificationController* const notifications = g_pControllerManager->GetNotificationController())
        notifications->SetNotificationsShown(false);
}

// Only notes the change. RefitToResizedCells then lays out once, however many cells have reported
// since.
void CBubbleWindowBase::CellResized()
{
    ForgetChildWidths();
    m_cellsResized = true;
    m_resizedCellTurns.Note();
}

void CBubbleWindowBase::RefitToResizedCells()
{
    if (!std::exchange(m_cellsResized, false) || !IsWindow() || !HasChildren())
        return;
    CellsChanged();
}

// The order matters: the old common width is forgotten, the cells lay themselves out to the new
// one, and then the balloon is measured from the sizes they took.
void CBubbleWindowBase::CellsChanged()
{
    m_cellsResized = false;
    ForgetChildWidths();
    // A cell paints again when its size or its place changes; the others keep what they show.
    for (const auto& cell : m_cells)
        if (cell)
            cell->Relayout();
    Refit();
}

// Takes the cell over and accepts null. Hiding and disabling come first because the cell may live
// on for a while, and must then neither show nor take input.
void CBubbleWindowBase::DeleteCell(std::unique_ptr<CBubbleCell> cell)
{
    if (!cell)
        return;
    cell->Show(false);
    cell->Enable(false);
    // Deleting a cell whose own handler is running waits for that handler to return (see CWnd).
}

// Indices count the slots of m_cells, empty ones included, so GetChildCount is not their bound.
// Only an insertion may name the place after the last.
void CBubbleWindowBase::CheckIndex(int index, bool end) const
{
    const int size = static_cast<int>(m_cells.size());
    if (index < 0 || index > size || (index == size && !end))
        throw std::out_of_range("balloon cell index");
}

void CBubbleWindowBase::AddChild(std::unique_ptr<CBubbleCell> cell)
{
    InsertChildAt(static_cast<int>(m_cells.size()), std::move(cell));
}

// Lays out once for the whole batch, where adding the cells singly would do so for each.
void CBubbleWindowBase::AddChildren(std::vector<std::unique_ptr<CBubbleCell>> cells)
{
    if (cells.empty())
        return;
    CScopedWindowDisabler disabled(*this, &m_changing);
    std::ranges::move(cells, std::back_inserter(m_cells));
    CellsChanged();
}

void CBubbleWindowBase::InsertChildAt(int index, std::unique_ptr<CBubbleCell> cell)
{
    CheckIndex(index, true);
    CScopedWindowDisabler disabled(*this, &m_changing);
    m_cells.insert(m_cells.begin() + index, std::move(cell));
    CellsChanged();
}

void CBubbleWindowBase::ReplaceChildAt(int index, std::unique_ptr<CBubbleCell> cell)
{
    CheckIndex(index, false);
    CScopedWindowDisabler disabled(*this, &m_changing);
    // The new cell is in its slot before the old one is deleted, so m_cells never refers to a cell
    // on its way out.
    DeleteCell(std::exchange(m_cells[index], std::move(cell)));
    CellsChanged();
}

void CBubbleWindowBase::RemoveChildAt(int index)
{
    CheckIndex(index, false);
    CScopedWindowDisabler disabled(*this, &m_changing);
    // The cell leaves the list before it is deleted. The widths are forgotten explicitly, since
    // removing the last cell hides the balloon without going through CellsChanged.
    std::unique_ptr<CBubbleCell> removed = std::move(m_cells[index]);
    m_cells.erase(m_cells.begin() + index);
    DeleteCell(std::move(removed));
    ForgetChildWidths();
    if (HasChildren())
        CellsChanged();
    else
        Show(false);
}

void CBubbleWindowBase::RemoveChild(const CBubbleCell* cell)
{
    const auto found = std::ranges::find_if(m_cells, [cell](const auto& held) { return held.get() == cell; });
    // Without the test for null, a null argument would match an empty slot and remove it.
    if (cell && found != m_cells.end())
        RemoveChildAt(static_cast<int>(found - m_cells.begin()));
}

// Neither hides nor refits the balloon; that is left to the caller. The notices are cleared along
// with the cells because the two lists must match slot by slot.
void CBubbleWindowBase::RemoveAllChildren()
{
    CScopedWindowDisabler disabled(*this, &m_changing);
    for (auto& cell : std::exchange(m_cells, {}))
        DeleteCell(std::move(cell));
    m_shownNotices.clear();
    ForgetChildWidths();
}

// Both pointers are kept without ownership and used whenever a cell is made, also from the timer,
// so they must stay valid that long. Cells already made are not renewed.
void CBubbleWindowBase::SetCellFactory(IBubbleCellFactory* factory, const CDisplayInfo* owner)
{
    m_cellFactory = factory;
    m_cellOwner = owner;
}

std::unique_ptr<CBubbleCell> CBubbleWindowBase::CreateNotificationCell(const CNotificationItem& notification)
{
    if (!m_cellFactory)
        return nullptr;
    return m_cellFactory->CreateNotificationCell(notification, m_cellOwner, *this);
}

void CBubbleWindowBase::LoadNotifications(const CNotificationData& model)
{
    RemoveAllChildren();
    m_shownNotices.clear();
    // The model stays the caller's and must outlive its use here, which includes the timer. Its
    // address also tells whether a later update comes from the same model or calls for a full
    // load.
    m_notifications = &model;
    ShowNotices({}, {}, true);
}

void CBubbleWindowBase::OnNotificationDataUpdate(const CNotificationData& model, NotificationHint hint, int index)
{
    if (hint == NotificationHint::Subscribed || hint == NotificationHint::ShownSet)
        return;
    if (index < 0 || index >= model.GetNotificationCount())
    {
        LogError(L"Notification %d is not among the %d of the model.", index, model.GetNotificationCount());
        return;
    }
    if (m_notifications != &model)
        return LoadNotifications(model);
    switch (hint)
    {
    // The notification is still in the model at this point, so its index is passed on for the
    // choice to skip it.
    case NotificationHint::Removing:
        return ShowNotices(index, {}, false);
    case NotificationHint::Replaced:
        return ShowNotices({}, index, false);
    default:
        return ShowNotices({}, {}, false);
    }
}

void CBubbleWindowBase::RefreshNotifications(const CNotificationData& model, bool renewCells)
{
    if (m_notifications != &model)
        return LoadNotifications(model);
    ShowNotices({}, {}, true, renewCells);
}

// The notifications of a kind, from `begin` to `end`, are in order of arrival. A crowd is told by its count alone,
// so that deciding costs no more than the cells shown.
bool CBubbleWindowBase::IsCrowd(int begin, int end, std::optional<int> leaving) const
{
    const std::vector<CNotificationItem>& items = m_notifications->GetNotifications();
    std::vector<DWORD> arrivals;
    for (int index = begin; index < end; ++index)
    {
        if (index == leaving)
            continue;
        // Reached with one more staying notification than may have cells of their own, so the rest
        // need not be looked at.
        if (arrivals.size() == kMostCellsOfAKind)
            return true;
        arrivals.push_back(items[index].arrivedMs);
    }
    // Compares each arrival with the one kCellsOfABurst later: were that 3, four arrivals within
    // kBurstMs would make a crowd. The unsigned difference stays right when the millisecond count
    // wraps: from 0xFFFFFF00 to 0x00000100 is 512.
    for (std::size_t first = 0; first + kCellsOfABurst < arrivals.size(); ++first)
    {
        if (arrivals[first + kCellsOfABurst] - arrivals[first] < kBurstMs)
            return true;
    }
    return false;
}

// The model keeps its notifications in order of their kind, so that each kind's are found without a pass over all.
std::vector<CBubbleWindowBase::ChosenNotice> CBubbleWindowBase::ChooseNotices(std::optional<int> leaving) const
{
    std::vector<ChosenNotice> chosen;
    const std::vector<CNotificationItem>& items = m_notifications->GetNotifications();
    const auto stays = [leaving](int index) { return index != leaving; };
    // Raised hands come before knocks in the balloon; notifications of other kinds get no cell.
    for (const NotificationPriority kind : {NotificationPriority::RaisedHand, NotificationPriority::Knock})
    {
        const auto range = std::ranges::equal_range(items, kind, {}, &CNotificationItem::priority);
        const int begin = static_cast<int>(range.begin() - items.begin());
        const int end = static_cast<int>(range.end() - items.begin());
        const int count = end - begin - (leaving && *leaving >= begin && *leaving < end ? 1 : 0);
        if (IsCrowd(begin, end, leaving))
        {
            // The first that stays speaks for the crowd. Of 12 knocks it stands for 11 others; if
            // the first is leaving, the second takes its place with 10 others.
            const int first = stays(begin) ? begin : begin + 1;
            chosen.push_back({{kind, items[first].notificationId, count - 1}, first});
            continue;
        }
        for (int index = begin; index < end; ++index)
            if (stays(index))
                chosen.push_back({{kind, items[index].notificationId, ShownNotice::kOwnCell}, index});
    }
    return chosen;
}

// Matches the chosen notices against those shown, moves over the cells that still hold and makes
// the rest anew. Without countsToo a summary may keep an outdated count until the timer brings it
// up to date, so a stream of arrivals does not rebuild it each time.
void CBubbleWindowBase::ShowNotices(std::optional<int> leaving, std::optional<int> renewed, bool countsToo,
                                    bool renewAll)
{
    if (!m_notifications)
        return;
    CScopedWindowDisabler disabled(*this, &m_changing);
    const std::vector<CNotificationItem>& items = m_notifications->GetNotifications();
    const bool hadCells = HasChildren();
    Cells cells;
    std::vector<ShownNotice> shown;
    bool changed = false;
    bool countsBehind = false;
    for (const auto& [notice, index] : ChooseNotices(leaving))
    {
        const auto held =
            std::ranges::find_if(m_shownNotices, [&](const ShownNotice& was) { return was.StandsFor(notice); });
        const bool isRenewed = notice.IsOwnCell() && (renewAll || index == renewed);
        if (held != m_shownNotices.end() && !isRenewed && (!countsToo || *held == notice))
        {
            // The position found among the notices is used for m_cells too, so both lists must
            // have the same order and length.
            const std::size_t position = held - m_shownNotices.begin();
            countsBehind |= *held != notice;
            // A kept cell in another position still needs a layout: when the first of two leaves,
            // the second goes from 1 to 0.
            changed |= position != cells.size();
            // Records the notice as the cell shows it, old count included, so that the next
            // comparison still sees the difference.
            shown.push_back(*held);
            cells.push_back(std::move(m_cells[position]));
            continue;
        }
        shown.push_back(notice);
        cells.push_back(notice.IsOwnCell() || !m_cellFactory
                            ? CreateNotificationCell(items[index])
                            : m_cellFactory->CreateSummaryCell(items[index], notice.others, m_cellOwner, *this));
        changed = true;
    }
    // Cells that were kept have been moved out and left null here, so what remains is no longer
    // wanted.
    for (auto& cell : m_cells)
    {
        changed |= cell != nullptr;
        DeleteCell(std::move(cell));
    }
    m_cells = std::move(cells);
    m_shownNotices = std::move(shown);
    // The timer is started once and not restarted by further changes, so steady arrivals cannot
    // keep putting the new count off.
    if (countsBehind && !std::exchange(m_countsBehind, true))
        SetTimer(kCountTimer, kCountRefreshMs);
    if (!changed)
        return;
    if (HasChildren())
        CellsChanged();
    else if (hadCells)
        Show(false);
}

void CBubbleWindowBase::OnTimer(UINT id)
{
    if (id != kCountTimer)
    {
        Default();
        return;
    }
    // A window timer repeats until it is killed. The mark is cleared as well, so that the next
    // outdated count can start it again.
    KillTimer(kCountTimer);
    m_countsBehind = false;
    ShowNotices({}, {}, true);
}

void CBubbleWindowBase::Retranslate()
{
    const std::wstring text = m_text;
    // SetText returns early for an unchanged text, so the stored one is cleared to have it set and
    // measured again.
    m_text.clear();
    SetText(text);
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (CBubbleCell* const cell = m_cells[i].get())
            cell->Retranslate();
    ForgetChildWidths();
}

} // namespace CorvaneClient
