// Raised hands.
#pragma once

#include "protocol/RaiseHandMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CHands : public CTopic
{
public:
    explicit CHands(CRoom& room);

    void Welcome(ClientId newcomer) override;
    void OnLeft(ClientId leaver) override { m_raised.erase(leaver); }

private:
    void OnHand(const Participant& sender, const CRaiseHandMessage& message);

    std::set<ClientId> m_raised;
};

} // namespace CorvaneServer
