/*
 * Decides who may talk and forwards audio packets from talkers to the participants who listen. The
 * talk and request flags sit in the room's participants: SetTalkState writes and announces them,
 * and OnVoice and HasFreeFloor read them back. The owner's choice of audio type is stored so that
 * Welcome can pass it on.
 */
#include "server/roles/Voice.h"

#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

namespace
{

constexpr int kMaxTalkers = 9;

bool IsTalking(const Participant& participant)
{
    return participant.participantValue2 != 0;
}

bool Listens(const Participant& participant)
{
    return participant.clientMode != ClientMode::NoAudio && participant.clientType != ClientType::NoAudioVideo;
}

} // namespace

CVoice::CVoice(CRoom& room, bool autoOpenMics) : CTopic(room), m_autoOpenMics(autoOpenMics)
{
    room.messages.On(this, &CVoice::OnTalkState);
    room.messages.On(this, &CVoice::OnVoice);
    room.messages.On(this, &CVoice::OnOptType);
}

void CVoice::Welcome(ClientId newcomer)
{
    if (m_optType)
        m_room.Send(newcomer, CAudioOptTypeUpdateMessage(*m_optType));
    if (m_autoOpenMics)
        m_room.Send(newcomer, CAutoOpenMicMessage(true));
}

// A client always asks to talk; whether that makes it a talker or a requester is decided here.
void CVoice::OnTalkState(const Participant& sender, const CChangeTalkStateMessage& wish)
{
    const bool inCharge = m_room.IsOwnerOrPresenter(sender.userId);
    Participant* subject = m_room.Find(wish.userId);
    // Participants may change their own state; changing another's takes the owner or presenter.
    if (!subject || (subject != &sender && !inCharge))
        return;
    // A wish not to talk needs no free floor. It ends talking and either leaves a request standing
    // or clears it.
    if (!wish.talking)
        return SetTalkState(*subject, false, wish.requesting != 0);

    // The replaced talker steps down before the floor is counted: with nine talking, the count
    // drops to eight and the subject can be admitted.
    if (Participant* replaced = m_room.Find(wish.replacedUserId); replaced && inCharge)
        SetTalkState(*replaced, false, false);
    // Someone already talking keeps the floor even when it is full. A wish that is not granted
    // becomes a request.
    const bool granted = IsTalking(*subject) || (HasFreeFloor() && (inCharge || !m_room.permissions.mustRequestToTalk));
    SetTalkState(*subject, granted, !granted);
}

void CVoice::OnVoice(const Participant& sender, CAudioDataMessage& packet)
{
    if (!IsTalking(sender))
        return;
    if (m_room.options.nameVoiceSenders)
        packet.senderId = sender.userId;
    // Encoded once, after the sender id is set, and the same bytes go to each listener.
    const Bytes bytes = packet.Encode();
    for (const Participant& listener : m_room.participants)
        if (&listener != &sender && Listens(listener))
            m_room.transport.PushAudio(listener.userId, bytes);
}

void CVoice::OnOptType(const Participant& sender, const CAudioOptTypeUpdateMessage& change)
{
    if (sender.userId != m_room.ownerId)
        return;
    m_optType = change.audioOptType;
    m_room.SendToOthers(sender.userId, change);
}

bool CVoice::HasFreeFloor() const
{
    return std::ranges::count_if(m_room.participants, IsTalking) < kMaxTalkers;
}

void CVoice::SetTalkState(Participant& participant, bool talking, bool requesting) const
{
    participant.participantValue2 = talking;
    participant.participantValue3 = requesting;
    m_room.SendToAll(CChangeTalkStateMessage(participant.userId, requesting, talking));
}

} // namespace CorvaneServer
