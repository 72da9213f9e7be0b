#include "server/roles/ConferenceRole.h"

#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/VideoMessages.h"
#include "server/roles/MasterRole.h"
#include "server/roles/MeetingDirectory.h"

namespace CorvaneServer
{

CConferenceRole::CConferenceRole(const ServerOptions& options, CMasterRole& master, CMeetingDirectory& meetings)
    : m_master(master), m_meetings(meetings)
{
    m_messages.Answer(CAudioEnabledOnServerMessage(options.audio, options.audioMode));
    m_messages.Answer(CPSTNEnabledOnServerMessage(options.audio));
    m_messages.Answer(CChatEnabledOnServerMessage(options.chat));
    m_messages.Answer(CRaiseHandEnabledOnServerMessage(false, options.hands));
    m_messages.Answer(CKnockEnabledOnServerMessage(false, options.knocks));
    m_messages.Answer(CVideoEnabledOnServerMessage(false, options.video));
    m_messages.On(this, &CConferenceRole::OnCreate);
    m_messages.On(this, &CConferenceRole::OnJoin);
    m_messages.On(this, &CConferenceRole::OnOptimizedJoin);
    // For a client whose meeting is gone already.
    m_messages.Answer(CEndConferenceMessage());
    m_messages.Answer(CCreateNewConversationMessage(CCreateNewConversationMessage::kRefused));
    master.Declare(m_messages.GetTypes());
}

Bytes CConferenceRole::OnRequest(ClientId client, ByteView message)
{
    Bytes response;
    Dispatch(client, message, &response);
    return response;
}

// The audio channel is not encrypted, so it is trusted with nothing but voice.
void CConferenceRole::OnAudio(ClientId client, ByteView message)
{
    if (CConferenceMessage header; header.Decode(message) && header.typeId == MessageType::AudioData)
        Dispatch(client, message, nullptr);
}

void CConferenceRole::OnTick()
{
    m_meetings.OnTick();
}

std::size_t CConferenceRole::CountReceived(MessageType type) const
{
    const auto found = m_received.find(type);
    return found == m_received.end() ? 0 : found->second;
}

void CConferenceRole::Dispatch(ClientId client, ByteView message, Bytes* response)
{
    if (CConferenceMessage header; header.Decode(message))
        ++m_received[header.typeId];
    CMeeting* meeting = m_meetings.FindByParticipant(client);
    if (!meeting || !meeting->Dispatch(client, message, response))
        m_messages.Dispatch(client, message, response);
}

void CConferenceRole::Leave(ClientId client)
{
    if (CMeeting* meeting = m_meetings.FindByParticipant(client))
        meeting->Leave(client);
}

void CConferenceRole::OnCreate(const ClientId& client, CCreateConferenceMessage& request)
{
    Leave(client);
    request.resultCode = ConferenceResult::Error;
    if (m_master.MayCreateMeeting(request.validationId))
        m_meetings.Create(client, request);
}

void CConferenceRole::OnJoin(const ClientId& client, CParticipantMessage& request)
{
    Leave(client);
    request.resultCode = ConferenceResult::MeetingNotActive;
    if (CMeeting* meeting = m_meetings.Find(request.conferenceId))
        meeting->Join(client, request);
}

// A client that knows this server by another name takes it for a different one of the network.
void CConferenceRole::OnOptimizedJoin(const ClientId& client, CCreateGCNOptimizedConferenceMessage& request)
{
    request.gcnResult = GCNResult::Success;
    if (request.registerClient)
        OnJoin(client, request.participant);
    else
        Leave(client);
}

} // namespace CorvaneServer
