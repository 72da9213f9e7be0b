// The road of every one-way message to a server. The message stays the caller's.
#pragma once

#include "controllers/Controller.h"
#include "models/server/PostMessageToServer.h"

namespace CorvaneClient
{

class CPostMessageToServerController : public CController<CPostMessageToServer>
{
public:
    using CPostMessageToServer::PostMessageToServer;
};

} // namespace CorvaneClient
