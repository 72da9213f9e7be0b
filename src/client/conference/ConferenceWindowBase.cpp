#include "client/conference/ConferenceWindowBase.h"

#include "client/conference/ConfirmExitDialog.h"
#include "client/shell/ClientApp.h"
#include "controls/BubbleWindow.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "models/display/DisplayInfo.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

CConferenceWindowBase::CConferenceWindowBase()
    : m_noticeTurns([this] { Post(kNoticesDueMessage); }, [this] { BringNoticesUpToDate(); },
                    g_pControllerManager ? g_pControllerManager->GetClock() : SystemClock())
{
    On<WM_CLOSE>(&CConferenceWindowBase::OnClose);
    On<WM_QUERYENDSESSION>(&CConferenceWindowBase::OnQueryEndSession);
    On<WM_DESTROY>(&CConferenceWindowBase::OnDestroy);
    OnMessage(kNoticesDueMessage, [this] { m_noticeTurns.OnPosted(); });
}

void CConferenceWindowBase::UpdateNotifications(NotificationHint hint, int index)
{
    if (hint == NotificationHint::Subscribed || !GetNotificationList())
        return;
    m_noticesShownSet |= hint == NotificationHint::ShownSet;
    m_noticesReplaced |= hint == NotificationHint::Replaced;
    m_noticeTurns.Note();
    const INotificationDataModel& notifications = *m_notifications.GetModel();
    if (hint == NotificationHint::Removing || hint == NotificationHint::ShownSet || index < 0 ||
        index >= notifications.GetNotificationCount())
        return;
    // Raised hands and knocks ask for attention, once for a burst of them; answers to knocks do not.
    if (!notifications.GetNotificationAt(index).As<CKnockResponseNotificationItem>())
        m_attentionSound.OnEvent(GetTickCount());
}

void CConferenceWindowBase::BringNoticesUpToDate()
{
    CBubbleWindow* const list = GetNotificationList();
    if (!m_notifications.IsSubscribed() || !list || !list->IsWindow())
        return;
    // The list shows a cell for each of a few notifications of a kind, and one for them all past that.
    list->RefreshNotifications(*m_notifications.GetModel(), std::exchange(m_noticesReplaced, false));
    FollowNotificationsShown(std::exchange(m_noticesShownSet, false));
}

void CConferenceWindowBase::OnDestroy()
{
    // Each balloon goes before its window handle does.
    while (!m_bubbles.empty())
    {
        std::unique_ptr<CNotificationBubble> balloon = std::move(m_bubbles.front());
        m_bubbles.erase(m_bubbles.begin());
        balloon->Show(false);
        balloon->DestroyWindow();
    }
    Default();
}

void CConferenceWindowBase::AddNotificationBubble(std::unique_ptr<CNotificationBubble> balloon, int x, int y)
{
    CPoint point(x, y);
    RestackNotificationBubbles(balloon->GetKind(), point);
    balloon->SetTail(point.x, point.y);
    balloon->SetTipDirection(TipDirection::NoTail);
    balloon->RecalcLayout();
    balloon->SetWindowPos(HWND_TOPMOST, {}, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    balloon->ShowWindow(SW_SHOWNOACTIVATE);
    balloon->Invalidate(true);
    m_bubbles.push_back(std::move(balloon));
}

void CConferenceWindowBase::RestackNotificationBubbles(NotificationBubbleKind kind, CPoint& point)
{
    const CCorvaneTabController* const tabs = g_pControllerManager->GetCorvaneTabController(false);
    const int windowId = GetDisplayInfo().GetWindowKey();
    point = tabs ? tabs->GetModel().GetToolTipPoint(windowId) : CPoint();
    // A tab's point is in the coordinates of the window that holds it; the meeting room gives a point on the screen.
    if (const CWindow holder = GetTabHolder(); tabs && holder && tabs->GetModel().IsTabShown())
        point = holder.ClientToScreen(point);
    std::vector<std::unique_ptr<CNotificationBubble>> removed;
    std::erase_if(m_bubbles, [&](std::unique_ptr<CNotificationBubble>& balloon) {
        if (balloon->GetKind() != kind || kind == NotificationBubbleKind::None)
            return false;
        removed.push_back(std::move(balloon));
        return true;
    });
    for (const auto& balloon : removed)
    {
        balloon->Show(false);
        balloon->DestroyWindow();
    }
    for (const auto& balloon : m_bubbles)
    {
        balloon->SetTail(point.x, point.y);
        const int height = balloon->GetWindowHeight();
        balloon->MoveWindow({point.x, point.y, point.x + balloon->GetWindowWidth(), point.y + height}, true);
        point.y += height;
    }
    m_bubbles.shrink_to_fit();
}

void CConferenceWindowBase::RemoveNotificationBubble(NotificationBubbleKind kind, int x, int y)
{
    CPoint point(x, y);
    RestackNotificationBubbles(kind, point);
}

bool CConferenceWindowBase::PreTranslateMessage(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && TranslateAccelerator(message))
        return true;
    return CWnd::PreTranslateMessage(message);
}

bool CConferenceWindowBase::TranslateAccelerator(MSG& message) const
{
    if (!m_accelerators || !g_pControllerManager)
        return false;
    const CUserInfoController* userInfo = g_pControllerManager->GetUserInfoController(false);
    if (!userInfo || !userInfo->GetModel().IsInitialConnectComplete() ||
        g_pControllerManager->GetApplicationState() == AppState::Presenter)
        return false;
    return ::TranslateAcceleratorW(Handle(), m_accelerators, &message) != 0;
}

void CConferenceWindowBase::OnClose()
{
    g_pControllerManager->GetExitController()->SetExitState(ExitCode::WindowClosed);
    g_pControllerManager->TriggerPossibleMajorStateChangeNow();
}

// A log-off may end the meeting only with the user's consent, except in the meeting room, whose product decides.
bool CConferenceWindowBase::OnQueryEndSession()
{
    LogTrace(L"CConferenceWindowBase::OnQueryEndSession.");
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        g_pControllerManager->GetExitController()->SetExitState(ExitCode::EndedByOwner);
    }
    else
    {
        CConfirmExitDialog question(CConfirmExitDialog::Use::EndOfSession);
        if (question.DoModal() != IDYES)
            return false;
    }
    g_pControllerManager->TriggerPossibleMajorStateChangeNow();
    return true;
}

} // namespace CorvaneClient
