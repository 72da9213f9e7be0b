// What the client remembers of servers from one run to the next.
#pragma once

#include "framework/OleDateTime.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

// A recently used master server, or a member of a server network.
struct CServerListEntry
{
    std::wstring host;
    int port = 0;
    bool portIsSecondary = false;
    std::wstring creationPassword{}; // hashed; empty unless the user asked to remember it
    std::wstring accessPassword{};   // likewise

    bool operator==(const CServerListEntry&) const = default;
};

// The message of the day last seen from a master server.
struct MasterServerAddress
{
    std::wstring host;
    int port = 0;
    std::wstring message{};
    COleDateTime dateSeen{};

    bool operator==(const MasterServerAddress&) const = default;
};

// The servers of one server network (GCN).
struct GCNServerList
{
    std::wstring name; // "GCN1", "GCN2", ...: its key in the registry
    std::vector<CServerListEntry> entries;

    bool operator==(const GCNServerList&) const = default;
};

} // namespace CorvaneClient
