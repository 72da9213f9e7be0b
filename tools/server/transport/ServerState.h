// What the parts of the transport share. All of it, and all of them, are used under the server's lock.
#pragma once

#include "server/transport/AudioPort.h"
#include "server/transport/RemoteClient.h"
#include "server/transport/ServerSSL.h"

namespace CorvaneServer
{

struct ServedFile
{
    Bytes content;
    std::string mediaType;
};

struct ServerState
{
    explicit ServerState(TransportOptions chosen) : options(std::move(chosen)) {}

    // Attaches the client to a server process.
    ServerStatus Connect(CRemoteClient& client, const std::string& processName) const
    {
        const auto found = processes.find(processName);
        if (found == processes.end())
            return ServerStatus::NoSuchProcess;
        client.process = found->second;
        return ServerStatus::Success;
    }

    const TransportOptions options;
    Faults faults;
    CServerIdentity identity;
    std::map<std::string, IServerProcess*> processes;
    std::map<std::string, ServedFile> files;
    CClientTable clients{options};
    CAudioPort audio{*this};
};

} // namespace CorvaneServer
