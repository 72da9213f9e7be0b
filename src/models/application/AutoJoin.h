// The meeting that the command line asked to join without further ado.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

enum class AutoJoinHint
{
    Changed = 0,
    Started = 1 // data: the name of the server that was pending
};

class CAutoJoin : public CObservable<AutoJoinHint, std::wstring>
{
public:
    const std::wstring& GetAutoJoinServerName() const { return m_serverName; }
    const std::wstring& GetAutoJoinMeetingId() const { return m_meetingId; }
    const std::wstring& GetAutoJoinUserName() const { return m_userName; }
    const std::wstring& GetAutoJoinPassword() const { return m_password; }
    bool IsAutoJoinPending() const { return m_pending; }

    // Whether a shortcut to this meeting is to be offered, and whether the user wants such offers at all.
    bool IsShortcutOffered() const { return m_shortcutOffered; }
    bool IsPromptToSaveShortcut() const { return m_promptToSaveShortcut; }

    // Without a meeting id nothing is pending. The name is cut to what the client may go by (UserInfo.h).
    void SetAutoJoin(const std::wstring& serverName, const std::wstring& meetingId, const std::wstring& userName);

    // Both forget the server and the meeting, and do nothing unless a join is pending.
    void PerformAutoJoin();
    void CancelAutoJoin();

    void SetAutoJoinServerName(const std::wstring& name) { SetIfChanged(m_serverName, name); }
    void SetAutoJoinMeetingId(const std::wstring& id) { SetIfChanged(m_meetingId, id); }
    void SetAutoJoinUserName(const std::wstring& name);
    void SetAutoJoinPassword(const std::wstring& password) { SetIfChanged(m_password, password); }
    void SetShortcutOffered(bool offered) { SetIfChanged(m_shortcutOffered, offered); }
    void SetPromptToSaveShortcut(bool prompt);

private:
    void EndPendingJoin(bool shortcutOffered);

    std::wstring m_serverName;
    std::wstring m_meetingId;
    std::wstring m_userName;
    std::wstring m_password;
    bool m_pending = false;
    bool m_shortcutOffered = false;
    bool m_promptToSaveShortcut = false;
};

using IAutoJoinModel = const CAutoJoin;
using IAutoJoinObserver = CObserver<CAutoJoin>;

} // namespace CorvaneClient
