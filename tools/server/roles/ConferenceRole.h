// The conferencing server: it says which features it has, creates meetings and lets clients in. Everything else goes to
// the sender's meeting.
#pragma once

#include "protocol/ServerNetworkMessages.h"
#include "server/roles/MessageTable.h"

namespace CorvaneServer
{

class CMasterRole;
class CMeetingDirectory;

class CConferenceRole : public IServerProcess
{
public:
    CConferenceRole(const ServerOptions& options, CMasterRole& master, CMeetingDirectory& meetings);

    void OnPost(ClientId client, ByteView message, bool) override { Dispatch(client, message, nullptr); }
    Bytes OnRequest(ClientId client, ByteView message) override;
    void OnAudio(ClientId client, ByteView message) override;
    void OnClientGone(ClientId client) override { Leave(client); }
    void OnTick() override;

    // Of all that clients have sent, also what no meeting had a use for.
    std::size_t CountReceived(MessageType type) const;
    // What a client may send it outside a meeting: creating, joining and the server's features.
    std::vector<MessageType> GetTypes() const { return m_messages.GetTypes(); }

private:
    void Dispatch(ClientId client, ByteView message, Bytes* response);
    void Leave(ClientId client);

    void OnCreate(const ClientId& client, CCreateConferenceMessage& request);
    void OnJoin(const ClientId& client, CParticipantMessage& request);
    void OnOptimizedJoin(const ClientId& client, CCreateGCNOptimizedConferenceMessage& request);

    const CMasterRole& m_master;
    CMeetingDirectory& m_meetings;
    CMessageTable<const ClientId> m_messages;
    std::map<MessageType, std::size_t> m_received;
};

} // namespace CorvaneServer
