// The presenter's desktop in the conference window: the thumbnails of the presenter's displays in a column on the
// left, and the desktop view in the tab holder, scaled to fit or shown one to one with scroll bars. Keys and wheel
// turns that reach the window go on to the desktop view, for remote control.
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConferenceWindowMetrics.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"

#include <algorithm>

namespace CorvaneClient
{

using namespace ConferenceMetrics;

namespace
{

constexpr int kScrollLine = 10;
constexpr int kCollapseTextPadding = 32;
constexpr int kFallbackAspectWidth = 4;
constexpr int kFallbackAspectHeight = 3;

const IHostInfoModel& GetViewerHostInfo()
{
    return g_pControllerManager->GetHostInfoClientController()->GetModel();
}

// The view's offset along one direction: shifted by the scroll position, or centred when it fits.
int PlaceAlong(int view, int holder, bool scrolled, int position)
{
    return scrolled ? -position : (holder - view) / 2;
}

} // namespace

void CConferenceWindow::AddDesktopHandlers()
{
    On<WM_HSCROLL>([this](UINT code, int position, HWND) { DoScroll(SB_HORZ, code, position); });
    On<WM_VSCROLL>([this](UINT code, int position, HWND) { DoScroll(SB_VERT, code, position); });
    On<WM_KEYDOWN>([this](UINT key, UINT) { OnKeyDown(key); });
    On<WM_KEYUP>([this](UINT key, UINT) { OnKeyUp(key); });
    On<WM_KILLFOCUS>([this] { OnKillFocus(); });
    On<WM_MOUSEWHEEL>(&CConferenceWindow::OnMouseWheel);
}

void CConferenceWindow::LayOutDesktop()
{
    if (!HasPresenter())
    {
        DestroyDesktopViews();
        return HideDesktop();
    }
    const int shown = m_viewerDisplayInfo.GetViewValue();
    if (shown < 0)
        return HideDesktop();
    SyncThumbnails();
    ShowDisplayInView(shown);
    if (IsPresenterReconnecting())
        return HideDesktop();
    PlaceDesktopView();
}

void CConferenceWindow::SyncThumbnails()
{
    const std::vector<SharedDisplay>& displays = GetViewerHostInfo().GetDisplays();
    if (displays.size() < 2)
    {
        m_thumbnails.clear();
        return;
    }
    std::erase_if(m_thumbnails, [&](const std::unique_ptr<CDesktopThumbnailWnd>& thumbnail) {
        return std::ranges::none_of(
            displays, [&](const SharedDisplay& display) { return display.displayId == thumbnail->GetDisplayId(); });
    });
    for (const SharedDisplay& display : displays)
    {
        const auto found = std::ranges::find_if(
            m_thumbnails, [&](const auto& thumbnail) { return thumbnail->GetDisplayId() == display.displayId; });
        if (found != m_thumbnails.end())
        {
            (*found)->Invalidate(false);
            continue;
        }
        auto thumbnail = std::make_unique<CDesktopThumbnailWnd>(display.displayId, GetDisplayId());
        thumbnail->CreateChild(this, {CPoint(), m_thumbnailSize});
        m_thumbnails.push_back(std::move(thumbnail));
    }
}

void CConferenceWindow::ShowDisplayInView(int displayId)
{
    if (!m_desktopView)
    {
        m_desktopView = std::make_unique<CDrawDesktopBorderWnd>(GetDisplayId());
        m_desktopView->CreateChild(m_tabHolder.get());
        // Below the tab, which shares the holder.
        ::SetWindowPos(m_desktopView->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    m_desktopView->SetDisplay(displayId);
}

void CConferenceWindow::PlaceDesktopView()
{
    CRect area = GetClientRect();
    if (IsFullScreen())
        area.InflateRect(-kFullScreenInset, -kFullScreenInset);
    if (!m_thumbnails.empty())
    {
        const CRect column(area.left, area.top, area.left + m_thumbnailSize.cx + kThumbnailColumnExtra, area.bottom);
        area.left = column.right;
        PlaceThumbnailColumn(column);
    }
    else
        m_collapseButton.Show(false);
    m_tabHolder->MoveWindow(area);

    const int shown = m_viewerDisplayInfo.GetViewValue();
    const CRect shared = GetViewerHostInfo().GetSharedRect(shown);
    CRect view;
    if (m_conferenceWindows.IsSubscribed() && m_conferenceWindows->IsFitToWindow(GetDisplayId()))
    {
        RemoveScrollBars();
        view = FitViewToHolder(shared);
    }
    else
        view = PlaceViewOneToOne(shared);

    const CImageDecompressorController* decompressor = g_pControllerManager->GetImageDecompressorController(false);
    const bool decoded =
        (decompressor && decompressor->GetModel().HasDecoded(shown)) || GetViewerHostInfo().HasDisplayData(shown);
    const bool visible = decoded && !GetViewerHostInfo().IsShowingSecureDesktop();
    m_tabHolder->Show(visible);
    m_desktopView->Show(visible);
    m_desktopView->MoveWindow(view);
}

// The largest view of the picture's aspect that fits the holder, its frame included, centred.
CRect CConferenceWindow::FitViewToHolder(const CRect& shared) const
{
    const int border = m_desktopView->GetBorderWidth();
    const CRect holder = m_tabHolder->GetClientRect();
    CRect inner = holder;
    inner.InflateRect(-border, -border);
    const bool known = shared.Width() > 0 && shared.Height() > 0;
    const int aspectWidth = known ? shared.Width() : kFallbackAspectWidth;
    const int aspectHeight = known ? shared.Height() : kFallbackAspectHeight;
    CSize size(inner.Height() * aspectWidth / aspectHeight, inner.Height());
    if (size.cx > inner.Width())
        size = {inner.Width(), inner.Width() * aspectHeight / aspectWidth};
    CRect view(CPoint(), size);
    view.InflateRect(border, border);
    view.OffsetRect(holder.left + (holder.Width() - view.Width()) / 2 - view.left,
                    holder.top + (holder.Height() - view.Height()) / 2 - view.top);
    return view;
}

// The picture at its own size; a direction in which it is larger than the holder gets a scroll bar.
CRect CConferenceWindow::PlaceViewOneToOne(const CRect& shared)
{
    const int border = m_desktopView->GetBorderWidth();
    const CSize view(shared.Width() + 2 * border, shared.Height() + 2 * border);
    const CRect outer = m_tabHolder->GetWindowRect();
    CSize holder = outer.Size();
    bool horizontal = view.cx > holder.cx;
    bool vertical = view.cy > holder.cy;
    // Each bar takes room from the other direction.
    if (horizontal)
        holder.cy -= ::GetSystemMetrics(SM_CYHSCROLL);
    if (vertical)
        holder.cx -= ::GetSystemMetrics(SM_CXVSCROLL);
    horizontal = view.cx > holder.cx;
    vertical = view.cy > holder.cy;

    const auto setBar = [&](int bar, bool shown, int extent, int page, LONG& position, LONG& limit) {
        ::ShowScrollBar(m_tabHolder->Handle(), bar, shown);
        limit = shown ? extent - page : 0;
        position = std::clamp<LONG>(position, 0, limit);
        if (!shown)
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = extent - 1;
        info.nPage = static_cast<UINT>(page);
        info.nPos = position;
        ::SetScrollInfo(m_tabHolder->Handle(), bar, &info, TRUE);
    };
    setBar(SB_HORZ, horizontal, view.cx, holder.cx, m_scrollPosition.x, m_scrollLimit.cx);
    setBar(SB_VERT, vertical, view.cy, holder.cy, m_scrollPosition.y, m_scrollLimit.cy);

    const CSize client = m_tabHolder->GetClientRect().Size();
    return {CPoint(PlaceAlong(view.cx, client.cx, horizontal, m_scrollPosition.x),
                   PlaceAlong(view.cy, client.cy, vertical, m_scrollPosition.y)),
            view};
}

void CConferenceWindow::RemoveScrollBars()
{
    ::ShowScrollBar(m_tabHolder->Handle(), SB_BOTH, FALSE);
    m_scrollPosition = {};
    m_scrollLimit = {};
}

void CConferenceWindow::PlaceThumbnailColumn(const CRect& column)
{
    const bool collapsed = m_conferenceWindows.IsSubscribed() && m_conferenceWindows->GetDisplayFlag(GetDisplayId());
    const int collapseTop = GetClientMode() == ClientMode::MeetingRoom ? kCollapseTopMeetingRoom : kCollapseTop;
    int buttonWidth = m_thumbnailSize.cx;
    if (!collapsed)
    {
        const CAutoScreenDC screen;
        const CAutoSelectObject font(screen, GetDefaultGuiFont());
        const int text = screen.GetTextExtent(m_collapseButton.GetText()).cx + kCollapseTextPadding;
        buttonWidth = std::max<int>(buttonWidth, text);
    }
    const int centre = column.left + column.Width() / 2;
    m_collapseButton.MoveWindow({centre - buttonWidth / 2, column.top + collapseTop, centre + buttonWidth / 2,
                                 column.top + collapseTop + kButtonHeight});
    m_collapseButton.ShowWindow(SW_SHOWNOACTIVATE);

    int top = column.top + kButtonHeight + m_thumbnailGap + collapseTop;
    for (const std::unique_ptr<CDesktopThumbnailWnd>& thumbnail : m_thumbnails)
    {
        thumbnail->MoveWindow({CPoint(centre - m_thumbnailSize.cx / 2, top), m_thumbnailSize});
        thumbnail->Show();
        top += m_thumbnailSize.cy + m_thumbnailGap;
    }
}

void CConferenceWindow::HideDesktop()
{
    if (m_desktopView)
        m_desktopView->Show(false);
    m_tabHolder->Show(false);
    m_collapseButton.Show(false);
    for (const std::unique_ptr<CDesktopThumbnailWnd>& thumbnail : m_thumbnails)
        thumbnail->Show(false);
}

void CConferenceWindow::DestroyDesktopViews()
{
    m_thumbnails.clear();
    m_desktopView.reset();
}

void CConferenceWindow::DoScroll(int bar, UINT code, int position)
{
    if (!m_desktopView)
        return LogError(L"The pWndDesktopWithBorders pointer is not valid in ConferenceWindow::DoScroll(), but it "
                        L"should be.");
    const bool horizontal = bar == SB_HORZ;
    LONG& current = horizontal ? m_scrollPosition.x : m_scrollPosition.y;
    const int limit = horizontal ? m_scrollLimit.cx : m_scrollLimit.cy;
    const CSize client = GetClientRect().Size();
    const int page = horizontal ? client.cx : client.cy;
    switch (code)
    {
    case SB_LINEUP:
        current -= kScrollLine;
        break;
    case SB_LINEDOWN:
        current += kScrollLine;
        break;
    case SB_PAGEUP:
        current -= page;
        break;
    case SB_PAGEDOWN:
        current += page;
        break;
    case SB_TOP:
        current = 0;
        break;
    case SB_BOTTOM:
        current = limit;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        current = position;
        break;
    case SB_ENDSCROLL:
        return;
    default:
        current = 0;
        break;
    }
    current = std::clamp<LONG>(current, 0, limit);
    ::SetScrollPos(m_tabHolder->Handle(), bar, current, TRUE);
    const CRect shared = GetViewerHostInfo().GetSharedRect(m_viewerDisplayInfo.GetViewValue());
    m_desktopView->MoveWindow(PlaceViewOneToOne(shared));
    Invalidate(false);
}

void CConferenceWindow::OnKeyDown(UINT key)
{
    if (!m_desktopView)
        return LogError(L"The m_pWndDesktopWithBorders pointer is not valid, but it should be.");
    m_desktopView->ForwardKeyDown(key);
    m_lastKey = key;
}

void CConferenceWindow::OnKeyUp(UINT key)
{
    if (m_desktopView)
        m_desktopView->ForwardKeyUp(key);
}

// So that the presenter's machine does not go on thinking that the key is held.
void CConferenceWindow::OnKillFocus()
{
    if (m_desktopView)
        m_desktopView->ForwardKeyUp(m_lastKey);
    m_lastKey = 0;
}

void CConferenceWindow::OnMouseWheel(UINT keys, int delta, CPoint screen)
{
    if (m_desktopView)
        m_desktopView->ForwardMouseWheel(keys, static_cast<short>(delta), screen);
}

} // namespace CorvaneClient
