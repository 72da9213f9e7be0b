/*
 * Shows one shared display as a framed thumbnail and turns a click on it into a request to the
 * conference window. The outer window paints the frame and places an inner display window, which
 * draws the picture; clicks on either of them end in the same SelectDisplay. A new size or a new
 * host leads to LayOut, while painting asks afresh whether this display is the current one and
 * picks the border from the answer. The inner window object exists from the constructor to the
 * destructor, so the methods here use it without a null check, but its window handle exists only
 * after OnCreate.
 */
#include "sharing/viewer/DesktopThumbnailWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "foundation/Log.h"
#include "sharing/viewer/DisplayMapping.h"

namespace CorvaneClient
{

namespace
{

// Read anew at each call, so a change of client mode shows at the next layout or paint.
ClientMode GetClientMode()
{
    return g_pControllerManager->GetApplicationStateModel().GetClientMode();
}

} // namespace

CThumbnailLayeredDisplayWindow::CThumbnailLayeredDisplayWindow(const CDisplayInfo& displayInfo)
    : CLayeredDisplayWindow(displayInfo, false)
{
    On<WM_LBUTTONDOWN>(&CThumbnailLayeredDisplayWindow::OnLButtonDown);
    On<WM_LBUTTONUP>(&CThumbnailLayeredDisplayWindow::OnLButtonUp);
    On<WM_MOUSELEAVE>(&CThumbnailLayeredDisplayWindow::OnMouseLeave);
    // Registered after the base constructor has added its own input handlers. Each of these
    // messages is answered with 0 and has no other effect in a thumbnail.
    for (const UINT ignored : {WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP})
        OnMessage(ignored, [](WPARAM, LPARAM) { return 0; });
    // The display window's class is registered without a cursor, so the arrow is set here by hand;
    // true tells Windows that the message needs no further handling.
    On<WM_SETCURSOR>([] {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return true;
    });
}

// The result says only whether ink blocked the click: false while annotating or erasing, true
// otherwise, even when there is no conference window controller to ask.
bool CThumbnailLayeredDisplayWindow::SelectDisplay() const
{
    const CAnnotationsController* annotations = g_pControllerManager->GetAnnotationsController(false);
    if (annotations && (annotations->IsDrawingInProgress(kAllWindows) || annotations->IsEditInProgress(kAllWindows)))
    {
        LogTrace(L"Blocking viewer switching display during annotating or erasing.");
        return false;
    }
    if (CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController(false))
        windows->SetDisplayViewValue(GetWindowKey(), GetDisplayId());
    return true;
}

void CThumbnailLayeredDisplayWindow::OnLButtonDown()
{
    // Windows sends WM_MOUSELEAVE only once for each request, so every press asks again. Without
    // it a press would outlive a drag out of the window, and a later release could select the
    // display.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = Handle();
    ::TrackMouseEvent(&track);
    m_pressed = true;
}

// After a refusal the press stays, until the mouse leaves.
void CThumbnailLayeredDisplayWindow::OnLButtonUp()
{
    // SelectDisplay runs only for a press that began in this window; a button pressed elsewhere
    // and released here selects nothing.
    if (m_pressed && SelectDisplay())
        m_pressed = false;
}

void CThumbnailLayeredDisplayWindow::OnMouseLeave()
{
    m_pressed = false;
    Default();
}

CDesktopThumbnailWnd::CDesktopThumbnailWnd(int displayId, int windowKey)
{
    // Both ids are set before the display window is constructed from this record.
    m_displayInfo.SetDisplayId(displayId);
    m_displayInfo.SetWindowKey(windowKey);
    m_displayWindow = std::make_unique<CThumbnailLayeredDisplayWindow>(m_displayInfo);
    On<WM_CREATE>(&CDesktopThumbnailWnd::OnCreate);
    On<WM_DESTROY>(&CDesktopThumbnailWnd::OnDestroy);
    On<WM_PAINT>(&CDesktopThumbnailWnd::OnPaint);
    On<WM_SIZE>(&CDesktopThumbnailWnd::OnSize);
    // Erasing is skipped because OnPaint fills the whole client area itself; doing both would
    // flicker.
    On<WM_ERASEBKGND>([] { return true; });
    // A click on the bare frame selects on the release alone, without a remembered press.
    On<WM_LBUTTONUP>([this] { m_displayWindow->SelectDisplay(); });
}

CDesktopThumbnailWnd::~CDesktopThumbnailWnd()
{
    // Unsubscribed first, so that no host notification reaches LayOut once the display window is
    // gone. The display window is then detached while it still exists.
    m_hostInfo.Unsubscribe();
    m_displayWindow->DetachFromLayeredDisplay();
    m_displayWindow.reset();
}

bool CDesktopThumbnailWnd::CreateChild(CWindow parent, const CRect& rect)
{
    return CreateEx(0, RegisterWindowClass(kClassName, CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr), kTitle,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, kControlId);
}

int CDesktopThumbnailWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CDesktopThumbnailWnd::OnCreate Failed");
        // Returning -1 from WM_CREATE makes Windows destroy the window and the creation fail.
        return -1;
    }
    m_displayWindow->CreateChild(this);
    m_hostInfo.Subscribe(g_pControllerManager->GetHostInfoClientController());
    return 0;
}

void CDesktopThumbnailWnd::OnDestroy()
{
    m_hostInfo.Unsubscribe();
}

bool CDesktopThumbnailWnd::IsCurrent() const
{
    // Without a conference window controller no thumbnail counts as current.
    const CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController(false);
    return windows && windows->GetModel().GetWindowDisplayId(m_displayInfo.GetWindowKey()) == GetDisplayId();
}

void CDesktopThumbnailWnd::OnSize()
{
    Default();
    LayOut();
}

void CDesktopThumbnailWnd::LayOut()
{
    const CRect client = GetClientRect();
    const CHostInfoClientController* hostInfo = g_pControllerManager->GetHostInfoClientController(false);
    const CRect display = hostInfo ? hostInfo->GetModel().GetSharedRect(GetDisplayId()) : CRect();

    // The inset is measured with the wide middle border whatever state is shown, so the picture
    // keeps its size when the thumbnail becomes current or stops being so. The state for the
    // actual case is put back below.
    m_borderStyle.SetBorderState(BorderState::WideMiddle);
    CRect inner = client;
    const int inset = m_borderStyle.GetBorderWidth() + 1;
    inner.InflateRect(-inset, -inset);
    if (!IsCurrent())
        m_borderStyle.SetBorderState(GetClientMode() == ClientMode::MeetingRoom ? BorderState::WideOuter
                                                                                : BorderState::Thin);
    // For example, a client area of 200 by 150 with an inset of 5 leaves 190 by 140; a display of
    // 1920 by 1080 fits that as 190 by 106 and is centred at (5, 22). Without host information the
    // display size is empty, and so is the result.
    const CRect fitted = CentreIn(FitDisplayInto(inner, display.Size()), client);
    if (m_displayWindow->IsWindow())
        m_displayWindow->MoveWindow(fitted, true);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CDesktopThumbnailWnd::OnPaint()
{
    const CPaintDC dc(Handle());
    const CRect client = GetClientRect();
    // The fitted picture may leave bars beside or above it, and nothing else erases them.
    dc.FillSolidRect(client, RGB(0, 0, 0));
    BorderScheme scheme = BorderScheme::Green;
    if (IsCurrent())
    {
        const CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController(false);
        // The flag kept for this window key narrows the frame of the current thumbnail, which
        // stays green.
        const bool toggled = windows && windows->GetModel().GetDisplayFlag(m_displayInfo.GetWindowKey());
        m_borderStyle.SetBorderState(toggled ? BorderState::Thin : BorderState::WideMiddle);
    }
    else if (GetClientMode() == ClientMode::MeetingRoom)
    {
        m_borderStyle.SetBorderState(BorderState::WideOuter);
        scheme = BorderScheme::DarkOutlined;
    }
    else
    {
        m_borderStyle.SetBorderState(BorderState::Thin);
        scheme = BorderScheme::Dark;
    }
    m_borderStyle.Draw(dc, client, scheme);
}

void CDesktopThumbnailWnd::UpdateHostInfo(HostInfoHint hint)
{
    // Only a new host moves the picture. The end of a display's sharing merely repaints the frame,
    // and only on the current thumbnail.
    if (hint == HostInfoHint::HostId)
        LayOut();
    else if (hint == HostInfoHint::StoppedSharingDisplay && IsCurrent())
        CWindow::Invalidate(true);
}

} // namespace CorvaneClient
