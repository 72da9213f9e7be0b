#include "server/roles/Hands.h"

namespace CorvaneServer
{

CHands::CHands(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CHands::OnHand);
}

void CHands::Welcome(ClientId newcomer)
{
    for (const ClientId id : m_raised)
        m_room.Send(newcomer, CRaiseHandMessage(id, RaiseHandType::Raised));
}

void CHands::OnHand(const Participant& sender, const CRaiseHandMessage& message)
{
    const bool ownHand = message.userId == sender.userId;
    const bool changed = message.raiseHandType == RaiseHandType::Raised
                             ? ownHand && m_room.options.hands && m_room.May(sender.userId, &Permissions::raiseHand) &&
                                   m_raised.insert(message.userId).second
                             : (ownHand || m_room.IsOwnerOrPresenter(sender.userId)) && m_raised.erase(message.userId);
    if (changed)
        m_room.SendToOthers(sender.userId, message);
}

} // namespace CorvaneServer
