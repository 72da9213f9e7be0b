// The messages of raising a hand.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

class CRaiseHandMessage : public CTypedMessage<MessageType::RaiseHand>
{
public:
    CRaiseHandMessage() = default;
    CRaiseHandMessage(std::uint32_t userId, RaiseHandType raiseHandType) : userId(userId), raiseHandType(raiseHandType)
    {
    }

    std::uint32_t userId = 0; // whose hand it is
    RaiseHandType raiseHandType{};

private:
    void Fields(CFieldArchive& fields) override { fields(userId, raiseHandType); }
};

class CRaiseHandEnabledOnServerMessage : public CServerFeatureMessage<MessageType::RaiseHandEnabledOnServer>
{
public:
    using CServerFeatureMessage::CServerFeatureMessage;
};

// Whether participants may raise their hands.
class CSetConferenceControlRaiseHandMessage : public CSwitchMessage<MessageType::SetConferenceControlRaiseHand>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

} // namespace CorvaneClient
