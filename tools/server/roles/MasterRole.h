// The master server: it signs clients in, lists and finds meetings, and takes knocks to them. It is the only server of
// its network.
#pragma once

#include "protocol/ConferenceListMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/SessionMessages.h"
#include "server/roles/MessageTable.h"

namespace CorvaneServer
{

class CMeetingDirectory;
class CTransportServer;

class CMasterRole : public IServerProcess
{
public:
    CMasterRole(CTransportServer& transport, const ServerOptions& options, CMeetingDirectory& meetings);

    // A client sends no request in a meeting whose type the server has not declared.
    void Declare(const std::vector<MessageType>& types);
    bool MayCreateMeeting(ClientId client) const;
    // What a client may send it from the meeting list.
    std::vector<MessageType> GetTypes() const { return m_messages.GetTypes(); }

    void OnPost(ClientId client, ByteView message, bool priority) override;
    Bytes OnRequest(ClientId client, ByteView message) override;
    void OnClientGone(ClientId client) override;
    void OnTick() override;

private:
    struct Visitor
    {
        ClientId id = 0;
        bool mayView = false;
        bool mayCreate = false;
        bool watchesList = false;
    };

    void AddFixedAnswers();
    Visitor& GetVisitor(ClientId client);
    Visitor MakeVisitor(ClientId client) const;
    void SendList(const Visitor& visitor) const;

    void OnNegotiation(Visitor& visitor, CProtocolNegotiationMessage& request);
    void OnPasswords(Visitor& visitor, CServerPasswordMessage& request);
    void OnFind(Visitor& visitor, CFindConferenceServerMessage& request);
    void OnListRequest(Visitor& visitor, const CXMLListOfConferencesMessage& request);
    void OnKnock(Visitor& visitor, CKnockToJoinRequestMessage& request);

    CTransportServer& m_transport;
    const ServerOptions& m_options;
    CMeetingDirectory& m_meetings;
    CMessageTable<Visitor> m_messages;
    std::vector<MessageType> m_declaredTypes;
    std::map<ClientId, Visitor> m_visitors;
    CXMLListOfConferencesMessage m_list; // As the watchers know it.
};

} // namespace CorvaneServer
