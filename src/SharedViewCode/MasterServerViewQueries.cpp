// The questions that the view asks a master server.
#include "SharedViewCode/ClientConnection.h"
#include "SharedViewCode/MasterServerView.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/Log.h"
#include "foundation/ShownText.h"
#include "foundation/StatCollector.h"
#include "foundation/StringUtils.h"
#include "localisation/LocalizedString.h"
#include "protocol/AudioMessages.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{
// Tests for one status only, so a server in whatever other state stays in the network list.
bool IsCompatible(const GCNServerStatusRecord& server)
{
    return server.status != GCNServerStatus::IncompatibleVersion;
}

// An invalid date matches no day, not even another invalid one, so IsDue then treats the message
// as not yet seen.
bool IsSameDay(const COleDateTime& one, const COleDateTime& other)
{
    return one.IsValid() && other.IsValid() && one.GetYear() == other.GetYear() && one.GetMonth() == other.GetMonth() &&
           one.GetDay() == other.GetDay();
}

// OncePerDay goes by the calendar day, not by 24 hours: a text seen at 23:50 is due again at
// 00:10. A changed text is due at once, even on the same day. EveryConnection ignores the record,
// and a message in another mode is not due at all. The text must already have the form in which it
// is recorded, or an unchanged message would look new.
bool IsDue(const CGetMessageOfTheDayMessage& message, const MasterServerAddress& lastSeen, const COleDateTime& now)
{
    if (message.displayMode == MessageOfTheDayMode::OncePerDay)
        return !IsSameDay(lastSeen.dateSeen, now) || lastSeen.message != message.messageText;
    return message.displayMode == MessageOfTheDayMode::EveryConnection;
}

// Neither result promises an address, so SelectConferenceServer checks for that as well.
bool IsAssigned(SelectServerResult result)
{
    return result == SelectServerResult::Assigned || result == SelectServerResult::AlsoAssigned;
}

// An assignment comes here when it names no server.
std::wstring GetRefusalText(SelectServerResult result)
{
    if (result == SelectServerResult::NoServerAvailable || IsAssigned(result))
    {
        return FormatLocalized(L"No available conference servers.\nConnect to a different server or contact the %s "
                               L"Server administrator.",
                               kProductName);
    }
    if (result == SelectServerResult::AccessDenied)
        return LoadLocalizedString(L"This client doesn't have the access rights to use this server.");
    // Reached by results that have no text of their own. The empty string makes
    // SelectConferenceServer skip its warning box, but the exit state is still set.
    LogError(L"An unhandled return type '%d' was received in a CSelectConferenceServerMessage.", result);
    return {};
}
} // namespace

// False both when the exchange fails and when the server belongs to another product. This method
// itself tells the user only about the second case, naming the server as the caller passed it.
bool CMasterServerView::CheckOEMType(const std::wstring& server)
{
    COEMTypeMessage message;
    if (!Exchange(message))
        return false;
    LogTrace(L"OEM type: %d", message.oemType);
    if (message.oemType == COEMTypeMessage::kThisProduct)
        return true;

    m_controllers.GetSimpleMessageController()->ShowErrorMessage(
        FormatLocalized(L"'%s' is not a %s server. Please select a server.", server, kProductName),
        kProductSoftwareName);
    return false;
}

// Asks two questions in turn and stores each answer as it comes. When the second exchange fails,
// the account mode has already been set, so false doesn't mean that nothing changed.
bool CMasterServerView::CheckOperatingMode()
{
    CGetServerOPModeMessage mode;
    if (!Exchange(mode))
        return false;
    m_master.SetAccountMode(mode.opMode == CGetServerOPModeMessage::kServiceMode);

    CSchedulingEnabledOnServerMessage scheduling;
    if (!Exchange(scheduling))
        return false;
    m_master.SetEnabledOnServer(scheduling.enabled);
    return true;
}

// A server that gives no name, or a damaged one, keeps the one by which it was reached.
bool CMasterServerView::GetMasterServerName(std::wstring& name)
{
    CGetMasterServerNameMessage message;
    if (!TryExchange(message))
        return false;
    if (!message.serverName.empty() && message.serverName != kDamagedText)
        name = message.serverName;
    // True means that the server answered, even when `name` was kept.
    return true;
}

// The network has been modified when the server that the user entered is no longer in that of the one reached.
bool CMasterServerView::UpdateGCNServerList(const CServerListEntry& connected, const CServerListEntry& entered,
                                            bool& modified)
{
    LogTrace(L"Getting GCN server list. User entered server address=%s:%d  connected server address=%s:%d",
             entered.host, entered.port, connected.host, connected.port);
    CListOfGCNServersMessage message(true);
    if (!Exchange(message))
        return false;

    LogTrace(L"Received GCN server list. List count=%d ", static_cast<int>(message.servers.size()));
    // The host comparison gives the starting value, and the loop can only turn it back to false. A
    // user who entered A and reached B gets true, unless the list holds a compatible entry for A.
    // A user who reached the host that was entered gets false from the start. Ports and letter
    // case play no part.
    modified = !EqualsNoCase(connected.host, entered.host);
    // A network keeps only its first servers (CMasterServerUserData::kMostGCNServers), and only those are logged.
    for (std::size_t index = 0; const GCNServerStatusRecord& server : message.servers)
    {
        if (index < CMasterServerUserData::kMostGCNServers)
            LogTrace(L"%d. StartingServer=%s FastestServer=%s Server=%s  ServerStatus=%d ", static_cast<int>(index),
                     entered.host, connected.host, server.address, server.status);
        // Counted for the log alone; the test below still looks at the servers beyond the logged
        // ones.
        ++index;
        // An entered server that is listed with an incompatible version doesn't count, and leaves
        // `modified` as it was.
        if (IsCompatible(server) && EqualsNoCase(server.address, entered.host))
            modified = false;
    }
    LogTrace(L"Is GCN modified status=%d", modified);

    if (modified)
        LogTrace(L"Adding starting server address (%s:%d) to GCN server list.", entered.host, entered.port);
    // A modified network is stored as the entered server alone, without the connected one or those
    // received. ListCompatibleServers isn't called then, so its warning about incompatible servers
    // doesn't appear either.
    const std::vector<CServerListEntry> network =
        modified ? std::vector{entered} : ListCompatibleServers(connected, message.servers);
    // The connected server is part of the count, so a single compatible server from the list is
    // enough (1 + 1 > 1). A modified network has one entry and gives false.
    m_master.SetConnectedToGCN(network.size() > 1);
    m_controllers.GetMasterServerUserDataController()->SetGCNServerList(network);
    return true;
}

// Puts the connected server first, then the compatible ones in the order received. It also warns
// the user about incompatible ones, so a second call for the same list would repeat the warning.
std::vector<CServerListEntry> CMasterServerView::ListCompatibleServers(const CServerListEntry& connected,
                                                                       const std::vector<GCNServerStatusRecord>& others)
{
    LogTrace(L"Adding connected server address (%s:%d)to GCN server list.", connected.host, connected.port);
    std::vector<CServerListEntry> network{connected};
    std::size_t incompatible = 0;
    for (const GCNServerStatusRecord& server : others)
    {
        if (!IsCompatible(server))
        {
            // The post-increment makes this true only once, so the log names just the first
            // incompatible server. The others are summed up after the loop: of 4 incompatible
            // servers, one is named and 3 are counted there.
            if (incompatible++ == 0)
                LogWarning(L"THE SERVER %s RUNNING INCOMPATIBLE VERSION. THE USER WON'T SEE CONFERENCES RUNNING ON "
                           L"THIS SERVER. PLEASE CONTACT YOUR ADMINISTRATOR.",
                           server.address);
            continue;
        }
        // The limit applies to the log line alone; the server is appended either way.
        if (network.size() < CMasterServerUserData::kMostGCNServers)
            LogTrace(L"Adding received GCN server=%s:%d status=%d", server.address, server.port, server.status);
        network.push_back({server.address, static_cast<int>(server.port)});
    }
    if (incompatible > 1)
        LogWarning(L"%d more servers of the list run an incompatible version", static_cast<int>(incompatible - 1));

    // One warning covers the whole list, however many servers are incompatible.
    if (!std::ranges::all_of(others, IsCompatible))
    {
        ShowWarning(FormatLocalized(L"Some servers in the GQN have been upgraded to a newer version of %s. You might "
                                    L"not be able to join some %s meetings. \nContact the %s Server administrator to "
                                    L"resolve this issue.",
                                    kProductName, kProductName, kProductName));
    }
    return network;
}

// Both lists of names come in one answer, so they are replaced together or, when the exchange
// fails, not at all.
bool CMasterServerView::QueryExtraFieldNames()
{
    CExtraFieldNamesMessage message;
    if (!TryExchange(message))
        return false;
    m_master.SetExtraFieldNames(message.extraFieldNames);
    m_master.SetExtraOwnerFieldNames(message.ownerExtraFieldNames);
    return true;
}

// `record` goes in as what the user saw last and comes out updated if the message was due. Nothing
// here stores it elsewhere, so that is up to the caller. False means only that the exchange
// failed; a message that is empty or not due gives true.
bool CMasterServerView::ShowMessageOfTheDay(MasterServerAddress& record)
{
    CGetMessageOfTheDayMessage message;
    if (!Exchange(message))
        return false;
    GetStatCollector()->Record(StatCategory::Application, "si", "MOTD", message.displayMode);

    // What is shown is what the registry keeps, and what tells whether the message changed since.
    if (!message.messageText.empty())
        message.messageText =
            BoundShownText(ReplaceAll(message.messageText, L"\\n", L"\n"), kShownMessage, L"the message of the day");
    // Read once, so that the test and the recorded date agree even around midnight.
    const COleDateTime now = m_controllers.GetClock().Now();
    if (!IsDue(message, record, now))
        return true;
    // This has to follow IsDue, which compares against the old values, and it also happens for an
    // empty text. It comes before the box because MessageBoxW returns only when the user closes it
    // and dispatches window messages meanwhile; code that runs during that time finds the record
    // up to date.
    record.dateSeen = now;
    record.message = message.messageText;
    if (message.messageText.empty())
        return true;

    // The flag is up for as long as the box is open. MessageBoxW holds up this method but not the
    // window's messages, so their handlers can run in between and may need to know. Without the
    // reset below, the box would seem to be open for good.
    m_master.SetShowingMessageOfTheDay(true);
    const std::wstring& text = message.messageText;
    MessageBoxW(GetMessageBoxParent(), text.c_str(), LoadLocalizedString(L"Message of the Day").c_str(),
                MB_ICONINFORMATION);
    m_master.SetShowingMessageOfTheDay(false);
    return true;
}

void CMasterServerView::QueryAudioEnabled()
{
    CAudioEnabledOnServerMessage message;
    // Without an answer, audio counts as enabled, by computer. The whole message is replaced, so
    // nothing that a failed exchange may have left in it is passed on.
    if (!TryExchange(message))
        message = {true, AudioMode::Computer};
    m_controllers.GetAudioInfoController()->SetAudioEnabledOnServer(message.enabled, message.phoneAudioMode);
}

void CMasterServerView::QueryKnockEnabled()
{
    CKnockEnabledOnServerMessage message(true, false);
    // The order matters: a message that the server doesn't support isn't sent, and the answer is
    // read only after a successful exchange. A failure at either step turns knocking off, whereas
    // audio stays on when its question fails.
    const bool enabled = ServerSupports(message.kType) && TryExchange(message) && message.enabled;
    // There may be no such controller, and the answer is then dropped.
    if (CKnockToJoinController* knock = m_controllers.GetKnockToJoinController())
        knock->SetKnockEnabled(enabled);
}

bool CMasterServerView::ServerSupports(MessageType type) const
{
    return m_controllers.GetServerProtocolDefinitionController()->GetModel().SupportsMessage(type);
}

// Asks at most two questions. A server name in the first answer means that the meeting is running;
// without one, the second question tells Scheduled from NotRunning. Unknown means that an exchange
// failed, so it mustn't be taken for NotRunning. The other controllers are changed only for a
// running meeting.
CMasterServerView::AutoJoinInfo CMasterServerView::GetAutoJoinInfo()
{
    LogTrace(L"Getting autojoin info from server");
    const std::wstring meetingId = m_controllers.GetAutoJoinController()->GetModel().GetAutoJoinMeetingId();
    CFindConferenceServerMessage found(meetingId);
    if (!TryExchange(found))
        return AutoJoinInfo::Unknown;

    if (!found.serverName.empty())
    {
        CConferenceInfoController& meeting = *m_controllers.GetConferenceInfoController();
        meeting.SetConferenceName(found.conferenceName);
        meeting.SetConferenceAttributes(found.extraFields);
        meeting.SetPasswordProtected(found.hasPassword);
        // The address is only set here, whereas SelectConferenceServer connects at once. The port
        // is that of the present master server connection, as in SelectConferenceServer.
        m_controllers.GetConferenceServerConnectionController()->SetServerAddress(found.serverName,
                                                                                  m_connection->GetServerPort());
        LogTrace(L"Got autojoin info: conf name %s hasPW: %d server name %s", found.conferenceName, found.hasPassword,
                 found.serverName);
        return AutoJoinInfo::Running;
    }

    CIsScheduledConferenceMessage schedule(meetingId, false);
    if (!TryExchange(schedule))
        return AutoJoinInfo::Unknown;
    if (!schedule.scheduled)
        return AutoJoinInfo::NotRunning;
    LogTrace(L"This conference %s is a scheduled conference.", meetingId);
    return AutoJoinInfo::Scheduled;
}

// Ends in one of two ways once the server has answered: a connection to the assigned conference
// server is requested, or the client is given an exit state. When the exchange fails, neither
// happens here.
void CMasterServerView::SelectConferenceServer()
{
    const ClientMode clientMode = m_controllers.GetApplicationStateModel().GetClientMode();
    CSelectConferenceServerMessage message(clientMode);
    if (!Exchange(message))
        return;

    // Both conditions are needed. An assignment with an empty address goes on to the refusal
    // below, where GetRefusalText gives it the same text as NoServerAvailable.
    if (IsAssigned(message.result) && !message.serverAddress.empty())
    {
        LogTrace(L"Got address '%s' from Master Server", message.serverAddress);
        m_controllers.GetConferenceServerConnectionController()->ConnectToServer(message.serverAddress,
                                                                                 m_connection->GetServerPort());
        return;
    }

    const std::wstring text = GetRefusalText(message.result);
    LogError(L"%s", text);
    // The application shows no exit text in this mode, and the meeting-room product's windows may cover ours.
    if (clientMode == ClientMode::MeetingRoom && !text.empty())
        ShowWarning(text, MB_TOPMOST);
    // Set before the state change is triggered, so that whatever this sets off finds the exit code
    // and text in place. The text can be empty for an unhandled result.
    m_controllers.GetExitController()->SetExitState(ExitCode::Unexpected, text);
    m_controllers.TriggerPossibleMajorStateChangeSafe();
}

} // namespace CorvaneClient
