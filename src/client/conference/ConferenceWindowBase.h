// What the viewer's conference window and the presenter's windows have in common: the display that they belong to, the
// child that holds the tab, the keyboard accelerators, the list of raised hands and knocks, and what closing the window
// or ending the Windows session means for the meeting. User-interface thread only.
#pragma once

#include "client/participants/NotificationBubble.h"
#include "controls/BurstSound.h"
#include "controls/UpdateTurns.h"
#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "models/participants/NotificationData.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

class CBubbleWindow;
class CDisplayInfo;

class CConferenceWindowBase : public CWnd
{
public:
    CConferenceWindowBase();

    // The child in which the application creates the tab; null when the window has none.
    virtual CWindow GetTabHolder() const { return {}; }
    virtual const CDisplayInfo& GetDisplayInfo() const = 0;

    // Keys become accelerator commands only once the meeting has been joined, and never while the local user
    // presents.
    bool PreTranslateMessage(MSG& message) override;

    // The stack of notice balloons below the tab's tool-tip point, top first. A new balloon, created and not yet
    // shown, takes the place of one of its kind and goes below the others.
    void AddNotificationBubble(std::unique_ptr<CNotificationBubble> balloon, int x, int y);

    // Removes the balloons of a kind and closes the gaps; None only closes them. The point comes back as the place
    // below the last balloon.
    void RestackNotificationBubbles(NotificationBubbleKind kind, CPoint& point);
    void RemoveNotificationBubble(NotificationBubbleKind kind, int x, int y);

    const std::vector<std::unique_ptr<CNotificationBubble>>& GetNotificationBubbles() const { return m_bubbles; }

    // The list of raised hands and knocks at the tab; null while the window has none.
    virtual CBubbleWindow* GetNotificationList() const = 0;

protected:
    // Loaded by the derived window; without one no key is translated.
    void SetAccelerators(HACCEL accelerators) { m_accelerators.Reset(accelerators); }

    // Closing the window asks to leave the meeting; it is destroyed by the change of state that follows, if any.
    void OnClose();
    bool OnQueryEndSession();

    // A derived window with a row of its own for WM_DESTROY calls this one.
    void OnDestroy();

    // Once the list holds the model's notifications: shows or hides it where `shownSet` says that the model's choice
    // to show them changed meanwhile, and places it and the notices below it at the tab.
    virtual void FollowNotificationsShown(bool shownSet) = 0;

    // The list follows the model, to which the derived window subscribes and which it leaves with its others. A burst
    // of hands or knocks changes the model thousands of times: each change is only noted, and the list follows the
    // model a few times a turn (see CUpdateTurns).
    INotificationDataObserver m_notifications{this, &CConferenceWindowBase::UpdateNotifications};

private:
    static constexpr UINT kNoticesDueMessage = WM_APP + 1;

    bool TranslateAccelerator(MSG& message) const;
    void UpdateNotifications(NotificationHint hint, int index);
    void BringNoticesUpToDate();

    CAcceleratorHandle m_accelerators;
    std::vector<std::unique_ptr<CNotificationBubble>> m_bubbles;
    CBurstSound m_attentionSound{MB_ICONEXCLAMATION}; // of raised hands and knocks
    CUpdateTurns m_noticeTurns;                       // on the clock of the controllers
    bool m_noticesShownSet = false;                   // within the turn
    bool m_noticesReplaced = false;                   // within the turn
};

} // namespace CorvaneClient
