// The running of the meeting: participants, the owner and what they allow, delay, chat, raised hands and knocks.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/KnockData.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/SessionMessages.h"

namespace CorvaneClient
{

// The routes are set up once, in the constructor, while the two observers listen only between
// EnterRole and LeaveRole.
class CMeetingControlTopic : public CMeetingTopic
{
public:
    explicit CMeetingControlTopic(CConferenceLink& link);

    void EnterRole(AppState role) override;
    void LeaveRole() override;

private:
    // The four Route methods are called by the constructor alone; a new incoming type belongs in
    // one of them.
    void RouteMeetingMessages();
    void RouteControlSettings();
    void RouteChat();
    void RouteHandsAndKnocks();

    void HandleParticipant(const CParticipantMessage& message);
    // Does nothing while an earlier warning is pending.
    void WarnOfProxy(const std::wstring& participantName);
    void HandleInitialConnectComplete();
    void HandleDelay(const CDelayMessage& message);
    void HandleAdminText(const CAdminTextMessage& message);
    void HandleKnockEnabledOnServer(const CKnockEnabledOnServerMessage& message);
    void HandleKnockToJoinRequest(const CKnockToJoinRequestMessage& message);

    // Posts the setting named by the hint, if the local user is owner or presenter.
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateKnockData(KnockDataHint hint, const CKnockRequest& request);

    // Bound to its method here but not yet subscribed; the model is read through it.
    IControlSettingsObserver m_settings{this, &CMeetingControlTopic::UpdateControlSettings};
    IKnockDataObserver m_knocks{this, &CMeetingControlTopic::UpdateKnockData};
};

} // namespace CorvaneClient
