#include "protocol/WireSamples.h"

#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/ControlMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/RemoteControlMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"

#include <iomanip>
#include <sstream>

namespace CorvaneClient
{
namespace
{

constexpr std::uint8_t kData[] = {0xAA, 0xBB};

void AppendNumber(std::vector<std::uint8_t>& bytes, std::uint32_t number, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}

class CSampleTable
{
public:
    template <class Message>
    void operator()(int typeId, const Message& message, std::string fields)
    {
        const auto makeEmpty = [] { return std::unique_ptr<CConferenceMessage>(std::make_unique<Message>()); };
        samples.push_back({typeId, std::make_unique<Message>(message), makeEmpty, std::move(fields)});
    }

    std::vector<WireSample> samples;
};

void AddSessionMessages(CSampleTable& add)
{
    add(2, CSelectConferenceServerMessage(ClientMode::MeetingRoom, L"a", SelectServerResult::AccessDenied, -3, 4),
        "'a' #5 #4 #-3 [#2]");
    add(4, CClientConnectToMasterServerMessage(), "01 01 00 '' '' #0 #0");
    add(4, CClientConnectToMasterServerMessage(false, true, true, L"a", L"b", {L"c", L"de"}, 0x100001),
        "00 01 01 'a' 'b' #2 'c' 'de' 01 00 10 00");
    add(5, CClientKeepAliveMessage(), "");
    add(11, CGetMessageOfTheDayMessage(MessageOfTheDayMode::EveryConnection, L"a"), "#2 'a'");
    add(12, CServerPasswordMessage(L"a", L"b", L"c"), "'a' 'b' 'c' 00 00 #3 #0");
    add(12, CServerPasswordMessage(true, false, AccountStatus::InternalError, 7), "'' '' '' 01 00 #4 #7");
    add(29, CGetMasterServerNameMessage(L"a\u20AC"), "02 00 00 00 61 00 AC 20");
    add(60, CFindConferenceServerMessage(L"a", L"b", L"c", {L"d"}, true), "'a' 'b' 'c' #1 'd' 01");
    add(62, CGetServerOPModeMessage(1, L"a", L"b", true, L"c", L"d"), "#1 'a' 'b' 01 'c' 'd'");
    add(75, CHostRecoveringMessage(true), "01");
    add(78, COEMTypeMessage(0x01020304), "04 03 02 01");
    add(79, CClientLogToServerMessage(L"a", 535, 2, L"b"), "'a' #535 #2 'b'");
    add(80, CDelayMessage(1, -2, 3, 4), "#1 FE FF FF FF #3 [#4]");
    add(85, CAdminTextMessage(L"a", 1, L"b"), "'a' #1 'b'");
    add(86, CGetPrimaryPortMessage(80), "#80");
    add(87, CGetSecondaryPortMessage(9933), "#9933");
    add(103, CSetUDPPortMessage(9901), "#9901");
    add(152, CProtocolNegotiationMessage(L"a", L"b", L"c", 1), "#1 'a' 'b' 'c'");
}

void AddSharingMessages(CSampleTable& add)
{
    add(14, CSharingRequestMessage(1, true), "#1 01");
    add(15, CSharingResponseMessage(1, true), "#1 01");
    add(16, CSharingStartMessage(1, 2, 3, 4, 0x1FF), "#1 #2 #3 #4 [FF]");
    add(17, CSharingStopMessage(1), "#1");
    add(18, CSharingPauseMessage(true, 2, 3, 4, 5), "01 #2 #3 #4 [05]");
    add(19, CSharingDataMessage(7, 8, ImageKind::CompleteWithAcetate, 3, 4, 5, kData, 6),
        "#7 #8 #2 #3 #4 #5 [06] #2 AA BB");
    add(20, CSharingPendingHostMessage(1), "#1");
    add(46, CRemoteControlKeyMessage(2, 65, 1), "#2 #65 #1");
    add(47, CRemoteControlMouseMessage(1, 2, 3, 4, 5, -120), "#1 #2 #3 #4 [05] #-120");
    add(48, CRemoteControlStartMessage(), "");
    add(49, CRemoteControlStopMessage(), "");
    add(50, CRemoteControlPauseMessage(true), "01");
    add(51, CCursorDataMessage(2, 1, 3, 4, kData, {5, 6}), "#2 #1 #3 #4 AA BB #5 #6");
    add(52, CCursorLocationMessage(0x102, -2, true, 3), "02 01 FE FF [03]");
    add(52, CCursorLocationMessage(1, 2, false, 3), "00 00 00 00 [03]");
    add(53, CMirrorDriverVersionMessage(1, 2, 3, 4), "#1 #2 #3 #4");
    add(54, CRemoteControlEnabledOnServerMessage(false, true), "00 01");
    add(107, CSetConferenceControlShareMessage(true), "01");
    add(109, CPresenterShowingSecureDesktopMessage(true), "01");
    add(110, CRemoteControlPermissionChangeMessage(1), "#1");
    add(111, CRemoteControlRequestMessage(2, true), "#2 01");
    add(112, CRemoteControlResponseMessage(true), "01");
    add(113, CRemoteControlPendingMessage(2, true), "01 #2");
    add(119, CDoAutoCaptureMessage(), "#2 #0 #0 [00]");
    add(119, CDoAutoCaptureMessage(0, 1, 2, 64), "#0 #1 #2 [40]");
    add(144, CStopSharingDisplayMessage(1, 2), "#1 [02]");
}

void AddAnnotationMessages(CSampleTable& add)
{
    CAnnotationMessage annotation(1, L"a", true, 4);
    annotation.senderId = 2;
    annotation.annotationId = 3;
    CEraseMessage erase(5, 6);
    erase.circleAndTap = true;
    erase.points = {{1, 2}, {-3, 4}};

    add(21, CHatchingMessage(std::vector<HatchingEntry>{{{{1, 2, 3, 4}}, 5, 6}}), "#32 #1 #1 #1 #2 #3 #4 #5 #6");
    add(21, CHatchingMessage(), "#0");
    add(22, annotation, "#1 #2 #3 'a' 01 [04]");
    add(23, erase, "#5 01 [06] #2 #1 #2 #-3 #4");
    add(24, CAcetateTypeMessage(AcetateType::Corvane, 2), "#1 [02]");
    add(26, CPointerMessage(1, 2, 3, 4, true, 5, 6), "#1 #2 #3 #4 01 #5 [06]");
    add(27, CDrawableRectangleMessage(7, 8, {{{1, 2, 3, 4}, 5, 6, true, false}}), "#7 #8 #1 #1 #2 #3 #4 #5 [06] 01 00");
    add(28, CChangePenColorMessage(0x00332211, 1), "11 22 33 00 #1");
    add(73, CTabMoveMessage(1, 2, 3, 4), "#1 #2 #3 [04]");
    add(89, CSetCorvaneInkEnabledMessage(true), "01");
    add(106, CSetConferenceControlAnnotateMessage(true), "01");
}

void AddVideoMessages(CSampleTable& add)
{
    const BITMAPINFO bitmap{{40, 320, 240, 1, 24, 5, 6, 7, 8, 9, 11}, {{0xEE, 0xEE, 0xEE, 0xEE}}};
    add(37, CVideoStartMessage(1, 2, 10, bitmap, 3), "#1 #2 #10 #40 #320 #240 01 00 18 00 #5 #6 #7 #8 #9 #11 #3");
    add(38, CVideoStopMessage(1), "#1");
    add(39, CVideoChangeFramerateMessage(15), "#15");
    add(40, CVideoDataMessage(1, 3, 4, 5, kData, true), "#1 #3 #4 #5 #0 01 #2 AA BB");
    add(41, CVideoWindowLayoutMessage(true, 2, false), "01 00 #2");
    add(76, CSetConferenceControlVideoMessage(true), "01");
    add(83, CVideoEnabledOnServerMessage(true, false), "01 00");
    add(162, CVideoStreamCounterMessage(9, 2), "#9 #2");
    add(163, CVideoStartSharingRequestMessage(VideoSharingRequestType::ReleaseSlot), "#1");
    add(164, CVideoStartSharingResponseMessage(VideoSharingResult::Refused), "#2");
    add(165, CVideoConfigurationMessage(10, 320, 240), "#10 #320 #240");
}

void AddAudioMessages(CSampleTable& add)
{
    CChangeTalkStateMessage talk(2, 0, 1);
    talk.replacedUserId = 3;

    add(42, CAudioDataMessage(1, kData), "#1 #2 AA BB");
    add(43, talk, "#2 #0 #1 #3");
    add(44, CChangeMustRequestToTalkMessage(true), "01");
    add(55, CAudioEnabledOnServerMessage(true, AudioMode::GenericPhone), "01 #2");
    add(57, CAudioOptTypeUpdateMessage(AudioOptType::Bandwidth), "#1");
    add(58, CAutoOpenMicMessage(true), "01");
    add(131, CPSTNEnabledOnServerMessage(true), "01");
    add(132, CPSTNOutboundCallMessage(L"a", PSTNCallStatus::LineBusy), "'a' #4");
    add(133, CPSTNOutboundCallOnServerMessage(L"a", PSTNCallStatus::Failed, L"b", 2), "'a' #1 'b' #2");
    add(140, CPhoneConferenceInfoMessage(), "'' '' #3");
    add(140, CPhoneConferenceInfoMessage(L"a", L"b", 1), "'a' 'b' #1");
    add(141, CMakeOutboundCallMessage(L"a", 1, OutboundCallStatus::LineBusy), "'a' #1 #7");
    add(142, CChangePhoneNumberMessage(L"a", 1), "'a' #1");
    add(143, CRequestCallMessage(1), "#1");
    add(147, CGenericPhoneConferenceInfoMessage(true, L"a", L"b"), "'a' 'b' 01");
    add(166, CAudioEnabledOnConferenceMessage(L"a", true, 2), "'a' 01 #2");
}

void AddChatHandAndKnockMessages(CSampleTable& add)
{
    add(90, CCreateNewConversationMessage(CCreateNewConversationMessage::kRefused), "#-1");
    add(91, CAddUserToConversationMessage(1, 2), "#1 #2");
    add(92, CRemoveUserFromConversationMessage(1, 2), "#1 #2");
    add(93, CEndConversationMessage(1), "#1");
    add(94, CSendChatMessageMessage(1, 2, L"a"), "#1 #2 'a'");
    add(95, CChatEnabledOnServerMessage(true), "01");
    add(96, CSetChatAllowedByOwnerMessage(true, false), "01 00");
    add(153, CRaiseHandMessage(1, RaiseHandType::LoweredByOther), "#1 #2");
    add(154, CRaiseHandEnabledOnServerMessage(true, false), "01 00");
    add(155, CSetConferenceControlRaiseHandMessage(true), "01");
    add(156, CKnockEnabledOnServerMessage(false, true), "00 01");
    add(157, CSetConferenceControlKnockMessage(true), "01");
    add(158, CKnockToJoinRequestMessage(L"a", 1, L"b", L"c", L"d", L"e", L"f", KnockKind::Cancel, true),
        "'a' #1 'b' 'c' 'd' 'e' 'f' #2 01");
    add(159, CKnockToJoinResponseMessage(), "'' #0 '' '' #8");
    add(159, CKnockToJoinResponseMessage(L"a", 1, L"b", L"c", KnockStatus::Allowed), "'a' #1 'b' 'c' #3");
}

CCreateConferenceMessage MakeCreateConference()
{
    CCreateConferenceMessage message;
    message.conferenceName = L"name";
    message.extraFields = {L"x"};
    message.userName = L"user";
    message.userInfo = {L"i"};
    message.password = L"pw";
    message.localAddress = L"local";
    message.publicDomainName = L"domain";
    message.publicAddress = L"public";
    message.port = 80;
    message.udpPort = 81;
    message.clientPlatform = L"os";
    message.conferenceUrl = L"url";
    message.spareNumber = 3;
    message.resultCode = ConferenceResult::SuccessWithoutAudio;
    message.validationId = 4;
    message.throughProxy = true;
    message.ownerKey = 5;
    message.audioText = L"audio";
    message.partnerIntegration = true;
    message.clientMode = ClientMode::MeetingRoom;
    message.phoneDetails = L"phone";
    message.requestedServer = L"asked";
    message.connectedServer = L"got";
    message.legacyText = L"old";
    return message;
}

CParticipantMessage MakeParticipant()
{
    CParticipantMessage message;
    message.conferenceId = L"id";
    message.passwordHash = L"hash";
    message.userName = L"user";
    message.userInfo = {L"i"};
    message.userId = 7;
    message.present = true;
    message.localAddress = L"local";
    message.publicDomainName = L"domain";
    message.publicAddress = L"public";
    message.port = 80;
    message.udpPort = 81;
    message.clientPlatform = L"os";
    message.participantValue1 = 11;
    message.resultCode = ConferenceResult::WrongPassword;
    message.validationId = 4;
    message.throughProxy = true;
    message.participantValue2 = 12;
    message.participantValue3 = 13;
    message.audioText = L"audio";
    message.spareFlag = true;
    message.phoneDetails = L"phone";
    message.clientMode = ClientMode::MeetingRoom;
    message.clientType = ClientType::NoAudioVideo;
    message.connectedServer = L"got";
    message.requestedServer = L"asked";
    message.hostServer = L"host";
    return message;
}

void AddMeetingMessages(CSampleTable& add)
{
    const std::string participant = "'id' 'hash' 'user' #1 'i' #7 01 'local' 'domain' 'public' #80 #81 'os' #11 00 #5 "
                                    "#4 01 #12 #13 00 'audio' 'host' [#2 #1 01 'phone' 'got' 'asked']";

    add(7, MakeCreateConference(),
        "'name' #1 'x' 'user' #1 'i' 'pw' 'local' 'domain' 'public' <'old'> 'audio' #80 #81 'os' 'url' #3 #14 #4 01 00 "
        "#5 [01 00 #2 'phone' 'asked' 'got']");
    add(8, CEndConferenceMessage(L"a", true, 7, L"b", EndReason::SenderLeft), "'a' 01 #7 #2 'b'");
    add(13, MakeParticipant(), participant);
    add(81, CMeetingStartedTimestampMessage(1500), "#1500");
    add(82, CChangeOwnerMessage(1, 2), "#1 #2");
    add(114, CMoveToConferenceMessage(L"a", L"b", L"c"), "'a' 'b' 'c'");
    add(117, CExpelledFromConferenceMessage(1, 2, L"a"), "#1 #2 'a'");
    add(118, CSetConferenceNamePasswordMessage(L"a", L"b"), "'a' 'b'");
    add(125, CCreateGCNOptimizedConferenceMessage(true, false, GCNResult::RegistrationFailed, MakeParticipant()),
        "01 00 #8 #0 #0 [#0 #0] " + participant);
}

template <class List>
List WithMeeting(List list)
{
    list.conferences = {MakeSampleMeeting()};
    return list;
}

void AddListMessages(CSampleTable& add)
{
    const std::string meeting =
        "'id' 'name' 'owner' #1 'x' #2 'y' 'z' '2012.12.5.14.3.9' #5 01 'server' 'ip' 'account' 00 ";
    const std::string xml =
        R"('<meetings><meeting name="name" owner-name="owner" start-time="2012.12.5.14.3.9" )"
        R"(number-of-participants="5" meeting-id="id" server-name="server" server-ip="ip" has-password="1" )"
        R"(account-name="account" is-zorbel="0" number-of-zb-participants="2" number-of-sorvek-participants="3" )"
        R"(is-demo-meeting="0" is-scheduled="1" is-knock-enabled="1">)"
        R"(<extra-fields><extra-field field-name="x"/></extra-fields><extra-owner-fields>)"
        R"(<extra-owner-field field-name="y"/><extra-owner-field field-name="z"/></extra-owner-fields>)"
        R"(</meeting></meetings>')";
    const GCNServerRecord server{L"a", L"b", 80, 2, L"c", 3, -4};

    add(10, WithMeeting(CListOfConferencesMessage(7)), "#7 #1 " + meeting + "[00 #2 #3 00 01]");
    add(100, CSchedulingEnabledOnServerMessage(true), "01");
    add(105, CExtraFieldNamesMessage({L"a"}, {L"b", L"c"}), "#1 'a' #2 'b' 'c'");
    add(122, CListOfGCNServersMessage(true), "01 #0 #0");
    add(122, CListOfGCNServersMessage({{server, GCNServerStatus::IncompatibleVersion}}, {server}),
        "00 #1 'a' 'b' #80 #2 'c' #3 #-4 #5 #1 'a' 'b' #80 #2 'c' #3 #-4");
    add(123, WithMeeting(CListOfGCNConferencesMessage(L"a")), "'a' #1 " + meeting + "01 00 #2 #3 00");
    add(146, CIsScheduledConferenceMessage(L"a", true), "'a' 01");
    add(160, CXMLListOfConferencesMessage(), "#0 '<meetings/>'");
    add(160, WithMeeting(CXMLListOfConferencesMessage(7)), "#7 " + xml);
    add(161, WithMeeting(CXMLListOfGCNConferencesMessage(L"a")), "'a' " + xml);
}

// Reads one item of the notation that stands for bytes.
std::vector<std::uint8_t> ReadItem(std::istream& notation)
{
    std::vector<std::uint8_t> bytes;
    int number = 0;
    if (notation.peek() == '\'')
    {
        std::string text;
        notation >> std::quoted(text, '\'');
        AppendNumber(bytes, text.size(), 4);
        for (const char character : text)
            AppendNumber(bytes, character, 2);
    }
    else if (notation.peek() == '#')
    {
        notation.ignore() >> std::dec >> number;
        AppendNumber(bytes, number, 4);
    }
    else
    {
        notation >> std::hex >> number;
        AppendNumber(bytes, number, 1);
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> Bytes(std::string_view notation, std::uint32_t version)
{
    std::istringstream stream{std::string(notation)};
    std::vector<std::uint8_t> bytes;
    bool present = true;
    for (char next; stream >> next;)
    {
        if (next == '[')
            present = version > 0x03030001;
        else if (next == '<')
            present = version == 0x03030001;
        else if (next == ']' || next == '>')
            present = true;
        else if (const auto item = ReadItem(stream.unget()); present)
            bytes.insert(bytes.end(), item.begin(), item.end());
    }
    return bytes;
}

std::vector<std::uint8_t> WireSample::GetBytes(std::uint32_t version) const
{
    return Bytes('#' + std::to_string(version) + " #" + std::to_string(typeId) + " [#0 #0] " + fields, version);
}

std::vector<WireSample> MakeWireSamples()
{
    CSampleTable table;
    AddSessionMessages(table);
    AddSharingMessages(table);
    AddAnnotationMessages(table);
    AddVideoMessages(table);
    AddAudioMessages(table);
    AddChatHandAndKnockMessages(table);
    AddMeetingMessages(table);
    AddListMessages(table);
    return std::move(table.samples);
}

CConferenceListEntry MakeSampleMeeting()
{
    return {.conferenceName = L"name",
            .extraFields = {L"x"},
            .ownerName = L"owner",
            .ownerExtraFields = {L"y", L"z"},
            .startTime = COleDateTime(2012, 12, 5, 14, 3, 9),
            .participantCount = 5,
            .conferenceId = L"id",
            .serverName = L"server",
            .serverAddress = L"ip",
            .hasPassword = true,
            .accountName = L"account",
            .zbParticipantCount = 2,
            .sorvekParticipantCount = 3,
            .scheduled = true,
            .knockEnabled = true};
}

} // namespace CorvaneClient
