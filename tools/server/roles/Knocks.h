// Those who ask to be let in without the password. A knocker is known by the client id of the master connection; the
// owner and the presenter are asked.
#pragma once

#include "protocol/KnockMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CKnocks : public CTopic
{
public:
    explicit CKnocks(CRoom& room);

    void OnTick() override;

    bool AreWelcome() const { return m_room.options.knocks && m_room.permissions.knock; }
    void Knock(CKnockToJoinRequestMessage request);
    // Tells the knocker and those who were asked. Does nothing unless that client is knocking.
    void Settle(ClientId knocker, KnockStatus outcome);
    void SettleAll(KnockStatus outcome);
    // True once for each time that the knocker was allowed in.
    bool TakeAdmission(ClientId knocker) { return m_admitted.erase(knocker) != 0; }

private:
    struct OpenKnock
    {
        CKnockToJoinRequestMessage request;
        std::set<ClientId> asked;
        CDeadline deadline;
    };

    void OnAnswer(const Participant& sender, const CKnockToJoinResponseMessage& answer);
    void Refuse(const CKnockToJoinRequestMessage& request, KnockStatus reason) const;

    std::map<ClientId, OpenKnock> m_open;
    std::set<ClientId> m_admitted;
    std::set<ClientId> m_blocked;
};

CKnockToJoinResponseMessage MakeKnockResponse(const CKnockToJoinRequestMessage& request, KnockStatus outcome);

} // namespace CorvaneServer
