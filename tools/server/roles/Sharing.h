// Who presents, and what the presenter shows.
#pragma once

#include "protocol/AnnotationMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CAnnotations;
class CRemoteControl;

class CSharing : public CTopic
{
public:
    CSharing(CRoom& room, CRemoteControl& remoteControl, CAnnotations& annotations);

    void Welcome(ClientId newcomer) override;
    void OnLeft(ClientId leaver) override;
    void OnTick() override;

private:
    // Relays the presenter's messages of that class, and keeps the last one of each display for newcomers.
    template <class Message>
    void AddState();
    void Publish(const CConferenceMessage& state, int displayId);

    void OnRequest(const Participant& sender, const CSharingRequestMessage& request);
    void OnResponse(const Participant& sender, const CSharingResponseMessage& response);
    void OnStart(const Participant& sender, CSharingStartMessage& start);
    void OnStop(const Participant& sender, const CSharingStopMessage& stop);
    void OnStopDisplay(const Participant& sender, const CStopSharingDisplayMessage& stop);
    void OnData(const Participant& sender, CSharingDataMessage& data);
    void OnDelay(const Participant& sender, CDelayMessage& delay);

    void WithdrawRequest(ClientId requester);
    // Ends the present sharing, and lets `successor` begin, who may be nobody.
    void HandOver(ClientId successor);
    void HandOverToNext() { HandOver(m_requesters.empty() ? kNobody : m_requesters.front()); }

    void OnAcetateType(const Participant& sender, CAcetateTypeMessage& type);

    CRemoteControl& m_remoteControl;
    CAnnotations& m_annotations;
    bool m_started = false; // The presenter has announced a display.
    bool m_presenterRecovering = false;
    std::vector<ClientId> m_requesters;                   // Waiting for the presenter's answer.
    std::map<std::pair<MessageType, int>, Bytes> m_state; // By type and display; the starts sort first.
};

} // namespace CorvaneServer
