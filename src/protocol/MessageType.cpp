#include "protocol/MessageType.h"

#include "foundation/Log.h"

namespace CorvaneClient
{
namespace
{

struct TypeName
{
    MessageType type;
    const wchar_t* name;
};

// Peers see these names in the protocol definition.
constexpr TypeName kTypeNames[] = {
    {MessageType::BaseTypeInvalid, L"MSG_BASETYPEINVALID"},
    {MessageType::ConferenceServerConnect, L"MSG_CONFERENCESERVERCONNECT"},
    {MessageType::SelectConferenceServer, L"MSG_SELECTCONFERENCESERVER"},
    {MessageType::ConferenceServerPerformance, L"MSG_CONFERENCESERVERPERFORMANCE"},
    {MessageType::ClientConnectToMasterServer, L"MSG_CLIENTCONNECTTOMASTERSERVER"},
    {MessageType::ClientKeepAlive, L"MSG_CLIENTKEEPALIVE"},
    {MessageType::RemoveDeadConferenceServer, L"MSG_REMOVEDEADCONFERENCESERVER"},
    {MessageType::CreateConference, L"MSG_CREATECONFERENCE"},
    {MessageType::EndConference, L"MSG_ENDCONFERENCE"},
    {MessageType::SetConferenceControl, L"MSG_SETCONFERENCECONTROL"},
    {MessageType::ListOfConferences, L"MSG_LISTOFCONFERENCES"},
    {MessageType::GetMessageOfTheDay, L"MSG_GETMESSAGEOFTHEDAY"},
    {MessageType::ServerPassword, L"MSG_SERVERPASSWORD"},
    {MessageType::Participant, L"MSG_PARTICIPANT"},
    {MessageType::SharingRequest, L"MSG_SHARINGREQUEST"},
    {MessageType::SharingResponse, L"MSG_SHARINGRESPONSE"},
    {MessageType::SharingStart, L"MSG_SHARINGSTART"},
    {MessageType::SharingStop, L"MSG_SHARINGSTOP"},
    {MessageType::SharingPause, L"MSG_SHARINGPAUSE"},
    {MessageType::SharingData, L"MSG_SHARINGDATA"},
    {MessageType::SharingPendingHost, L"MSG_SHARINGPENDINGHOST"},
    {MessageType::Hatching, L"MSG_HATCHING"},
    {MessageType::Annotation, L"MSG_ANNOTATION"},
    {MessageType::Erase, L"MSG_ERASE"},
    {MessageType::AcetateType, L"MSG_ACETATETYPE"},
    {MessageType::EndAcetate, L"MSG_ENDACETATE"},
    {MessageType::Pointer, L"MSG_POINTER"},
    {MessageType::DrawableRectangle, L"MSG_DRAWABLERECTANGLE"},
    {MessageType::ChangePenColor, L"MSG_CHANGEPENCOLOR"},
    {MessageType::GetMasterServerName, L"MSG_GETMASTERSERVERNAME"},
    {MessageType::GetAndActivateNextConfUrl, L"MSG_GETANDACTIVATENEXTCONFURL"},
    {MessageType::ActivateConferenceUrl, L"MSG_ACTIVATECONFERENCEURL"},
    {MessageType::InitialConnectComplete, L"MSG_INITIALCONNECTCOMPLETE"},
    {MessageType::ServerKey, L"MSG_SERVERKEY"},
    {MessageType::DetectClientDelay, L"MSG_DETECTCLIENTDELAY"},
    {MessageType::ClientDelayInfo, L"MSG_CLIENTDELAYINFO"},
    {MessageType::PurgePackets, L"MSG_PURGEPACKETS"},
    {MessageType::VideoStart, L"MSG_VIDEOSTART"},
    {MessageType::VideoStop, L"MSG_VIDEOSTOP"},
    {MessageType::VideoChangeFramerate, L"MSG_VIDEOCHANGEFRAMERATE"},
    {MessageType::VideoData, L"MSG_VIDEODATA"},
    {MessageType::VideoWindowLayout, L"MSG_VIDEOWINDOWLAYOUT"},
    {MessageType::AudioData, L"MSG_AUDIODATA"},
    {MessageType::ChangeTalkState, L"MSG_CHANGETALKSTATE"},
    {MessageType::ChangeMustRequestToTalk, L"MSG_CHANGEMUSTREQUESTTOTALK"},
    {MessageType::RemoteControlKey, L"MSG_REMOTECONTROLKEY"},
    {MessageType::RemoteControlMouse, L"MSG_REMOTECONTROLMOUSE"},
    {MessageType::RemoteControlStart, L"MSG_REMOTECONTROLSTART"},
    {MessageType::RemoteControlStop, L"MSG_REMOTECONTROLSTOP"},
    {MessageType::RemoteControlPause, L"MSG_REMOTECONTROLPAUSE"},
    {MessageType::CursorData, L"MSG_CURSORDATA"},
    {MessageType::CursorLocation, L"MSG_CURSORLOCATION"},
    {MessageType::MirrorDriverVersion, L"MSG_MIRRORDRIVERVERSION"},
    {MessageType::RemoteControlEnabledOnServer, L"MSG_REMOTECONTROLENABLEDSERVER"},
    {MessageType::AudioEnabledOnServer, L"MSG_AUDIOENABLEDONSERVER"},
    {MessageType::AudioOptTypeUpdate, L"MSG_AUDIOOPTTYPEUPDATE"},
    {MessageType::AutoOpenMic, L"MSG_AUTOOPENMIC"},
    {MessageType::ValidateUser, L"MSG_VALIDATEUSER"},
    {MessageType::FindConferenceServer, L"MSG_FINDCONFERENCESERVER"},
    {MessageType::GetServerOPMode, L"MSG_GETSERVEROPMODE"},
    {MessageType::LogReport, L"MSG_LOGREPORT"},
    {MessageType::LogRetainDays, L"MSG_LOGRETAINDAYS"},
    {MessageType::ApiValidateApiPassword, L"MSG_APIVALIDATEAPIPASSWORD"},
    {MessageType::ApiReserveConference, L"MSG_APIRESERVECONFERENCE"},
    {MessageType::ApiReleaseConference, L"MSG_APIRELEASECONFERENCE"},
    {MessageType::ApiGetActiveConferences, L"MSG_APIGETACTIVECONFERENCES"},
    {MessageType::ApiGetConferenceInfo, L"MSG_APIGETCONFERENCEINFO"},
    {MessageType::ApiGetParticipants, L"MSG_APIGETPARTICIPANTS"},
    {MessageType::ApiVideoUpdate, L"MSG_APIVIDEOUPDATE"},
    {MessageType::TabMove, L"MSG_TABMOVE"},
    {MessageType::ConferenceServerOnHold, L"MSG_CONFERENCESERVERONHOLD"},
    {MessageType::HostRecovering, L"MSG_HOSTRECOVERING"},
    {MessageType::SetConferenceControlVideo, L"MSG_SETCONFERENCECONTROLVIDEO"},
    {MessageType::ConferenceServerConnect2, L"MSG_CONFERENCESERVERCONNECT2"},
    {MessageType::OEMType, L"MSG_OEMTYPE"},
    {MessageType::ClientLogToServer, L"MSG_CLIENTLOGTOSERVER"},
    {MessageType::Delay, L"MSG_DELAY"},
    {MessageType::MeetingStartedTimestamp, L"MSG_MEETINGSTARTEDTIMESTAMP"},
    {MessageType::ChangeOwner, L"MSG_CHANGEOWNER"},
    {MessageType::VideoEnabledOnServer, L"MSG_VIDEOENABLEDONSERVER"},
    {MessageType::Clone, L"MSG_CLONE"},
    {MessageType::AdminText, L"MSG_ADMINTEXTMESSAGE"},
    {MessageType::GetPrimaryPort, L"MSG_GETPRIMARYPORT"},
    {MessageType::GetSecondaryPort, L"MSG_GETSECONDARYPORT"},
    {MessageType::MoveRectangle, L"MSG_MOVERECTANGLE"},
    {MessageType::SetCorvaneInkEnabled, L"MSG_SETCORVANEINKENABLED"},
    {MessageType::CreateNewConversation, L"MSG_CREATENEWCONVERSATION"},
    {MessageType::AddUserToConversation, L"MSG_ADDUSERTOCONVERSATION"},
    {MessageType::RemoveUserFromConversation, L"MSG_REMOVEUSERFROMCONVERSATION"},
    {MessageType::EndConversation, L"MSG_ENDCONVERSATION"},
    {MessageType::SendChatMessage, L"MSG_SENDCHATMESSAGE"},
    {MessageType::ChatEnabledOnServer, L"MSG_CHATENABLEDONSERVER"},
    {MessageType::SetChatAllowedByOwner, L"MSG_SETCHATALLOWEDBYOWNER"},
    {MessageType::DoesConferenceExist, L"MSG_DOESCONFERENCEEXISTMESSAGE"},
    {MessageType::ScheduleConference, L"MSG_SCHEDULECONFERENCEMESSAGE"},
    {MessageType::StartScheduledConference, L"MSG_STARTSCHEDULEDCONFERENCEMESSAGE"},
    {MessageType::SchedulingEnabledOnServer, L"MSG_SCHEDULINGENABLEDONSERVERMESSAGE"},
    {MessageType::ListOfScheduledConferences, L"MSG_LISTOFSCHEDULEDCONFERENCES"},
    {MessageType::HttpRelay, L"MSG_HTTPRELAY"},
    {MessageType::SetUDPPort, L"MSG_SETUDPPORT"},
    {MessageType::GetUDPPorts, L"MSG_GETUDPPORTS"},
    {MessageType::ExtraFieldNames, L"MSG_EXTRAFIELDNAMES"},
    {MessageType::SetConferenceControlAnnotate, L"MSG_SETCONFERENCECONTROLANNOTATE"},
    {MessageType::SetConferenceControlShare, L"MSG_SETCONFERENCECONTROLSHARE"},
    {MessageType::LogRequest, L"MSG_LOGREQUEST"},
    {MessageType::PresenterShowingSecureDesktop, L"MSG_PRESENTERSHOWINGSECUREDESKTOP"},
    {MessageType::RemoteControlPermissionChange, L"MSG_REMOTECONTROLPERMISSION"},
    {MessageType::RemoteControlRequest, L"MSG_REMOTECONTROLREQUEST"},
    {MessageType::RemoteControlResponse, L"MSG_REMOTECONTROLRESPONSE"},
    {MessageType::RemoteControlPending, L"MSG_REMOTECONTROLPENDING"},
    {MessageType::MoveToConference, L"MSG_MOVETOCONFERENCE"},
    {MessageType::OptionSettings, L"MSG_OPTIONSETTINGS"},
    {MessageType::ExpelledFromConference, L"MSG_EXPELLEDFROMCONFERENCE"},
    {MessageType::SetConferenceNamePassword, L"MSG_SETCONFERENCENAMEPASSWORD"},
    {MessageType::DoAutoCapture, L"MSG_DOAUTOCAPTURE"},
    {MessageType::GCNServer, L"MSG_GCNSERVER"},
    {MessageType::GCNServerSubscription, L"MSG_GCNSERVERSUBSCRIPTION"},
    {MessageType::ListOfGCNServers, L"MSG_LISTOFGCNSERVERS"},
    {MessageType::ListOfGCNConferences, L"MSG_LISTOFGCNCONFERENCES"},
    {MessageType::GCNManualConnect, L"MSG_GCNMANUALCONNECT"},
    {MessageType::CreateGCNOptimizedConference, L"MSG_CREATEGCNOPTIMIZEDCONFERENCE"},
    {MessageType::ValidateGCNServer, L"MSG_VALIDATEGCNSERVER"},
    {MessageType::RegisterClientToGCNOptimizedConnection, L"MSG_REGISTERCLIENTTOGCNOPTIMIZEDCONNECTION"},
    {MessageType::CreationViewPasswordChange, L"MSG_CREATIONVIEWPASSWORDCHANGE"},
    {MessageType::GCNPasswordDescriptionChange, L"MSG_GCNPASSWORDDESCRIPTIONCHANGE"},
    {MessageType::ZBSServerConnect, L"MSG_ZBSSERVERCONNECT"},
    {MessageType::PSTNEnabledOnServer, L"MSG_PSTNENABLEDONSERVER"},
    {MessageType::PSTNOutboundCall, L"MSG_PSTNOUTBOUNDCALL"},
    {MessageType::PSTNOutboundCallOnServer, L"MSG_PSTNOUTBOUNDCALLONSERVER"},
    {MessageType::PSTNParticipant, L"MSG_PSTNPARTICIPANT"},
    {MessageType::PSTNSetChannelId, L"MSG_PSTNSETCHANNELID"},
    {MessageType::ZBSValidateUser, L"MSG_ZBSVALIDATEUSER"},
    {MessageType::ZBSServerPerformance, L"MSG_ZBSSERVERPERFORMANCE"},
    {MessageType::NetworkEmulation, L"MSG_NETWORKEMULATION"},
    {MessageType::PhoneConferenceInfo, L"MSG_PHONECONFERENCEINFO"},
    {MessageType::MakeOutboundCall, L"MSG_MAKEOUTBOUNDCALL"},
    {MessageType::ChangePhoneNumber, L"MSG_CHANGEPHONENUMBER"},
    {MessageType::RequestCall, L"MSG_REQUESTCALL"},
    {MessageType::StopSharingDisplay, L"MSG_STOPSHARINGDISPLAY"},
    {MessageType::ConferenceServerConnect3, L"MSG_CONFERENCESERVERCONNECT3"},
    {MessageType::IsScheduledConference, L"MSG_ISSCHEDULEDCONFERENCE"},
    {MessageType::GenericPhoneConferenceInfo, L"MSG_GENERICPHONECONFERENCEINFO"},
    {MessageType::WhoAmI, L"MSG_WHOAMI"},
    {MessageType::ProtocolNegotiation, L"MSG_PROTOCOLNEGOTIATION"},
    {MessageType::RaiseHand, L"MSG_RAISEHAND"},
    {MessageType::RaiseHandEnabledOnServer, L"MSG_RAISEHANDENABLEDONSERVER"},
    {MessageType::SetConferenceControlRaiseHand, L"MSG_SETCONFERENCECONTROLRAISEHAND"},
    {MessageType::KnockEnabledOnServer, L"MSG_KNOCKENABLEDONSERVER"},
    {MessageType::SetConferenceControlKnock, L"MSG_SETCONFERENCECONTROLKNOCK"},
    {MessageType::KnockToJoinRequest, L"MSG_KNOCKTOJOINREQUEST"},
    {MessageType::KnockToJoinResponse, L"MSG_KNOCKTOJOINRESPONSE"},
    {MessageType::XMLListOfConferences, L"MSG_XMLLISTOFCONFERENCES"},
    {MessageType::XMLListOfGCNConferences, L"MSG_XMLLISTOFGCNCONFERENCES"},
    {MessageType::VideoStreamCounter, L"MSG_VIDEOSTREAMCOUNTER"},
    {MessageType::VideoStartSharingRequest, L"MSG_VIDEOSTARTSHARINGREQUEST"},
    {MessageType::VideoStartSharingResponse, L"MSG_VIDEOSTARTSHARINGRESPONSE"},
    {MessageType::VideoConfiguration, L"MSG_VIDEOCONFIGURATION"},
    {MessageType::AudioEnabledOnConference, L"MSG_AUDIOENABLEDONCONFERENCE"},
    {MessageType::RegisterGCNClientResponse, L"MSG_REGISTERGCNCLIENTRESPONSE"},
};

} // namespace

std::vector<MessageType> GetNamedMessageTypes()
{
    std::vector<MessageType> types;
    for (const TypeName& entry : kTypeNames)
        types.push_back(entry.type);
    return types;
}

std::wstring GetConferenceMessageTypeName(MessageType type)
{
    for (const TypeName& entry : kTypeNames)
    {
        if (entry.type == type)
            return entry.name;
    }
    LogError(L"No MessageType handler for %d.", type);
    return {};
}

} // namespace CorvaneClient
