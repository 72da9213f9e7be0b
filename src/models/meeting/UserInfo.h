// The local user.
#pragma once

#include "models/Observer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneClient
{

// The longest name that this client goes by and sends: what its name entries take. One from elsewhere (a command
// line, a link, the registry) is cut to it, never between the halves of a character.
inline constexpr std::size_t kLongestUserName = 64;
std::wstring BoundUserName(std::wstring_view name);

class CUserInfo : public CObservable<>
{
public:
    const std::wstring& GetUserName() const { return m_userName; }

    // The names that the join dialogs offer.
    const std::vector<std::wstring>& GetUserNames() const { return m_userNames; }

    // The ids that the conference server and the master server gave this client.
    std::uint32_t GetParticipantId() const { return m_participantId; }
    std::uint32_t GetMasterServerClientId() const { return m_masterServerClientId; }

    // This client's addresses, as the conference connection reported them when it was made.
    const std::wstring& GetAddress1() const { return m_address1; }
    const std::wstring& GetAddress2() const { return m_address2; }
    const std::wstring& GetAddress3() const { return m_address3; }

    const std::wstring& GetOperatingSystemText() const { return m_operatingSystem; }

    // The server has told this client all about the meeting it joined.
    bool IsInitialConnectComplete() const { return m_initialConnectComplete; }
    bool IsKnockingToJoin() const { return m_knockingToJoin; }

    void SetUserDetails(const std::wstring& name, const std::vector<std::wstring>& names, std::uint32_t id,
                        const std::wstring& address1, const std::wstring& address2, const std::wstring& address3)
    {
        m_userName = BoundUserName(name);
        m_userNames = BoundUserNames(names);
        m_participantId = id;
        m_address1 = address1;
        m_address2 = address2;
        m_address3 = address3;
        NotifyObservers();
    }

    void SetUserName(const std::wstring& name) { SetAndNotify(m_userName, BoundUserName(name)); }
    void SetUserNames(const std::vector<std::wstring>& names) { SetAndNotify(m_userNames, BoundUserNames(names)); }
    void SetParticipantId(std::uint32_t id) { SetAndNotify(m_participantId, id); }
    void SetMasterServerClientId(std::uint32_t id) { SetAndNotify(m_masterServerClientId, id); }
    void SetOperatingSystemText(const std::wstring& text) { SetAndNotify(m_operatingSystem, text); }
    void SetInitialConnectComplete() { SetAndNotify(m_initialConnectComplete, true); }
    void SetKnockingToJoin(bool knocking) { m_knockingToJoin = knocking; }

private:
    static std::vector<std::wstring> BoundUserNames(const std::vector<std::wstring>& names);

    std::wstring m_userName;
    std::vector<std::wstring> m_userNames;
    std::uint32_t m_participantId = 0;
    std::uint32_t m_masterServerClientId = 0;
    std::wstring m_address1;
    std::wstring m_address2;
    std::wstring m_address3;
    std::wstring m_operatingSystem;
    bool m_initialConnectComplete = false;
    bool m_knockingToJoin = false;
};

using IUserInfoModel = const CUserInfo;
using IUserInfoObserver = CObserver<CUserInfo>;

} // namespace CorvaneClient
