#include "models/application/AutoJoin.h"

#include "models/meeting/UserInfo.h"

namespace CorvaneClient
{

void CAutoJoin::SetAutoJoin(const std::wstring& serverName, const std::wstring& meetingId, const std::wstring& userName)
{
    m_pending = !meetingId.empty();
    m_serverName = serverName;
    m_meetingId = meetingId;
    m_userName = BoundUserName(userName);
    m_shortcutOffered = m_promptToSaveShortcut;
    NotifyObservers();
}

void CAutoJoin::SetAutoJoinUserName(const std::wstring& name)
{
    SetIfChanged(m_userName, BoundUserName(name));
}

void CAutoJoin::PerformAutoJoin()
{
    if (!m_pending)
        return;
    const std::wstring serverName = m_serverName;
    EndPendingJoin(false);
    NotifyObservers(Hint::Started, serverName);
}

void CAutoJoin::CancelAutoJoin()
{
    if (!m_pending)
        return;
    EndPendingJoin(m_promptToSaveShortcut);
    NotifyObservers();
}

void CAutoJoin::SetPromptToSaveShortcut(bool prompt)
{
    if (m_pending && !prompt)
    {
        m_shortcutOffered = false;
        SetAndNotify(m_promptToSaveShortcut, prompt);
    }
    else
    {
        SetIfChanged(m_promptToSaveShortcut, prompt);
    }
}

void CAutoJoin::EndPendingJoin(bool shortcutOffered)
{
    m_pending = false;
    m_serverName.clear();
    m_meetingId.clear();
    m_shortcutOffered = shortcutOffered;
}

} // namespace CorvaneClient
