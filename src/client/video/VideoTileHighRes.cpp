#include "client/video/VideoTileHighRes.h"

#include "client/video/VideoControlsPanel.h"
#include "client/video/VideoWindowHighRes.h"
#include "controllers/ControllerManager.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/RegisteredMessages.h"
#include "resources/video/VideoIds.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

constexpr UINT kToolId = 2074;
constexpr int kDragTimer = 1482;
constexpr UINT kDragDelayMs = 200;    // a thumbnail of the expanded view follows the mouse at once
constexpr int kHandOverDistance = 15; // a press that moves further moves the whole window

constexpr COLORREF kDragFrameColour = RGB(27, 128, 242);
constexpr COLORREF kExpandedFrameColour = RGB(100, 100, 100);
constexpr int kDragFrameWidth = 3;

// The corner icon, and the area that answers for it, from the tile's bottom-right corner.
constexpr int kCornerZone = 24;
constexpr int kCornerZoneInset = 4; // of a tile that is not a thumbnail
constexpr int kLargeCornerIcon = 24;
constexpr int kLargeCornerOffset = 28;
constexpr int kSmallCornerIcon = 16;
constexpr int kSmallCornerOffset = 20;

// The name's place, and its shadow's one pixel further.
constexpr CPoint kNameOffset{7, 4};

constexpr wchar_t kLocalMark[] = L"*";

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

} // namespace

CVideoTileHighRes::CVideoTileHighRes(CVideoWindowHighRes& parentWindow, std::uint32_t streamId)
    : m_streamId(streamId), m_parentWindow(parentWindow)
{
    On<WM_CREATE>(&CVideoTileHighRes::OnCreate);
    On<WM_DESTROY>(&CVideoTileHighRes::OnDestroy);
    On<WM_PAINT>(&CVideoTileHighRes::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; });
    On<WM_MOUSEMOVE>(&CVideoTileHighRes::OnMouseMove);
    On<WM_LBUTTONDOWN>(&CVideoTileHighRes::OnLButtonDown);
    On<WM_LBUTTONUP>(&CVideoTileHighRes::OnLButtonUp);
    On<WM_CAPTURECHANGED>(&CVideoTileHighRes::OnCaptureChanged);
    On<WM_LBUTTONDBLCLK>(&CVideoTileHighRes::OnLButtonDblClk);
    OnMessage(uiVideoDataReady_G, [this](WPARAM, LPARAM) -> LRESULT {
        Invalidate(false);
        return 0;
    });
}

CVideoTileHighRes::~CVideoTileHighRes()
{
    UnsubscribeAll();
}

bool CVideoTileHighRes::Create(const std::wstring& name, const CRect& rect)
{
    m_name = name;
    return CreateEx(0, RegisterWindowClass(L"CorvaneVideoTile", CS_DBLCLKS, nullptr), name,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, m_parentWindow);
}

bool CVideoTileHighRes::IsLocalStream() const
{
    return m_streamId == Manager().GetMyUserId();
}

int CVideoTileHighRes::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CVideoDisplayWindow::OnCreate Failed");
        return -1;
    }
    m_layout.Subscribe(Manager().GetVideoWindowLayoutHighResController(false));
    if (IsLocalStream())
        m_compressor.Subscribe(Manager().GetVideoCompressorController(false));
    else
        m_decompressor.Subscribe(Manager().GetVideoDecompressorController(false));
    LoadCornerIcon();
    m_toolTip.Create(*this, TTS_ALWAYSTIP);
    m_toolTip.AddTool(*this, m_name, GetClientRect(), kToolId);
    return 0;
}

void CVideoTileHighRes::OnDestroy()
{
    Enable(false);
    UnsubscribeAll();
    Default();
}

void CVideoTileHighRes::UnsubscribeAll()
{
    m_compressor.Unsubscribe();
    m_decompressor.Unsubscribe();
    m_layout.Unsubscribe();
}

bool CVideoTileHighRes::IsExpanded() const
{
    const auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    return layout && layout->GetModel().IsExpanded();
}

bool CVideoTileHighRes::IsThumbnail() const
{
    const auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    return layout && layout->GetModel().IsThumbnail(m_streamId);
}

std::shared_ptr<const COSBitmap> CVideoTileHighRes::GetFrame() const
{
    if (IsLocalStream())
    {
        const auto* compressor = Manager().GetVideoCompressorController(false);
        return compressor ? compressor->GetModel().GetBitmap() : nullptr;
    }
    const auto* decompressor = Manager().GetVideoDecompressorController(false);
    return decompressor ? decompressor->GetModel().GetStreamBitmap(m_streamId) : nullptr;
}

std::wstring CVideoTileHighRes::GetLabel() const
{
    if (IsExpanded() && IsThumbnail())
        return {};
    return Format(L"%s%s", IsLocalStream() ? kLocalMark : L"", m_name.c_str());
}

void CVideoTileHighRes::OnPaint()
{
    const CPaintDC paint(*this);
    const CRect client = GetClientRect();
    if (client.IsRectEmpty())
        return;
    if (!m_backBuffer || m_backBufferSize != client.Size())
    {
        m_backBuffer.Reset(::CreateCompatibleBitmap(paint, client.Width(), client.Height()));
        m_backBufferSize = client.Size();
    }
    const CAutoCompatibleDC memory(paint);
    const CAutoSelectObject selection(memory, m_backBuffer);
    ::SetStretchBltMode(memory, COLORONCOLOR);

    const std::shared_ptr<const COSBitmap> frame = GetFrame();
    if (!frame || !frame->GetBitmapInfo())
        memory.FillSolidRect(client, RGB(0, 0, 0));
    else
    {
        // The layout gives each tile its stream's proportions.
        frame->Draw(memory, client);
        PaintFrame(memory, client);
        if (const std::wstring label = GetLabel(); !label.empty())
            DrawName(memory, label);
        if (IsExpanded() && m_cornerIcon)
        {
            QDGraphicsContext context(memory.Handle());
            if (IsThumbnail())
                context.DrawImage(m_cornerIcon, client.right - kSmallCornerOffset, client.bottom - kSmallCornerOffset,
                                  kSmallCornerIcon, kSmallCornerIcon);
            else
                context.DrawImage(m_cornerIcon, client.right - kLargeCornerOffset, client.bottom - kLargeCornerOffset,
                                  kLargeCornerIcon, kLargeCornerIcon);
        }
    }
    ::BitBlt(paint, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
}

void CVideoTileHighRes::PaintFrame(CDC dc, const CRect& client) const
{
    if (!m_dragging && !IsExpanded())
        return;
    const CAutoSelectObject brush(dc, NULL_BRUSH);
    if (m_dragging)
    {
        const CAutoPen pen(dc, PS_SOLID | PS_INSIDEFRAME, kDragFrameWidth, kDragFrameColour);
        ::Rectangle(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
        return;
    }
    const CAutoPen pen(dc, PS_SOLID, 1, kExpandedFrameColour);
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
}

// White bold text with a dark shadow, which reads on any picture.
void CVideoTileHighRes::DrawName(CDC dc, const std::wstring& text) const
{
    LOGFONTW description{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    description.lfHeight = -kVideoTileNameHeight;
    description.lfWeight = FW_BOLD;
    const CFont font(::CreateFontIndirectW(&description));
    const CAutoSelectObject selection(dc, font);
    const CAutoSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);

    constexpr UINT kFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE;
    const CRect client = GetClientRect();
    ::SetTextColor(dc, RGB(0, 0, 0));
    dc.DrawText(text, {client.left + kNameOffset.x + 1, client.top + kNameOffset.y + 1, client.right, client.bottom},
                kFormat);
    ::SetTextColor(dc, RGB(255, 255, 255));
    dc.DrawText(text, {client.left + kNameOffset.x, client.top + kNameOffset.y, client.right, client.bottom}, kFormat);
}

bool CVideoTileHighRes::HitTestCornerIcon(CPoint point) const
{
    const CRect c = GetClientRect();
    const int inset = IsThumbnail() ? 0 : kCornerZoneInset;
    return CRect(c.right - kCornerZone, c.bottom - kCornerZone, c.right - inset, c.bottom - inset).PtInRect(point);
}

CPoint CVideoTileHighRes::ToParent(CPoint point) const
{
    return m_parentWindow.ScreenToClient(ClientToScreen(point));
}

void CVideoTileHighRes::OnLButtonDown(UINT, CPoint point)
{
    Default();
    SetCapture();
    if (IsExpanded() && HitTestCornerIcon(point))
    {
        m_cornerPressed = true;
        return;
    }
    const CPoint inParent = ToParent(point);
    if (!m_parentWindow.HitTestSizingZone(inParent))
    {
        StartTimer(kDragTimer, IsExpanded() && IsThumbnail() ? 0 : kDragDelayMs, false);
        RaiseTile();
        m_pressPoint = point;
    }
    else
    {
        ::ReleaseCapture();
    }
    m_parentWindow.BeginMoveOrSize(inParent);
}

// Above the other tiles, and below the controls panel where that floats over them.
void CVideoTileHighRes::RaiseTile()
{
    const auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    const CVideoControlsPanel* const panel = m_parentWindow.GetPanel();
    const HWND after = layout && layout->GetModel().IsControlsPanelOutside() && panel ? panel->Handle() : HWND_TOP;
    SetWindowPos(after, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CVideoTileHighRes::OnTimer(int timerId)
{
    if (timerId != kDragTimer)
        return;
    m_dragging = true;
    Invalidate(false);
}

void CVideoTileHighRes::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_dragging)
    {
        // Where the mouse is, before the tile follows it.
        const CPoint inParent = ToParent(point);
        CRect rect = GetRectInParent();
        rect.OffsetRect(point.x - m_pressPoint.x, point.y - m_pressPoint.y);
        MoveWindow(rect, true);
        UpdateWindow();
        m_parentWindow.UpdateDropIndicator(inParent, m_streamId);
    }
    else if (!m_cornerPressed)
    {
        if (std::abs(point.x - m_pressPoint.x) > kHandOverDistance ||
            std::abs(point.y - m_pressPoint.y) > kHandOverDistance)
        {
            StopTimer(kDragTimer);
            if (HasCapture())
                ::ReleaseCapture();
            m_parentWindow.OnMouseMove(0, ToParent(point));
        }
    }
    if (IsExpanded() && HitTestCornerIcon(point))
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
}

void CVideoTileHighRes::OnLButtonUp(UINT, CPoint point)
{
    Default();
    StopTimer(kDragTimer);
    if (std::exchange(m_cornerPressed, false))
    {
        if (IsExpanded() && HitTestCornerIcon(point))
            if (auto* layout = Manager().GetVideoWindowLayoutHighResController(false))
                layout->ToggleThumbnail(m_streamId);
    }
    else
    {
        if (std::exchange(m_dragging, false))
        {
            m_parentWindow.UpdateDropIndicator({}, m_streamId);
            if (auto* layout = Manager().GetVideoWindowLayoutHighResController(false))
                layout->DropStream(m_streamId, ToParent(point));
            Invalidate(false);
        }
        m_parentWindow.EndDrag();
    }
    if (HasCapture())
        ::ReleaseCapture();
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it: the tile goes back to
// its place, so that it does not follow a mouse that only hovers.
void CVideoTileHighRes::OnCaptureChanged(HWND gainer)
{
    if (gainer == Handle())
        return;
    StopTimer(kDragTimer);
    m_cornerPressed = false;
    if (!std::exchange(m_dragging, false))
        return;
    m_parentWindow.UpdateDropIndicator({}, m_streamId);
    if (const auto* layout = Manager().GetVideoWindowLayoutHighResController(false))
        MoveWindow(layout->GetModel().GetStreamRect(m_streamId), true);
    Invalidate(false);
    m_parentWindow.EndDrag();
}

void CVideoTileHighRes::OnLButtonDblClk(UINT keys, CPoint point)
{
    Default();
    if (!HitTestCornerIcon(point))
        m_parentWindow.OnLButtonDblClk(keys, ToParent(point));
}

bool CVideoTileHighRes::PreTranslateMessage(MSG& message)
{
    // A thumbnail draws no name: its tip gives it.
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST && IsExpanded() && IsThumbnail())
        m_toolTip.RelayEvent(message);
    return CWnd::PreTranslateMessage(message);
}

void CVideoTileHighRes::OnDecompressorUpdate(VideoDecompressorHint hint, std::uint32_t streamId)
{
    const bool newPicture =
        hint == VideoDecompressorHint::FrameDecoded || hint == VideoDecompressorHint::StreamReplaced;
    if (newPicture && streamId == m_streamId && IsWindow())
        Post(uiVideoDataReady_G);
}

void CVideoTileHighRes::OnCompressorUpdate()
{
    if (IsWindow())
        Post(uiVideoDataReady_G);
}

void CVideoTileHighRes::OnLayoutUpdate(VideoLayoutHint hint)
{
    if (hint == VideoLayoutHint::StreamsLaidOut)
    {
        m_toolTip.SetToolRect(*this, kToolId, GetClientRect());
        m_toolTip.Activate(true);
    }
    else if (hint == VideoLayoutHint::Thumbnail)
    {
        LoadCornerIcon();
        Invalidate(false);
    }
}

void CVideoTileHighRes::LoadCornerIcon()
{
    m_cornerIconId = IsThumbnail() ? IDB_VIDEO_FROM_THUMBNAIL : IDB_VIDEO_TO_THUMBNAIL;
    m_cornerIcon = QDBitmapFromPngResource(GetProgramModule(), m_cornerIconId);
}

} // namespace CorvaneClient
