// The display window's mouse, keys and mouse cursor. Every press goes first to the participants' pointers, then to
// the annotation layers, then (except on the presenter's acetate) to remote control, which the remote-control
// controller sends on only while the local participant is in control.
#include "sharing/viewer/LayeredDisplayWindow.h"

#include "annotation/layers/LayeredDisplay.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HatchingController.h"
#include "foundation/Log.h"
#include "framework/WinApp.h"
#include "graphics/GraphicsContext.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/RegisteredMessages.h"
#include "resources/viewer/ViewerIds.h"
#include "sharing/remotecontrol/KeyHooks.h"
#include "sharing/viewer/DrawablePoints.h"

namespace CorvaneClient
{

namespace
{

constexpr int kMouseStream = kDefaultInputStreamId;
constexpr std::uint32_t kKeyPressed = 0;
constexpr std::uint32_t kKeyReleased = KEYEVENTF_KEYUP;

// LR_SHARED leaves the handle with the system, so it must not be destroyed here, and loading the
// same cursor again on each mouse move hands back the one already loaded.
HCURSOR LoadViewerCursor(int id)
{
    return static_cast<HCURSOR>(
        ::LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

HCURSOR GetArrowCursor()
{
    return ::LoadCursorW(nullptr, IDC_ARROW);
}

PointF ToPointF(CPoint point)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// The layers draw into the window through this while they take a press or a move.
std::shared_ptr<QDGraphicsContext> CreateWindowContext(HDC dc, ScaleFactors scale, bool scaled)
{
    // Null when no context can be made. The callers pass it on through get() without a check, so
    // the layers' entry points can be given a null context.
    std::shared_ptr<QDGraphicsContext> context = CreateQDGraphicsContext(dc);
    if (!context)
        return nullptr;
    // The callers ask for scaling only when the display rectangle is not empty. Without a
    // rectangle the layers draw in unscaled coordinates.
    if (scaled)
        context->ScaleTransform(scale.x, scale.y);
    context->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    return context;
}

// A pen on a board is the presenter's hand on the machine as much as the mouse is, and takes control back from a
// viewer in the same way; the low-level mouse hook does not see it.
void ReportBoardInputToKeyHooksMonitor()
{
    // SendNotifyMessageW does not wait when the monitor window belongs to another thread, so a
    // busy monitor cannot hold up a pen stroke.
    if (const HWND monitor = GetKeyHooksMonitorWnd())
        ::SendNotifyMessageW(monitor, uiKeyHooksMonitorMsg_G, 0, static_cast<LPARAM>(KeyHooksNotice::Mouse));
}

} // namespace

void CLayeredDisplayWindow::AddInputHandlers()
{
    // Mouse events carry no board pointer, which is how GetEventStream knows to put them on the
    // mouse stream. The board's own callbacks, OnPointKind1 to OnPointKind3, join the same three
    // handlers with a pointer index.
    On<WM_LBUTTONDOWN>([this](UINT, CPoint point) { OnPointerDown({point}); });
    On<WM_MOUSEMOVE>([this](UINT, CPoint point) { OnPointerMove({point}); });
    On<WM_LBUTTONUP>([this](UINT, CPoint point) { OnPointerUp({point}); });
    On<WM_LBUTTONDBLCLK>([this](UINT, CPoint point) { OnLButtonDoubleClick(point); });
    On<WM_RBUTTONDOWN>([this](UINT, CPoint point) { OnRButtonDown(point); });
    On<WM_RBUTTONUP>([this](UINT, CPoint point) { OnRButtonUp(point); });
    On<WM_KEYDOWN>([this](UINT key, UINT) { OnKeyDown(key); });
    On<WM_KEYUP>([this](UINT key, UINT) { OnKeyUp(key); });
    On<WM_KILLFOCUS>(&CLayeredDisplayWindow::OnKillFocus);
    On<WM_CAPTURECHANGED>(&CLayeredDisplayWindow::OnCaptureChanged);
    On<WM_SETCURSOR>([this](HWND, UINT hitTest, UINT) { return OnSetCursor(hitTest); });
    OnMessage(uiQBSDKNewMessage_G, &CLayeredDisplayWindow::OnQBSDKNewMessage);
}

// Clamped, so a point beside the picture becomes the nearest one on the display. The left button
// and the layers work with this. The right button, the wheel and remote moves use the plain
// WindowToDesktop instead.
CPoint CLayeredDisplayWindow::ToDesktop(CPoint windowPoint) const
{
    const CDisplayMapping mapping = GetMapping();
    return mapping.ClampToDisplay(mapping.WindowToDesktop(windowPoint));
}

// True when the press went to a pointer, the local participant's or another's.
bool CLayeredDisplayWindow::PressPointer(CPoint desktopPoint)
{
    CPointerDataController* pointers = g_pControllerManager->GetPointerDataController(false);
    if (!pointers)
        return false;
    const std::uint32_t me = g_pControllerManager->GetMyUserId();
    const std::optional<PointerHit> hit = pointers->GetModel().HitTestPointer(desktopPoint, GetDisplayId(), me);
    if (!hit)
        return false;
    // Only the participant's own pointer reacts. A press on someone else's is swallowed: true goes
    // back, and neither the layers nor remote control hear of it.
    if (hit->pointer.key.ownerId == me)
        pointers->MoveLocalPointer(desktopPoint, GetDisplayId());
    return true;
}

// A pen whose tool is Cursor counts as having none and shares the mouse's stream, and with it the
// mouse's StreamState. The same happens when there is no tool controller. Down, move and up each
// ask here, so state set by one is found by the next as long as the pen's tool stays the same.
int CLayeredDisplayWindow::GetEventStream(const PointerEvent& event) const
{
    if (!event.boardPointer)
        return kMouseStream;
    const int boardStream = BoardPointerIndexToStreamId(*event.boardPointer);
    CCurrentToolController* tools = g_pControllerManager->GetCurrentToolController(false);
    const bool ownTool = tools && tools->FindToolForInputStream(boardStream).GetToolClass() != ToolClass::Cursor;
    return ownTool ? boardStream : kMouseStream;
}

void CLayeredDisplayWindow::OnPointerDown(const PointerEvent& event)
{
    // Without a stream for the window the whole press is dropped, before focus, pointers or remote
    // control are touched.
    const std::optional<int> windowStream = WindowIndexToStreamId(GetWindowKey());
    if (!windowStream)
        return LogTrace(L"Get InputStream ID for Window %i Failed", GetWindowKey());
    CControllerManager& manager = *g_pControllerManager;
    const int streamId = GetEventStream(event);
    if (CCurrentToolController* tools = manager.GetCurrentToolController(false))
    {
        // A pen without a tool of its own draws as the mouse does, with this window's tool.
        if (event.boardPointer && streamId == kMouseStream)
            tools->SetInputStreamWindow(BoardPointerIndexToStreamId(*event.boardPointer), *windowStream);
        tools->SetInputStreamWindow(streamId, *windowStream);
    }
    // Key messages come here only with the focus, and OnPointerMove reports positions to the
    // presenter only while the focus is in the conference window.
    SetFocus();

    const CPoint point = ToDesktop(event.point);
    // This comes before the stream's state is touched, so a press on a pointer does not count as a
    // stroke. What follows it is handled through the pointer's drag mode, which OnPointerMove and
    // OnPointerUp check first.
    if (PressPointer(point))
        return;

    // A capture flag of false marks an event that no button or pen made: OnPointerMove makes up a
    // press or a release when a stroke crosses the edge of its area. The button is still down
    // then, so such events must leave pointerDown, leftArea and the mouse capture as they are.
    StreamState& stream = m_streams[streamId];
    stream.lastPoint = {};
    if (event.capture)
        stream.leftArea = false; // a new press, whatever the last stroke did
    // Means that the question of the capture is settled, whether it was taken or is not wanted.
    // The block before the remote messages acts only while it is false.
    bool captureTaken = false;
    CLayeredDisplay* display = GetLayeredDisplay();
    // The two tests use different coordinates: the drawable test takes the desktop point, the tag
    // test the window point.
    if (display && IsPointDrawable(point, !m_presenterAcetate, GetDisplayId()) && !IsPointOnControllerTag(event.point))
    {
        if (event.capture)
            stream.pointerDown = true;
        // The DC is declared before the context so that the context, which draws on it, is
        // destroyed first.
        const CAutoDC dc(Handle());
        const auto context = CreateWindowContext(dc, m_scale, !GetDisplayRect().IsRectEmpty());
        display->SetScale(m_scale.y);

        // The board area under the press is kept as the stream's region until a later press
        // replaces it. OnPointerMove and OnPointerUp measure against this copy to tell whether the
        // stroke is still where it began. Where no area is found, the region stays empty.
        const CQuelmBoardController* board = manager.GetQuelmBoardController(false);
        const AwareAreaHit area = board ? board->GetModel().GetAwareAreaAt(point, GetDisplayId()) : AwareAreaHit{};
        stream.drawingRegion.SetEmpty();
        for (const CRect& piece : area.region)
            stream.drawingRegion.AddRect(piece);
        if (CAnnotationsController* annotations = manager.GetAnnotationsController(false))
            annotations->SetStreamWindowFlag(area.windowFlag, streamId);

        // A presenter's click that the layers answer with E_NOTIMPL, while no drawing is in
        // progress in any window, hides the acetate instead of starting a stroke. The application
        // state is checked because a viewer's click with the same answer has to go on to remote
        // control.
        const HRESULT taken = display->PointerDown({streamId, context.get()}, ToPointF(point), area.found);
        CAnnotationsController* annotations = manager.GetAnnotationsController(false);
        if (taken == E_NOTIMPL && manager.GetApplicationState() == AppState::Presenter && annotations &&
            !annotations->IsDrawingInProgress(kAllWindows))
        {
            LogTrace(L"click to dismiss the acetate, calling handlehideacetate");
            annotations->HandleHideAcetate(GetDisplayId());
            captureTaken = true; // none is wanted
        }
        else if (event.capture && streamId == kMouseStream)
        {
            // Only the mouse's own presses take it: a pen that lifts must not end what the mouse is drawing.
            SetCapture();
            captureTaken = true;
        }
    }
    if (m_presenterAcetate)
        return;

    // The hint may turn out empty, as when the local participant is already in control.
    // ShowRemoteControlHint then just clears a tip left from an earlier click.
    if (ShouldHintInsteadOfAsking(point))
        ShowRemoteControlHint(event.point);
    else if (CRemoteControlController* remote = manager.GetRemoteControlController(false))
        remote->SetRemoteControlAllowed(false);
    // Taken for the presenter's button alone, the press is down all the same, so that its end releases the button.
    if (event.capture && !captureTaken)
    {
        stream.pointerDown = true;
        if (streamId == kMouseStream)
            SetCapture();
    }
    // The move goes first so that the presenter's cursor is at the point before the button goes
    // down. The last hover position may still be pending in m_remotePointer.
    SendRemoteMouse(MOUSEEVENTF_MOVE, point);
    SendRemoteMouse(MOUSEEVENTF_LEFTDOWN, point);
}

void CLayeredDisplayWindow::OnPointerMove(const PointerEvent& event)
{
    CControllerManager& manager = *g_pControllerManager;
    const CPoint point = ToDesktop(event.point);
    const int streamId = GetEventStream(event);
    StreamState& stream = m_streams[streamId];

    CPointerDataController* pointers = manager.GetPointerDataController(false);
    const std::optional<CPointerInfo> mine =
        pointers ? pointers->GetModel().FindPointer(manager.GetMyUserId(), GetDisplayId()) : std::nullopt;
    // While the participant's own pointer is being dragged, the move belongs to it alone: nothing
    // is drawn and no position goes to the presenter.
    if (mine && mine->dragMode != PointerDragMode::None)
    {
        pointers->DragPointer(point);
        if (!stream.pointerDown)
            SetCursorFor(event.point);
        return;
    }

    const ToolClass tool = GetToolClass();
    CLayeredDisplay* display = GetLayeredDisplay();
    // Judged against the region stored by the last press, not the area now under the pointer.
    // Moving from one board area straight into another therefore counts as leaving.
    const bool allowed = IsPointInDrawableRegion(point, false, GetDisplayId(), stream.drawingRegion);
    const CAnnotationsController* annotations = manager.GetAnnotationsController(false);
    const bool drawing = annotations && annotations->IsDrawingInProgress(GetDisplayId());

    // A stroke that leaves the board area where it began ends there, and a new one begins when it comes back.
    if (stream.pointerDown && tool != ToolClass::Cursor)
    {
        // Traced for a stroke that goes out and back: the first move outside finds drawing true
        // and leftArea false, ends the stroke and sets leftArea. Further moves outside match
        // neither case once drawing has stopped. The first move inside finds drawing false and
        // leftArea true, and starts a new stroke. Without leftArea, a press that never drew would
        // begin a stroke just by moving.
        if (drawing && !allowed && !stream.leftArea)
        {
            OnPointerUp({event.point, false, event.boardPointer});
            stream.leftArea = true;
            return;
        }
        if (!drawing && allowed && stream.leftArea)
        {
            OnPointerDown({event.point, false, event.boardPointer});
            // Cleared here because OnPointerDown resets it only for presses with capture set.
            stream.leftArea = false;
            return;
        }
    }

    if (display && allowed)
    {
        // Set only for allowed points, so it is the last place inside the region. OnPointerUp ends
        // the stroke there when the release comes from outside.
        stream.lastPoint = point;
        const CAutoDC dc(Handle());
        const auto context = CreateWindowContext(dc, m_scale, !GetDisplayRect().IsRectEmpty());
        display->SetScale(m_scale.y);
        // The last argument of PointerMove is how long the message waited: sent at 1000 and
        // handled at 1015 gives 15 ms. The unsigned subtraction stays right when the tick count
        // wraps, so 0xFFFFFFF0 to 0x10 gives 32. Without an application object the wait comes out
        // as about zero.
        const DWORD sent = CWinApp::Get() ? CWinApp::Get()->GetLastMessageTime() : ::GetTickCount();
        display->PointerMove({streamId, context.get()}, ToPointF(point), ::GetTickCount() - sent);
    }

    if (!m_presenterAcetate && IsFocusInConferenceWindow())
    {
        // While drawing, each position goes out at once. Otherwise it is only left as the pending
        // one, for m_remotePointer to send.
        const CPoint remote = GetMapping().WindowToDesktop(event.point);
        if (drawing)
            m_remotePointer.SendPositionNow(remote);
        else
            m_remotePointer.SetPendingPosition(remote);
    }
    // A pen with a tool of its own is not where the mouse is, and leaves the mouse cursor alone.
    if (streamId == kMouseStream)
        SetCursorFor(event.point);
}

void CLayeredDisplayWindow::OnPointerUp(const PointerEvent& event)
{
    CControllerManager& manager = *g_pControllerManager;
    const int streamId = GetEventStream(event);
    StreamState& stream = m_streams[streamId];
    // Must be cleared before the capture is released below. ReleaseCapture sends WM_CAPTURECHANGED
    // during the call, and OnCaptureChanged would take a pointerDown that is still set for a
    // stroke cut short and end it a second time.
    if (event.capture)
        stream.pointerDown = false;
    const CPoint point = ToDesktop(event.point);

    CPointerDataController* pointers = manager.GetPointerDataController(false);
    const std::optional<CPointerInfo> mine =
        pointers ? pointers->GetModel().FindPointer(manager.GetMyUserId(), GetDisplayId()) : std::nullopt;
    if (mine && mine->dragMode != PointerDragMode::None)
    {
        // The release point is applied as a last drag step before the pointer is let go, so that
        // it rests where the button came up and not at the last move.
        pointers->DragPointer(point);
        pointers->ReleasePointer();
        SetCursorFor(event.point);
        if (event.capture && streamId == kMouseStream)
            ::ReleaseCapture();
        return;
    }

    if (CLayeredDisplay* display = GetLayeredDisplay())
    {
        // A release outside the stroke's area ends the stroke where it last was inside.
        CPoint end = point;
        // If the region ends at x = 500, the last move inside was at 490 and the release comes at
        // 520, the stroke ends at 490. When the last point is not inside either, the release point
        // is used as it is.
        if (!IsPointInDrawableRegion(point, false, GetDisplayId(), stream.drawingRegion) &&
            IsPointInDrawableRegion(stream.lastPoint, false, GetDisplayId(), stream.drawingRegion))
            end = stream.lastPoint;
        const CAutoDC dc(Handle());
        const auto context = CreateWindowContext(dc, m_scale, !GetDisplayRect().IsRectEmpty());
        display->SetScale(m_scale.y);
        display->PointerUp({streamId, context.get()}, ToPointF(end));
    }
    // A made-up release leaves the capture alone because the button is still down. A pen with its
    // own stream never took it.
    if (event.capture && streamId == kMouseStream)
        ::ReleaseCapture();
    if (!m_presenterAcetate)
        SendRemoteMouse(MOUSEEVENTF_LEFTUP, point);
}

void CLayeredDisplayWindow::OnLButtonDoubleClick(CPoint point)
{
    const CPoint desktop = GetMapping().WindowToDesktop(point);
    if (CPointerDataController* pointers = g_pControllerManager->GetPointerDataController(false))
    {
        const std::uint32_t me = g_pControllerManager->GetMyUserId();
        if (const auto hit = pointers->GetModel().HitTestPointer(desktop, GetDisplayId(), me))
        {
            // A double click on the participant's own pointer removes it. On another's it does
            // nothing, but it is still swallowed, like a single press.
            if (hit->pointer.key.ownerId == me)
                pointers->RemovePointer(me, hit->pointer.key.displayId);
            return;
        }
    }
    // The presenter's side makes a double click of it.
    if (!m_presenterAcetate)
        SendRemoteMouse(CRemoteControlMouseMessage::kLeftDoubleClick, desktop);
    // Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN. Without this call the
    // second press would never reach the layers, and the release after it would have no press to
    // end.
    OnPointerDown({point});
}

void CLayeredDisplayWindow::OnRButtonDown(CPoint point)
{
    // The right button goes to remote control only. Neither the pointers nor the layers are asked,
    // so on the presenter's acetate it does nothing.
    if (m_presenterAcetate)
        return;
    const CPoint desktop = GetMapping().WindowToDesktop(point);
    SendRemoteMouse(MOUSEEVENTF_MOVE, desktop);
    SendRemoteMouse(MOUSEEVENTF_RIGHTDOWN, desktop);
}

void CLayeredDisplayWindow::OnRButtonUp(CPoint point)
{
    if (!m_presenterAcetate)
        SendRemoteMouse(MOUSEEVENTF_RIGHTUP, GetMapping().WindowToDesktop(point));
}

void CLayeredDisplayWindow::OnForwardedMouseWheel(UINT, short wheel, CPoint screenPoint)
{
    if (m_presenterAcetate)
        return;
    // Wheel messages give the pointer in screen coordinates, unlike the button messages, so the
    // point is brought into the window before it is mapped to the desktop.
    const CPoint desktop = GetMapping().WindowToDesktop(ScreenToClient(screenPoint));
    SendRemoteMouse(MOUSEEVENTF_MOVE, desktop);
    SendRemoteMouse(MOUSEEVENTF_LEFTDOWN, desktop, wheel);
}

void CLayeredDisplayWindow::SendPointerPosition(CPoint screenPoint)
{
    if (!m_presenterAcetate)
        SendRemoteMouse(MOUSEEVENTF_MOVE, GetMapping().WindowToDesktop(ScreenToClient(screenPoint)));
}

void CLayeredDisplayWindow::SendRemoteMouse(std::uint32_t type, CPoint desktopPoint, int wheel) const
{
    // The single way out for mouse events from this window. Without a controller the event is
    // dropped silently.
    if (CRemoteControlController* remote = g_pControllerManager->GetRemoteControlController(false))
        remote->HandleRemoteMouseEvent(type, desktopPoint, GetDisplayId(), GetWindowKey(), wheel);
}

bool CLayeredDisplayWindow::MayForwardKeys() const
{
    // The subscription is tested before the model is dereferenced, so the order matters. Unlike
    // SetCursorFor, this does not ask whether it is the local participant who is in control.
    return !m_presenterAcetate && m_remoteControl.IsSubscribed() &&
           m_remoteControl->GetState() == RemoteControlState::InControl;
}

void CLayeredDisplayWindow::OnKeyDown(UINT key)
{
    // Remembered even when the key may not be forwarded, so that OnKillFocus knows what to
    // release. One key is kept, the latest.
    m_lastKey = key;
    OnForwardedKeyDown(key);
}

void CLayeredDisplayWindow::OnKeyUp(UINT key)
{
    OnForwardedKeyUp(key);
}

// So that the presenter's machine does not go on thinking that the key is held.
void CLayeredDisplayWindow::OnKillFocus()
{
    OnForwardedKeyUp(std::exchange(m_lastKey, 0));
}

// A window that takes the mouse, a dialog that opens over this one say, takes the button's release with it. The press
// ends where the pointer is, so that the stroke does not go on under a pointer that only hovers, and the presenter's
// button does not stay down.
void CLayeredDisplayWindow::OnCaptureChanged(HWND gainer)
{
    StreamState& mouse = m_streams[kMouseStream];
    // Windows also sends this message when the window calls SetCapture while it already has the
    // capture; the gainer is then this window and the press goes on. An ordinary release has
    // already cleared pointerDown and ends here too.
    if (gainer == Handle() || !mouse.pointerDown)
        return;
    // Cleared by hand because the event below has capture false, which OnPointerUp takes as
    // leaving pointerDown alone. The flag must be false: ReleaseCapture would take the mouse away
    // from the window that has just gained it.
    mouse.pointerDown = false;
    OnPointerUp({GetCursorPoint(), false});
}

CPoint CLayeredDisplayWindow::GetCursorPoint() const
{
    CPoint point;
    ::GetCursorPos(&point);
    return ScreenToClient(point);
}

void CLayeredDisplayWindow::OnForwardedKeyDown(UINT key)
{
    if (!MayForwardKeys())
        return;
    if (CRemoteControlController* remote = g_pControllerManager->GetRemoteControlController(false))
        remote->HandleRemoteKeyEvent(kKeyPressed, key, GetWindowKey());
}

void CLayeredDisplayWindow::OnForwardedKeyUp(UINT key)
{
    if (!MayForwardKeys())
        return;
    if (CRemoteControlController* remote = g_pControllerManager->GetRemoteControlController(false))
        remote->HandleRemoteKeyEvent(kKeyReleased, key, GetWindowKey());
}

bool CLayeredDisplayWindow::IsFocusInConferenceWindow() const
{
    // GetFocus sees only windows of the calling thread and gives null while another program has
    // the focus. Hovering over the display then sends no positions.
    const HWND focus = ::GetFocus();
    if (!focus)
        return false;
    // GA_ROOT follows parents, not owners, so a focus in a separate dialog that is merely owned by
    // the conference window does not count.
    const HWND top = ::GetAncestor(Handle(), GA_ROOT);
    return focus == top || ::IsChild(top, focus);
}

bool CLayeredDisplayWindow::OnSetCursor(UINT hitTest)
{
    // Outside the client area the default handling picks the cursor, such as the sizing arrows on
    // a border. Inside, SetCursorFor returns true on every path, which keeps the default from
    // putting the class cursor back.
    if (hitTest != HTCLIENT)
        return Default() != 0;
    return SetCursorFor(GetCursorPoint());
}

void CLayeredDisplayWindow::UpdateCursorAtCurrentPosition()
{
    // For changes under a mouse that stands still, when no WM_SETCURSOR comes. The rectangle test,
    // in screen coordinates like the cursor position, leaves the cursor alone while it is outside
    // this window.
    CPoint point;
    ::GetCursorPos(&point);
    if (GetWindowRect().PtInRect(point))
        SetCursorFor(ScreenToClient(point));
}

// The first match wins: a participant's pointer, then remote control by the local participant,
// then a drawing tool, then a paused session on a viewer, and last the arrow. The order follows
// who would take a press at this point, so it should change together with OnPointerDown.
bool CLayeredDisplayWindow::SetCursorFor(CPoint point)
{
    CControllerManager& manager = *g_pControllerManager;
    const CPoint desktop = GetMapping().WindowToDesktop(point);
    const std::uint32_t me = manager.GetMyUserId();
    const ToolClass tool = GetToolClass();

    if (const CPointerDataController* pointers = manager.GetPointerDataController(false))
        if (const auto hit = pointers->GetModel().HitTestPointer(desktop, GetDisplayId(), me))
        {
            ::SetCursor(hit->pointer.key.ownerId == me ? GetArrowCursor() : LoadViewerCursor(IDC_CURSOR_NOT_ALLOWED));
            return true;
        }

    const IRemoteControlModel* remote = m_remoteControl.GetModel();
    if (!m_presenterAcetate && remote && remote->GetState() == RemoteControlState::InControl &&
        IsLocalUserInControl() && !remote->IsPaused() && tool == ToolClass::Cursor)
    {
        const CQuelmBoardController* board = manager.GetQuelmBoardController(false);
        const CHatchingController* hatching = manager.GetHatchingController(false);
        // Starts from the presenter's own cursor and replaces it case by case. Hatching is tested
        // before the board areas, so a point that lies in both shows the lock. The arrow also
        // stands in while the presenter's cursor is not known.
        HCURSOR cursor = m_presenterCursor.GetSystemCursor();
        if (GetAcetateType() == AcetateType::Corvane)
            cursor = GetArrowCursor();
        else if (hatching && hatching->GetModel().IsPointHatched(desktop, GetDisplayId()))
            cursor = LoadViewerCursor(IDC_CURSOR_LOCKED);
        else if (!cursor || (board && board->GetModel().GetAwareAreaAt(desktop, GetDisplayId()).found))
            cursor = GetArrowCursor();
        ::SetCursor(cursor);
        return true;
    }

    if (tool != ToolClass::Cursor)
    {
        // A tool that is neither Cursor nor Pen shows the eraser.
        int id = IDC_CURSOR_ERASER;
        if (tool == ToolClass::Pen)
        {
            const CCurrentToolController* tools = manager.GetCurrentToolController(false);
            id = tools && tools->GetModel().IsHighlighter(GetWindowKey()) ? IDC_CURSOR_HIGHLIGHTER : IDC_CURSOR_PEN;
        }
        // The same two tests that OnPointerDown makes before it draws, so the cursor tells
        // beforehand that a press here would leave no mark. They override the cursor of whatever
        // tool is in use.
        if (!IsPointDrawable(desktop, !m_presenterAcetate, GetDisplayId()) || IsPointOnControllerTag(point))
            id = IDC_CURSOR_NOT_ALLOWED;
        ::SetCursor(LoadViewerCursor(id));
        return true;
    }

    if (manager.GetApplicationState() == AppState::Viewer && remote && remote->IsPaused())
    {
        ::SetCursor(LoadViewerCursor(IDC_CURSOR_LOCKED));
        return true;
    }
    ::SetCursor(GetArrowCursor());
    return true;
}

// True whenever a request for control would be pointless: no model, control already held, a
// drawing tool in hand, a request pending, the session paused or not running, or a hatched point.
// Some of these have no text in GetRemoteControlHint, and the click then only clears an old tip.
bool CLayeredDisplayWindow::ShouldHintInsteadOfAsking(CPoint desktopPoint) const
{
    const IRemoteControlModel* remote = m_remoteControl.GetModel();
    const CHatchingController* hatching = g_pControllerManager->GetHatchingController(false);
    return !remote || IsLocalUserInControl() || GetToolClass() != ToolClass::Cursor || remote->IsPending() ||
           remote->IsPaused() || !remote->IsRunning() ||
           (hatching && hatching->GetModel().IsPointHatched(desktopPoint, GetDisplayId()));
}

std::wstring CLayeredDisplayWindow::GetRemoteControlHint() const
{
    const IRemoteControlModel* remote = m_remoteControl.GetModel();
    if (!remote || GetToolClass() != ToolClass::Cursor)
        return {};
    // The first obstacle that applies is the one told. A participant without the right sees the
    // permission text even while the session is paused, since waiting would not help him.
    if (!remote->IsEnabledOnServer())
        return LoadLocalizedString(L"You can not manipulate the presenter's desktop. Use the tools to write or draw.");
    if (!(g_pControllerManager->GetMasterServerRights() & kRightRemoteControl))
        return LoadLocalizedString(L"You do not have permission to remotely control someone else's desktop.");
    if (!remote->IsRunning())
        return LoadLocalizedString(L"The remote control feature is currently disabled.");
    if (remote->IsPaused())
        return LoadLocalizedString(
            L"Please wait for the presenter to resume the remote control session.",
            L"context: the participant must wait for the presenter to finish what she is doing before he can "
            L"attempt to take control of the presenter's desktop");
    return {};
}

// A second click while a hint shows takes it away.
void CLayeredDisplayWindow::ShowRemoteControlHint(CPoint point)
{
    const std::wstring message = GetRemoteControlHint();
    // With the session paused, a first click shows the tip, a second clears it, and a third shows
    // it again because the window is then empty. The window is created once, on the first hint,
    // and reused.
    if ((!m_hintWindow || m_hintWindow->IsEmpty()) && !message.empty())
    {
        if (!m_hintWindow)
        {
            m_hintWindow = std::make_unique<CToolTipWindow>(nullptr);
            m_hintWindow->CreateEx(0, nullptr, {}, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, this);
            // ShowTip is given a point already converted to screen coordinates, so the tip window
            // must not treat it as a client point.
            m_hintWindow->SetClientCoordinates(false);
        }
        m_hintWindow->ShowTip(ClientToScreen(point), ToolTipAdd::Always, ToolTipIcon::None, message, true);
        return;
    }
    if (m_hintWindow)
        m_hintWindow->Clear();
}

LRESULT CLayeredDisplayWindow::OnQBSDKNewMessage(WPARAM, LPARAM)
{
    if (m_QBSDK && ::IsWindow(Handle()))
        m_QBSDK->ProcessMessages();
    return 0;
}

void CLayeredDisplayWindow::OnPointKind1(int32_t x, int32_t y, int32_t, int32_t pointer)
{
    // Reported before the event is handled, on moves and releases as well as on presses.
    ReportBoardInputToKeyHooksMonitor();
    // The board's coordinates are taken as points in this window. The capture flag is true since
    // the pen really touched, which makes this a full press and not one made up by OnPointerMove.
    OnPointerDown({{x, y}, true, pointer});
    MoveSystemCursorForBoard(pointer, {x, y});
}

void CLayeredDisplayWindow::OnPointKind2(int32_t x, int32_t y, int32_t, int32_t pointer)
{
    ReportBoardInputToKeyHooksMonitor();
    OnPointerMove({{x, y}, true, pointer});
    MoveSystemCursorForBoard(pointer, {x, y});
}

void CLayeredDisplayWindow::OnPointKind3(int32_t x, int32_t y, int32_t, int32_t pointer)
{
    ReportBoardInputToKeyHooksMonitor();
    OnPointerUp({{x, y}, true, pointer});
    MoveSystemCursorForBoard(pointer, {x, y});
}

// A pen without a tool of its own works the mouse.
void CLayeredDisplayWindow::MoveSystemCursorForBoard(int pointer, CPoint point)
{
    // Only the pointer index matters to the stream; the point and the flag just fill the event. A
    // pen with its own tool must not drag the mouse cursor along, as the mouse may be in use at
    // the same time.
    if (GetEventStream({point, true, pointer}) != kMouseStream)
        return;
    // Moving the system cursor also brings an ordinary WM_MOUSEMOVE, so OnPointerMove sees the
    // same place again as a mouse move, on the stream this pen already shares.
    const CPoint screen = ClientToScreen(point);
    ::SetCursorPos(screen.x, screen.y);
}

void CLayeredDisplayWindow::OnXMLToolChange(int32_t board, const wchar_t* xml)
{
    CQuelmBoardController* controller = g_pControllerManager->GetQuelmBoardController(false);
    if (!controller || !xml || !m_QBSDKAdvanced)
        return;
    const int32_t status = m_QBSDKAdvanced->GetBoardStatus(board);
    // A tool change from a board whose status is not open is logged and dropped, so it does not
    // reach the controller.
    if (!IsBoardStatusOpen(status))
        return LogTrace(L"Got OnXMLToolChange, boardID %d status %d is not open", board, status);
    const bool meetingRoom =
        g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    controller->HandleXMLToolChange(board, xml, meetingRoom, GetWindowKey());
}

} // namespace CorvaneClient
