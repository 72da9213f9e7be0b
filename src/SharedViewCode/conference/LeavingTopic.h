// The ways out of a meeting: it ends, the user is expelled or moved to another, the owner leaves, or the meeting-room
// product tells the client to quit. Each sets the exit state, and some start a new client.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "models/application/ExitState.h"
#include "models/application/VardelIntegration.h"
#include "protocol/ControlMessages.h"
#include "protocol/LifecycleMessages.h"

namespace CorvaneClient
{

class CLeavingTopic : public CMeetingTopic
{
public:
    explicit CLeavingTopic(CConferenceLink& link);

private:
    void HandleEndConference(const CEndConferenceMessage& message);
    void EndAsMeetingRoom(const CEndConferenceMessage& message);
    // An empty text shows no box.
    void LeaveForIntegrationPartner(const std::wstring& endedBy, const std::wstring& text, bool relaunch);
    void HandleExpelled(const CExpelledFromConferenceMessage& message);
    void HandleMoveToConference(const CMoveToConferenceMessage& message);

    void UpdateExit();
    void UpdateVardelIntegration(VardelIntegrationHint hint, bool endForEveryone);
    void AddQuitMessageToQueue(bool endForEveryone);
    CEndConferenceMessage MakeEndMessage(EndReason reason) const;
    void EndMeetingForEveryone();

    void StopRemoteControl();
    std::wstring GetIntegrationPrefix() const;
    void RelaunchForRoomMeeting() const;
    void StartClient(const std::wstring& path, const std::vector<std::wstring>& arguments) const;

    IExitObserver m_exit{this, &CLeavingTopic::UpdateExit};
    IVardelIntegrationObserver m_integration{this, &CLeavingTopic::UpdateVardelIntegration};
};

} // namespace CorvaneClient
