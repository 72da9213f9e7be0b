#include "models/meeting/ConferenceInfo.h"

#include "foundation/Log.h"
#include "foundation/ShownText.h"

#include <algorithm>

namespace CorvaneClient
{

void CConferenceInfo::SetConferenceName(const std::wstring& name)
{
    if (name != m_info.name)
        m_info.shownName = BoundShownText(name, kShownName, L"the meeting's name");
    SetIfChanged(m_info.name, name);
}

bool CConferenceInfo::IsAdministrator(std::uint32_t id) const
{
    return std::ranges::find(m_info.administratorIds, id) != m_info.administratorIds.end();
}

void CConferenceInfo::SetOwnerID(std::uint32_t id)
{
    m_ownerTrace.Log(LogLevel::Trace, L"CConferenceInfo::SetOwnerID %d", id);
    SetIfChanged(m_info.ownerId, id, Hint::OwnerId);
}

void CConferenceInfo::AddAdministrator(std::uint32_t id)
{
    if (IsAdministrator(id))
        return;
    m_info.administratorIds.push_back(id);
    NotifyObservers(Hint::Administrators);
}

void CConferenceInfo::RemoveAdministrator(std::uint32_t id)
{
    if (std::erase(m_info.administratorIds, id) > 0)
        NotifyObservers(Hint::Administrators);
}

} // namespace CorvaneClient
