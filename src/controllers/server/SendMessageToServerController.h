// The road of every request that waits for a server's reply. Both messages stay the caller's.
#pragma once

#include "controllers/Controller.h"
#include "models/server/SendMessageToServer.h"

namespace CorvaneClient
{

class CSendMessageToServerController : public CController<CSendMessageToServer>
{
public:
    using CSendMessageToServer::SendMessageToServer;
};

} // namespace CorvaneClient
