#include "client/video/WebCamButton.h"

#include "controllers/ControllerManager.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "models/sharing/HostInfo.h"
#include "registrations/LayoutMetrics.h"
#include "resources/video/VideoIds.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

constexpr WindowKind kVideoWindow = WindowKind::VideoPopup;
constexpr int kLargeIconFrom = 24; // an icon size from which the larger pictures are used
constexpr int kLastWindowIndex = 64;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

bool IsValidWindowIndex(int index)
{
    return index >= 0 && index <= kLastWindowIndex;
}

} // namespace

CWebCamButton::CWebCamButton(const CDisplayInfo& owner) : m_owner(owner)
{
    On<WM_CREATE>(&CWebCamButton::OnCreate);
    On<WM_DESTROY>(&CWebCamButton::OnDestroy);
    On<WM_LBUTTONDOWN>(&CWebCamButton::OnLButtonDown);
    On<WM_LBUTTONUP>(&CWebCamButton::OnLButtonUp);
}

CWebCamButton::~CWebCamButton()
{
    UnsubscribeAll();
}

int CWebCamButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CWebCamButton::OnCreate Failed");
        return -1;
    }
    UpdateWebcamIcon();
    m_positions.Subscribe(Manager().GetWindowPositionController(false), NotifyNow::Yes);
    m_compressor.Subscribe(Manager().GetVideoCompressorController(false));
    m_decompressor.Subscribe(Manager().GetVideoDecompressorController(false));
    m_tab.Subscribe(Manager().GetCorvaneTabController(false));
    m_tabShown.Subscribe(Manager().GetCorvaneTabController(false));
    return 0;
}

void CWebCamButton::OnDestroy()
{
    UnsubscribeAll();
    Default();
}

void CWebCamButton::UnsubscribeAll()
{
    m_positions.Unsubscribe();
    m_compressor.Unsubscribe();
    m_decompressor.Unsubscribe();
    m_tab.Unsubscribe();
    m_tabShown.Unsubscribe();
}

void CWebCamButton::UpdateWebcamIcon()
{
    const auto* compressor = Manager().GetVideoCompressorController(false);
    const bool sharing = compressor && compressor->GetModel().IsSharing();
    const bool large = GetIconWidth() >= kLargeIconFrom;
    if (large)
        SetImageResource(sharing ? IDB_WEBCAM_SHARING_LARGE : IDB_WEBCAM_LARGE);
    else
        SetImageResource(sharing ? IDB_WEBCAM_SHARING : IDB_WEBCAM);
}

void CWebCamButton::OnLButtonDown(UINT keys, CPoint point)
{
    m_clickShows = !IsVideoWindowVisible();
    CTextIconButton::OnLButtonDown(keys, point);
}

// A remote webcam that started between the press and the release may have opened the window already: the click does
// what the button offered when it was pressed.
void CWebCamButton::OnLButtonUp(UINT keys, CPoint point)
{
    const std::optional<bool> shows = std::exchange(m_clickShows, std::nullopt);
    if (!ReleaseClick(keys, point))
        return;
    ClearPopupFlag();
    if (!shows || *shows != IsVideoWindowVisible())
        ToggleVideoWindow();
}

void CWebCamButton::ClearPopupFlag()
{
    if (auto* layout = Manager().GetVideoWindowLayoutHighResController(false))
        layout->SetVideoPopupOpen(false);
}

bool CWebCamButton::IsVideoWindowVisible() const
{
    const auto* positions = Manager().GetWindowPositionController(false);
    return positions && positions->GetModel().IsStoredWindowVisible(kVideoWindow);
}

void CWebCamButton::ToggleVideoWindow()
{
    auto* positions = Manager().GetWindowPositionController(false);
    auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    if (!positions || !layout)
        return;
    CRect rect = positions->GetModel().GetStoredWindowRect(kVideoWindow);
    if (!layout->GetModel().IsVideoWindowPlaced())
    {
        rect = StepAsideForParticipantWindow(ComputeDefaultVideoWindowRect(rect.Size()));
        layout->SetVideoWindowPlaced(true);
    }
    rect = layout->KeepOnScreen(rect);
    if (!IsVideoWindowVisible())
        positions->HandleSetWindowPos(kVideoWindow, rect, false);
    positions->ToggleWindowVisible(kVideoWindow);
}

// Both windows open below their buttons on the tab, and the participant window, pushed back onto the screen, can lie
// where the video window would stand. The video window then opens in front and would hide the participant window's
// title and names; beside it, on a side where the screen has room, both are seen whole.
CRect CWebCamButton::StepAsideForParticipantWindow(const CRect& rect) const
{
    const auto* positions = Manager().GetWindowPositionController(false);
    const auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    if (!positions || !layout || !positions->GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup))
        return rect;
    const CRect participants = positions->GetModel().GetStoredWindowRect(WindowKind::ParticipantPopup);
    if (!rect.Intersects(participants))
        return rect;
    for (const int left : {participants.left - rect.Width(), participants.right})
    {
        const CRect beside(CPoint(left, rect.top), rect.Size());
        if (layout->KeepOnScreen(beside) == beside)
            return beside;
    }
    return rect;
}

// Beside the button, on the side away from the screen's edge where the tab is.
CRect CWebCamButton::ComputeDefaultVideoWindowRect(CSize size) const
{
    const int w = std::max<int>(kVideoWindowMinWidth, size.cx);
    const int h = std::max<int>(kVideoWindowMinHeight, size.cy);
    const CRect c = GetClientRect();
    const CHostInfo* const hostInfo = Manager().GetHostInfo();
    const auto* tabs = Manager().GetCorvaneTabController(false);
    const int windowId = m_owner.GetWindowKey();

    CRect rect(c.left, c.bottom, c.left + w, c.bottom + h);
    if (hostInfo && hostInfo->GetPresenterId() != 0 && tabs)
    {
        switch (tabs->GetModel().GetTabEdge(windowId))
        {
        case TabEdge::Top:
            rect = {c.right - w, c.bottom, c.right, c.bottom + h};
            break;
        case TabEdge::Left:
            rect = {c.right, c.bottom - h, c.right + w, c.bottom};
            break;
        case TabEdge::Right:
            rect = {c.left - w, c.bottom - h, c.left, c.bottom};
            break;
        case TabEdge::Bottom:
            rect = {c.right - w, c.top - h, c.right, c.top};
            break;
        default:
            break;
        }
    }
    // The button's own place on the screen already holds the tab's and the element's.
    if (tabs)
    {
        const CPoint offset = tabs->GetModel().GetPopupOffset(windowId);
        rect.OffsetRect(offset.x, offset.y);
    }
    return ClientToScreen(rect);
}

void CWebCamButton::OnVideoStreamsChanged(VideoDecompressorHint hint)
{
    const auto* layout = Manager().GetVideoWindowLayoutHighResController(false);
    if (!layout || !layout->GetModel().IsVideoPopupOpen())
        return;
    // The streams as they are now: one that came and went since the last look opens nothing.
    const auto* decompressor = Manager().GetVideoDecompressorController(false);
    const bool anyStream = decompressor && !decompressor->GetModel().GetStreamIds().empty();
    if (hint == VideoDecompressorHint::StreamAdded)
    {
        if (anyStream && !IsVideoWindowVisible())
            ToggleVideoWindow();
        return;
    }
    if (hint != VideoDecompressorHint::StreamRemoved || !IsVideoWindowVisible())
        return;
    const auto* compressor = Manager().GetVideoCompressorController(false);
    if (!anyStream && !(compressor && compressor->GetModel().IsSharing()))
        ToggleVideoWindow();
}

void CWebCamButton::OnWindowPositionUpdate(WindowKind kind)
{
    // Hint 0 is also the notice of the subscription.
    if (kind == kVideoWindow || kind == WindowKind::ConferenceList)
        SetPressed(IsVideoWindowVisible());
}

void CWebCamButton::OnCompressorUpdate(VideoCompressorHint hint)
{
    if (hint == VideoCompressorHint::EncoderStarted || hint == VideoCompressorHint::EncoderStopped)
        UpdateWebcamIcon();
}

void CWebCamButton::OnDecompressorUpdate(VideoDecompressorHint hint)
{
    if (IsVisible())
        OnVideoStreamsChanged(hint);
}

void CWebCamButton::FollowTabShown()
{
    const int windowId = m_owner.GetWindowKey();
    if (!m_tabShown.IsSubscribed() || !IsValidWindowIndex(windowId))
        return;
    Show(m_tabShown->IsElementShown(TabElement::VideoButton) &&
         !m_tabShown->GetTabDataRect(windowId, TabElement::VideoButton).IsRectEmpty());
}

void CWebCamButton::OnTabUpdate(TabHint hint, int windowId)
{
    if (windowId != m_owner.GetWindowKey())
        return;
    if (hint == TabHint::VideoButtonActivated)
    {
        ClearPopupFlag();
        if (IsVisible())
            ToggleVideoWindow();
    }
}

} // namespace CorvaneClient
