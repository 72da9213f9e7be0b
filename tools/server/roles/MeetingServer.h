// The development server: master and conferencing server on one port. InitWinsock comes first, then Start.
// Any thread may call.
#pragma once

#include "protocol/ConferenceListEntry.h"
#include "protocol/MessageType.h"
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

private:
    struct Roles;
    const std::unique_ptr<Roles> m_roles;
};

} // namespace CorvaneServer
