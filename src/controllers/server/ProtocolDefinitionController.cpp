/*
 * Declares what the client can speak, in three steps: its features, the messages of a table, and
 * the data messages that name their codecs. All of it goes through the base class's add methods.
 * Nothing is cleared first, so entries from before stay unless the caller resets the definition.
 */
#include "controllers/server/ProtocolDefinitionController.h"

namespace CorvaneClient
{

namespace
{

using enum MessageType;

// Shared by the messages with and without codecs, so a new value here changes the declared version
// of them all.
constexpr int kMessageVersion = 1;

// clang-format off
constexpr MessageType kMessagesWithoutCodecs[] = {
    SelectConferenceServer, ClientKeepAlive, CreateConference, EndConference, GetMessageOfTheDay, ServerPassword,
    Participant, SharingRequest, SharingResponse, SharingPendingHost, SharingStart, SharingStop, SharingPause,
    Hatching, Annotation, Erase, AcetateType, Pointer, DrawableRectangle, ChangePenColor, GetMasterServerName,
    InitialConnectComplete, StopSharingDisplay, VideoStart, VideoStop, VideoChangeFramerate, VideoStartSharingRequest,
    VideoStartSharingResponse, VideoStreamCounter, VideoConfiguration, VideoWindowLayout, AutoOpenMic, SetUDPPort,
    MirrorDriverVersion, ChangeTalkState, ChangeMustRequestToTalk, RemoteControlKey, RemoteControlMouse,
    RemoteControlStart, RemoteControlStop, RemoteControlPause, CursorData, CursorLocation,
    RemoteControlEnabledOnServer, AudioEnabledOnServer, AudioOptTypeUpdate, TabMove, HostRecovering,
    SetConferenceControlVideo, OEMType, ClientLogToServer, Delay, MeetingStartedTimestamp, ChangeOwner,
    VideoEnabledOnServer, AdminText, SetCorvaneInkEnabled, CreateNewConversation, AddUserToConversation,
    RemoveUserFromConversation, EndConversation, SendChatMessage, ChatEnabledOnServer, SetChatAllowedByOwner,
    ExtraFieldNames, SetConferenceControlAnnotate, SetConferenceControlShare, PresenterShowingSecureDesktop,
    RemoteControlPermissionChange, RemoteControlRequest, RemoteControlResponse, RemoteControlPending,
    MoveToConference, ExpelledFromConference, SetConferenceNamePassword, DoAutoCapture, ListOfGCNServers,
    CreateGCNOptimizedConference, IsScheduledConference, GenericPhoneConferenceInfo, ProtocolNegotiation, RaiseHand,
    RaiseHandEnabledOnServer, SetConferenceControlRaiseHand, KnockEnabledOnServer, SetConferenceControlKnock,
    KnockToJoinRequest, KnockToJoinResponse, XMLListOfConferences, XMLListOfGCNConferences
};
// clang-format on

} // namespace

// A new message type without codecs needs only an entry in the table; one with codecs needs its
// own call below.
void CProtocolDefinitionController::FillClientDefinition()
{
    // A feature is declared in addition to its messages: those for knocking and raising a hand are
    // in the table too.
    AddFeature(ProtocolFeature::Knock);
    AddFeature(ProtocolFeature::RaiseHand);
    for (const MessageType type : kMessagesWithoutCodecs)
        AddMessage(type, kMessageVersion);
    // Codec names are plain text, so the compiler does not notice a misspelt one.
    AddMessageWithCodecs(MessageType::SharingData, {L"tiled-tscc-jpeg", L"raw-pixels", L"jpeg-only", L"tscc-only"},
                         kMessageVersion);
    AddMessageWithCodecs(MessageType::VideoData, {L"h263"}, kMessageVersion);
    AddMessageWithCodecs(MessageType::AudioData, {L"iSAC-high"}, kMessageVersion);
}

} // namespace CorvaneClient
