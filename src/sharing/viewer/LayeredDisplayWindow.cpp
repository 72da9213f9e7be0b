/*
 * Draws one shared display from two bitmaps: ScaleDesktop stretches the received picture into the
 * desktop layer, Compose copies from that layer into the back buffer and draws hatching,
 * annotations, pointers and cursor on top, and OnPaint copies the back buffer to the screen.
 * Notifications either compose at once or only note what changed, and OnPaint works off those
 * notes first. Regions are kept in desktop coordinates and mapped to window pixels as late as
 * possible. OnCreate fixes whether the window is the presenter's acetate, which subscribes to the
 * board and the tools alone.
 */
#include "sharing/viewer/LayeredDisplayWindow.h"

#include "annotation/layers/LayeredDisplay.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/CursorController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HatchingController.h"
#include "foundation/Log.h"
#include "graphics/GraphicsContext.h"
#include "localisation/LocalizedString.h"
#include "models/sharing/HostInfo.h"
#include "sharing/capture/CursorView.h"
#include "sharing/viewer/PointerDrawing.h"

#include <algorithm>
#include <array>

namespace CorvaneClient
{

namespace
{

// Thumbnails widen every copied area by this many display pixels' worth, and the annotations' box by as much.
constexpr int kThumbnailReach = 30;
constexpr float kRounding = 0.5F;

// The hatching: one bit per pixel, eight pixels wide; its 0 bits turn grey and its 1 bits let the picture through.
constexpr std::array<WORD, 6> kHatchPattern = {0xDD, 0xAA, 0xDD, 0x77, 0xAA, 0x77};
constexpr int kHatchPatternWidth = 8;
constexpr COLORREF kHatchGrey = RGB(50, 50, 50);
constexpr int kHatchLabelFontHeight = 19;
constexpr CSize kHatchLabelPadding{8, 4};
constexpr int kHatchLabelMargin = 8;
constexpr int kHatchLabelMinimumWidth = 64;
constexpr COLORREF kHatchLabelBackground = RGB(215, 215, 215);
constexpr COLORREF kHatchLabelText = RGB(64, 64, 64);

constexpr CSize kControllerTagOffset{15, 15};

CRegion RegionOf(const CRect& rect)
{
    return CRegion(rect);
}

// Drawing with GDI into `dc` in desktop coordinates, for as long as it lives.
class CDesktopMapping
{
public:
    // The state is saved before the size check, so the destructor has a level to restore even when
    // the mapping is left unchanged.
    CDesktopMapping(HDC dc, const CDisplayMapping& mapping) : m_dc(dc), m_saved(::SaveDC(dc))
    {
        const CSize display = mapping.GetDisplayRect().Size();
        const CSize client = mapping.GetClientSize();
        // GDI cannot scale by an empty extent. With a display of 1920 by 1080 and a client area of
        // 960 by 540, a logical x of 100 lands on device pixel 50.
        if (display.cx <= 0 || display.cy <= 0 || client.cx <= 0 || client.cy <= 0)
            return;
        ::SetMapMode(dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc, display.cx, display.cy, nullptr);
        ::SetViewportExtEx(dc, client.cx, client.cy, nullptr);
    }
    // A copy would restore the same saved state a second time.
    CDesktopMapping(const CDesktopMapping&) = delete;
    CDesktopMapping& operator=(const CDesktopMapping&) = delete;
    ~CDesktopMapping() { ::RestoreDC(m_dc, m_saved); }

private:
    HDC m_dc;
    int m_saved;
};

std::wstring GetParticipantName(std::uint32_t participantId)
{
    const CParticipantListController* participants = g_pControllerManager->GetParticipantListController(false);
    // Empty when there is no participant list.
    return participants ? participants->GetModel().FindParticipant(participantId).shownName : std::wstring();
}

} // namespace

CLayeredDisplayWindow::CLayeredDisplayWindow(const CDisplayInfo& displayInfo, bool attachToBoard)
    : m_displayInfo(displayInfo), m_attachToBoard(attachToBoard),
      m_remotePointer([this](CPoint point) { SendRemoteMouse(MOUSEEVENTF_MOVE, point); })
{
    On<WM_CREATE>(&CLayeredDisplayWindow::OnCreate);
    On<WM_DESTROY>(&CLayeredDisplayWindow::OnDestroy);
    On<WM_PAINT>(&CLayeredDisplayWindow::OnPaint);
    On<WM_SIZE>(&CLayeredDisplayWindow::OnSize);
    On<WM_ERASEBKGND>([] { return true; });
    AddInputHandlers();
    m_remotePointer.Start();
    if (m_attachToBoard)
        LogTrace(L"Attached to a board: its version and its service's are taken as they are, unchecked.");
}

CLayeredDisplayWindow::~CLayeredDisplayWindow()
{
    // OnDestroy does some of this already. The steps bear repetition, and the destructor also
    // covers a window that was never created.
    DetachFromBoard();
    m_remotePointer.Stop();
    UnsubscribeObservers();
    DetachFromLayeredDisplay();
}

bool CLayeredDisplayWindow::CreateChild(CWindow parent, const CRect& rect, UINT id)
{
    const wchar_t* className = RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr);
    if (!CreateEx(0, className, kTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id))
        return false;
    // Joined only once the window exists. The flag remembers it, so that leaving happens just once
    // and only after joining.
    if (CLayeredDisplay* display = GetLayeredDisplay())
    {
        display->AddParent(this);
        m_attached = true;
    }
    return true;
}

void CLayeredDisplayWindow::DetachFromLayeredDisplay()
{
    // The flag is cleared first, which makes a second call do nothing. The manager may already be
    // gone when the program closes.
    if (!std::exchange(m_attached, false) || !g_pControllerManager)
        return;
    // The layered display is looked up again by its id and not held as a pointer, so one that has
    // gone in the meantime is simply not found.
    if (CLayeredDisplay* display = g_pControllerManager->GetLayeredDisplay(GetDisplayId(), false))
        display->RemoveParent(this);
}

int CLayeredDisplayWindow::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CLayeredDisplayWindow::OnCreate Failed");
        return -1;
    }
    // Must be set before the next two steps: it selects the observers to subscribe, and
    // GetDisplayRect, on which the mapping rests, moves the rectangle to the origin by it.
    m_presenterAcetate = g_pControllerManager->GetApplicationState() == AppState::Presenter;
    SubscribeObservers();
    m_scale = GetMapping().GetScaleFactors();
    if (m_attachToBoard)
        AttachToBoard();
    return 0;
}

void CLayeredDisplayWindow::OnDestroy()
{
    // The capture that goes with the window ends no press: a stroke under way goes with the window. The presenter's
    // button is let go all the same.
    if (g_pControllerManager && !m_presenterAcetate && m_streams[kDefaultInputStreamId].pointerDown)
        SendRemoteMouse(MOUSEEVENTF_LEFTUP, ToDesktop(GetCursorPoint()));
    // Cleared only after the check above has read whether the pointer was down.
    m_streams.clear();
    DetachFromBoard();
    UnsubscribeObservers();
    if (m_hintWindow)
        m_hintWindow->DestroyWindow();
}

// The window's own connection to the board service; its events arrive through "QBSDK_NEW_MESSAGE".
void CLayeredDisplayWindow::AttachToBoard()
{
    constexpr int32_t kAllPointers = -1;
    constexpr int32_t kPointerMode = 2;
    m_QBSDK = std::make_unique<CQBSDK2>(true);
    m_QBSDKAdvanced = std::make_unique<CQBSDK2Advanced>(nullptr);
    m_QBSDK->RegisterWindow(QBSDKWindowRef(Handle()), false);
    m_QBSDK->SetWindowBoardValue(QBSDKWindowRef(Handle()), kPointerMode, kAllPointers);
    m_QBSDK->SetEventHandler(this);
    m_QBSDK->SetMode27(true);
}

void CLayeredDisplayWindow::DetachFromBoard()
{
    if (!m_QBSDK)
        return;
    // The handler is removed first, so that no event reaches this object while the connection is
    // taken down.
    m_QBSDK->SetEventHandler(nullptr);
    // From the destructor the window may be gone already; only a live one is unregistered.
    if (::IsWindow(Handle()))
        m_QBSDK->UnregisterWindow(QBSDKWindowRef(Handle()));
    m_QBSDK.reset();
    m_QBSDKAdvanced.reset();
}

void CLayeredDisplayWindow::SubscribeObservers()
{
    CControllerManager& manager = *g_pControllerManager;
    // The acetate lies over the presenter's own screen, so it needs neither the received picture
    // nor the cursor and pointers drawn into it.
    if (!m_presenterAcetate)
    {
        m_desktopBitmap.Subscribe(manager.GetDesktopBitmapController());
        m_hatching.Subscribe(manager.GetHatchingController());
        m_cursor.Subscribe(manager.GetCursorController());
        m_remoteControl.Subscribe(manager.GetRemoteControlController());
        m_pointers.Subscribe(manager.GetPointerDataController());
        m_annotations.Subscribe(manager.GetAnnotationsController());
        m_language.Subscribe(manager.GetLanguageController());
    }
    m_board.Subscribe(manager.GetQuelmBoardController());
    m_currentTool.Subscribe(manager.GetCurrentToolController());
}

void CLayeredDisplayWindow::UnsubscribeObservers()
{
    // Covers the observers that an acetate never subscribed, so that the caller need not know
    // which kind of window this is.
    m_desktopBitmap.Unsubscribe();
    m_hatching.Unsubscribe();
    m_cursor.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_pointers.Unsubscribe();
    m_annotations.Unsubscribe();
    m_language.Unsubscribe();
    m_board.Unsubscribe();
    m_currentTool.Unsubscribe();
}

CLayeredDisplay* CLayeredDisplayWindow::GetLayeredDisplay() const
{
    // Null only follows from a missing manager here or from the lookup itself, so callers check
    // the result.
    return g_pControllerManager ? g_pControllerManager->GetLayeredDisplay(GetDisplayId(), true) : nullptr;
}

CRect CLayeredDisplayWindow::GetDisplayRect() const
{
    const CHostInfo* hostInfo = g_pControllerManager ? g_pControllerManager->GetHostInfo() : nullptr;
    if (!hostInfo)
        return {};
    CRect rect = hostInfo->GetSharedRect(GetDisplayId());
    // The acetate works from its own top-left corner: a display at (1920, 0) to (3840, 1080)
    // becomes (0, 0) to (1920, 1080).
    if (m_presenterAcetate)
        rect.OffsetRect(-rect.left, -rect.top);
    return rect;
}

CRect CLayeredDisplayWindow::BitmapRectToWindow(const CRect& rect) const
{
    const CDesktopBitmapController* bitmaps = g_pControllerManager->GetDesktopBitmapController(false);
    const std::shared_ptr<COSBitmap> bitmap = bitmaps ? bitmaps->GetModel().GetBitmap(GetDisplayId()) : nullptr;
    // Without a picture there is no ratio, and the rectangle goes back unscaled.
    if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return rect;
    const CSize client = GetClientRect().Size();
    const float sx = static_cast<float>(client.cx) / static_cast<float>(bitmap->GetWidth());
    // The height may be negative, as GDI marks bitmaps stored from the top row down, so its size
    // is taken without the sign.
    const float sy = static_cast<float>(client.cy) / static_cast<float>(std::abs(bitmap->GetHeight()));
    const auto scale = [](int value, float factor) {
        return static_cast<int>(static_cast<float>(value) * factor + kRounding);
    };
    return {scale(rect.left, sx), scale(rect.top, sy), scale(rect.right, sx), scale(rect.bottom, sy)};
}

// An ordinary window widens nothing; the thumbnail overrides this to inflate the rectangle.
void CLayeredDisplayWindow::InflateForThumbnail(CRect&, int, int) const {}

CRegion CLayeredDisplayWindow::MapToClient(const CRegion& region) const
{
    CRegion mapped = region;
    mapped.MapFromRectToRect(GetDisplayRect(), CRect(CPoint(), GetClientRect().Size()));
    return mapped;
}

void CLayeredDisplayWindow::OnSize()
{
    Default();
    // Compose hands this scale to the annotations, so it must be renewed before the display is
    // refreshed below.
    m_scale = GetMapping().GetScaleFactors();
    const CSize client = GetClientRect().Size();
    // Bitmaps compatible with the screen carry colour; a fresh memory device context would yield
    // monochrome ones.
    const CAutoScreenDC screen;
    m_desktopLayer = CBitmap(::CreateCompatibleBitmap(screen, client.cx, client.cy));
    m_backBuffer = CBitmap(::CreateCompatibleBitmap(screen, client.cx, client.cy));
    m_bufferSize = client;
    // The new bitmaps hold no picture yet, so everything is drawn again.
    RefreshDisplay();
}

void CLayeredDisplayWindow::OnPaint()
{
    // Comes first because composing copies from the desktop layer, which has to hold the latest
    // picture by then.
    RescaleChangedPicture();
    m_pointerRepaint.Painted();
    // Moved pointers may lie anywhere, so the whole display is composed; that includes the noted
    // areas, which is why they are composed only in the other case.
    if (std::exchange(m_pointersMoved, false))
        Compose(RegionOf(GetDisplayRect()));
    else if (!m_uncomposed.IsEmpty())
        Compose(m_uncomposed);
    m_uncomposed.SetEmpty();
    // Constructed even when there is no back buffer: it validates the painted area, and without
    // that Windows would send WM_PAINT again and again.
    const CPaintDC dc(Handle());
    if (!m_backBuffer)
        return;
    // Only the part that Windows asks for is copied.
    const CRect area = dc.GetPaintRect();
    const CAutoCompatibleDC buffer(dc);
    const CAutoSelectObject selection(buffer, m_backBuffer);
    ::BitBlt(dc, area.left, area.top, area.Width(), area.Height(), buffer, area.left, area.top, SRCCOPY);
}

namespace
{

// Where a part of the stretched picture starts and ends on one axis: picture pixels to window pixels.
struct StretchSpan
{
    int source0, source1, target0, target1;
};

// A span of the picture, `margin` pixels wider on each side than the one that `target0`..`target1` of the window
// show, with ends whose images fall on whole window pixels, so that stretched alone it has the whole stretch's ratio
// and phase. Where the sizes share no large factor, the ends are those nearest to whole pixels within a short search.
StretchSpan WidenedSpan(int target0, int target1, int sourceSize, int targetSize, int margin)
{
    // The product is taken in 64 bits, since a position times a size may not fit in 32.
    const auto toSource = [&](int t) { return static_cast<std::int64_t>(t) * sourceSize / targetSize; };
    // How far the image of picture pixel `s` lies from the nearest window pixel, in 1/sourceSize of a window pixel.
    const auto offWhole = [&](int s) {
        // The remainder is measured to the nearer side, so an end just below a whole pixel counts
        // as close as one just above. Both ends of the picture give 0.
        const std::int64_t rest = static_cast<std::int64_t>(s) * targetSize % sourceSize;
        return std::min<std::int64_t>(rest, sourceSize - rest);
    };
    constexpr int kSearch = 64;
    // For a picture 1920 wide in a window of 1280, a margin of 3 and window pixels 100 to 200: 100
    // maps to 150, less the margin 147, whose image is exactly 98, so the start stays at 147.
    int source0 = std::max<int>(0, static_cast<int>(toSource(target0)) - margin);
    for (int s = source0, best = sourceSize; s >= std::max(0, source0 - kSearch); --s)
        if (const int off = static_cast<int>(offWhole(s)); off < best)
            best = off, source0 = s;
    // The added 1 makes up for the fraction that the division drops. In the same example 200 maps
    // to 300, which becomes 304; the images of 304 and 305 are not whole, but that of 306 is 204,
    // so the span is 147 to 306, shown on 98 to 204.
    int source1 = std::min<int>(sourceSize, static_cast<int>(toSource(target1)) + 1 + margin);
    for (int s = source1, best = sourceSize; s <= std::min(sourceSize, source1 + kSearch); ++s)
        if (const int off = static_cast<int>(offWhole(s)); off < best)
            best = off, source1 = s;
    const auto toTarget = [&](int s) {
        // Half the divisor is added to round to the nearest window pixel.
        return static_cast<int>((static_cast<std::int64_t>(s) * targetSize + sourceSize / 2) / sourceSize);
    };
    return {source0, source1, toTarget(source0), toTarget(source1)};
}

// The part `target` of the window, stretched from the spans into a scratch bitmap.
void StretchPart(HDC layer, const COSBitmap& bitmap, const StretchSpan& x, const StretchSpan& y, const CRect& target)
{
    // The scratch bitmap covers the widened span, not just the part wanted. A span that comes out
    // empty has nothing to stretch.
    const CSize scratchSize(x.target1 - x.target0, y.target1 - y.target0);
    if (scratchSize.cx <= 0 || scratchSize.cy <= 0)
        return;
    const CBitmap scratch(::CreateCompatibleBitmap(layer, scratchSize.cx, scratchSize.cy));
    const CAutoCompatibleDC scratchDC(layer);
    const CAutoSelectObject selection(scratchDC, scratch);
    ::SetStretchBltMode(scratchDC, HALFTONE);
    ::SetBrushOrgEx(scratchDC, 0, 0, nullptr);
    // Stretched over the whole scratch bitmap, whose origin stands for the spans' first window
    // pixels; the copy below subtracts those to find the wanted part.
    bitmap.Draw(scratchDC, CRect(CPoint(), scratchSize), CRect(x.source0, y.source0, x.source1, y.source1));
    ::BitBlt(layer, target.left, target.top, target.Width(), target.Height(), scratchDC, target.left - x.target0,
             target.top - y.target0, SRCCOPY);
}

// A halftone stretch under a clip does not give the pixels that the whole stretch gives at the same place, nor does a
// part stretched alone at its edges: each part is stretched with a margin around it, from and to ends that the whole
// stretch also has, into a scratch bitmap, and only the window rectangle asked for is copied. Parts whose stretches
// would cover more than the window take one whole stretch instead, which is never slower.
void ScaleWindowRects(HDC layer, const COSBitmap& bitmap, CSize picture, CSize client,
                      const std::vector<CRect>& targets)
{
    // The margin grows as the picture shrinks, because one window pixel then draws on more picture
    // pixels: 1920 into 960 gives 2 + 2 = 4. The divisor is kept at 1 or more.
    const int marginX = 2 + picture.cx / std::max<int>(1, client.cx);
    const int marginY = 2 + picture.cy / std::max<int>(1, client.cy);
    std::vector<std::pair<StretchSpan, StretchSpan>> spans;
    std::int64_t area = 0;
    for (const CRect& target : targets)
    {
        const StretchSpan x = WidenedSpan(target.left, target.right, picture.cx, client.cx, marginX);
        const StretchSpan y = WidenedSpan(target.top, target.bottom, picture.cy, client.cy, marginY);
        // Every span is measured before anything is drawn, since the choice between parts and one
        // whole stretch depends on their sum. Overlapping parts count twice, as they would be
        // stretched twice.
        area += static_cast<std::int64_t>(x.target1 - x.target0) * (y.target1 - y.target0);
        spans.emplace_back(x, y);
    }
    const CRect whole(CPoint(), client);
    if (area >= static_cast<std::int64_t>(client.cx) * client.cy)
        return StretchPart(layer, bitmap, {0, picture.cx, 0, client.cx}, {0, picture.cy, 0, client.cy}, whole);
    for (size_t i = 0; i < targets.size(); ++i)
        StretchPart(layer, bitmap, spans[i].first, spans[i].second, targets[i]);
}

} // namespace

void CLayeredDisplayWindow::ScaleDesktop(const CRegion& region)
{
    const CSize client = GetClientRect().Size();
    // Nothing can be drawn into an empty window or before the first size has made the layer.
    if (client.cx <= 0 || client.cy <= 0 || !m_desktopLayer)
        return;
    const CAutoCompatibleDC layer(nullptr);
    const CAutoSelectObject selection(layer, m_desktopLayer);
    const CRect whole(CPoint(), client);

    const CDesktopBitmapController* bitmaps = g_pControllerManager->GetDesktopBitmapController(false);
    const std::shared_ptr<COSBitmap> bitmap = bitmaps ? bitmaps->GetModel().GetBitmap(GetDisplayId()) : nullptr;
    // Without a picture the whole layer turns black, whatever region was asked for, so that
    // nothing of an earlier picture stays.
    if (!bitmap || !bitmap->GetBits())
    {
        layer.FillSolidRect(whole, RGB(0, 0, 0));
        return;
    }
    // One to one is a plain copy, so that the viewer sees the presenter's pixels as they are.
    const bool oneToOne = client.cx == bitmap->GetWidth() && client.cy == std::abs(bitmap->GetHeight());
    ::SetStretchBltMode(layer, COLORONCOLOR);

    const CSize picture(bitmap->GetWidth(), std::abs(bitmap->GetHeight()));
    const CDisplayMapping mapping = GetMapping();
    std::vector<CRect> targets;
    // Each rectangle is mapped to window pixels and cut to the window; those that vanish are
    // dropped.
    for (const CRect& rect : region.GetRects())
        if (const CRect target = mapping.DesktopRectToWindow(rect) & whole; !target.IsRectEmpty())
            targets.push_back(target);
    if (oneToOne)
    {
        // With equal sizes the same rectangle serves as source and destination.
        for (const CRect& target : targets)
            bitmap->Draw(layer, target, target);
        return;
    }
    ScaleWindowRects(layer, *bitmap, picture, client, targets);
}

void CLayeredDisplayWindow::Compose(const CRegion& region)
{
    const CRect display = GetDisplayRect();
    const CSize client = GetClientRect().Size();
    // A window not yet created or sized, or a display not yet known, is left alone. Callers
    // therefore need not check before they compose.
    if (!IsWindow() || display.IsRectEmpty() || client.cx <= 0 || client.cy <= 0 || !m_desktopLayer || !m_backBuffer)
        return;
    const CAutoCompatibleDC desktop(nullptr);
    const CAutoSelectObject desktopSelection(desktop, m_desktopLayer);
    const CAutoCompatibleDC target(nullptr);
    const CAutoSelectObject targetSelection(target, m_backBuffer);
    // Restores the clip and the drawing modes that the steps below change, when the method ends.
    const CAutoSaveDC saved(target);

    // Copied before the clip is set, because a thumbnail widens the copied rectangles beyond the
    // region.
    ComposeDesktop(target, desktop, region);

    // What follows stays inside the composed area.
    const CRegion clip = MapToClient(region);
    ::SelectClipRgn(target, clip.GetHandle());
    const AppState state = g_pControllerManager->GetApplicationState();
    // Hatching goes under the annotations, and only a viewer draws it.
    if (state == AppState::Viewer)
        DrawHatching(target);
    ComposeAnnotations(target, region);
    ::SelectClipRgn(target, clip.GetHandle());
    if (state != AppState::Presenter)
    {
        {
            // Lasts only for the pointers, which are drawn in desktop coordinates. The block ends
            // before the cursor, whose rectangle is already in window pixels.
            const CDesktopMapping inDesktop(target, GetMapping());
            DrawPointers(target);
        }
        DrawCursor(target, region);
        UpdateControllerTagVisibility();
    }
}

void CLayeredDisplayWindow::ComposeDesktop(HDC target, HDC desktop, const CRegion& region) const
{
    const CRect display = GetDisplayRect();
    // The reach is given in display pixels and turned into window pixels: for a thumbnail 192 wide
    // showing 1920, 30 * 192 / 1920 = 3. In an ordinary window it has no effect.
    const int reach = kThumbnailReach * GetClientRect().Width() / std::max<int>(1, display.Width());
    for (CRect rect : MapToClient(region).GetRects())
    {
        InflateForThumbnail(rect, reach, reach);
        ::BitBlt(target, rect.left, rect.top, rect.Width(), rect.Height(), desktop, rect.left, rect.top, SRCCOPY);
    }
}

void CLayeredDisplayWindow::ComposeAnnotations(HDC target, const CRegion& region) const
{
    // From here on sizes are in desktop coordinates; the context's scale takes them to window
    // pixels.
    CLayeredDisplay* display = GetLayeredDisplay();
    if (!display)
        return;
    display->SetScale(m_scale.y);
    const std::shared_ptr<QDGraphicsContext> context = CreateQDGraphicsContext(target);
    if (!context)
        return;
    // Without a display rectangle the scale has no meaning, and the context stays one to one.
    if (!GetDisplayRect().IsRectEmpty())
        context->ScaleTransform(m_scale.x, m_scale.y);
    context->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);

    // One display pixel's worth of window pixels more, for the pens' anti-aliased edges.
    CRect box = region.GetBoundingBox();
    if (!m_presenterAcetate)
    {
        const CRect displayRect = GetDisplayRect();
        // The desktop pixels that one window pixel covers, rounded: a display of 1920 in a window
        // of 960 gives 2. An enlarged picture still gets 1.
        const int unit = std::max(1, static_cast<int>(static_cast<float>(displayRect.Width()) /
                                                          static_cast<float>(std::max(1, GetClientRect().Width())) +
                                                      kRounding));
        box.InflateRect(unit, unit);
    }
    // The box is in desktop coordinates, so a thumbnail widens it by the full reach here,
    // unscaled.
    InflateForThumbnail(box, kThumbnailReach, kThumbnailReach);
    display->Paint(*context, box);
}

void CLayeredDisplayWindow::Refresh(const CRect& rect)
{
    const CRegion region = RegionOf(rect);
    // The layer first, then the composition that copies from it. The redraw below asks for an
    // immediate update, so the result is on the screen before this returns.
    ScaleDesktop(region);
    Compose(region);
    InvalidateRect(GetMapping().DesktopRectToWindow(rect), true);
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CLayeredDisplayWindow::RecomposeDisplay()
{
    // The picture is not stretched again, so this suits changes only in what lies over it.
    Compose(RegionOf(GetDisplayRect()));
    CWindow::Invalidate(true);
}

void CLayeredDisplayWindow::RefreshCursorArea()
{
    const CCursorController* cursor = g_pControllerManager->GetCursorController(false);
    if (!cursor)
        return;
    const CRect display = GetDisplayRect();
    // The former place is refreshed as well, or the old cursor would stay in the picture.
    for (const CRect& rect : {cursor->GetModel().GetPreviousCursorRect(), cursor->GetModel().GetCursorRect()})
        if (rect.Intersects(display))
            Refresh(rect);
}

// The composed area to the screen; the region is in desktop coordinates.
void CLayeredDisplayWindow::InvalidateDesktopRegion(const CRegion& region)
{
    // An empty display rectangle gives no ratio to map by, so the whole window is marked.
    if (GetDisplayRect().IsRectEmpty())
        return CWindow::Invalidate(false);
    if (GetClientRect().IsRectEmpty())
        return;
    const CRegion mapped = MapToClient(region);
    ::InvalidateRgn(Handle(), mapped.GetHandle(), FALSE);
}

CRegion CLayeredDisplayWindow::CollectHatchedRegion() const
{
    CRegion hatched;
    for (const HatchedRegionEntry& entry : m_hatching->GetHatchedRegionRecords())
        if (entry.displayId == GetDisplayId())
            hatched.Union(entry.region);
    return hatched;
}

void CLayeredDisplayWindow::DrawHatching(HDC dc)
{
    // The records are read through the observer, which must be connected to a model first.
    if (!m_hatching.IsSubscribed())
        return;
    for (const HatchedRegionEntry& entry : m_hatching->GetHatchedRegionRecords())
    {
        if (entry.displayId != GetDisplayId())
            continue;
        std::wstring label;
        // Regions of other kinds are hatched without a label.
        if (entry.kind == HatchedRegionKind::PresenterWindow)
            label = LoadLocalizedString(L"Presenter");
        else if (entry.kind == HatchedRegionKind::Taskbar)
            label = LoadLocalizedString(L"Presenter's Taskbar");
        HatchRegion(dc, entry.region, label);
        // Remembers what was hatched, so that UpdateHatching can clean it when the regions change.
        m_hatchedRegion.Union(entry.region);
    }
}

void CLayeredDisplayWindow::HatchRegion(HDC dc, CRegion region, const std::wstring& label) const
{
    const CRect display = GetDisplayRect();
    if ((region.GetBoundingBox() & display).IsRectEmpty())
        return;
    // Cut to the display before it is mapped. The region is a parameter by value, so these changes
    // do not touch the model's record.
    region.Intersect(RegionOf(display));
    const CRect client(CPoint(), GetClientRect().Size());
    if (client.IsRectEmpty())
        return;
    region.MapFromRectToRect(display, client);
    const CRect area = region.GetBoundingBox();

    // CreateBitmap expects each row to fill whole 16-bit words, hence one WORD for eight pixels.
    const CBitmap pattern(
        ::CreateBitmap(kHatchPatternWidth, static_cast<int>(kHatchPattern.size()), 1, 1, kHatchPattern.data()));
    // A monochrome brush paints its 0 bits in the text colour and its 1 bits in the background
    // colour. The first pass ORs white onto the 0 bits and black, which changes nothing, onto the
    // rest; the second ANDs grey onto the 0 bits and white onto the rest. The 0 bits thus end at
    // exactly (50, 50, 50), whatever lay there, and the picture survives between them. The fixed
    // brush origin makes patterns from separate repaints join.
    const CBrush brush(::CreatePatternBrush(pattern));
    const CDC target(dc);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, RGB(0, 0, 0));
    ::SetROP2(dc, R2_MERGEPEN);
    ::FillRgn(dc, region.GetHandle(), brush);
    ::SetTextColor(dc, kHatchGrey);
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetROP2(dc, R2_MASKPEN);
    ::FillRgn(dc, region.GetHandle(), brush);
    ::SetROP2(dc, R2_COPYPEN);
    if (label.empty())
        return;

    LOGFONTW description = GetLogFont(nullptr);
    // A positive height asks GDI for that cell height, and a width of 0 lets it choose the width
    // to match.
    description.lfHeight = kHatchLabelFontHeight;
    description.lfWidth = 0;
    description.lfWeight = FW_NORMAL;
    const CFont font(::CreateFontIndirectW(&description));
    const CAutoSelectObject fontSelection(dc, font);
    const CSize extent = target.GetTextExtent(label);
    const CSize box(extent.cx + kHatchLabelPadding.cx, extent.cy + kHatchLabelPadding.cy);
    // An area too low for the text or narrower than 64 pixels stays hatched without its label.
    if (box.cy > area.Height() || area.Width() < kHatchLabelMinimumWidth)
        return;
    CRect labelBox(CPoint(area.left + (area.Width() - box.cx) / 2, area.top + (area.Height() - box.cy) / 2), box);
    // Text too wide for the area gets a box with a margin on both sides and is shortened with an
    // ellipsis: an area 100 wide leaves 84.
    if (area.Width() <= box.cx)
    {
        labelBox.left = area.left + kHatchLabelMargin;
        labelBox.right = area.right - kHatchLabelMargin;
    }
    CRegion inside = RegionOf(labelBox);
    inside.Intersect(region);
    // The box was centred in the bounding box, which may cover places outside the region. The
    // label is drawn only if cutting the box to the region takes nothing away.
    if (!inside.IsEqual(RegionOf(labelBox)))
        return;
    {
        const CAutoBrush fill(dc, kHatchLabelBackground);
        // With a null pen the rectangle has no outline.
        const CAutoSelectObject pen(dc, NULL_PEN);
        ::Rectangle(dc, labelBox.left, labelBox.top, labelBox.right, labelBox.bottom);
    }
    ::SetTextColor(dc, kHatchLabelText);
    ::SetBkColor(dc, kHatchLabelBackground);
    // Vertical centring works only with a single line, and the no-prefix flag keeps an ampersand
    // in the text from becoming an underline.
    target.DrawText(label, labelBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The device context must already map desktop coordinates, as the positions are passed on
// unscaled; Compose sets that up.
void CLayeredDisplayWindow::DrawPointers(HDC dc) const
{
    if (!m_pointers.IsSubscribed())
        return;
    for (const CPointerInfo& pointer : m_pointers->GetPointers())
        if (pointer.key.displayId == GetDisplayId())
            DrawPointer(dc, pointer.position, GetPointerLook(pointer), GetParticipantName(pointer.key.ownerId));
}

void CLayeredDisplayWindow::DrawCursor(HDC dc, const CRegion& region)
{
    if (m_presenterAcetate || !m_cursor.IsSubscribed())
        return;
    const ICursorModel& cursor = *m_cursor.GetModel();
    // The model follows one cursor across the displays, so every window but the one on its display
    // skips it.
    if (!cursor.IsCursorVisible() || cursor.GetDisplay() != GetDisplayId())
        return;
    const CRegion clip = MapToClient(region);
    ::SelectClipRgn(dc, clip.GetHandle());
    const CRect rect = GetMapping().DesktopRectToWindow(cursor.GetCursorRect());
    if (m_remoteControl.IsSubscribed() && m_remoteControl->GetState() == RemoteControlState::InControl)
    {
        // While the local user is in control with some tool other than the cursor, no presenter's
        // cursor is drawn.
        if (GetToolClass() != ToolClass::Cursor && IsLocalUserInControl())
            return;
        // Under this acetate type a plain arrow takes the place of the received shape.
        if (GetAcetateType() == AcetateType::Corvane)
            return DrawDefaultArrow(dc, rect);
    }
    m_presenterCursor.Draw(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CLayeredDisplayWindow::DrawDefaultArrow(HDC dc, const CRect& rect)
{
    // The flag is set before the attempt, so a failed grab is not repeated at every paint. Setting
    // the arrow also changes the real mouse cursor at that moment.
    if (!std::exchange(m_defaultArrowBuilt, true))
    {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        CCursorDataMessage arrow;
        if (CCursorView::GrabCursor(arrow))
            m_defaultArrow.SetShape(arrow);
    }
    m_defaultArrow.Draw(dc, rect.left, rect.top, rect.right, rect.bottom);
}

bool CLayeredDisplayWindow::IsLocalUserInControl() const
{
    return m_remoteControl.IsSubscribed() && m_remoteControl->GetRemoteId() == g_pControllerManager->GetMyUserId();
}

ToolClass CLayeredDisplayWindow::GetToolClass() const
{
    const CCurrentToolController* tools = g_pControllerManager->GetCurrentToolController(false);
    // Without a tool controller the window behaves as if the cursor tool were chosen.
    return tools ? tools->GetModel().GetToolClass(GetWindowKey()) : ToolClass::Cursor;
}

AcetateType CLayeredDisplayWindow::GetAcetateType() const
{
    const CAnnotationsController* annotations = g_pControllerManager->GetAnnotationsController(false);
    return annotations ? annotations->GetModel().GetAcetateType(GetDisplayId()) : AcetateType::None;
}

CPoint CLayeredDisplayWindow::GetControllerTagPosition() const
{
    if (!m_cursor.IsSubscribed())
        return {};
    // The offset is added in desktop pixels, before scaling: a cursor rectangle at (100, 50) gives
    // (115, 65), which a window of half the size shows at (57, 32).
    const CPoint hotspot = m_cursor->GetCursorRect(false).TopLeft() + kControllerTagOffset;
    return GetMapping().DesktopToWindow(hotspot);
}

void CLayeredDisplayWindow::UpdateControllerTag()
{
    if (!m_controllerTag)
    {
        m_controllerTag = std::make_unique<CTelePointer>();
        // The mapping is worked out at each call, so the tag stays right after the window is
        // resized.
        m_controllerTag->SetRecordMapping([this](CPoint point) { return GetMapping().DesktopToWindow(point); });
        m_controllerTag->CreateEx(0, nullptr, {}, WS_CHILD | WS_CLIPCHILDREN, {}, this);
    }
    // An id of 0 stands for nobody here: text and position are then left as they were, and only
    // the visibility is settled.
    if (m_remoteControl.IsSubscribed() && m_remoteControl->IsRunning() && m_remoteControl->GetRemoteId() != 0)
    {
        m_controllerTag->SetText(GetParticipantName(m_remoteControl->GetRemoteId()));
        m_controllerTag->SetPosition(GetControllerTagPosition());
        m_controllerTag->Reposition(false);
    }
    UpdateControllerTagVisibility();
}

void CLayeredDisplayWindow::UpdateControllerTagVisibility()
{
    if (!m_controllerTag || !m_controllerTag->IsWindow())
        return;
    // Shown only while someone is in control and the cursor is visible on this display under the
    // matching acetate type. If that someone is the local user, the cursor tool must be chosen
    // too.
    const bool show = m_remoteControl.IsSubscribed() && m_cursor.IsSubscribed() &&
                      m_remoteControl->GetState() == RemoteControlState::InControl && m_cursor->IsCursorVisible() &&
                      m_cursor->GetDisplay() == GetDisplayId() &&
                      (GetToolClass() == ToolClass::Cursor || !IsLocalUserInControl()) &&
                      GetAcetateType() == AcetateType::Corvane;
    if (!show)
    {
        if (m_controllerTag->IsVisible())
            m_controllerTag->ShowWindow(SW_HIDE);
        return;
    }
    // Shown without activation, so that the tag does not take the keyboard focus from the window
    // in use.
    if (!m_controllerTag->IsVisible())
        m_controllerTag->ShowWindow(SW_SHOWNOACTIVATE);
    // Compose comes through here as well, so the tag follows the cursor at each composition.
    m_controllerTag->SetPosition(GetControllerTagPosition());
    m_controllerTag->Reposition(false);
}

bool CLayeredDisplayWindow::IsPointOnControllerTag(CPoint point) const
{
    if (!m_controllerTag || !m_controllerTag->IsWindow())
        return false;
    CRect tag = GetMapping().DesktopRectToWindow(m_controllerTag->GetClientRect());
    tag.MoveToXY(GetControllerTagPosition().x, GetControllerTagPosition().y);
    // One pixel more on each side counts as the tag.
    tag.InflateRect(1, 1);
    return tag.PtInRect(point);
}

// Deferred, the area is composed as the window paints: a burst of others' strokes is composed and painted once,
// where each stroke composed its area, with every annotation on it, and painted it at once.
void CLayeredDisplayWindow::Invalidate(const RECT* rect, bool defer)
{
    if (defer && rect && !CRect(*rect).IsRectEmpty())
    {
        // Noted in desktop coordinates for OnPaint, while the window area marked below is what
        // brings the paint about.
        m_uncomposed.Union(RegionOf(*rect));
        CRect area = BitmapRectToWindow(*rect);
        InflateForThumbnail(area, 2, 2);
        InvalidateRect(area, true);
        return;
    }
    CRect area;
    // No rectangle, or an empty one, means the whole display. It is composed at once even when
    // deferred; only the painting then waits.
    if (!rect || CRect(*rect).IsRectEmpty())
    {
        Compose(RegionOf(GetDisplayRect()));
        area = GetClientRect();
        CWindow::Invalidate(false);
    }
    else
    {
        Compose(RegionOf(*rect));
        area = BitmapRectToWindow(*rect);
        InflateForThumbnail(area, 2, 2);
        InvalidateRect(area, true);
    }
    // Paints before returning, so that the local user's own changes need not wait for the message
    // queue.
    if (!defer)
        ::RedrawWindow(Handle(), &area, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CLayeredDisplayWindow::UpdateDesktopBitmap(const DisplayNote& note)
{
    if (note.displayId != GetDisplayId() || !IsWindow())
        return;
    // One window pixel's worth of desktop pixels more on each side, for the scaling's reach.
    const CPoint reach = GetMapping().WindowToDesktop(CPoint(1, 1));
    CRegion changed;
    for (CRect rect : m_desktopBitmap->GetChangedRegion(GetDisplayId()).GetRects())
    {
        rect.InflateRect(reach.x + 1, reach.y + 1);
        changed.AddRect(rect);
    }
    // Changes add up over several frames until a paint takes them, so a skipped frame's area is
    // still stretched from the newer picture.
    m_unscaledChange.Union(changed);
    InvalidateDesktopRegion(changed);
}

// The decoder may hand over frames faster than the whole picture can be rescaled under load (a halftone stretch of a
// 1080p picture took up to 130 ms, more on a busy machine): a frame that the next replaces before the window is painted
// is never rescaled, so that the viewer keeps up with the presenter, at the cost of skipping what nobody would have
// seen.
void CLayeredDisplayWindow::RescaleChangedPicture()
{
    if (m_unscaledChange.IsEmpty())
        return;
    // Taken over and emptied before the work, so that anything noted meanwhile waits for the next
    // paint.
    const CRegion changed = m_unscaledChange;
    m_unscaledChange.SetEmpty();
    ScaleDesktop(changed);
    Compose(changed);
}

void CLayeredDisplayWindow::UpdateHatching(HatchingHint hint)
{
    if (hint == HatchingHint::RegionsRequested)
        return;
    // A viewer's window ignores hatching while the program itself is presenting.
    if (!m_presenterAcetate && g_pControllerManager->GetApplicationState() == AppState::Presenter)
        return;
    // Joins the new regions with those last drawn, since places that lose their hatching must be
    // composed again too.
    CRegion touched = CollectHatchedRegion();
    touched.Union(m_hatchedRegion);
    m_hatchedRegion = CollectHatchedRegion();
    Compose(touched);
    InvalidateDesktopRegion(touched);
}

void CLayeredDisplayWindow::UpdateCursor(CursorHint hint)
{
    const ICursorModel& cursor = *m_cursor.GetModel();
    const bool here = cursor.GetDisplay() == GetDisplayId();
    const bool wasHere = cursor.GetPreviousDisplay() == GetDisplayId();
    // A new shape is taken even while the cursor is on another display, so that it is ready when
    // the cursor arrives here.
    if (hint == CursorHint::Shape)
    {
        m_presenterCursor.SetShape(cursor.GetCursorShape());
        if (m_remoteControl.IsSubscribed() && m_remoteControl->IsRunning())
        {
            // A real mouse cursor is needed only while remote control runs.
            m_presenterCursor.BuildSystemCursor(cursor.GetCursorShape());
            if (!m_remoteControl->IsPaused() && GetToolClass() == ToolClass::Cursor)
                UpdateCursorAtCurrentPosition();
        }
    }
    else if (!here && !wasHere)
        return;

    // Marks the area for the next paint without forcing one.
    const auto recompose = [this](const CRect& rect) {
        Compose(RegionOf(rect));
        InvalidateRect(BitmapRectToWindow(rect), true);
    };
    if (here)
        recompose(cursor.GetCursorRect());
    // Wipes the cursor from the place that it has left.
    if (wasHere)
        recompose(cursor.GetPreviousCursorRect());
    if (hint == CursorHint::Position)
        UpdateControllerTag();
}

void CLayeredDisplayWindow::UpdateRemoteControl(RemoteControlHint hint)
{
    if (hint == RemoteControlHint::Paused || hint == RemoteControlHint::State)
        UpdateCursorAtCurrentPosition();
    else if (hint == RemoteControlHint::RemoteId)
        UpdateControllerTag();
}

// Every participant's pointer may move at every message: the window is composed again once, as it next paints.
void CLayeredDisplayWindow::UpdatePointers()
{
    // OnPaint reads this flag to compose the whole display, so it is set before the repaint is
    // requested.
    m_pointersMoved = true;
    m_pointerRepaint.Request(*this);
}

void CLayeredDisplayWindow::UpdateBoard(QuelmBoardHint hint)
{
    // The mouse cursor may depend on whether it is over such an area, so it is chosen again when
    // the areas change.
    if (hint == QuelmBoardHint::AwareAreas && !m_presenterAcetate)
        UpdateCursorAtCurrentPosition();
}

void CLayeredDisplayWindow::UpdateAnnotations()
{
    RefreshDisplay();
}

void CLayeredDisplayWindow::UpdateCurrentTool(CurrentToolHint, const SToolUpdateData& update)
{
    // Tools are kept for each conference window; changes made in another one do not matter here.
    if (update.windowIndex != GetWindowKey())
        return;
    UpdateCursorAtCurrentPosition();
    // DrawCursor and the tag's visibility both depend on the tool, so a viewer redraws the
    // cursor's area and settles the tag again.
    if (g_pControllerManager->GetApplicationState() == AppState::Viewer)
    {
        RefreshCursorArea();
        UpdateControllerTagVisibility();
    }
}

void CLayeredDisplayWindow::UpdateLanguage(LanguageHint hint)
{
    // The hatching labels are loaded as they are drawn, so composing again is enough to show them
    // in the new language.
    if (hint == LanguageHint::Loaded)
        RecomposeDisplay();
}

} // namespace CorvaneClient
