/*
 * Turns the ways out of a meeting into an exit state and, where needed, a message box, a message
 * to the server or a newly started client. The server's messages arrive through the routes set up
 * in the constructor, and changes made on this machine through the two observers. The exit
 * controller holds the shared state: when a local owner's exit state becomes EndedByOwner, it
 * comes back through UpdateExit, which tells the server. When a meeting ends, a meeting-room
 * client takes its own path, which closes the connections before it shows any text.
 */
#include "SharedViewCode/conference/LeavingTopic.h"

#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/ModulePaths.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

// Used by the desktop path and the meeting-room path, so that both give the same words for this
// reason.
std::wstring FastestServerUnreachableText()
{
    return LoadLocalizedString(L"Unable to connect to the fastest server. Try reconnecting to the meeting.");
}

} // namespace

CLeavingTopic::CLeavingTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    link.Route(When::Always, this, &CLeavingTopic::HandleEndConference);
    link.Route(When::Always, this, &CLeavingTopic::HandleExpelled);
    link.Route(When::Always, this, &CLeavingTopic::HandleMoveToConference);
    // Subscribed here and not in EnterRole, so these changes are also heard while the user holds
    // no role. UpdateExit therefore has to check for itself that a meeting is on.
    m_exit.Subscribe(m_manager.GetExitController());
    m_integration.Subscribe(m_manager.GetVardelIntegrationController());
}

void CLeavingTopic::HandleEndConference(const CEndConferenceMessage& message)
{
    StopRemoteControl();
    if (IsMeetingRoomClient())
    {
        EndAsMeetingRoom(message);
        return;
    }

    CExitController& exit = *m_manager.GetExitController();
    // An Owner end sets no state on the owner's own client, because EndedByOwner there could make
    // UpdateExit send the end once more. A reason without a branch, such as SenderLeft, also
    // leaves the exit state as it was.
    if (message.endReason == EndReason::Administrator)
        exit.SetExitState(ExitCode::EndedByServer, message.reasonText);
    else if (message.endReason == EndReason::Owner && !m_manager.IsLocalUserConferenceOwner())
        exit.SetExitState(ExitCode::EndedByOwner);
    else if (message.endReason == EndReason::FastestServerUnreachable)
        exit.SetExitState(ExitCode::EndedByServer, FastestServerUnreachableText());
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

void CLeavingTopic::EndAsMeetingRoom(const CEndConferenceMessage& message)
{
    const ConferenceViewServices& services = m_link.GetServices();
    if (services.sendDisableCollaborateMenu)
        services.sendDisableCollaborateMenu();

    // Each case chooses the word that follows "by_" in the exit text: without partner branding,
    // Administrator gives "VARDEL:by_admin" and SenderLeft "VARDEL:by_owner". Only SenderLeft
    // starts a new client. An unknown reason is logged, and the connections and the exit state
    // stay as they are.
    switch (message.endReason)
    {
    case EndReason::Administrator:
        LeaveForIntegrationPartner(
            L"admin",
            FormatLocalized(L"The %s Server administrator ended this meeting for the following reason: \n\n%s\n\n"
                            L"Contact the %s Server administrator if you need more information.",
                            kProductName, message.reasonText, kProductName),
            false);
        break;
    case EndReason::Owner:
        LeaveForIntegrationPartner(L"self", {}, false);
        break;
    case EndReason::SenderLeft:
        // Hidden first, because the box shown by the next call holds this method up until the user
        // answers it.
        if (services.hideConferenceWindows)
            services.hideConferenceWindows();
        LeaveForIntegrationPartner(L"owner", LoadLocalizedString(L"The owner has ended this meeting."), true);
        break;
    case EndReason::FastestServerUnreachable:
        LeaveForIntegrationPartner(L"admin", FastestServerUnreachableText(), false);
        break;
    default:
        LogSevere(L"Received an Ending Conference message with unknown type[%d]", message.endReason);
    }
}

void CLeavingTopic::LeaveForIntegrationPartner(const std::wstring& endedBy, const std::wstring& text, bool relaunch)
{
    // Closed before the box, which returns only once it is dismissed; otherwise the connections
    // would stay open for as long as it shows. The relaunch and the exit state wait for that
    // answer too.
    m_link.CloseConnections();
    if (!text.empty())
        m_link.GetServices().messageBox(nullptr, text.c_str(), kProductName, MB_TOPMOST | MB_ICONWARNING);
    m_manager.GetVardelIntegrationController()->SetQuitRequested(true);
    if (relaunch)
        RelaunchForRoomMeeting();
    m_manager.GetExitController()->SetExitState(ExitCode::Quit, GetIntegrationPrefix() + L"by_" + endedBy);
}

void CLeavingTopic::HandleExpelled(const CExpelledFromConferenceMessage& message)
{
    StopRemoteControl();
    // Set before the message, so that the state already stands while a meeting-room box waits for
    // its answer. The relaunch comes after that answer.
    m_manager.GetExitController()->SetExitState(ExitCode::Quit);
    if (IsMeetingRoomClient())
    {
        m_link.GetServices().messageBox(nullptr, message.messageText.c_str(), kProductName,
                                        MB_SYSTEMMODAL | MB_ICONWARNING);
        RelaunchForRoomMeeting();
    }
    else
        m_manager.GetSimpleMessageController()->ShowInformationMessage(message.messageText, kProductSoftwareName);
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

void CLeavingTopic::HandleMoveToConference(const CMoveToConferenceMessage& message)
{
    const bool withAudio = m_manager.GetAudioInfoController()->GetModel().GetJoinWithAudio();
    // Matters only on a desktop client, since a meeting-room client sends "vardel_moved" with or
    // without audio. A desktop user with audio and no partner branding passes
    // "VARDEL:corvane_moved", one without audio "VARDEL:limitedui_moved".
    const wchar_t* const desktopRequest = withAudio ? L"corvane_moved" : L"limitedui_moved";
    StartClient(GetModuleFilePath(),
                {L"SERVERNAME:" + message.serverName, L"MEETINGID:" + message.conferenceId,
                 L"PASSWORD:" + message.password,
                 L"USERNAME:" + m_manager.GetUserInfoController()->GetModel().GetUserName(),
                 GetIntegrationPrefix() + (IsMeetingRoomClient() ? L"vardel_moved" : desktopRequest), L"MONITOR:0"});
    m_manager.GetExitController()->SetExitState(ExitCode::Quit);
}

// Tells the server when the local owner ends the meeting. HandleEndConference sets the same
// EndedByOwner on the other clients, and the owner check keeps those from sending an end of their
// own.
void CLeavingTopic::UpdateExit()
{
    m_trace.Log(LogLevel::Trace, L"CConferenceServerView::UpdateExit (state=%d) enter.", m_exit->GetExitCode());
    // Outside a meeting both ids are 0, which would make the user its owner.
    if (m_exit->GetExitCode() == ExitCode::EndedByOwner && IsMeetingState(m_manager.GetApplicationState()) &&
        m_manager.IsLocalUserConferenceOwner())
        EndMeetingForEveryone();
    m_trace.Log(LogLevel::Trace, L"CConferenceServerView::UpdateExit exit.");
}

void CLeavingTopic::UpdateVardelIntegration(VardelIntegrationHint hint, bool endForEveryone)
{
    if (hint == VardelIntegrationHint::QuitMessage)
        AddQuitMessageToQueue(endForEveryone);
}

// The next tick handles the message as if the server had sent it: as the owner's end of the meeting, which tells the
// room so, hides the meeting's windows and starts a client for the room's next meeting.
void CLeavingTopic::AddQuitMessageToQueue(bool endForEveryone)
{
    LogTrace(L"CConferenceServerView::AddQuitMessageToQueue");
    // Encoded, because the queue holds messages as bytes and its reader decodes them like any
    // other.
    m_link.GetIncomingQueue().Push({MakeEndMessage(EndReason::SenderLeft).Encode()});
    // When the meeting ends for everyone, no exit state is set here: on a meeting-room client the
    // queued message sets it. Otherwise the user leaves alone, and the state is set at once.
    if (endForEveryone)
    {
        EndMeetingForEveryone();
        return;
    }
    m_manager.GetExitController()->SetExitState(ExitCode::Quit, L"VARDEL:by_self");
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

// Filled from the meeting's model, with the owner's id whoever the local user is.
CEndConferenceMessage CLeavingTopic::MakeEndMessage(EndReason reason) const
{
    const CConferenceInfo& meeting = m_manager.GetConferenceInfoController()->GetModel();
    return {meeting.GetConferenceId(), false, meeting.GetOwnerID(), {}, reason};
}

void CLeavingTopic::EndMeetingForEveryone()
{
    CEndConferenceMessage reply;
    // Nothing in the reply is read. Only a failure matters, and its text is shown to the user.
    if (std::wstring error; !m_link.SendToServerAndWait(MakeEndMessage(EndReason::Owner), reply, error))
        m_manager.GetSimpleMessageController()->ShowErrorMessage(error, kProductSoftwareName);
}

// Nobody is to stay in control of the desktop while a message is showing.
void CLeavingTopic::StopRemoteControl()
{
    CRemoteControlController* const remoteControl = m_manager.GetRemoteControlController(false);
    // The call below is a toggle, so it is made only while remote control is running. The pointer
    // is tested first, as there may be no controller.
    if (remoteControl && m_manager.IsLocalUserPresenter() && remoteControl->GetModel().IsRunning())
        remoteControl->HandleToggleRemoteControl();
}

// Begins both exit texts and start arguments: a relaunched room client gets "VARDEL:roommeeting",
// or "DEREVUDAZERA:roommeeting" under a partner's brand.
std::wstring CLeavingTopic::GetIntegrationPrefix() const
{
    return m_integration->IsPartnerBranded() ? L"DEREVUDAZERA:" : L"VARDEL:";
}

void CLeavingTopic::RelaunchForRoomMeeting() const
{
    StartClient(GetModuleDirectory() + L'\\' + kClientFileName, {GetIntegrationPrefix() + L"roommeeting"});
}

// A start that fails is logged and not reported to the caller. GetLastError is read right after
// the attempt, before another Windows call can replace its value.
void CLeavingTopic::StartClient(const std::wstring& path, const std::vector<std::wstring>& arguments) const
{
    const auto& startProgram = m_link.GetServices().startProgram;
    if (!startProgram)
        LogError(L"Could not start %s: the application starts no programs", path);
    else if (!startProgram(path, arguments))
        LogError(L"Could not start %s (error %u)", path, GetLastError());
}

} // namespace CorvaneClient
