#include "server/roles/MeetingDirectory.h"

namespace CorvaneServer
{

void CMeetingDirectory::Create(ClientId creator, CCreateConferenceMessage& request)
{
    m_meetings.emplace_back(m_transport, m_options, std::to_wstring(++m_lastId), creator, request);
}

CMeeting* CMeetingDirectory::Find(const std::wstring& id)
{
    const auto found = std::ranges::find(m_meetings, id, &CMeeting::GetId);
    return found == m_meetings.end() || found->IsOver() ? nullptr : &*found;
}

CMeeting* CMeetingDirectory::FindByParticipant(ClientId client)
{
    const auto found = std::ranges::find_if(m_meetings, [client](CMeeting& meeting) { return meeting.Has(client); });
    return found == m_meetings.end() ? nullptr : &*found;
}

std::vector<CConferenceListEntry> CMeetingDirectory::List()
{
    std::vector<CConferenceListEntry> entries;
    ForEach([&](CMeeting& meeting) { entries.push_back(meeting.Describe()); });
    return entries;
}

void CMeetingDirectory::ForEach(const std::function<void(CMeeting&)>& visit)
{
    for (CMeeting& meeting : m_meetings)
        if (!meeting.IsOver())
            visit(meeting);
}

void CMeetingDirectory::OnTick()
{
    m_meetings.remove_if(std::mem_fn(&CMeeting::IsOver));
    ForEach(&CMeeting::OnTick);
}

} // namespace CorvaneServer
