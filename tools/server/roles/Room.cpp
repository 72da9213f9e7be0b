#include "server/roles/Room.h"

#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

Participant* CRoom::Find(ClientId id)
{
    const auto found = std::ranges::find(participants, id, &Participant::userId);
    return found == participants.end() ? nullptr : &*found;
}

void CRoom::Send(ClientId id, const CConferenceMessage& message, bool priority)
{
    if (Find(id))
        transport.Push(id, message.Encode(), priority);
}

void CRoom::SendToOthers(ClientId sender, const CConferenceMessage& message) const
{
    const Bytes bytes = message.Encode();
    for (const Participant& participant : participants)
        if (participant.userId != sender)
            transport.Push(participant.userId, bytes);
}

void CRoom::Deliver(ClientId sender, ClientId recipient, const CConferenceMessage& message)
{
    if (recipient == kNobody)
        SendToOthers(sender, message);
    else
        Send(recipient, message);
}

} // namespace CorvaneServer
