// The conference window's balloons at the tab: chat messages, remote control and notifications; in the meeting
// room, short-lived notices that the base stacks at the tab's tool-tip point.
#include "client/conference/ConferenceWindow.h"

#include "client/participants/NotificationCellFactory.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr int kBubbleOffsetX = 10;
constexpr int kBubbleOffsetY = 3;
constexpr ScaledMetric kTabShiftBase{8};
constexpr ScaledMetric kTabShiftStep{2};
constexpr UINT kChatNoticeMs = 30000;
constexpr UINT kShortNoticeMs = 5000;

std::wstring ChatNoticeText()
{
    return LoadLocalizedString(L"You've received a chat message");
}
} // namespace

bool CConferenceWindow::IsMainWindow() const
{
    const CWinApp* const app = CWinApp::Get();
    return app && app->GetMainWnd() == this;
}

// The notification balloon lists the notification model's items; its close button hides them all.
void CConferenceWindow::CreateNotificationBalloon()
{
    const bool meetingRoom = GetClientMode() == ClientMode::MeetingRoom;
    m_notificationBubble = std::make_unique<CBubbleWindow>(&m_viewerDisplayInfo);
    m_notificationBubble->SetCloseHidesNotifications(true);
    m_notificationBubble->SetCellFactory(&CNotificationCellFactory::Get(), &m_viewerDisplayInfo);
    m_notificationBubble->Create(meetingRoom ? CWindow() : CWindow(this));
    m_notificationBubble->SetBubbleType(BubbleType::NotificationList);
    m_notificationBubble->SetShape(CBubbleWindowBase::Shape::Square);
    m_notificationBubble->SetAnchor(meetingRoom ? CBubbleWindowBase::NONE : CBubbleWindowBase::TOP_RIGHT);
    if (const CNotificationController* notifications = g_pControllerManager->GetNotificationController(false))
        m_notificationBubble->LoadNotifications(notifications->GetModel());
}

CBubbleWindow& CConferenceWindow::GetOrCreateBubble(std::unique_ptr<CBubbleWindow>& balloon, BubbleType type,
                                                    bool parented)
{
    if (!balloon)
    {
        balloon = std::make_unique<CBubbleWindow>(&m_viewerDisplayInfo);
        balloon->SetBubbleType(type);
        balloon->Create(parented ? CWindow(this) : CWindow());
    }
    return *balloon;
}

// `shown` are the notices placed before this one that stand on the screen, or are about to.
void CConferenceWindow::PlaceBubbleAtTab(CBubbleWindow& balloon, std::span<const CRect> shown) const
{
    const CBubbleWindow::CPlacement placing(balloon);
    const ICorvaneTabModel& tab = g_pControllerManager->GetCorvaneTabController()->GetModel();
    if (GetClientMode() == ClientMode::MeetingRoom)
    {
        balloon.SetWidthLimit(0);
        const CPoint point = tab.GetGlobalToolTipPoint();
        return balloon.MoveTo(point.x, point.y);
    }
    // The tab is on the presenter's desktop, which the meeting panel takes the place of, and which comes with the
    // presenter's first picture: until then the toolbar stands where the tab will be, and the tab has no place yet.
    const bool tabHolderShown = m_tabHolder && (m_tabHolder->GetStyle() & WS_VISIBLE);
    if (!tab.IsTabShown() || !HasPresenter() || IsPresenterReconnecting() || !tabHolderShown)
    {
        PlaceBubbleBelowToolbar(balloon);
        return CBubbleWindow::StandClear(balloon, shown, kBubbleOffsetY);
    }
    balloon.SetWidthLimit(0);
    const int windowId = m_viewerDisplayInfo.GetWindowKey();
    CRect rect = tab.GetTabRect(TabFrame::Parent, windowId);
    rect.OffsetRect(kTabShiftBase + 2 * kTabShiftStep, 0);
    rect = (m_tabHolder ? CWindow(m_tabHolder.get()) : CWindow(this)).ClientToScreen(rect);
    CBubbleWindow::PlaceAtTab(balloon, kBubbleOffsetX, kBubbleOffsetY, rect, tab.GetTabDistance(windowId),
                              tab.GetTabEdge(windowId), tab.GetTabDistanceEdge(windowId), true);
    CBubbleWindow::StandClear(balloon, shown, kBubbleOffsetY);
    StandClearOfTheParticipantWindow(balloon, rect, tab.GetTabEdge(windowId));
}

// The participant window opens beside the tab's participant button, near the end of the tab where the short notices
// stand, and a notice there would cover its title. The notice then stands beside the window along the tab's edge, on
// the side towards the middle of the tab first, and keeps its tail while it is still at the tab; where neither side
// has room on the screen it stands below the window, pointing at nothing. The notification list stays where it is.
void CConferenceWindow::StandClearOfTheParticipantWindow(CBubbleWindow& balloon, const CRect& tab, TabEdge edge) const
{
    const CWindowPositionController* const positions = g_pControllerManager->GetWindowPositionController(false);
    if (&balloon == m_notificationBubble.get() || !positions ||
        !positions->GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup))
        return;
    const CRect popup = positions->GetModel().GetStoredWindowRect(WindowKind::ParticipantPopup);
    const CRect placed = balloon.GetDesiredRect();
    if (!placed.Intersects(popup))
        return;
    const bool along = edge == TabEdge::Top || edge == TabEdge::Bottom;
    const int gap = kBubbleOffsetY;
    const CRect work = GetWorkAreaOfPoint(placed.CenterPoint());
    const CRect sides[] = {
        along ? placed + CSize(popup.left - gap - placed.right, 0) : placed + CSize(0, popup.top - gap - placed.bottom),
        along ? placed + CSize(popup.right + gap - placed.left, 0) : placed + CSize(0, popup.bottom + gap - placed.top),
    };
    for (const CRect& side : sides)
    {
        if (!work.Contains(side))
            continue;
        const bool atTheTab =
            along ? side.left < tab.right && side.right > tab.left : side.top < tab.bottom && side.bottom > tab.top;
        if (!atTheTab)
            balloon.SetAnchor(CBubbleWindowBase::NONE);
        return balloon.MoveTo(side.left, side.top);
    }
    balloon.SetAnchor(CBubbleWindowBase::NONE);
    balloon.MoveTo(placed.left, std::min<int>(popup.bottom + gap, work.bottom - balloon.GetHeight()));
}

// Before anyone shares no tab is shown, and the toolbar stands in its place. Nothing there belongs to the balloon, so
// it points at nothing: it stands below the toolbar at the window's right, on the window, away from the heading of
// the meeting panel, which is on the left. A balloon wider than the room beside the meeting's name stands below it.
void CConferenceWindow::PlaceBubbleBelowToolbar(CBubbleWindow& balloon) const
{
    balloon.SetAnchor(CBubbleWindowBase::NONE);
    if (&balloon == m_notificationBubble.get() && PlaceNotificationsClearOfThePanel(balloon))
        return;
    const CRect toolbar = g_pControllerManager->GetCorvaneToolbarController()->GetModel().GetToolbarRect();
    const CRect client = GetClientRect();
    const CPoint corner = ClientToScreen(CPoint(client.right, std::max<int>(client.top, toolbar.bottom)));
    const CRect window = GetWindowRect();
    // A balloon of many knocks may be as tall as the screen: it is moved up rather than run off it.
    const CRect work = GetWorkAreaOfPoint(corner);
    const CSize size(balloon.GetWidth(), balloon.GetHeight());
    // Kept on the screen before it is checked against the heading: a window that runs past the screen's edge would
    // otherwise have the balloon pushed back over the heading after it was found clear of it.
    const int left =
        std::max<int>(work.left, std::min<int>(std::max<int>(window.left, corner.x - size.cx - kBubbleOffsetX),
                                               work.right - size.cx));
    // The meeting's name, and below it the Share My Desktop button where the panel has room for it: a balloon over
    // the button would keep the user from sharing until the knocks are answered.
    CRect heading = ClientToScreen(GetMeetingNameLine());
    if (m_shareButton && m_shareButton->IsVisible())
    {
        const CRect share = m_shareButton->GetWindowRect();
        heading = {std::min(heading.left, share.left), heading.top, std::max(heading.right, share.right),
                   std::max(heading.bottom, share.bottom)};
    }
    int below = corner.y + kBubbleOffsetY;
    if (CRect(CPoint(left, below), size).Intersects(heading))
        below = heading.bottom + kBubbleOffsetY;
    const int top = std::min<int>(below, work.bottom - size.cy);
    balloon.MoveTo(left, std::max<int>(work.top, top));
}

// On the meeting panel the notification list stands where it covers nothing that the panel tells: at the window's
// right beside the panel, or else over the logo, its rows wrapped to the room left of the meeting's name and the
// participants, or below the panel or above it, wherever the window has room for it. At the window's right, as wide as
// its longest row, a list of knocks covered the name or, below it, the participants' count, the owner's row and the
// chat's tabs, wherever the window had no room beside the panel, as on a small screen, which the window fills. Where no
// room holds the whole list, as several knocks on a small screen, it scrolls in the room where it shows the most of
// them; only where none holds even one does it stand at the right after all.
bool CConferenceWindow::PlaceNotificationsClearOfThePanel(CBubbleWindow& balloon) const
{
    balloon.SetHeightLimit(0);
    const Face face = ChooseFace();
    if ((face != Face::MeetingPanel && face != Face::PresenterLost) || m_layout.panel.IsRectEmpty())
    {
        balloon.SetWidthLimit(0);
        return false;
    }
    const int gap = kBubbleOffsetY;
    const CRect client = ClientToScreen(GetClientRect());
    const CRect panel = ClientToScreen(m_layout.panel);
    const CRect toolbar = g_pControllerManager->GetCorvaneToolbarController()->GetModel().GetToolbarRect();
    const int top = std::max<int>(client.top, ClientToScreen(toolbar).bottom) + gap;
    const int content = ClientToScreen(CPoint(std::min(m_layout.meetingText.left, m_layout.participants.left), 0)).x;
    const CRect work = GetWorkAreaOfPoint(client.CenterPoint());
    const CRect rooms[] = {
        CRect(panel.right + gap, top, client.right - gap, client.bottom - gap) & work, // right of the panel
        CRect(client.left + gap, top, content - gap, client.bottom - gap) & work,      // over the logo
        CRect(client.left + gap, panel.bottom + gap, client.right - gap, client.bottom - gap) & work, // below it
        CRect(client.left + gap, top, client.right - gap, panel.top - gap) & work,                    // above it
    };
    const auto fits = [&balloon](const CRect& room) {
        return balloon.GetWidth() <= room.Width() && balloon.GetHeight() <= room.Height();
    };
    for (const CRect& room : rooms)
    {
        if (room.IsRectEmpty())
            continue;
        balloon.SetWidthLimit(room.Width());
        if (!fits(room))
            continue;
        balloon.MoveTo(room.right - balloon.GetWidth(), room.top);
        return true;
    }

    // The rows wrap to leave room for the scroll bar beside them.
    const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const auto scrollIn = [&](const CRect& room) {
        balloon.SetWidthLimit(room.Width() - scrollBar);
        balloon.SetHeightLimit(room.Height());
    };
    const CRect* chosen = nullptr;
    int shown = 0;
    for (const CRect& room : rooms)
    {
        if (room.IsRectEmpty() || room.Width() <= scrollBar)
            continue;
        scrollIn(room);
        if (fits(room) && balloon.GetHeight() > shown)
        {
            chosen = &room;
            shown = balloon.GetHeight();
        }
    }
    if (chosen)
    {
        scrollIn(*chosen);
        balloon.MoveTo(chosen->right - balloon.GetWidth(), chosen->top);
        return true;
    }
    balloon.SetHeightLimit(0);
    balloon.SetWidthLimit(0);
    return false;
}

// The notification balloon stands at the tab while hands are raised and knocks wait; each short notice keeps clear of
// the notices before it, and so stands below them, whichever came first.
void CConferenceWindow::PlaceBubblesAtTab(const CBubbleWindow* showing)
{
    std::vector<CRect> shown;
    for (CBubbleWindow* balloon : {m_notificationBubble.get(), m_chatBubble.get(), m_remoteControlBubble.get()})
    {
        if (!balloon || !balloon->IsWindow())
            continue;
        PlaceBubbleAtTab(*balloon, shown);
        if (balloon == showing || balloon->IsVisible())
            shown.push_back(balloon->GetDesiredRect());
    }
}

void CConferenceWindow::OnActivate(UINT state, HWND, bool minimized)
{
    if (!m_activationFocus.OnActivate(Handle(), state, minimized))
        Default();
    if (state == WA_INACTIVE || !m_chatBubble || !m_chatBubble->IsVisible() || IsTimerRunning(ChatNoticeTimer))
        return;
    if (CConversationDataController* conversations = g_pControllerManager->GetConversationDataController(false))
        conversations->SetChatWindowShown(true);
    StartTimer(ChatNoticeTimer, kChatNoticeMs, false);
}

void CConferenceWindow::ShowChatNotice()
{
    CConversationDataController* const conversations = g_pControllerManager->GetConversationDataController(false);
    if (GetClientMode() == ClientMode::MeetingRoom)
    {
        if (!IsMainWindow())
            return;
        RaiseMeetingRoomNotice(NotificationBubbleKind::ChatMessage, ChatNoticeText(), true, ChatNotificationTimer);
        if (conversations)
            conversations->SetChatWindowShown(true);
        return;
    }
    if (!HasPresenter())
        return;
    CBubbleWindow& balloon = GetOrCreateBubble(m_chatBubble, BubbleType::TabNotice, true);
    {
        const CBubbleWindow::CPlacement placing(balloon);
        balloon.SetText(ChatNoticeText());
        PlaceBubblesAtTab(&balloon);
    }
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    if (!IsActiveWindow())
        return FlashUnlessActive();
    if (conversations)
        conversations->SetChatWindowShown(true);
    StartTimer(ChatNoticeTimer, kChatNoticeMs, false);
}

void CConferenceWindow::RaiseMeetingRoomNotice(NotificationBubbleKind kind, const std::wstring& text, bool topMost,
                                               Timer timer)
{
    auto balloon = std::make_unique<CNotificationBubble>(&m_viewerDisplayInfo);
    if (!balloon->Create(topMost))
        return LogError(L"Error: CNotificationBubble::OnCreate Failed");
    balloon->SetKind(kind);
    balloon->SetText(text);
    const CPoint tail =
        g_pControllerManager->GetCorvaneTabController()->GetModel().GetToolTipPoint(m_viewerDisplayInfo.GetWindowKey());
    AddNotificationBubble(std::move(balloon), tail.x, tail.y);
    StartTimer(timer, kShortNoticeMs, false);
}

void CConferenceWindow::ShowRemoteControlNotice(const std::wstring& text)
{
    if (!m_remoteControlBubble)
        return;
    {
        const CBubbleWindow::CPlacement placing(*m_remoteControlBubble);
        m_remoteControlBubble->SetText(text);
        PlaceBubblesAtTab(m_remoteControlBubble.get());
    }
    m_remoteControlBubble->ShowWindow(SW_SHOWNOACTIVATE);
    StartTimer(RemoteControlNoticeTimer, kShortNoticeMs, false);
}

void CConferenceWindow::OnKnockButton()
{
    if (m_participantList)
        m_participantList->ToggleKnockBubble();
}

} // namespace CorvaneClient
