/*
 * Joins five observed models into one picture on the tab's button, and opens, places and closes
 * the participant window. Notices from the models change the connection flag or the blink count,
 * and UpdateIcon picks the image from these and from the models' present state. A click or an
 * activation notice from the tab ends in ToggleParticipantWindow, which notes in m_placedAt where
 * it put the window; FollowTab later compares that place with the window's present one to decide
 * whether to move it along. The subscriptions begin when the button's window is created and end
 * when it is destroyed.
 */
#include "client/participants/ParticipantButton.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "models/InputStreamId.h"
#include "models/display/DisplayInfo.h"
#include "models/sharing/HostInfo.h"
#include "registrations/LayoutMetrics.h"
#include "resources/participants/ParticipantsIds.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

constexpr UINT kBlinkPeriodMs = 1000;
constexpr int kLastBlink = 5;
constexpr ScaledMetric kDefaultWidth{280};
constexpr ScaledMetric kDefaultHeight{200};
constexpr int kYellowDelaySeconds = 6;
constexpr int kRedDelaySeconds = 11;
constexpr int kMsPerSecond = 1000;
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
bool IsParticipantWindowVisible()
{
    const CWindowPositionController* positions = g_pControllerManager->GetWindowPositionController(false);
    return positions && positions->GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup);
}

} // namespace

// The nearest monitor is taken, so a corner that lies off every screen still finds one. Its whole
// area counts, taskbar included. On a monitor from 0 to 1920, a rectangle from 1800 to 2080 moves
// left by 160 and then spans 1640 to 1920. Without monitor data the rectangle comes back
// unchanged.
CRect FitRectToMonitorAtPoint(const CRect& rect)
{
    MONITORINFO monitor{sizeof monitor};
    if (!::GetMonitorInfoW(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &monitor))
        return rect;
    const CRect area = monitor.rcMonitor;
    CRect fitted = rect;
    if (fitted.left < area.left)
        fitted.OffsetRect(area.left - fitted.left, 0);
    else if (fitted.right > area.right)
        fitted.OffsetRect(area.right - fitted.right, 0);
    if (fitted.top < area.top)
        fitted.OffsetRect(0, area.top - fitted.top);
    else if (fitted.bottom > area.bottom)
        fitted.OffsetRect(0, area.bottom - fitted.bottom);
    return fitted;
}

CParticipantButton::CParticipantButton(const CDisplayInfo* owner) : m_owner(owner)
{
    On<WM_CREATE>(&CParticipantButton::OnCreate);
    On<WM_DESTROY>(&CParticipantButton::OnDestroy);
    On<WM_LBUTTONUP>(&CParticipantButton::OnLButtonUp);
}

CParticipantButton::~CParticipantButton()
{
    StopTimer(kBlinkTimer);
    UnsubscribeAll();
}

int CParticipantButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CParticipantButton::OnCreate Failed");
        return -1;
    }
    const CControllerManager& manager = *g_pControllerManager;
    m_windowPosition.Subscribe(manager.GetWindowPositionController(false), NotifyNow::Yes);
    // Only this controller is used at once, to reach its state model, so it is tested for null
    // first; the others are handed over as they come.
    if (const auto* connection = manager.GetConferenceServerConnectionController(false))
        m_connection.Subscribe(connection->GetStateModel(), NotifyNow::Yes);
    m_participantList.Subscribe(manager.GetParticipantListController(false), NotifyNow::Yes);
    m_tab.Subscribe(manager.GetCorvaneTabController(false));
    m_conversations.Subscribe(manager.GetConversationDataController(false), NotifyNow::Yes);
    m_connected = true;
    UpdateIcon();
    return 0;
}

// The observers let go before the default handling, so that their notices no longer reach the
// button while its window goes away.
void CParticipantButton::OnDestroy()
{
    UnsubscribeAll();
    Default();
}

void CParticipantButton::UnsubscribeAll()
{
    m_windowPosition.Unsubscribe();
    m_connection.Unsubscribe();
    m_participantList.Unsubscribe();
    m_tab.Unsubscribe();
    m_conversations.Unsubscribe();
}

void CParticipantButton::UpdateIcon()
{
    if (!m_connected)
        return SetImageResource(IDB_PARTICIPANTS_NOT_CONNECTED);
    const CControllerManager& manager = *g_pControllerManager;
    const bool chatOn = m_conversations.IsSubscribed() && m_conversations->IsChatEnabledOnServer();
    // Odd counts are lit. kStaysLit is 999, odd as well, so the highlight remains once the
    // blinking has ended.
    const bool highlight = m_blinkCount % 2 == 1;
    const CHostInfo* const host = manager.GetHostInfo();
    // Can be true only on the presenter's own client; a presenter id of 0 counts as no presenter
    // and is ruled out before the ids are compared.
    const bool lagging = host && host->GetPresenterId() != 0 && host->GetPresenterId() == manager.GetMyUserId() &&
                         m_participantList.IsSubscribed() && m_participantList->GetListFlag();
    const bool requests = m_participantList.IsSubscribed() && m_participantList->IsAnyoneRequesting() &&
                          manager.IsLocalUserOwnerOrPresenter();
    UINT image = 0;
    // A request for the microphone takes turns with the chat highlight: while the button blinks,
    // the request shows on the even counts and the new message on the odd ones. At kStaysLit the
    // request wins, or the lasting highlight would hide it.
    if (requests && (!highlight || m_blinkCount == kStaysLit))
        image = lagging ? IDB_PARTICIPANTS_REQUEST_LAGGING : IDB_MICROPHONE_REQUESTED;
    else if (!chatOn)
        image = lagging ? IDB_PARTICIPANTS_LAGGING : IDB_PARTICIPANTS;
    else if (lagging)
        image = highlight ? IDB_PARTICIPANTS_NEW_CHAT_LAGGING : IDB_PARTICIPANTS_CHAT_LAGGING;
    else
        image = highlight ? IDB_PARTICIPANTS_NEW_CHAT : IDB_PARTICIPANTS_CHAT;
    SetImageResource(image);
}

void CParticipantButton::OnConversationDataUpdate(ConversationHint hint, const SConversationUpdate& update)
{
    if (!IsVisible())
    {
        m_blinkCount = 0;
        return UpdateIcon();
    }
    if (!m_conversations->IsChatEnabledOnServer() || hint != ConversationHint::Message ||
        update.userId == g_pControllerManager->GetMyUserId())
        return;
    StartTimer(kBlinkTimer, kBlinkPeriodMs, true);
    m_blinkCount = 1;
    UpdateIcon();
}

// Five steps of a second, lit on the odd ones; then lit until the participant window is opened.
void CParticipantButton::OnTimer(int timerId)
{
    if (g_pControllerManager->IsExiting() || timerId != kBlinkTimer)
        return;
    // The test reads the count before raising it. From 1, four ticks give 2, 3, 4 and 5; the fifth
    // finds 5 and ends the blinking, with 0 if the participant window is open and kStaysLit if it
    // is not.
    if (m_blinkCount++ == kLastBlink)
    {
        m_blinkCount = IsParticipantWindowVisible() ? 0 : kStaysLit;
        StopTimer(kBlinkTimer);
    }
    UpdateIcon();
}

void CParticipantButton::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != WindowKind::ParticipantPopup)
        return;
    const bool visible = IsParticipantWindowVisible();
    // Follows the window itself and not the click, so the button also comes up when the window is
    // closed in another way.
    SetPressed(visible);
    if (visible)
        m_blinkCount = 0;
}

void CParticipantButton::OnConferenceServerConnectionStateUpdate()
{
    switch (m_connection->GetConnectionState())
    {
    case ConferenceServerState::NotConnected:
    case ConferenceServerState::Recovering:
        m_connected = false;
        break;
    case ConferenceServerState::Connected:
        m_connected = true;
        break;
    // Any other state leaves the flag as it was.
    default:
        break;
    }
    if (IsWindow())
        UpdateIcon();
}

// A delay changes the frame that DrawDelayFrame draws and not the image, so a redraw is enough,
// and only for this user's own delay.
void CParticipantButton::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint == ParticipantListHint::TalkState || hint == ParticipantListHint::ListFlag)
        UpdateIcon();
    else if (hint == ParticipantListHint::Delay && change.participantId == g_pControllerManager->GetMyUserId())
        Invalidate();
}

// A balloon of this button's display was clicked.
void CParticipantButton::OnCorvaneTabUpdate(TabHint hint, int windowId)
{
    if (!m_owner || windowId != m_owner->GetWindowKey() || !IsValidWindowIndex(windowId))
        return;
    if (hint == TabHint::Changed)
        return FollowTab(windowId);
    if (hint != TabHint::ParticipantsButtonActivated)
        return;
    if (CClientApp::GetClientMode() != ClientMode::MeetingRoom && !IsVisible())
        return;
    ToggleParticipantWindow();
}

void CParticipantButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (ReleaseClick(keys, point))
        ToggleParticipantWindow();
}

CRect CParticipantButton::GetParticipantWindowRect() const
{
    return GetParticipantWindowRect(ClientToScreen(GetClientRect()));
}

// Takes the stored size, but at least the default one: at a scale of 1, a stored 250 by 400 gives
// 280 by 400. The tab's edge then decides the side: at the top the window hangs below the button,
// at the bottom it stands above it, and at the left or right it lies beside it. The tab's popup
// offset is added last.
CRect CParticipantButton::GetParticipantWindowRect(const CRect& button) const
{
    const IWindowPositionModel& positions = g_pControllerManager->GetWindowPositionController()->GetModel();
    const CRect saved = positions.GetStoredWindowRect(WindowKind::ParticipantPopup);
    const int width = std::max<int>(kDefaultWidth, saved.Width());
    const int height = std::max<int>(kDefaultHeight, saved.Height());
    const int windowId = m_owner ? m_owner->GetWindowKey() : kNoWindowKey;
    const ICorvaneTabModel& tab = g_pControllerManager->GetCorvaneTabController()->GetModel();
    CRect rect;
    switch (tab.GetTabEdge(windowId))
    {
    case TabEdge::Top:
        rect = {button.left, button.bottom, button.left + width, button.bottom + height};
        break;
    case TabEdge::Left:
        rect = {button.right, button.top, button.right + width, button.top + height};
        break;
    case TabEdge::Right:
        rect = {button.left - width, button.top, button.left, button.top + height};
        break;
    case TabEdge::Bottom:
        rect = {button.left, button.top - height, button.left + width, button.top};
        break;
    default:
        break;
    }
    rect.OffsetRect(tab.GetPopupOffset(windowId));
    return rect;
}

// The tab moves, changes its edge or opens its audio strip, which would then lie under the participant window: a
// window that stands where this button put it goes along to its place beside the button, as if opened now. One that
// the user moved stays where it is.
void CParticipantButton::FollowTab(int windowId)
{
    if (!m_placedAt || !IsVisible() || !IsParticipantWindowVisible())
        return;
    CWindowPositionController& positions = *g_pControllerManager->GetWindowPositionController();
    const CRect current = positions.GetModel().GetStoredWindowRect(WindowKind::ParticipantPopup);
    // Only the corner is compared, so a window resized at its right or bottom edge still follows.
    // Any other corner means that it was moved since; the mark is dropped, and later changes of
    // the tab leave the window alone until this button places it again.
    if (current.TopLeft() != *m_placedAt)
        return m_placedAt.reset();
    const CRect button = GetScreenRectFromTab(windowId);
    // The button's place is not known now. The mark is kept, so a later notice can still move the
    // window.
    if (button.IsRectEmpty())
        return;
    const CRect placed = FitRectToMonitorAtPoint(GetParticipantWindowRect(button));
    if (placed == current)
        return;
    m_placedAt = placed.TopLeft();
    positions.HandleSetWindowPos(WindowKind::ParticipantPopup, placed, false);
}

// The button's place as the tab model now has it: the tab moves itself, and this button with it, on the same notice
// that the button hears, perhaps later.
CRect CParticipantButton::GetScreenRectFromTab(int windowId) const
{
    const CWindow tab = GetParent();
    if (!tab)
        return {};
    const ICorvaneTabModel& model = g_pControllerManager->GetCorvaneTabController()->GetModel();
    CRect rect = model.GetTabDataRect(windowId, TabElement::ParticipantsButton);
    if (rect.IsRectEmpty())
        return {};
    // The model gives the button's place within the tab, and the tab's within its parent. Their
    // sum is in the parent's client coordinates, so the parent converts it to the screen; the
    // tab's own window may not have moved yet.
    rect.OffsetRect(model.GetTabRect(TabFrame::Parent, windowId).TopLeft());
    return tab.GetParent().ClientToScreen(rect);
}

void CParticipantButton::ToggleParticipantWindow()
{
    StopTimer(kBlinkTimer);
    m_blinkCount = 0;
    UpdateIcon();
    CWindowPositionController& positions = *g_pControllerManager->GetWindowPositionController();
    if (IsParticipantWindowVisible())
        return positions.ToggleWindowVisible(WindowKind::ParticipantPopup);
    // The place is set before the window is shown, so that it does not appear at its old place
    // first. The corner is noted after the fit to the monitor, since FollowTab compares it with
    // where the window really stands.
    const CRect placed = FitRectToMonitorAtPoint(GetParticipantWindowRect());
    m_placedAt = placed.TopLeft();
    positions.HandleSetWindowPos(WindowKind::ParticipantPopup, placed, false);
    positions.ToggleWindowVisible(WindowKind::ParticipantPopup);
}

// The order matters: the frame is a filled rectangle, which would cover the content if it were
// drawn last and be covered by the face if it were drawn first.
void CParticipantButton::DrawButton(const DRAWITEMSTRUCT& item, CDC dc)
{
    DrawFace(item, dc);
    DrawDelayFrame(dc);
    DrawContent(item, dc);
}

// Only a viewer lags behind the meeting.
void CParticipantButton::DrawDelayFrame(CDC dc) const
{
    if (g_pControllerManager->GetApplicationState() != AppState::Viewer || !m_participantList.IsSubscribed())
        return;
    // Whole seconds, rounded down: 5999 ms gives 5 and no frame, 6000 gives yellow, 10999 gives 10
    // and is still yellow, and 11000 gives red.
    const int seconds = m_participantList->FindParticipant(g_pControllerManager->GetMyUserId()).delayMs / kMsPerSecond;
    if (seconds < kYellowDelaySeconds)
        return;
    CRect rect = GetClientRect();
    rect.InflateRect(-1, -1);
    const CAutoBrush brush(dc, seconds < kRedDelaySeconds ? kYellow : kRed);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace CorvaneClient
