#include "server/roles/MeetingServer.h"

#include "framework/Format.h"
#include "libSecureSockets/SocketMessage.h"
#include "protocol/ChatMessages.h"
#include "server/roles/ConferenceRole.h"
#include "server/roles/HostileMessages.h"
#include "server/roles/MasterRole.h"
#include "server/roles/MeetingDirectory.h"
#include "protocol/MessageCatalogue.h"

#include <cstring>
#include <set>

namespace CorvaneServer
{

struct CMeetingServer::Roles
{
    CTransportServer& transport;
    const ServerOptions options;
    CMeetingDirectory meetings{transport, options};
    CMasterRole master{transport, options, meetings};
    CConferenceRole conference{options, master, meetings};
};

CMeetingServer::CMeetingServer(const ServerOptions& options)
    : CTransportServer(options.transport), m_roles(std::make_unique<Roles>(*this, options))
{
    AddProcess("TheOneAndOnlyCoordinator", m_roles->master);
    AddProcess("ConferenceServer", m_roles->conference);
}

CMeetingServer::~CMeetingServer()
{
    Stop();
}

std::vector<CConferenceListEntry> CMeetingServer::ListMeetings() const
{
    const auto lock = Lock();
    return m_roles->meetings.List();
}

void CMeetingServer::Announce(const std::wstring& text)
{
    const auto lock = Lock();
    m_roles->meetings.ForEach([&](CMeeting& meeting) { meeting.SendToAll(CAdminTextMessage({}, 0, text)); });
}

void CMeetingServer::EndMeetings(const std::wstring& reason)
{
    const auto lock = Lock();
    m_roles->meetings.ForEach([&](CMeeting& meeting) { meeting.End(EndReason::Administrator, reason); });
}

std::size_t CMeetingServer::CountReceived(MessageType type) const
{
    const auto lock = Lock();
    return m_roles->conference.CountReceived(type);
}

std::vector<MessageType> CMeetingServer::GetTakenTypes() const
{
    const auto lock = Lock();
    std::set<MessageType> types;
    const auto add = [&](const std::vector<MessageType>& more) { types.insert(more.begin(), more.end()); };
    add(m_roles->master.GetTypes());
    add(m_roles->conference.GetTypes());
    m_roles->meetings.ForEach([&](CMeeting& meeting) { add(meeting.GetTypes()); });
    return {types.begin(), types.end()};
}

std::size_t CMeetingServer::SendHostileMessages(std::uint32_t count, std::uint32_t seed, bool farewells)
{
    const std::vector<ClientId> clients = ListConnectedClients();
    for (const ClientId client : clients)
    {
        CHostileMessages messages(seed);
        // One at a time, so that the transport sends while the rest are made.
        for (std::uint32_t sent = 0; sent < count; ++sent)
            Push(client, farewells ? messages.NextFarewell() : messages.Next());
    }
    return clients.size();
}

std::size_t CMeetingServer::SendLongTexts(const std::wstring& text)
{
    const auto lock = Lock();
    std::size_t meetings = 0;
    m_roles->meetings.ForEach([&](CMeeting& meeting) {
        meeting.SendLongTexts(text);
        ++meetings;
    });
    return meetings;
}

void CMeetingServer::SendChat(const std::wstring& text)
{
    const auto lock = Lock();
    const CSendChatMessageMessage post(kMeetingConversationId, 0, text);
    const Bytes message = post.Encode();
    if (message.size() <= libSecureSockets::kMaxMessageSize)
    {
        m_roles->meetings.ForEach([&](CMeeting& meeting) { meeting.SendToAll(post); });
        return;
    }

    // No frame may carry it, so it goes as a hostile server would send it: a header that announces it whole, then its
    // bytes, beside the pushes, which a recovery would carry again.
    using namespace libSecureSockets;
    const FrameHeader header{.kind = FrameKind::Post,
                             .dataType = DataType::ClientUpdate2,
                             .payloadSize = static_cast<std::int32_t>(message.size())};
    Bytes frame(sizeof header);
    std::memcpy(frame.data(), &header, sizeof header);
    frame.insert(frame.end(), message.begin(), message.end());
    m_roles->meetings.ForEach([&](CMeeting& meeting) {
        for (const ClientId client : ListConnectedClients())
        {
            if (meeting.Has(client))
                Garble(client, frame);
        }
    });
}

std::vector<std::pair<std::wstring, ClientId>> CMeetingServer::FindParticipants(const std::wstring& userName) const
{
    std::vector<std::pair<std::wstring, ClientId>> found;
    const auto lock = Lock();
    m_roles->meetings.ForEach([&](CMeeting& meeting) {
        for (const ClientId client : meeting.FindByName(userName))
            found.emplace_back(meeting.GetId(), client);
    });
    return found;
}

std::size_t CMeetingServer::SendFlood(FloodKind kind, std::size_t count, const std::wstring& receiverName,
                                      std::size_t senders)
{
    const auto receivers = FindParticipants(receiverName);
    for (const auto& [meetingId, client] : receivers)
        CFlood(kind, meetingId, client, senders).Send(count, [&](const CConferenceMessage& message) {
            Push(client, message.Encode());
        });
    return receivers.size();
}

std::size_t CMeetingServer::SendTypeFlood(const std::vector<MessageType>& types, std::size_t count,
                                          const std::wstring& receiverName)
{
    const auto receivers = FindParticipants(receiverName);
    for (const auto& [meetingId, client] : receivers)
    {
        std::vector<CMessageVariety> varieties;
        for (const MessageType type : types)
            varieties.emplace_back(type, kFloodTextAtBound, kFloodMostMessageBytes);
        // One at a time, so that the transport sends while the rest are made.
        for (std::size_t sent = 0; sent < count; ++sent)
            for (CMessageVariety& variety : varieties)
                Push(client, variety.Next());
    }
    return receivers.size();
}

void CMeetingServer::CutLinksOf(const std::wstring& userName)
{
    const auto lock = Lock();
    m_roles->meetings.ForEach([&](CMeeting& meeting) {
        for (const ClientId client : meeting.FindByName(userName))
            CutLink(client);
    });
}

std::vector<std::wstring> CMeetingServer::DescribeSecrets() const
{
    const auto lock = Lock();
    std::vector<std::wstring> lines;
    m_roles->meetings.ForEach([&](CMeeting& meeting) {
        lines.push_back(Format(L"%s\t%u\t%s", meeting.GetId(), meeting.GetOwnerKey(), meeting.GetAudioKey()));
    });
    return lines;
}

} // namespace CorvaneServer
