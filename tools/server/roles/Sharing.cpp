#include "server/roles/Sharing.h"

#include "protocol/AnnotationMessages.h"
#include "server/roles/Annotations.h"
#include "server/roles/RemoteControl.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

namespace
{

constexpr int kNoDisplay = -1;

} // namespace

template <class Message>
void CSharing::AddState()
{
    m_room.messages.On<Message>([this](Participant& sender, Message& state) {
        if (sender.userId != m_room.presenterId)
            return;
        // The cursor is on one display at a time.
        if constexpr (requires { state.displayId; } && Message::kType != MessageType::CursorLocation)
            Publish(state, state.displayId);
        else
            Publish(state, kNoDisplay);
    });
}

CSharing::CSharing(CRoom& room, CRemoteControl& remoteControl, CAnnotations& annotations)
    : CTopic(room), m_remoteControl(remoteControl), m_annotations(annotations)
{
    room.messages.On(this, &CSharing::OnRequest);
    room.messages.On(this, &CSharing::OnResponse);
    room.messages.On(this, &CSharing::OnStart);
    room.messages.On(this, &CSharing::OnStop);
    room.messages.On(this, &CSharing::OnStopDisplay);
    room.messages.On(this, &CSharing::OnData);
    room.messages.On(this, &CSharing::OnDelay);
    AddState<CSharingPauseMessage>();
    AddState<CHatchingMessage>();
    room.messages.On(this, &CSharing::OnAcetateType);
    AddState<CCursorDataMessage>();
    AddState<CCursorLocationMessage>();
    AddState<CTabMoveMessage>();
    AddState<CPresenterShowingSecureDesktopMessage>();
}

// The presenter answers an arrival with a complete picture, for which the newcomer has to know the displays.
void CSharing::Welcome(ClientId newcomer)
{
    for (const auto& [key, state] : m_state)
        m_room.transport.Push(newcomer, state);
}

void CSharing::OnLeft(ClientId leaver)
{
    if (leaver == m_room.presenterId)
        HandOverToNext();
    else
        WithdrawRequest(leaver);
}

void CSharing::OnTick()
{
    const auto link = m_room.transport.GetClientInfo(m_room.presenterId);
    if (link && std::exchange(m_presenterRecovering, link->recovering) != link->recovering)
        Publish(CHostRecoveringMessage(link->recovering), kNoDisplay);
}

void CSharing::Publish(const CConferenceMessage& state, int displayId)
{
    m_state[{state.typeId, displayId}] = state.Encode();
    m_room.SendToOthers(m_room.presenterId, state);
}

// One who was granted the screen but shows nothing is not asked: that client may never have begun to present.
// The viewers wipe the ink of a display whose acetate is not our own.
void CSharing::OnAcetateType(const Participant& sender, CAcetateTypeMessage& type)
{
    if (sender.userId != m_room.presenterId)
        return;
    if (type.acetateType != AcetateType::Corvane)
        m_annotations.ClearPage(type.displayId);
    else
        m_annotations.OpenPage(type.displayId);
    Publish(type, type.displayId);
}

void CSharing::OnRequest(const Participant& sender, const CSharingRequestMessage& request)
{
    const ClientId id = sender.userId;
    if (request.cancel)
        WithdrawRequest(id);
    else if (!m_room.May(id, &Permissions::share))
        m_room.Send(id, CSharingResponseMessage(id, false));
    else if (!m_started || id == m_room.presenterId)
        HandOver(id);
    else if (std::ranges::count(m_requesters, id) == 0)
    {
        m_requesters.push_back(id);
        m_room.Send(m_room.presenterId, CSharingRequestMessage(id, false));
    }
}

// A presenter who accepts stops sharing first, which has then handed over already.
void CSharing::OnResponse(const Participant& sender, const CSharingResponseMessage& response)
{
    if (sender.userId != m_room.presenterId || !std::erase(m_requesters, response.userId))
        return;
    if (response.accepted)
        HandOver(response.userId);
    else
        m_room.Send(response.userId, response);
}

void CSharing::OnStart(const Participant& sender, CSharingStartMessage& start)
{
    // A grant may have crossed the withdrawal of its request.
    if (m_room.presenterId == kNobody && m_room.May(sender.userId, &Permissions::share))
        m_room.presenterId = sender.userId;
    if (sender.userId != m_room.presenterId)
        return m_room.Send(sender.userId, CSharingPendingHostMessage(m_room.presenterId));

    m_started = true;
    start.userId = sender.userId;
    m_state.erase({MessageType::SharingPause, start.displayId});
    Publish(start, start.displayId);
}

void CSharing::OnStop(const Participant& sender, const CSharingStopMessage&)
{
    if (sender.userId == m_room.presenterId)
        HandOverToNext();
}

void CSharing::OnStopDisplay(const Participant& sender, const CStopSharingDisplayMessage& stop)
{
    if (sender.userId != m_room.presenterId)
        return;
    std::erase_if(m_state, [&](const auto& state) { return state.first.second == stop.displayId; });
    m_annotations.ClearPage(stop.displayId);
    m_room.SendToOthers(sender.userId, stop);
}

void CSharing::OnData(const Participant& sender, CSharingDataMessage& data)
{
    if (sender.userId != m_room.presenterId)
        return;
    data.senderId = sender.userId;
    m_room.Deliver(sender.userId, data.recipientId, data);
}

void CSharing::OnDelay(const Participant& sender, CDelayMessage& delay)
{
    if (delay.responderId != kNobody)
    {
        delay.responderId = sender.userId;
        m_room.Send(m_room.presenterId, delay);
    }
    else if (sender.userId == m_room.presenterId)
        m_room.SendToOthers(sender.userId, delay);
}

void CSharing::WithdrawRequest(ClientId requester)
{
    if (std::erase(m_requesters, requester))
        m_room.Send(m_room.presenterId, CSharingRequestMessage(requester, true));
    else if (requester == m_room.presenterId && !m_started)
        HandOver(kNobody);
}

void CSharing::HandOver(ClientId successor)
{
    m_remoteControl.Stop();
    const ClientId former = std::exchange(m_room.presenterId, successor);
    const bool wasShowing = std::exchange(m_started, false);
    m_presenterRecovering = false;
    m_state.clear();
    m_annotations.ClearPages();
    if (wasShowing)
        m_room.SendToOthers(former, CSharingStopMessage(former));

    for (const ClientId requester : std::exchange(m_requesters, {}))
        if (requester != successor)
            m_room.Send(requester, CSharingResponseMessage(requester, false));
    m_room.Send(successor, CSharingResponseMessage(successor, true));
    // Naming nobody takes back the announcement of one who never began.
    if (successor != kNobody || !wasShowing)
        m_room.SendToOthers(successor, CSharingPendingHostMessage(successor));
}

} // namespace CorvaneServer
