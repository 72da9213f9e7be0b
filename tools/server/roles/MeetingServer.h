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

    // Breaks the links of the participants of that name, in every meeting.
    void CutLinksOf(const std::wstring& userName);
    // Each meeting's secrets: its id, the owner key and the audio key.
    std::vector<std::wstring> DescribeSecrets() const;

private:
    struct Roles;
    const std::unique_ptr<Roles> m_roles;
};

} // namespace CorvaneServer
