// The meeting that the client is about to join, or is in.
#pragma once

#include "foundation/LogThrottle.h"
#include "models/Observer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaneClient
{

enum class ConferenceInfoHint
{
    Changed = 0,
    OwnerId = 1,
    OwnerKey = 2,
    Administrators = 3
};

class CConferenceInfo : public CObservable<ConferenceInfoHint>
{
public:
    const std::wstring& GetConferenceName() const { return m_info.name; }
    // What windows show of it (ShownText.h).
    const std::wstring& GetShownConferenceName() const { return m_info.shownName; }
    const std::wstring& GetConferenceId() const { return m_info.id; }
    const std::vector<std::wstring>& GetExtraFieldValues() const { return m_info.extraFieldValues; }
    const std::wstring& GetPassword() const { return m_info.password; }
    bool IsPasswordProtected() const { return m_info.passwordProtected; }
    const std::wstring& GetJoinLink() const { return m_info.joinLink; }
    std::uint32_t GetOwnerID() const { return m_info.ownerId; }

    // Given by the server to whoever creates the meeting, who comes back as its owner with it.
    std::uint32_t GetOwnerKey() const { return m_info.ownerKey; }
    const std::vector<std::uint32_t>& GetAdministratorIds() const { return m_info.administratorIds; }
    bool IsAdministrator(std::uint32_t id) const;
    bool GetAutoOpenMics() const { return m_info.autoOpenMics; }

    // Whether the meeting is held with the meeting-room product, and how many participants are such rooms.
    bool IsMeetingRoomMeeting() const { return m_info.meetingRoomMeeting; }
    int GetMeetingRoomParticipantCount() const { return m_info.meetingRoomCount; }

    // The host named in the meeting list.
    const std::wstring& GetServerName() const { return m_info.serverName; }

    // Neither notifies.
    void Reset() { m_info = {}; }
    void SetServerName(const std::wstring& name) { m_info.serverName = name; }

    void SetConferenceName(const std::wstring& name);
    void SetConferenceId(const std::wstring& id) { SetIfChanged(m_info.id, id); }
    void SetExtraFieldValues(const std::vector<std::wstring>& values) { SetIfChanged(m_info.extraFieldValues, values); }
    void SetPassword(const std::wstring& password) { SetIfChanged(m_info.password, password); }
    void SetPasswordProtected(bool isProtected) { SetIfChanged(m_info.passwordProtected, isProtected); }
    void SetJoinLink(const std::wstring& link) { SetIfChanged(m_info.joinLink, link); }
    void SetOwnerID(std::uint32_t id);
    void SetOwnerKey(std::uint32_t key) { SetIfChanged(m_info.ownerKey, key, Hint::OwnerKey); }
    void AddAdministrator(std::uint32_t id);
    void RemoveAdministrator(std::uint32_t id);
    void SetAutoOpenMics(bool open) { SetIfChanged(m_info.autoOpenMics, open); }
    void SetMeetingRoomMeeting(bool isRoomMeeting) { SetIfChanged(m_info.meetingRoomMeeting, isRoomMeeting); }
    void SetMeetingRoomParticipantCount(int count) { SetIfChanged(m_info.meetingRoomCount, count); }

private:
    struct Info
    {
        std::wstring name;
        std::wstring shownName;
        std::wstring id;
        std::vector<std::wstring> extraFieldValues;
        std::wstring password;
        std::wstring joinLink;
        std::wstring serverName;
        std::vector<std::uint32_t> administratorIds;
        std::uint32_t ownerId = 0;
        std::uint32_t ownerKey = 0;
        int meetingRoomCount = 0;
        bool passwordProtected = false;
        bool autoOpenMics = false;
        bool meetingRoomMeeting = false;
    };

    Info m_info;
    // A server that moves the ownership back and forth would otherwise write a line at each move.
    static constexpr std::size_t kOwnerTracesPerSecond = 3;
    CLogThrottle m_ownerTrace{SystemClock(), kOwnerTracesPerSecond};
};

using IConferenceInfoModel = const CConferenceInfo;
using IConferenceInfoObserver = CObserver<CConferenceInfo>;

} // namespace CorvaneClient
