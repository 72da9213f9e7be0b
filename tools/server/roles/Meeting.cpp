#include "server/roles/Meeting.h"

#include "foundation/Url.h"
#include "framework/Format.h"
#include "libSecureSockets/SocketCrypto.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SessionMessages.h"
#include "server/roles/Annotations.h"
#include "server/roles/Chat.h"
#include "server/roles/Controls.h"
#include "server/roles/Hands.h"
#include "server/roles/Knocks.h"
#include "server/roles/RemoteControl.h"
#include "server/roles/Sharing.h"
#include "server/roles/Telephone.h"
#include "server/roles/Voice.h"
#include "server/roles/Webcams.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

using libSecureSockets::GetRandomNonZero;
using libSecureSockets::HashPassword;

namespace
{

constexpr wchar_t kJoinPage[] = L"join";
// The user id of the stranger of SendLongTexts, which no connection has.
constexpr std::uint32_t kStrangerId = 0x7FFF'FFF0;
constexpr COLORREF kPenColors[] = {RGB(211, 47, 47), RGB(25, 118, 210), RGB(56, 142, 60),
                                   RGB(245, 124, 0), RGB(123, 31, 162), RGB(0, 151, 167)};

// Clients take their key from the first 30 characters.
std::wstring MakeAudioKey()
{
    return Format(L"%08x%08x%08x%08x", GetRandomNonZero(), GetRandomNonZero(), GetRandomNonZero(), GetRandomNonZero());
}

Participant DescribeCreator(const CCreateConferenceMessage& request)
{
    Participant record;
    record.userName = request.userName;
    record.userInfo = request.userInfo;
    record.clientPlatform = request.clientPlatform;
    record.throughProxy = request.throughProxy;
    record.clientMode = request.clientMode;
    record.phoneDetails = request.phoneDetails;
    record.connectedServer = request.connectedServer;
    record.requestedServer = request.requestedServer;
    return record;
}

} // namespace

CMeeting::CMeeting(CTransportServer& transport, const ServerOptions& options, std::wstring id, ClientId creator,
                   CCreateConferenceMessage& request)
    : m_room(transport, options), m_password(request.password), m_ownerKey(GetRandomNonZero()),
      m_audioKey(options.audioKeys ? MakeAudioKey() : std::wstring()), m_age(*options.transport.clock)
{
    m_entry.conferenceId = std::move(id);
    m_entry.conferenceName = request.conferenceName;
    m_entry.extraFields = request.extraFields;
    m_entry.startTime = options.transport.clock->Now();
    m_entry.serverName = options.name;
    m_entry.serverAddress = options.transport.address;
    m_entry.accountName = options.account;
    m_entry.isZorbel = request.partnerIntegration;
    AddTopics(request.autoOpenMics);
    AddHandlers();

    m_room.ownerId = creator;
    Admit(creator, DescribeCreator(request));
    request.resultCode = ConferenceResult::Success;
    request.conferenceUrl =
        BuildMeetingUrl(options.name, transport.GetPort(), GetId(), kJoinPage, MeetingUrlForm::Query);
    request.ownerKey = m_ownerKey;
    request.audioText = m_audioKey;
}

// A newcomer is welcomed by the topics in this order.
void CMeeting::AddTopics(bool autoOpenMics)
{
    auto remoteControl = std::make_unique<CRemoteControl>(m_room);
    auto annotations = std::make_unique<CAnnotations>(m_room);
    auto knocks = std::make_unique<CKnocks>(m_room);
    m_knocks = knocks.get();
    m_topics.push_back(std::make_unique<CControls>(m_room));
    m_topics.push_back(std::make_unique<CSharing>(m_room, *remoteControl, *annotations));
    m_topics.push_back(std::move(remoteControl));
    m_topics.push_back(std::move(annotations));
    m_topics.push_back(std::make_unique<CChat>(m_room));
    m_topics.push_back(std::make_unique<CHands>(m_room));
    m_topics.push_back(std::move(knocks));
    m_topics.push_back(std::make_unique<CWebcams>(m_room));
    m_topics.push_back(std::make_unique<CVoice>(m_room, autoOpenMics));
    m_topics.push_back(std::make_unique<CTelephone>(m_room));
}

void CMeeting::AddHandlers()
{
    m_room.messages.On(this, &CMeeting::OnEnd);
    m_room.messages.On(this, &CMeeting::OnStartTimeRequest);
    m_room.messages.On(this, &CMeeting::OnClaim);
    m_room.messages.On(this, &CMeeting::OnRename);
    m_room.messages.On(this, &CMeeting::OnExpel);
    m_room.messages.On(this, &CMeeting::OnMove);
}

void CMeeting::Join(ClientId client, CParticipantMessage& request)
{
    if (!m_knocks->TakeAdmission(request.validationId) && !m_password.empty() &&
        request.passwordHash != HashPassword(m_password))
    {
        request.resultCode = ConferenceResult::WrongPassword;
        return;
    }
    Admit(client, request);
    request.resultCode = ConferenceResult::Success;
    request.userId = client;
    request.audioText = m_audioKey;
}

void CMeeting::Admit(ClientId client, Participant record)
{
    record.conferenceId = GetId();
    record.hostServer = m_room.options.name;
    record.userId = client;
    record.present = true;
    record.isOwner = client == m_room.ownerId;
    record.participantValue1 = kPenColors[m_arrivals++ % std::size(kPenColors)];
    // Neither a secret nor a claim of the request reaches the others.
    record.passwordHash.clear();
    record.validationId = kNobody;
    record.participantValue2 = record.participantValue3 = 0;
    record.inConferenceIdList = false;
    m_room.participants.push_back(record);

    for (const Participant& present : m_room.participants)
        m_room.transport.Push(client, present.Encode());
    for (const auto& topic : m_topics)
        topic->Welcome(client);
    m_room.Send(client, CConferenceMessage(MessageType::InitialConnectComplete));
    m_room.SendToOthers(client, record);
}

// A meeting always has an owner: the one who has been there longest inherits it.
void CMeeting::Leave(ClientId client)
{
    if (!Has(client))
        return;
    Participant record = *m_room.Find(client);
    record.present = false;
    m_room.participants.remove_if([client](const Participant& each) { return each.userId == client; });
    for (const auto& topic : m_topics)
        topic->OnLeft(client);
    m_room.SendToAll(record);

    if (IsOver())
        m_knocks->SettleAll(KnockStatus::MeetingEnded);
    else if (client == m_room.ownerId)
        SetOwner(m_room.participants.front().userId);
}

// An owner who ends the meeting learns of it by the response.
void CMeeting::End(EndReason reason, const std::wstring& text)
{
    m_room.SendToOthers(reason == EndReason::Owner ? m_room.ownerId : kNobody,
                        CEndConferenceMessage(GetId(), false, m_room.ownerId, text, reason));
    m_room.participants.clear();
    m_knocks->SettleAll(KnockStatus::MeetingEnded);
}

bool CMeeting::Dispatch(ClientId sender, ByteView message, Bytes* response)
{
    Participant* participant = m_room.Find(sender);
    return participant && m_room.messages.Dispatch(*participant, message, response);
}

void CMeeting::OnTick()
{
    for (const auto& topic : m_topics)
        topic->OnTick();
}

std::vector<ClientId> CMeeting::FindByName(const std::wstring& userName) const
{
    std::vector<ClientId> found;
    for (const Participant& participant : m_room.participants)
        if (participant.userName == userName)
            found.push_back(participant.userId);
    return found;
}

CConferenceListEntry CMeeting::Describe() const
{
    CConferenceListEntry entry = m_entry;
    entry.hasPassword = !m_password.empty();
    entry.knockEnabled = m_knocks->AreWelcome();
    for (const Participant& participant : m_room.participants)
    {
        ++entry.participantCount;
        entry.zbParticipantCount += participant.clientMode == ClientMode::MeetingRoom;
        if (!participant.isOwner)
            continue;
        entry.ownerName = participant.userName;
        entry.ownerExtraFields = participant.userInfo;
    }
    return entry;
}

void CMeeting::SetOwner(ClientId id)
{
    m_room.ownerId = id;
    for (Participant& participant : m_room.participants)
        participant.isOwner = participant.userId == id;
    m_room.SendToAll(CChangeOwnerMessage(id, 0));
}

void CMeeting::OnEnd(const Participant& sender, const CEndConferenceMessage& request)
{
    if (request.endReason == EndReason::Owner && sender.isOwner)
        End(EndReason::Owner);
    else
        Leave(sender.userId);
}

void CMeeting::OnStartTimeRequest(const Participant& sender, const CMeetingStartedTimestampMessage&)
{
    m_room.Send(sender.userId, CMeetingStartedTimestampMessage(static_cast<int>(m_age.ElapsedMs())));
}

// A client offers the last key that it was given to every meeting that it joins.
void CMeeting::OnClaim(const Participant& sender, const CChangeOwnerMessage& claim)
{
    if (claim.ownerKey == m_ownerKey)
        SetOwner(sender.userId);
}

void CMeeting::OnRename(const Participant& sender, const CSetConferenceNamePasswordMessage& change)
{
    if (!m_room.IsOwnerOrPresenter(sender.userId))
        return;
    m_entry.conferenceName = change.conferenceName;
    m_password = change.password;
    m_room.SendToAll(change);
}

void CMeeting::SendLongTexts(const std::wstring& text)
{
    m_entry.conferenceName = text;
    m_room.SendToAll(CSetConferenceNamePasswordMessage(text, m_password));

    Participant stranger;
    stranger.conferenceId = GetId();
    stranger.userName = text;
    stranger.userId = kStrangerId;
    stranger.present = true;
    stranger.resultCode = ConferenceResult::Success;
    m_room.SendToAll(stranger);
    m_room.SendToAll(CRaiseHandMessage(kStrangerId, RaiseHandType::Raised));

    // Two texts share the knock, whose frame holds no more than the others'.
    const std::wstring half = text.substr(0, text.size() / 2);
    const CKnockToJoinRequestMessage knock(GetId(), kStrangerId, half, {}, half, {}, {}, KnockKind::Knock, true);
    m_room.Send(m_room.ownerId, knock);
    m_room.SendToAll(CAdminTextMessage({}, 0, text));
}

void CMeeting::OnExpel(const Participant& sender, const CExpelledFromConferenceMessage& expulsion)
{
    if (!m_room.IsOwnerOrPresenter(sender.userId) || expulsion.userId == m_room.ownerId)
        return;
    m_room.Send(expulsion.userId, expulsion);
    Leave(expulsion.userId);
}

void CMeeting::OnMove(const Participant& sender, const CMoveToConferenceMessage& move)
{
    if (sender.isOwner)
        m_room.SendToOthers(sender.userId, move);
}

} // namespace CorvaneServer
