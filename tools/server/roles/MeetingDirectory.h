// The meetings that run on the server. One that is over is not found, and is dropped at the next tick.
#pragma once

#include "server/roles/Meeting.h"

namespace CorvaneServer
{

class CMeetingDirectory
{
public:
    CMeetingDirectory(CTransportServer& transport, const ServerOptions& options)
        : m_transport(transport), m_options(options)
    {
    }

    // Meetings have the ids "1001", "1002" and so on.
    void Create(ClientId creator, CCreateConferenceMessage& request);
    // Both may return null.
    CMeeting* Find(const std::wstring& id);
    CMeeting* FindByParticipant(ClientId client);

    std::vector<CConferenceListEntry> List();
    void ForEach(const std::function<void(CMeeting&)>& visit);
    void OnTick();

private:
    CTransportServer& m_transport;
    const ServerOptions& m_options;
    std::list<CMeeting> m_meetings;
    int m_lastId = 1000;
};

} // namespace CorvaneServer
