// What all topics of one meeting share: who is there, who owns and who presents, what participants may do, and the way
// to reach them. Like everything in this folder it is used under the server's lock.
#pragma once

#include "protocol/LifecycleMessages.h"
#include "server/roles/MessageTable.h"

namespace CorvaneServer
{

class CTransportServer;

inline constexpr ClientId kNobody = 0;

// A participant is the record that the others receive about them. Its user id is the connection's client id.
using Participant = CParticipantMessage;

// What the owner lets those do who neither own nor present.
struct Permissions
{
    bool share = true;
    bool annotate = true;
    bool ink = true;
    bool webcam = true;
    bool publicChat = true;
    bool privateChat = true;
    bool raiseHand = true;
    bool knock = true;
    bool mustRequestToTalk = false;
};

class CRoom
{
public:
    CRoom(CTransportServer& transport, const ServerOptions& options) : transport(transport), options(options) {}

    // Null for one who is not there.
    Participant* Find(ClientId id);
    bool IsOwnerOrPresenter(ClientId id) const { return id == ownerId || id == presenterId; }
    bool May(ClientId id, bool Permissions::*permission) const
    {
        return permissions.*permission || IsOwnerOrPresenter(id);
    }

    // Does nothing for one who is not there.
    void Send(ClientId id, const CConferenceMessage& message, bool priority = false);
    void SendToAll(const CConferenceMessage& message) const { SendToOthers(kNobody, message); }
    void SendToOthers(ClientId sender, const CConferenceMessage& message) const;
    // To all others when the message names no recipient.
    void Deliver(ClientId sender, ClientId recipient, const CConferenceMessage& message);

    CTransportServer& transport;
    const ServerOptions& options;
    CMessageTable<Participant> messages; // Each topic adds its own.
    std::list<Participant> participants; // In the order of their arrival.
    ClientId ownerId = kNobody;
    ClientId presenterId = kNobody;
    Permissions permissions;
};

// One feature of a meeting. It adds its handlers to the room's table when it is made.
class CTopic
{
public:
    explicit CTopic(CRoom& room) : m_room(room) {}
    CTopic(const CTopic&) = delete;
    CTopic& operator=(const CTopic&) = delete;
    virtual ~CTopic() = default;

    // Tells a newcomer how things stand, before the others learn of the arrival.
    virtual void Welcome(ClientId /*newcomer*/) {}
    // The leaver is out of the room, but the others do not know yet.
    virtual void OnLeft(ClientId /*leaver*/) {}
    virtual void OnTick() {}

protected:
    CRoom& m_room;
};

} // namespace CorvaneServer
