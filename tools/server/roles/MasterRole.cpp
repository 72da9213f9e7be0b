#include "server/roles/MasterRole.h"

#include "libSecureSockets/SocketCrypto.h"
#include "protocol/AudioMessages.h"
#include "protocol/ProtocolDefinitionData.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SharingMessages.h"
#include "server/roles/Knocks.h"
#include "server/roles/MeetingDirectory.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

namespace
{

constexpr int kMessageVersion = 1;

bool Matches(const std::wstring& password, const std::wstring& hash)
{
    return !password.empty() && hash == libSecureSockets::HashPassword(password);
}

CClientConnectToMasterServerMessage DescribeLogin(const ServerOptions& options)
{
    CClientConnectToMasterServerMessage login;
    login.accessPasswordRequired = !options.accessPassword.empty();
    login.creationPasswordRequired = !options.creationPassword.empty();
    login.portalMode = options.rights.has_value();
    login.permissions = options.rights.value_or(CClientConnectToMasterServerMessage::kPermissionConnect);
    return login;
}

} // namespace

CMasterRole::CMasterRole(CTransportServer& transport, const ServerOptions& options, CMeetingDirectory& meetings)
    : m_transport(transport), m_options(options), m_meetings(meetings)
{
    AddFixedAnswers();
    m_messages.On(this, &CMasterRole::OnNegotiation);
    m_messages.On(this, &CMasterRole::OnPasswords);
    m_messages.On(this, &CMasterRole::OnFind);
    m_messages.On(this, &CMasterRole::OnListRequest);
    m_messages.On(this, &CMasterRole::OnKnock);
    m_messages.On<CGetPrimaryPortMessage>([this](Visitor&, auto& request) { request.port = m_transport.GetPort(); });
    m_messages.On<CIsScheduledConferenceMessage>([this](Visitor&, auto& request) {
        request.scheduled = !request.conferenceId.empty() && request.conferenceId == m_options.scheduledMeetingId;
    });
    Declare(m_messages.GetTypes());
}

void CMasterRole::AddFixedAnswers()
{
    CGetServerOPModeMessage mode;
    if (!m_options.account.empty())
        mode.opMode = CGetServerOPModeMessage::kServiceMode;
    const auto dailyMode =
        m_options.messageOfTheDay.empty() ? MessageOfTheDayMode::Never : MessageOfTheDayMode::OncePerDay;

    m_messages.Answer(mode);
    m_messages.Answer(DescribeLogin(m_options));
    m_messages.Answer(COEMTypeMessage(COEMTypeMessage::kThisProduct));
    m_messages.Answer(CGetSecondaryPortMessage());
    m_messages.Answer(CGetMasterServerNameMessage(m_options.name));
    m_messages.Answer(CGetMessageOfTheDayMessage(dailyMode, m_options.messageOfTheDay));
    m_messages.Answer(CSchedulingEnabledOnServerMessage(!m_options.scheduledMeetingId.empty()));
    m_messages.Answer(CListOfGCNServersMessage());
    m_messages.Answer(CXMLListOfGCNConferencesMessage());
    m_messages.Answer(CExtraFieldNamesMessage());
    m_messages.Answer(CMirrorDriverVersionMessage());
    m_messages.Answer(CAudioEnabledOnServerMessage(m_options.audio, m_options.audioMode));
    m_messages.Answer(CKnockEnabledOnServerMessage(false, m_options.knocks));
    m_messages.Answer(CSelectConferenceServerMessage({}, m_options.name, SelectServerResult::Assigned, 0, 0));
}

void CMasterRole::Declare(const std::vector<MessageType>& types)
{
    m_declaredTypes.insert(m_declaredTypes.end(), types.begin(), types.end());
}

bool CMasterRole::MayCreateMeeting(ClientId client) const
{
    const auto found = m_visitors.find(client);
    const Visitor visitor = found == m_visitors.end() ? MakeVisitor(client) : found->second;
    return visitor.mayView && visitor.mayCreate;
}

void CMasterRole::OnPost(ClientId client, ByteView message, bool)
{
    m_messages.Dispatch(GetVisitor(client), message, nullptr);
}

Bytes CMasterRole::OnRequest(ClientId client, ByteView message)
{
    Bytes response;
    m_messages.Dispatch(GetVisitor(client), message, &response);
    return response;
}

void CMasterRole::OnClientGone(ClientId client)
{
    m_visitors.erase(client);
    m_meetings.ForEach([client](CMeeting& meeting) { meeting.GetKnocks().Settle(client, KnockStatus::Cancelled); });
}

void CMasterRole::OnTick()
{
    auto entries = m_meetings.List();
    if (entries == m_list.conferences)
        return;
    m_list.conferences = std::move(entries);
    for (const auto& [id, visitor] : m_visitors)
        SendList(visitor);
}

CMasterRole::Visitor& CMasterRole::GetVisitor(ClientId client)
{
    return m_visitors.try_emplace(client, MakeVisitor(client)).first->second;
}

CMasterRole::Visitor CMasterRole::MakeVisitor(ClientId client) const
{
    return {.id = client,
            .mayView = m_options.account.empty() && m_options.accessPassword.empty(),
            .mayCreate = m_options.creationPassword.empty()};
}

// An automatic join gives no password; it finds its meeting, but sees no others.
void CMasterRole::SendList(const Visitor& visitor) const
{
    if (visitor.watchesList && visitor.mayView)
        m_transport.Push(visitor.id, m_list.Encode());
}

void CMasterRole::OnNegotiation(Visitor&, CProtocolNegotiationMessage& request)
{
    const auto [major, minor, build, revision] = m_options.transport.version;
    CProtocolDefinitionData definition(CVersion(major, minor, build, revision), L"Windows");
    definition.AddFeature(ProtocolFeature::RaiseHand);
    definition.AddFeature(ProtocolFeature::Knock);
    for (const MessageType type : m_declaredTypes)
        definition.AddMessage(type, kMessageVersion);
    request = CProtocolNegotiationMessage(definition.WriteXml());
}

// The client has one field for both passwords, so the creation password also grants access.
void CMasterRole::OnPasswords(Visitor& visitor, CServerPasswordMessage& request)
{
    const Visitor stranger = MakeVisitor(visitor.id);
    const bool knownAccount = !m_options.account.empty() && request.accessPassword == m_options.account;
    const bool creationMatches = Matches(m_options.creationPassword, request.creationPassword);
    const bool view = stranger.mayView || knownAccount || creationMatches ||
                      Matches(m_options.accessPassword, request.accessPassword);
    const bool create = stranger.mayCreate || creationMatches;

    visitor.mayView |= view;
    visitor.mayCreate |= create;
    request = CServerPasswordMessage(view, create, view ? AccountStatus::Accepted : AccountStatus::NoSuchAccount, 0);
}

void CMasterRole::OnFind(Visitor&, CFindConferenceServerMessage& request)
{
    const CMeeting* meeting = m_meetings.Find(request.conferenceKey);
    const CConferenceListEntry entry = meeting ? meeting->Describe() : CConferenceListEntry();
    request = {request.conferenceKey, entry.serverName, entry.conferenceName, entry.extraFields, entry.hasPassword};
}

void CMasterRole::OnListRequest(Visitor& visitor, const CXMLListOfConferencesMessage&)
{
    visitor.watchesList = true;
    SendList(visitor);
}

void CMasterRole::OnKnock(Visitor& visitor, CKnockToJoinRequestMessage& request)
{
    request.clientId = visitor.id;
    if (CMeeting* meeting = m_meetings.Find(request.conferenceId))
        meeting->GetKnocks().Knock(request);
    else
        m_transport.Push(visitor.id, MakeKnockResponse(request, KnockStatus::MeetingEnded).Encode());
}

} // namespace CorvaneServer
