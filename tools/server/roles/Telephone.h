// Plays the telephone bridge, and passes on the details of a conference that the owner arranged elsewhere.
// No call is made: a number that ends in 01 is busy, one in 02 does not answer, and any other picks up at once.
#pragma once

#include "protocol/AudioMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CTelephone : public CTopic
{
public:
    explicit CTelephone(CRoom& room);

    void Welcome(ClientId newcomer) override;
    void OnLeft(ClientId leaver) override { m_onBridge.erase(leaver); }

private:
    void OnDetails(const Participant& sender, const CGenericPhoneConferenceInfoMessage& details);
    void OnNumber(Participant& sender, CChangePhoneNumberMessage& change);
    void OnRequestCall(const Participant& sender, const CRequestCallMessage& request);
    void OnCallParticipant(const Participant& sender, CMakeOutboundCallMessage& call);
    void OnCallNumber(const Participant& sender, CPSTNOutboundCallMessage& call);

    bool HasBridge() const { return m_room.options.audio && m_room.options.audioMode == AudioMode::VoiceBridge; }
    void SendBridgeState(ClientId id);

    std::optional<CGenericPhoneConferenceInfoMessage> m_details;
    std::set<ClientId> m_onBridge;
};

} // namespace CorvaneServer
