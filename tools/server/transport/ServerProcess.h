// A role of the server, to which clients attach by name. It sees whole messages, each once and in order, whatever
// route they took and however often the link broke.
//
// All calls come under the server's lock, so a process needs no lock of its own. They may call the server, and must
// not block: one thread serves every client. A message is valid during the call only.
#pragma once

#include "libSecureSockets/SocketTypes.h"

namespace CorvaneServer
{

using libSecureSockets::Bytes;
using libSecureSockets::ByteView;

// Never 0, and never used twice by one server.
using ClientId = std::uint32_t;

class IServerProcess
{
public:
    virtual ~IServerProcess() = default;

    virtual void OnPost(ClientId client, ByteView message, bool priority) = 0;
    // Returns the response. What is pushed meanwhile may reach the client before or after it.
    virtual Bytes OnRequest(ClientId client, ByteView message) = 0;
    // A message on the client's audio channel, over UDP or TCP. The id is that of its conference connection.
    virtual void OnAudio(ClientId /*client*/, ByteView /*message*/) {}
    // The client said goodbye, was disconnected, or did not come back in time. It may never have sent anything.
    // Never called from inside another of these calls.
    virtual void OnClientGone(ClientId /*client*/) {}
    // About every 20 ms.
    virtual void OnTick() {}
};

} // namespace CorvaneServer
