/*
 * Hands out a limited number of webcam slots and relays video from the participants who hold one.
 * OnRequest grants or gives back a slot, and OnStart and OnData drop messages from senders without
 * one. Stopping, leaving and releasing all end in Release, which tells the others and sends the
 * new count.
 */
#include "server/roles/Webcams.h"

namespace CorvaneServer
{

namespace
{

constexpr std::uint32_t kFrameRate = 10;
constexpr std::uint32_t kFrameWidth = 320;
constexpr std::uint32_t kFrameHeight = 240;

} // namespace

CWebcams::CWebcams(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CWebcams::OnRequest);
    room.messages.On(this, &CWebcams::OnStart);
    room.messages.On(this, &CWebcams::OnData);
    room.messages.On(this, &CWebcams::OnStop);
}

void CWebcams::Welcome(ClientId newcomer)
{
    m_room.Send(newcomer, CVideoConfigurationMessage(kFrameRate, kFrameWidth, kFrameHeight));
    m_room.Send(newcomer, Count());
}

void CWebcams::OnRequest(const Participant& sender, const CVideoStartSharingRequestMessage& request)
{
    const auto answer = [&](VideoSharingResult result) {
        m_room.Send(sender.userId, CVideoStartSharingResponseMessage(result));
    };
    if (request.requestType == VideoSharingRequestType::ReleaseSlot)
    {
        // A release is acknowledged even when the sender holds no slot; Release then does nothing
        // more.
        answer(VideoSharingResult::Acknowledged);
        return Release(sender.userId);
    }
    if (!MayHaveSlot(sender.userId))
        return answer(VideoSharingResult::Refused);
    m_slots.insert(sender.userId);
    answer(VideoSharingResult::Granted);
    m_room.SendToAll(Count());
}

void CWebcams::OnStart(const Participant& sender, CVideoStartMessage& start)
{
    start.senderId = sender.userId;
    // A start goes to the recipient it names, while the data that follows goes to all the others.
    if (m_slots.contains(sender.userId))
        m_room.Deliver(sender.userId, start.recipientId, start);
}

void CWebcams::OnData(const Participant& sender, CVideoDataMessage& data)
{
    data.senderId = sender.userId;
    if (m_slots.contains(sender.userId))
        m_room.SendToOthers(sender.userId, data);
}

bool CWebcams::MayHaveSlot(ClientId id) const
{
    // A holder who asks again is granted the slot it has, even when all are taken. With a limit of
    // two and both slots held, a third participant is refused.
    return m_room.options.video && m_room.May(id, &Permissions::webcam) &&
           (m_slots.contains(id) || m_slots.size() < m_room.options.maxWebcams);
}

void CWebcams::Release(ClientId id)
{
    // Erasing yields zero for someone without a slot, so a leaver who never shared causes no stop
    // message and no new count.
    if (!m_slots.erase(id))
        return;
    m_room.SendToOthers(id, CVideoStopMessage(id));
    m_room.SendToAll(Count());
}

CVideoStreamCounterMessage CWebcams::Count() const
{
    return {m_room.options.maxWebcams, static_cast<std::uint32_t>(m_slots.size())};
}

} // namespace CorvaneServer
