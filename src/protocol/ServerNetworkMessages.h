// The messages about the server network (GCN): several conferencing servers that offer each other's meetings.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/LifecycleMessages.h"

namespace CorvaneClient
{

struct GCNServerRecord
{
    std::wstring address;
    std::wstring spareText1;
    std::uint32_t port = 0;
    std::uint32_t spareNumber1 = 0;
    std::wstring spareText2;
    std::uint32_t spareNumber2 = 0;
    int spareNumber3 = 0;

    void Fields(CFieldArchive& fields)
    {
        fields(address, spareText1, port, spareNumber1, spareText2, spareNumber2, spareNumber3);
    }
};

struct GCNServerStatusRecord : GCNServerRecord
{
    GCNServerStatus status{};

    void Fields(CFieldArchive& fields)
    {
        GCNServerRecord::Fields(fields);
        fields(status);
    }
};

// The servers of the network; a reply, or sent unasked.
class CListOfGCNServersMessage : public CTypedMessage<MessageType::ListOfGCNServers>
{
public:
    CListOfGCNServersMessage() = default;
    explicit CListOfGCNServersMessage(bool requestFlag) : requestFlag(requestFlag) {}
    CListOfGCNServersMessage(std::vector<GCNServerStatusRecord> servers, std::vector<GCNServerRecord> otherServers)
        : servers(std::move(servers)), otherServers(std::move(otherServers))
    {
    }

    bool requestFlag = false;
    std::vector<GCNServerStatusRecord> servers;
    std::vector<GCNServerRecord> otherServers; // of no use to the client

private:
    void Fields(CFieldArchive& fields) override { fields(requestFlag, servers, otherServers); }
};

// Joins a meeting of another server through the connected one, or releases that route.
class CCreateGCNOptimizedConferenceMessage : public CTypedMessage<MessageType::CreateGCNOptimizedConference>
{
public:
    CCreateGCNOptimizedConferenceMessage() = default;
    CCreateGCNOptimizedConferenceMessage(bool registerClient, bool retry, GCNResult gcnResult,
                                         CParticipantMessage participant);

    bool registerClient = false; // false: release
    bool retry = false;          // the server said to try again
    GCNResult gcnResult = GCNResult::RemoteServerUnreachable;
    CParticipantMessage participant{};

private:
    void Fields(CFieldArchive& fields) override;
};

} // namespace CorvaneClient
