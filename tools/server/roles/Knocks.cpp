#include "server/roles/Knocks.h"

#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

namespace
{

constexpr DWORD kPatienceMs = 60'000; // As long as the knocker's client waits.

} // namespace

CKnockToJoinResponseMessage MakeKnockResponse(const CKnockToJoinRequestMessage& request, KnockStatus outcome)
{
    return {request.conferenceId, request.clientId, request.listEntryText, request.masterServerName, outcome};
}

CKnocks::CKnocks(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CKnocks::OnAnswer);
}

void CKnocks::OnTick()
{
    const auto expired =
        std::ranges::find_if(m_open, [](const auto& open) { return open.second.deadline.HasExpired(); });
    if (expired != m_open.end())
        Settle(expired->first, KnockStatus::TimedOut);
}

void CKnocks::Knock(CKnockToJoinRequestMessage request)
{
    if (request.knockKind == KnockKind::Cancel)
        return Settle(request.clientId, KnockStatus::Cancelled);
    if (!AreWelcome())
        return Refuse(request, KnockStatus::Disabled);
    if (m_blocked.contains(request.clientId))
        return Refuse(request, KnockStatus::Blocked);

    request.enableBlocking = true;
    const OpenKnock knock{
        request, {m_room.ownerId, m_room.presenterId}, CDeadline(kPatienceMs, *m_room.options.transport.clock)};
    for (const ClientId id : knock.asked)
        m_room.Send(id, request);
    m_open.insert_or_assign(request.clientId, knock);
}

void CKnocks::Settle(ClientId knocker, KnockStatus outcome)
{
    const auto open = m_open.extract(knocker);
    if (!open)
        return;
    if (outcome == KnockStatus::Allowed)
        m_admitted.insert(knocker);
    else if (outcome == KnockStatus::Blocked)
        m_blocked.insert(knocker);

    const auto response = MakeKnockResponse(open.mapped().request, outcome);
    m_room.transport.Push(knocker, response.Encode());
    for (const ClientId id : open.mapped().asked)
        m_room.Send(id, response);
}

void CKnocks::SettleAll(KnockStatus outcome)
{
    while (!m_open.empty())
        Settle(m_open.begin()->first, outcome);
}

void CKnocks::OnAnswer(const Participant& sender, const CKnockToJoinResponseMessage& answer)
{
    if (const auto open = m_open.find(answer.clientId);
        open != m_open.end() && open->second.asked.contains(sender.userId))
        Settle(answer.clientId, answer.responseType);
}

void CKnocks::Refuse(const CKnockToJoinRequestMessage& request, KnockStatus reason) const
{
    m_room.transport.Push(request.clientId, MakeKnockResponse(request, reason).Encode());
}

} // namespace CorvaneServer
