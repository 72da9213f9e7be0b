// The state of the mode in which the meeting-room product starts and drives the client.
#pragma once

#include "models/Observer.h"
#include "settings/Version.h"

#include <string>

namespace CorvaneClient
{

enum class IntegrationMode
{
    None = 0,
    RoomMeeting = 1, // "roommeeting" on the command line
    Join = 2         // "join"
};

enum class VardelIntegrationHint
{
    Changed = 0,     // the mode, the room name, the server or a password
    QuitMessage = 1, // from the meeting-room product. Data: whether the meeting is to end for everyone
    QuitRequested = 2,
    ShowRequested = 3 // the meeting-room product is to take over; it sends the e-mail invitation
};

class CVardelIntegration : public CObservable<VardelIntegrationHint, bool>
{
public:
    static constexpr int kNoReportedDisplay = -1;

    IntegrationMode GetIntegrationMode() const { return m_mode; }
    const std::wstring& GetRoomName() const { return m_roomName; }
    const std::wstring& GetServer() const { return m_server; }
    const std::wstring& GetAccessPassword() const { return m_accessPassword; }
    const std::wstring& GetCreatePassword() const { return m_createPassword; }
    bool IsQuitRequested() const { return m_quitRequested; }
    const CVersion& GetMeetingRoomVersion() const { return m_meetingRoomVersion; }

    // The meeting-room product sends invitations itself (1), understands additional presenter displays (3), has its
    // own microphone button (4).
    bool SupportsFeature1() const { return m_supportsFeature1; }
    bool SupportsFeature3() const { return m_supportsFeature3; }
    bool SupportsFeature4() const { return m_supportsFeature4; }

    // Another client instance handed this one its meeting.
    bool IsMovedFromOtherInstance() const { return m_movedFromOtherInstance; }

    // The meeting-room preferences are then the user's, not the machine's.
    bool IsPartnerBranded() const { return m_partnerBranded; }

    // The display last reported to the meeting-room product.
    int GetReportedDisplay() const { return m_reportedDisplay; }

    void SetIntegrationMode(IntegrationMode mode) { SetIfChanged(m_mode, mode); }
    void SetRoomName(const std::wstring& name) { SetIfChanged(m_roomName, name); }
    void SetServer(const std::wstring& server) { SetIfChanged(m_server, server); }
    void SetAccessPassword(const std::wstring& password) { SetIfChanged(m_accessPassword, password); }
    void SetCreatePassword(const std::wstring& password) { SetIfChanged(m_createPassword, password); }
    void SetQuitRequested(bool requested) { SetIfChanged(m_quitRequested, requested, Hint::QuitRequested); }
    void NotifyQuitMessage(bool endForEveryone) { NotifyObservers(Hint::QuitMessage, endForEveryone); }
    void RequestShow() { NotifyObservers(Hint::ShowRequested); }

    void SetMeetingRoomVersion(const CVersion& version) { m_meetingRoomVersion = version; }
    void SetSupportsFeature1(bool supported) { m_supportsFeature1 = supported; }
    void SetSupportsFeature3(bool supported) { m_supportsFeature3 = supported; }
    void SetSupportsFeature4(bool supported) { m_supportsFeature4 = supported; }
    void SetMovedFromOtherInstance(bool moved) { m_movedFromOtherInstance = moved; }
    void SetPartnerBranded(bool branded) { m_partnerBranded = branded; }
    void SetReportedDisplay(int display) { m_reportedDisplay = display; }
    void ResetReportedDisplay() { m_reportedDisplay = kNoReportedDisplay; }

private:
    IntegrationMode m_mode = IntegrationMode::None;
    std::wstring m_roomName;
    std::wstring m_server;
    std::wstring m_accessPassword;
    std::wstring m_createPassword;
    CVersion m_meetingRoomVersion;
    int m_reportedDisplay = kNoReportedDisplay;
    bool m_quitRequested = false;
    bool m_supportsFeature1 = false;
    bool m_supportsFeature3 = false;
    bool m_supportsFeature4 = false;
    bool m_movedFromOtherInstance = false;
    bool m_partnerBranded = false;
};

using IVardelIntegrationModel = const CVardelIntegration;
using IVardelIntegrationObserver = CObserver<CVardelIntegration>;

} // namespace CorvaneClient
