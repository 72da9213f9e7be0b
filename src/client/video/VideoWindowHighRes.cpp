// The video window's life, its tiles and what it does for each model.
#include "client/video/VideoWindowHighRes.h"

#include "client/video/VideoControlsPanel.h"
#include "client/video/VideoTileHighRes.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/WinApp.h"
#include "graphics/Bitmap.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PartnerWindows.h"
#include "resources/video/VideoIds.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

// Creates the video window, fills it with a controls panel and tiles, and keeps them in step with
// the models. OnCreate builds the children from the layout model's streams before SubscribeAll
// connects the observers, whose callbacks add or drop tiles, place them, change the frame, enable
// sharing or show and hide the window. Frame margins go to the layout controller, and tile
// rectangles come back from its model. While the application is presenting, placed tiles are also
// reported to the presenter controller; those entries must be cleared while the window handle
// still exists.
constexpr WindowKind kVideoWindow = WindowKind::VideoPopup;
constexpr CRect kFirstTileRect{0, 0, 100, 100}; // until the first layout moves it

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

bool IsPresenting()
{
    return Manager().GetApplicationState() == AppState::Presenter;
}

bool IsMeetingRoomMode()
{
    return Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}

// A system metric, scaled as the layout metrics are.
int ScaledSystemMetric(int index)
{
    return ScaleToScreenDpi(::GetSystemMetrics(index));
}

// AddTile passes a stream id here, so a tile is named after the participant with the same number.
// Without the participant controller the name is empty.
std::wstring GetParticipantName(std::uint32_t participantId)
{
    const auto* participants = Manager().GetParticipantListController(false);
    return participants ? participants->GetModel().FindParticipant(participantId).shownName : std::wstring();
}

} // namespace

CVideoWindowHighRes::CVideoWindowHighRes()
{
    On<WM_CREATE>(&CVideoWindowHighRes::OnCreate);
    On<WM_DESTROY>(&CVideoWindowHighRes::OnDestroy);
    On<WM_PAINT>(&CVideoWindowHighRes::OnPaint);
    // Returning true tells the system that the background is done, which avoids a flash of plain
    // background before OnPaint.
    On<WM_ERASEBKGND>([](CDC) { return true; }); // the back buffer covers everything
    On<WM_SIZING>(&CVideoWindowHighRes::OnSizing);
    On<WM_SIZE>(&CVideoWindowHighRes::OnSize);
    On<WM_MOVE>(&CVideoWindowHighRes::OnMove);
    On<WM_MOVING>(&CVideoWindowHighRes::OnMoving);
    On<WM_CLOSE>(&CVideoWindowHighRes::OnClose);
    On<WM_GETMINMAXINFO>(&CVideoWindowHighRes::OnGetMinMaxInfo);
    On<WM_MOUSEMOVE>([this](UINT keys, CPoint point) { OnMouseMove(keys, point); });
    On<WM_LBUTTONDOWN>(&CVideoWindowHighRes::OnLButtonDown);
    On<WM_LBUTTONUP>(&CVideoWindowHighRes::OnLButtonUp);
    On<WM_LBUTTONDBLCLK>([this](UINT keys, CPoint point) { OnLButtonDblClk(keys, point); });
    On<WM_KILLFOCUS>(&CVideoWindowHighRes::OnKillFocus);
    // A zero from m_quietShow means that it has no objection, and the system's own answer is
    // returned instead.
    On<WM_MOUSEACTIVATE>([this](HWND, UINT hitTest, UINT mouseMessage) {
        const int refused = m_quietShow.OnMouseActivate(hitTest, mouseMessage);
        return refused != 0 ? refused : static_cast<int>(Default());
    });
    // Any activation, by click or by code, ends the state that ApplyVisibility began with
    // m_quietShow.Shown().
    On<WM_ACTIVATE>([this](UINT state, HWND, bool) {
        if (state != WA_INACTIVE)
            m_quietShow.Activated();
        Default();
    });
    On<WM_NCLBUTTONDOWN>(&CVideoWindowHighRes::OnNcLButtonDown);
    On<WM_NCLBUTTONDBLCLK>(&CVideoWindowHighRes::OnNcLButtonDblClk);
    On<WM_NCMOUSEMOVE>(&CVideoWindowHighRes::OnNcMouseMove);
}

CVideoWindowHighRes::~CVideoWindowHighRes()
{
    // Covers an object destroyed without having gone through OnDestroy; after OnDestroy it merely
    // repeats the step.
    UnsubscribeAll();
}

bool CVideoWindowHighRes::Create(CWindow owner, bool topmost)
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    const bool expanded = layout && layout->IsExpanded();
    // The expanded view has a caption and the filmstrip a thin border; ApplyLayoutStyle swaps the
    // same two bits later. WS_CLIPCHILDREN keeps this window's painting off the tiles and the
    // panel.
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | (expanded ? WS_CAPTION : WS_BORDER);
    const DWORD exStyle = WS_EX_TOOLWINDOW | (topmost ? WS_EX_TOPMOST : 0);
    CRect rect;
    if (const auto* positions = Manager().GetWindowPositionController(false))
        rect = positions->GetModel().GetStoredWindowRect(kVideoWindow);
    // No controller or no stored place leaves the rectangle empty, and the window then starts at
    // the origin in its minimum size.
    if (rect.IsRectEmpty())
        rect = {0, 0, kVideoWindowMinWidth, kVideoWindowMinHeight};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it a double click in the
    // client area could not toggle the maximised state.
    return CreateEx(exStyle, RegisterWindowClass(kVideoWindowClass, CS_DBLCLKS, nullptr), LoadLocalizedString(L"Video"),
                    style, rect, owner);
}

// Runs inside CreateEx. Returning -1 makes the system abandon the creation, so Create fails too.
int CVideoWindowHighRes::OnCreate()
{
    if (CAutoHatchingWnd::OnCreate() == -1)
    {
        LogError(L"Error: CVideoWindowHighRes::OnCreate Failed");
        return -1;
    }
    m_panel = std::make_unique<CVideoControlsPanel>();
    m_panel->Create(*this);
    UpdateShareEnable();
    if (const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel())
        for (const CVideoLayoutMetrics& stream : VideoLayoutStreams(layout->GetStreams()))
            AddTile(stream.streamId);
    // Comes after the tiles exist: they are created at kFirstTileRect and get their real
    // rectangles here.
    RefreshLayout();

    // Passing false yields this window's own copy of the system menu, so greying the commands
    // affects no other window.
    const HMENU systemMenu = ::GetSystemMenu(Handle(), false);
    ::EnableMenuItem(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    ::EnableMenuItem(systemMenu, SC_MINIMIZE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);

    m_sizeGrip = QDBitmapFromPngResource(GetProgramModule(), IDB_VIDEO_SIZE_GRIP);
    UpdateFrameInsets();
    // Last, because the callbacks use the panel and the tiles, and the control settings are asked
    // to notify at once.
    SubscribeAll();
    return 0;
}

void CVideoWindowHighRes::SubscribeAll()
{
    m_controlSettings.Subscribe(Manager().GetControlSettingsController(false), NotifyNow::Yes);
    m_layout.Subscribe(Manager().GetVideoWindowLayoutHighResController(false));
    m_compressor.Subscribe(Manager().GetVideoCompressorController(false));
    m_positions.Subscribe(Manager().GetWindowPositionController(false));
    m_language.Subscribe(Manager().GetLanguageController(false));
}

void CVideoWindowHighRes::UnsubscribeAll()
{
    m_language.Unsubscribe();
    m_positions.Unsubscribe();
    m_compressor.Unsubscribe();
    m_layout.Unsubscribe();
    m_controlSettings.Unsubscribe();
}

// The order matters: observers go first so that no model change reaches a half-dismantled window,
// then the presenter's entries, then the children, and the base class comes last.
void CVideoWindowHighRes::OnDestroy()
{
    Enable(false);
    UnsubscribeAll();
    // While the handle still names the entries.
    ClearSharedWindowEntries();
    m_tiles.clear();
    m_panel.reset();
    CAutoHatchingWnd::OnDestroy();
}

// Closing does not destroy the window. It records it as hidden in the position model, and
// ApplyVisibility, which observes that model, does the hiding.
void CVideoWindowHighRes::OnClose()
{
    if (auto* positions = Manager().GetWindowPositionController(false))
        positions->HandleSetWindowVisible(kVideoWindow, false);
}

CVideoTileHighRes* CVideoWindowHighRes::FindTile(std::uint32_t streamId) const
{
    const auto found = std::ranges::find(m_tiles, streamId, [](const auto& tile) { return tile->GetStreamId(); });
    return found == m_tiles.end() ? nullptr : found->get();
}

// Adding a stream that already has a tile does nothing, so callers may pass the whole list. A tile
// whose window cannot be created is dropped, and a later FollowStreams tries it again.
void CVideoWindowHighRes::AddTile(std::uint32_t streamId)
{
    if (FindTile(streamId))
        return;
    auto tile = std::make_unique<CVideoTileHighRes>(*this, streamId);
    if (!tile->Create(GetParticipantName(streamId), kFirstTileRect))
        return;
    tile->Show();
    m_tiles.push_back(std::move(tile));
    // Entries are numbered by position in the stream list, so a new stream can shift the numbers;
    // PlaceTiles reports them afresh.
    ClearSharedWindowEntries();
}

bool CVideoWindowHighRes::FollowStreams()
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    if (!layout)
        return false;
    const std::size_t before = m_tiles.size();
    // Departed streams are removed before new ones are added, so the two effects can be told apart
    // below.
    const std::size_t removed =
        std::erase_if(m_tiles, [layout](const auto& tile) { return !layout->HasStream(tile->GetStreamId()); });
    for (const CVideoLayoutMetrics& stream : layout->GetStreams())
        AddTile(stream.streamId);
    // The second test catches additions alone: 3 tiles, none removed and one added gives 4, which
    // differs from 3 - 0. A stream whose tile failed to be created leaves the count as it was and
    // is no change.
    const bool changed = removed > 0 || m_tiles.size() != before - removed;
    if (changed)
        ClearSharedWindowEntries();
    return changed;
}

bool CVideoWindowHighRes::IsReportingToPresenter() const
{
    // A minimised window has an empty client rectangle, so it is not reported, just like a hidden
    // one.
    return IsPresenting() && !GetClientRect().IsRectEmpty() && IsVisible();
}

void CVideoWindowHighRes::RefreshLayout()
{
    const bool reportToPresenter = IsReportingToPresenter();
    if (m_panel)
        m_panel->PositionPanel();
    PlaceTiles(reportToPresenter);
    // Repaints what lies around the tiles, such as the placeholder, whose place depends on the
    // same layout.
    Invalidate(false);
}

// Moves the tiles to the model's rectangles. The index sent to the presenter is the position in
// the stream list, not in m_tiles: the third stream goes out as 2 even when the second has no
// tile.
void CVideoWindowHighRes::PlaceTiles(bool reportToPresenter)
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    if (!layout)
        return;
    auto* presenter = reportToPresenter ? Manager().GetHostInfoPresenterController(false) : nullptr;
    // Held by value: moving a tile sends messages, and the index must stay valid whatever they set
    // off.
    const VideoLayoutStreams streams = layout->GetStreams();
    for (int index = 0; index < static_cast<int>(streams.size()); ++index)
    {
        const CVideoLayoutMetrics& stream = streams[index];
        for (const auto& tile : m_tiles)
        {
            if (tile->GetStreamId() != stream.streamId)
                continue;
            tile->MoveWindow(stream.rect, true);
            tile->Invalidate(false);
            // The layout's rectangles are in client coordinates, while the presenter is given
            // screen coordinates.
            if (presenter)
                presenter->SetSharedWindow({Handle(), nullptr, ClientToScreen(stream.rect), index});
        }
    }
}

void CVideoWindowHighRes::ClearSharedWindowEntries()
{
    // Before creation and after destruction there is no handle by which to recognise the window's
    // entries.
    if (!IsPresenting() || !Handle())
        return;
    auto* presenter = Manager().GetHostInfoPresenterController(false);
    if (!presenter)
        return;
    // A copy: clearing an entry takes it off the list.
    const std::vector<SharedWindow> entries = presenter->GetModel().GetScreenCaptureCommandModel().GetSharedWindows();
    for (const SharedWindow& entry : entries)
    {
        // The list may hold other windows' entries, which must stay. An empty rectangle under the
        // same handle and index is what clears one.
        if (entry.window == Handle())
            presenter->SetSharedWindow({Handle(), nullptr, {}, entry.index});
    }
}

// Tells the layout controller how much room to leave around the tiles. It has to run again when
// the view, the orientation or the panel's size changes, since all three enter the sums.
void CVideoWindowHighRes::UpdateFrameInsets()
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    if (!layout)
        return;
    const IVideoWindowLayoutHighResModel& model = layout->GetModel();
    if (model.IsExpanded())
    {
        // The dialog frame counts on all four sides; the caption adds to the top and the gap of
        // the thumbnail band to the bottom.
        const int side = ScaledSystemMetric(SM_CXDLGFRAME) + kVideoExpandedMargin;
        const int top = ScaledSystemMetric(SM_CYDLGFRAME) + ScaledSystemMetric(SM_CYSMCAPTION) + kVideoExpandedMargin;
        const int bottom = ScaledSystemMetric(SM_CYDLGFRAME) + kVideoThumbBandGap + kVideoExpandedMargin;
        return layout->SetFrameMargins(side, top, side, bottom);
    }

    const CRect panel = m_panel ? m_panel->GetWindowRect() : CRect();
    // The panel's extent is its size in the direction in which it takes room from the tiles: its
    // width when the controls lie beside each other, otherwise its height.
    const int panelExtent = model.GetControlsBeside() ? panel.Width() : panel.Height();
    const int sides = ScaledSystemMetric(SM_CXBORDER) + kVideoFrameMargin;
    const int ends = ScaledSystemMetric(SM_CYBORDER) + kVideoFrameMargin;
    // A horizontal strip has the panel at its right, a vertical one below. With a border of 1, a
    // panel margin of 5 and an extent of 40, that side gets 1 + 2 * 5 + 40 = 51.
    if (model.GetWindowOrientation() == VideoWindowOrientation::Horizontal)
        layout->SetFrameMargins(sides, ends, ScaledSystemMetric(SM_CXBORDER) + 2 * kVideoPanelMargin + panelExtent,
                                ends);
    else
        layout->SetFrameMargins(sides, ends, sides,
                                ScaledSystemMetric(SM_CYBORDER) + 2 * kVideoPanelMargin + panelExtent);
}

// The panel is refreshed first because UpdateFrameInsets, at the end, reads its window rectangle.
void CVideoWindowHighRes::ApplyLayoutStyle()
{
    if (m_panel)
        m_panel->RefreshForLayout();
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    if (layout && layout->IsExpanded())
        ModifyStyle(WS_BORDER, WS_CAPTION);
    else
        ModifyStyle(WS_CAPTION, WS_BORDER);
    // The system keeps the old frame after a style change until SWP_FRAMECHANGED makes it
    // calculate the frame again. The other flags leave place, size, order and activation alone.
    SetWindowPos(nullptr, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Invalidate(false);
    UpdateWindow();
    UpdateFrameInsets();
}

// Whether the user may press the share button; the panel's tool tip says why not.
void CVideoWindowHighRes::UpdateShareEnable()
{
    if (!m_panel)
        return;
    const auto* compressor = Manager().GetVideoCompressorController(false);
    const auto* decompressor = Manager().GetVideoDecompressorController(false);
    const auto* settings = Manager().GetControlSettingsController(false);
    // Stays false when a request is pending or there is no compressor controller, so a second
    // request cannot be started meanwhile.
    bool enabled = false;
    // Somebody who is sharing must be able to stop, whatever the device, the slots or the webcam
    // setting say.
    if (compressor && compressor->GetModel().IsSharing())
        enabled = true;
    else if (compressor && !compressor->GetModel().IsSharingRequestPending())
    {
        // An owner or presenter needs no permission; others depend on the meeting's webcam
        // setting, and a missing settings controller counts as refusal.
        const bool allowed =
            Manager().IsLocalUserOwnerOrPresenter() || (settings && settings->GetModel().IsWebcamAllowed());
        enabled = compressor->GetModel().IsVideoDeviceAvailable() && compressor->GetModel().IsStreamSlotFree() &&
                  allowed && decompressor && decompressor->GetModel().IsVideoEnabledOnServer();
    }
    // The server right is tested last and overrides the rest, even while a webcam is being shared.
    if ((Manager().GetMasterServerRights() & kRightShareWebcam) == 0)
        enabled = false;
    m_panel->SetShareEnabled(enabled);
}

void CVideoWindowHighRes::UpdateTitle()
{
    SetText(LoadLocalizedString(L"Video"));
    RefreshLayout();
}

// Brings the real window in line with the stored place and visibility. It runs on changes to the
// video window's entry in the position model.
void CVideoWindowHighRes::ApplyVisibility()
{
    const HWND mainWindow = Manager().GetMainWindowHandle();
    // With the main window minimised nothing is applied, except while presenting, when the video
    // window lives on without it.
    if (!IsPresenting() && mainWindow && ::IsIconic(mainWindow))
        return;
    const auto* positions = Manager().GetWindowPositionController(false);
    if (!positions)
        return;
    const IWindowPositionModel& model = positions->GetModel();
    const bool meetingRoom = IsMeetingRoomMode();
    if (meetingRoom)
    {
        // In meeting-room mode the window is put on top for good, which is why the bring-to-front
        // step below leaves it out: that step ends with HWND_NOTOPMOST.
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE);
        SetForeground();
    }
    if (model.IsStoredWindowVisible(kVideoWindow))
    {
        // Moved before it is shown, so that it does not appear at its old place first.
        MoveWindow(model.GetStoredWindowRect(kVideoWindow), true);
        // Opened, it stands in front of the client's other windows; shown without activation alone, it would keep its
        // old place behind them.
        if (!IsVisible())
        {
            m_quietShow.Shown();
            SetWindowPos(HWND_TOP, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        if (model.IsBringToFrontRequested(kVideoWindow) && !meetingRoom)
        {
            // Going topmost and back raises the window above the ordinary windows without leaving
            // it pinned there.
            SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE);
            SetForeground();
            SetWindowPos(HWND_NOTOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE);
        }
        // Comes after showing, because IsReportingToPresenter needs a visible window.
        RefreshLayout();
        return;
    }
    if (!IsVisible())
        return;
    // The rectangle is read before hiding, as it marks the part of the screen that the window
    // uncovers.
    const CRect rect = GetWindowRect();
    Show(false);
    RedrawWindowsAtRectCorners(rect.left, rect.top, rect.right, rect.bottom);
    // Once hidden, the window is no longer reported by PlaceTiles, so the cleared entries do not
    // come back.
    ClearSharedWindowEntries();
}

void CVideoWindowHighRes::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::Webcam)
        UpdateShareEnable();
}

void CVideoWindowHighRes::OnLayoutUpdate(VideoLayoutHint hint)
{
    switch (hint)
    {
    case VideoLayoutHint::StreamAdded:
    case VideoLayoutHint::StreamRemoved:
        // The streams may have been laid out before they came, within the same turn.
        if (FollowStreams())
            RefreshLayout();
        UpdateShareEnable();
        break;
    case VideoLayoutHint::StreamsLaidOut:
        RefreshLayout();
        break;
    case VideoLayoutHint::Style:
        ApplyLayoutStyle();
        break;
    case VideoLayoutHint::WindowRect:
        // The m_layout observer saved this rectangle when the change was announced. It is empty
        // until the first announcement, and then the window stays where it is.
        if (!m_announcedRect.IsRectEmpty())
            MoveWindow(m_announcedRect, true);
        Invalidate(false);
        break;
    case VideoLayoutHint::Maximized:
        // ToggleMaximized and the system's callbacks change the state in the controller; the
        // resizing that follows from it starts here.
        if (const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel())
            ApplyMaximized(layout->IsMaximized());
        break;
    default:
        break;
    }
}

void CVideoWindowHighRes::OnCompressorUpdate(VideoCompressorHint hint)
{
    switch (hint)
    {
    case VideoCompressorHint::DeviceAvailable:
    case VideoCompressorHint::StreamSlotFree:
    case VideoCompressorHint::SendSharingRequest:
    case VideoCompressorHint::SharingRequestState:
        // The panel's state matters only while there is a window to show it.
        if (IsWindow())
            UpdateShareEnable();
        break;
    case VideoCompressorHint::EncoderStarted:
    case VideoCompressorHint::EncoderStopped:
        // A webcam that is shared can always be stopped; and the placeholder comes and goes with it.
        UpdateShareEnable();
        Invalidate(false);
        break;
    default:
        break;
    }
}

void CVideoWindowHighRes::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        UpdateTitle();
}

CVideoWindowLayoutHighResController* CVideoWindowHighRes::GetLayout() const
{
    // May be null; callers test the result, or are reached only after a test.
    return Manager().GetVideoWindowLayoutHighResController(false);
}

const IVideoWindowLayoutHighResModel* CVideoWindowHighRes::GetLayoutModel() const
{
    const CVideoWindowLayoutHighResController* const layout = GetLayout();
    return layout ? &layout->GetModel() : nullptr;
}

} // namespace CorvaneClient
