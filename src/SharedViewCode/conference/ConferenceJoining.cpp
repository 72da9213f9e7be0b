/*
 * Creates a meeting on the conference server or joins one, and brings the models in line with the
 * answer. Both ways need ConnectAudio to succeed first; the request is built after it, so it reads
 * the models as that step leaves them. Creating goes straight to the connected server. A join is
 * sent either as a plain participant message, when that server is the meeting's host, or wrapped
 * in a registration that is repeated until the host has been reached. A success sets the
 * connection state to InMeeting; a refusal ends in an alert or in a request for the password.
 */
#include "SharedViewCode/conference/ConferenceConnector.h"

#include "SharedViewCode/conference/AudioTopic.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "foundation/Url.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketHelper.h"
#include "localisation/LocalizedString.h"
#include "protocol/ControlMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "registrations/PartnerWindows.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

// The pause between two tries of an optimized join, during which the calling thread sleeps. If the
// default wait time were 10 seconds, this would allow about ten tries at most, fewer when the
// answers are slow.
constexpr DWORD kOptimizedJoinRetryMs = 1000;

std::wstring NoSuchAccountText()
{
    return LoadLocalizedString(L"That account does not exist. Please try again.");
}

// A result that has no text of its own is still shown, as an alert without a text.
std::wstring CreateFailureText(ConferenceResult result)
{
    switch (result)
    {
    case ConferenceResult::Error:
        return FormatLocalized(L"There was an error connecting to the %s Server. Please try again.", kProductName);
    case ConferenceResult::NoSuchAccount:
        return NoSuchAccountText();
    default:
        return {};
    }
}

std::wstring JoinFailureText(ConferenceResult result)
{
    switch (result)
    {
    // Reached when a password was typed: JoinConference sends the case of an empty one to
    // AskForPassword before it comes to this text.
    case ConferenceResult::WrongPassword:
        return LoadLocalizedString(L"The password is incorrect. Please try again.");
    case ConferenceResult::NoSuchAccount:
        return NoSuchAccountText();
    case ConferenceResult::WebServiceUnavailable:
        return LoadLocalizedString(L"The Web service is temporarily unavailable.");
    case ConferenceResult::MeetingNotActive:
        return LoadLocalizedString(L"The meeting is no longer active.",
                                   L"context: This string is shown to a user that attempts to join a meeting but the "
                                   L"meeting has just ended between when they clicked 'Join' and when the client "
                                   L"attempted to connect to the meeting.");
    case ConferenceResult::Error:
        return FormatLocalized(L"Unable to join the meeting. Contact the %s Server administrator for assistance.",
                               kProductName);
    default:
        return {};
    }
}

// An empty optional equals no enumerator, so a failure that comes before any answer of the server
// falls through to the general text, as does a result without a text of its own.
std::wstring OptimizedJoinFailureText(std::optional<GCNResult> result = {})
{
    if (result == GCNResult::RemoteServerUnreachable)
        return LoadLocalizedString(L"Unable to contact the remote server");
    if (result == GCNResult::RegistrationFailed)
        return LoadLocalizedString(L"Unable to register the optimized connection");
    return LoadLocalizedString(L"Unable to create optimized connection");
}

// The number by which the user is known on the voice bridge.
std::wstring GetOwnPhoneNumber(const CAudioInfo& audio)
{
    // Both conditions must hold. With computer audio, or with audio disabled on the server, the
    // result is empty even when recent numbers are stored; otherwise it is the first of the list,
    // or empty for an empty list.
    const bool onBridge = audio.IsAudioEnabledOnServer() && audio.GetAudioMode() == AudioMode::VoiceBridge;
    const PhoneNumberList& numbers = audio.GetRecentOwnPhoneNumbers();
    return onBridge && !numbers.empty() ? numbers.front() : std::wstring();
}

} // namespace

// What creating and joining both tell the server about this client.
template <class Request>
Request CConferenceConnector::MakeEntryRequest() const
{
    // Works for any message type that has these field names, and both callers add their own fields
    // afterwards. The template is defined here and not in the header, so it can be instantiated in
    // this source file alone.
    const CUserInfo& user = m_manager.GetUserInfoController()->GetModel();
    const CMasterServerConnectionController& master = *m_manager.GetMasterServerConnectionController();

    Request request;
    request.userName = user.GetUserName();
    request.userInfo = user.GetUserNames();
    request.localAddress = user.GetAddress1();
    request.publicAddress = user.GetAddress2();
    request.publicDomainName = user.GetAddress3();
    request.clientPlatform = user.GetOperatingSystemText();
    request.validationId = user.GetMasterServerClientId();
    request.port = master.GetDataModel().GetConnectedServerPort();
    request.udpPort = m_manager.GetConferenceServerConnectionController()->GetDataModel().GetUDPPort();
    request.throughProxy = master.GetDataModel().IsUsingProxy();
    // This field belongs to the answer. It starts as a failure, so a message that comes back
    // without a result set would read as a refusal and not as a success.
    request.resultCode = ConferenceResult::Error;
    request.clientMode = m_manager.GetApplicationStateModel().GetClientMode();
    request.phoneDetails = GetOwnPhoneNumber(m_manager.GetAudioInfoController()->GetModel());
    request.requestedServer = master.GetCommandModel().GetServerName();
    request.connectedServer = master.GetDataModel().GetConnectedServerName();
    // From here on the field is a text for people and no longer a bare name: "alpha" becomes
    // "alpha (Fastest server selection disabled)", in the user's language. Don't compare it with a
    // server name; JoinConference asks the master connection's model for that.
    if (!m_manager.GetMasterServerUserDataController()->GetModel().GetPickFastestServer())
        request.connectedServer += L" (" + LoadLocalizedString(L"Fastest server selection disabled") + L")";
    return request;
}

// Adds to the common fields what identifies the meeting and the participant. An empty password is
// hashed like any other, so a join without one is sent in the same form.
CParticipantMessage CConferenceConnector::MakeJoinRequest() const
{
    const CConferenceInfo& meeting = m_manager.GetConferenceInfoController()->GetModel();
    auto request = MakeEntryRequest<CParticipantMessage>();
    request.conferenceId = meeting.GetConferenceId();
    request.passwordHash = libSecureSockets::HashPassword(meeting.GetPassword());
    request.userId = m_manager.GetMyUserId();
    request.present = true;
    request.hostServer = m_manager.GetConferenceServerConnectionController()->GetDataModel().GetServerName();
    // Joining without audio is told to the server through the client mode, which can hold one
    // value. Only Normal gives way to NoAudio; a client in another mode keeps that mode, whatever
    // the audio choice.
    if (request.clientMode == ClientMode::Normal && !m_manager.GetAudioInfoController()->GetModel().GetJoinWithAudio())
        request.clientMode = ClientMode::NoAudio;
    return request;
}

void CConferenceConnector::CreateConference()
{
    // An audio channel that is still open from a refused attempt would not be asked about again.
    m_link.GetAudioConnection().Close();
    // The model is reset along with the channel and before ConnectAudio, so that the audio mode of
    // an earlier attempt does not linger. GetOwnPhoneNumber reads it when the request is built
    // below.
    m_manager.GetAudioInfoController()->SetAudioEnabledOnServer(false, AudioMode::Computer);
    if (!ConnectAudio())
        return;

    const CConferenceInfo& meeting = m_manager.GetConferenceInfoController()->GetModel();
    auto request = MakeEntryRequest<CCreateConferenceMessage>();
    request.conferenceName = meeting.GetConferenceName();
    request.extraFields = meeting.GetExtraFieldValues();
    request.password = meeting.GetPassword();
    request.autoOpenMics = meeting.GetAutoOpenMics();
    request.partnerIntegration =
        m_manager.GetVardelIntegrationController()->GetModel().GetIntegrationMode() == IntegrationMode::RoomMeeting;

    CCreateConferenceMessage reply;
    // There are three outcomes: no answer, where the alert shows the connection's error text; an
    // answer that refuses, where the text comes from the result code; and success. The first two
    // leave the connection state and the meeting's id, link and owner key as they were. The error
    // variable lives through the whole chain of branches.
    if (std::wstring error; !m_connection.SendAndWait(request, &reply, error))
        ShowErrorAlert(error);
    else if (!IsSuccess(reply.resultCode))
        ShowErrorAlert(CreateFailureText(reply.resultCode));
    else
        CompleteCreation(reply);
}

void CConferenceConnector::CompleteCreation(const CCreateConferenceMessage& reply)
{
    SetConnectionState(ConferenceServerState::InMeeting);

    std::wstring server, meetingId, page;
    int port = 0;
    // The server does not send the meeting id on its own; it is taken out of the join link. The
    // server, port and page are parsed along with it and dropped.
    ParseHttpUrl(reply.conferenceUrl, server, port, meetingId, page);
    CConferenceInfoController& meeting = *m_manager.GetConferenceInfoController();
    meeting.SetJoinLink(reply.conferenceUrl);
    meeting.SetConferenceId(meetingId);

    CAudioInfoController& audio = *m_manager.GetAudioInfoController();
    // The meeting exists but has no audio, so whatever the audio step enabled before the request
    // is taken back. This result passes IsSuccess, hence the separate test.
    if (reply.resultCode == ConferenceResult::SuccessWithoutAudio)
        audio.SetAudioEnabledOnServer(false, AudioMode::Computer);
    audio.SetAudioKeyText(reply.audioText);

    meeting.SetOwnerKey(reply.ownerKey);
    LogTrace(L"Got owner key when creating conference");

    // Uses the error alert although nothing failed: the meeting has been created and its details
    // are stored by now.
    if (reply.demoConference)
        ShowErrorAlert(L"This is a Quelm Demo conference and will always be at the top of the list of conferences.\n\n"
                       L"(note: this conference actually has no password. The demo-conference key you typed in at the "
                       L"Create dialog is only used to flag a conference as a Quelm demo, not as the password for the "
                       L"conference itself.)");
    m_audio.SendGenericPhoneConferenceInfo();
}

void CConferenceConnector::JoinConference()
{
    if (!ConnectAudio())
        return;

    const CParticipantMessage request = MakeJoinRequest();
    const auto& master = m_manager.GetMasterServerConnectionController()->GetDataModel();
    // The two names are compared as exact strings. Hosted on "alpha" and connected to "alpha" is a
    // plain join; hosted on "alpha" and connected to "beta" is an optimized one. The flag is set
    // at each join, so the road taken by an earlier one does not stick.
    m_link.SetOptimizedConnection(request.hostServer != master.GetConnectedServerName());
    const auto reply = m_link.IsOptimizedConnection() ? JoinViaOptimizedServer(request) : JoinViaHostServer(request);
    // No reply means that no answer was obtained, and the function that tried has already shown
    // the alert. What is left to do is to end the knocking state. A refusal is a reply and goes on
    // below.
    if (!reply)
    {
        m_manager.GetUserInfoController()->SetKnockingToJoin(false);
        return;
    }

    if (IsSuccess(reply->resultCode))
        CompleteJoin(reply->resultCode);
    else if (IsPasswordWanted(reply->resultCode))
        AskForPassword();
    else
        ShowJoinResult(reply->resultCode);
    // These two steps follow a refusal as well as a success, so the audio text of the latest
    // answer replaces the stored one in either case.
    m_manager.GetAudioInfoController()->SetAudioKeyText(reply->audioText);
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

// Makes one try. A refusal by the server counts as an answer and is returned for the caller to
// judge; nullopt stands for a failed exchange.
std::optional<CParticipantMessage> CConferenceConnector::JoinViaHostServer(const CParticipantMessage& request)
{
    LogTrace(L" Joining the conference via host server. ConId=%s UserId(i.e. ConferenceServerClientId)=%d "
             L"ValidationId(i.e MasterServerClientId)=%d",
             request.conferenceId, request.userId, request.validationId);
    CParticipantMessage reply;
    std::wstring error;
    if (m_connection.SendAndWait(request, &reply, error))
        return reply;
    ShowErrorAlert(error);
    return std::nullopt;
}

// Asks the connected server to register this client with the meeting's host, and asks again while
// the answer is to try again and time is left. The participant message inside the answer is the
// host's reply to the join, and is returned as JoinViaHostServer returns its own.
std::optional<CParticipantMessage> CConferenceConnector::JoinViaOptimizedServer(const CParticipantMessage& request)
{
    // Shows the text and yields the empty result in one step, which is why the caller adds no
    // alert of its own.
    const auto fail = [this](const std::wstring& text) {
        ShowErrorAlert(text);
        return std::nullopt;
    };
    if (!m_link.IsConnected())
    {
        LogError(L"The conference server connection is not alive.");
        return fail(OptimizedJoinFailureText());
    }
    LogTrace(L"Joining conference via optimized server. ConfId=%s ValidationId=%d HostServer=%s UserName=%s LocalIP=%s "
             L"PublicDomainName=%s PublicIP=%s Port=%d UDPPort=%d Proxy=%d Phone=%s ",
             request.conferenceId, request.validationId, request.hostServer, request.userName, request.localAddress,
             request.publicDomainName, request.publicAddress, request.port, request.udpPort, request.throughProxy,
             request.phoneDetails);

    // Built once and sent unchanged at each try, except for the retry mark. The result inside
    // starts as a failure, like the one in the participant message.
    CCreateGCNOptimizedConferenceMessage registration(true, false, GCNResult::RemoteServerUnreachable, request);
    const CDeadline deadline(libSecureSockets::GetDefaultWaitTime(), m_manager.GetClock());
    // The mark is set in the loop's step, so the first message goes out as constructed and each
    // later one with retry true. The deadline is looked at between tries and interrupts neither a
    // wait for an answer nor the sleep, so the whole can last somewhat longer than the wait time.
    for (; !deadline.HasExpired(); registration.retry = true)
    {
        CCreateGCNOptimizedConferenceMessage reply;
        if (std::wstring error; !m_connection.SendAndWait(registration, &reply, error))
        {
            LogError(L" Failed to send create-optimized-conference message. %s ", error);
            return fail(error);
        }
        LogTrace(L"Received GCN Error code=%d Conference Error Code=%d ", reply.gcnResult,
                 reply.participant.resultCode);

        // Two results are in play. This one says that the registration worked; the participant's
        // own result can still refuse the join, for instance for a wrong password. That is left to
        // the caller, and the user's id then stays as it was.
        if (reply.gcnResult == GCNResult::Success)
        {
            // In the meeting, the user goes by the id that its host server gave.
            LogTrace(L"Received remote conference server user id %d", reply.participant.userId);
            if (IsSuccess(reply.participant.resultCode))
                m_manager.GetUserInfoController()->SetParticipantId(reply.participant.userId);
            return reply.participant;
        }
        // Just these two answers lead to another try. Any other failure ends the join at once,
        // with a text for that result.
        if (reply.gcnResult != GCNResult::TryAgain && reply.gcnResult != GCNResult::TryAgainLater)
            return fail(OptimizedJoinFailureText(reply.gcnResult));
        m_link.GetServices().sleep(kOptimizedJoinRetryMs);
    }
    LogError(L"No successful response for Create Optimized Conference message is received before the timer expires.");
    return fail(OptimizedJoinFailureText());
}

// Runs after a successful join by either road. CompleteCreation stores the owner key that a later
// join presents here, which is how the creator who comes back claims the meeting again.
void CConferenceConnector::CompleteJoin(ConferenceResult result)
{
    SetConnectionState(ConferenceServerState::InMeeting);
    if (result == ConferenceResult::SuccessWithoutAudio)
        m_manager.GetAudioInfoController()->SetAudioEnabledOnServer(false, AudioMode::Computer);

    // The stored key may be that of another client of this user, which still owns the meeting.
    const std::uint32_t ownerKey = m_manager.GetConferenceInfoController()->GetModel().GetOwnerKey();
    // Zero stands for no key. The message is posted without waiting for an answer, so the join is
    // complete whether or not the server accepts the key.
    if (ownerKey != 0 && !IsAnotherClientRunning())
    {
        LogTrace(L"Found owner key -- sending to server");
        m_link.PostToServer(CChangeOwnerMessage(m_manager.GetMyUserId(), ownerKey));
    }
}

// A join by link first tries without a password. The server answers that try as it answers a wrong password, but
// nobody typed one, so it is not called incorrect.
bool CConferenceConnector::IsPasswordWanted(ConferenceResult result) const
{
    // With WrongPassword and an empty stored password this is true, and the password field is
    // shown. With WrongPassword and "abc" stored it is false, and the user reads that the password
    // is incorrect.
    return result == ConferenceResult::WrongPassword &&
           m_manager.GetConferenceInfoController()->GetModel().GetPassword().empty();
}

// The meeting has a password after all: the window that joins shows its password field and asks for it there, and
// the connection stays up for the next try.
void CConferenceConnector::AskForPassword()
{
    LogNotice(L"The meeting needs a password; the join is tried again once one is given.");
    m_manager.GetConferenceInfoController()->SetPasswordProtected(true);
}

void CConferenceConnector::ShowJoinResult(ConferenceResult result)
{
    const ConferenceViewServices& services = m_link.GetServices();
    const std::wstring text = JoinFailureText(result);
    // In this mode the box is raised directly over the main window and kept topmost, instead of
    // going through the message controller. In the other modes the parent is optional: the service
    // may be unset, and calling an empty std::function would throw, so it is tested first.
    if (m_manager.GetVardelIntegrationController()->GetModel().GetIntegrationMode() == IntegrationMode::Join)
        services.messageBox(m_manager.GetMainWindowHandle(), text.c_str(), kProductName, MB_TOPMOST | MB_ICONWARNING);
    else
        ShowErrorAlert(text, services.getMessageBoxParent ? services.getMessageBoxParent() : nullptr);
}

// The counterpart of the registration in JoinViaOptimizedServer: a default-constructed message of
// the same type, with the participant filled in from the models.
void CConferenceConnector::ReleaseOptimizedConnection()
{
    CCreateGCNOptimizedConferenceMessage release;
    CParticipantMessage& participant = release.participant;
    participant.conferenceId = m_manager.GetConferenceInfoController()->GetModel().GetConferenceId();
    participant.userId = m_manager.GetMyUserId();
    participant.present = true;
    participant.resultCode = ConferenceResult::Error;
    participant.validationId = m_manager.GetUserInfoController()->GetModel().GetMasterServerClientId();
    participant.throughProxy = true;
    participant.clientMode = m_manager.GetApplicationStateModel().GetClientMode();
    participant.hostServer = m_manager.GetConferenceServerConnectionController()->GetDataModel().GetServerName();

    std::wstring error;
    // The same object is request and reply, so its fields hold the server's answer afterwards. The
    // result is read only if the exchange succeeded. Nothing is shown to the user either way; a
    // refusal is logged.
    if (m_connection.SendAndWait(release, &release, error) && release.gcnResult != GCNResult::Success)
        LogError(L"Failed to unregistered client");
}

void CConferenceConnector::ShowErrorAlert(const std::wstring& text, HWND parent)
{
    m_manager.GetSimpleMessageController()->ShowErrorAlert(text, kProductSoftwareName, parent);
}

} // namespace CorvaneClient
