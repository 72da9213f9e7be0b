// The tab's button that opens and closes the participant window. Its picture tells whether the client is connected,
// whether someone waits for a microphone, and whether a chat message came: it blinks five times after a message from
// someone else and stays lit until the participant window is opened. For the presenter it adds an hourglass while a
// viewer lags behind; a viewer's button gets a yellow or red frame when the viewer is 6 or 11 seconds behind.
#pragma once

#include "controls/TextIconButton.h"
#include "foundation/Timerable.h"
#include "models/chat/ConversationData.h"
#include "models/participants/ParticipantList.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/windows/CorvaneTabData.h"
#include "models/windows/WindowPosition.h"

#include <optional>

namespace CorvaneClient
{

class CDisplayInfo;

// Shifts a rectangle, keeping its size, onto the monitor that holds its top-left corner.
CRect FitRectToMonitorAtPoint(const CRect& rect);

class CParticipantButton : public CTextIconButton, private CTimerable
{
public:
    static constexpr int kBlinkTimer = 1;
    static constexpr int kStaysLit = 999;

    // The display information is the tab's; not owned.
    explicit CParticipantButton(const CDisplayInfo* owner);
    ~CParticipantButton() override;

    int GetBlinkCount() const { return m_blinkCount; }
    void ToggleParticipantWindow();
    void UpdateIcon();

    // The participant window's place beside the button, away from the tab's edge, before it is kept on a monitor.
    CRect GetParticipantWindowRect() const;
    CRect GetParticipantWindowRect(const CRect& buttonOnScreen) const;

    void OnTimer(int timerId) override;

protected:
    void DrawButton(const DRAWITEMSTRUCT& item, CDC dc) override;

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void DrawDelayFrame(CDC dc) const;
    void UnsubscribeAll();

    void OnWindowPositionUpdate(WindowKind kind);
    void OnConferenceServerConnectionStateUpdate();
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnCorvaneTabUpdate(TabHint hint, int windowId);
    void OnConversationDataUpdate(ConversationHint hint, const SConversationUpdate& update);
    void FollowTab(int windowId);
    CRect GetScreenRectFromTab(int windowId) const;

    int m_blinkCount = 0;
    // Where this button last put the participant window, in screen coordinates: while it stands there it follows the
    // tab.
    std::optional<CPoint> m_placedAt;
    bool m_connected = false;
    const CDisplayInfo* m_owner;

    IWindowPositionObserver m_windowPosition{this, &CParticipantButton::OnWindowPositionUpdate};
    IConferenceServerConnectionStateObserver m_connection{this,
                                                          &CParticipantButton::OnConferenceServerConnectionStateUpdate};
    IParticipantListObserver m_participantList{this, &CParticipantButton::OnParticipantListUpdate};
    ICorvaneTabObserver m_tab{this, &CParticipantButton::OnCorvaneTabUpdate};
    IConversationDataObserver m_conversations{this, &CParticipantButton::OnConversationDataUpdate};
};

} // namespace CorvaneClient
