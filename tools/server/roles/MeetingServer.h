// The development server: master and conferencing server on one port. InitWinsock comes first, then Start.
// Any thread may call.
#pragma once

#include "protocol/ConferenceListEntry.h"
#include "protocol/MessageType.h"
#include "server/roles/Floods.h"
#include "server/roles/ServerOptions.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

class CMeetingServer : public CTransportServer
{
public:
    explicit CMeetingServer(const ServerOptions& options = {});
    ~CMeetingServer();

    std::vector<CConferenceListEntry> ListMeetings() const;
    // What an administrator does, to all meetings.
    void Announce(const std::wstring& text);
    void EndMeetings(const std::wstring& reason);
    // How many messages of the type clients have sent to the conferencing server.
    std::size_t CountReceived(MessageType type) const;
    // Every type that a client may send it, in the meeting list or in a meeting, once each and in order. A meeting's
    // are known only once there is one.
    std::vector<MessageType> GetTakenTypes() const;
    // Sends each connected client `count` damaged and absurd messages (HostileMessages.h), the same for the same
    // seed: of all types but those that may end its meeting, or of only those. Returns the number of clients.
    std::size_t SendHostileMessages(std::uint32_t count, std::uint32_t seed, bool farewells);

    // --- For tests. ---

    // Sends a text to every meeting in each place where a window shows the server's text (CMeeting::SendLongTexts).
    // Returns the number of meetings.
    std::size_t SendLongTexts(const std::wstring& text);
    // A post to the conversation with all users of every meeting, as from nobody present. One longer than a frame
    // carries goes raw to each participant's direct link, which the client drops.
    void SendChat(const std::wstring& text);
    // A burst of `count` messages of one kind (Floods.h) to each participant of that name, pushed one at a time so that
    // the transport sends while the rest are made. Private posts come from `senders` strangers. Returns the number of
    // receivers.
    std::size_t SendFlood(FloodKind kind, std::size_t count, const std::wstring& receiverName, std::size_t senders);

    // A burst of `count` well-formed messages of each type (CMessageVariety), whose contents change from each to the
    // next, to each participant of that name; several types come in turn, one of each. Returns the number of
    // receivers.
    std::size_t SendTypeFlood(const std::vector<MessageType>& types, std::size_t count,
                              const std::wstring& receiverName);

    // Breaks the links of the participants of that name, in every meeting.
    void CutLinksOf(const std::wstring& userName);
    // Each meeting's secrets: its id, the owner key and the audio key.
    std::vector<std::wstring> DescribeSecrets() const;

private:
    // The meeting and the client of each participant of that name.
    std::vector<std::pair<std::wstring, ClientId>> FindParticipants(const std::wstring& userName) const;

    struct Roles;
    const std::unique_ptr<Roles> m_roles;
};

} // namespace CorvaneServer
