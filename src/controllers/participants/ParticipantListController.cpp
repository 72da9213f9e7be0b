#include "controllers/participants/ParticipantListController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

CParticipantEntry MakeEntry(const CParticipantMessage& message)
{
    const bool withoutAudio = message.clientMode == ClientMode::NoAudio;
    return {.name = message.userName,
            .stringList = message.userInfo,
            .id = message.userId,
            .penColor = message.participantValue1,
            .talking = message.participantValue2,
            .requesting = message.participantValue3,
            .clientModeFlag = !withoutAudio,
            .clientMode = withoutAudio ? ClientMode::Normal : message.clientMode,
            .clientType = message.clientType,
            .fastestServer = message.connectedServer,
            .startingServer = message.requestedServer,
            .conferenceServer = message.hostServer,
            .phoneNumber = message.phoneDetails};
}

void RecordCount(const char* event, int count)
{
    GetStatCollector()->Record(StatCategory::Participants, "si", event, count);
}

} // namespace

CParticipantListController::CParticipantListController(CControllerManager& manager)
    : m_manager(manager), m_recordTrace(manager.GetClock(), kMostTracedRecordsPerSecond)
{
}

CParticipantListController::~CParticipantListController()
{
    RecordCount("NumberOfParticipants", m_peakParticipantCount);
}

void CParticipantListController::HandleParticipantMessage(const CParticipantMessage& message)
{
    m_recordTrace.Log(LogLevel::Trace,
                      L" Received participant message. UUID=%d Name=%s AddParticipant=%d ClientType=%d ",
                      message.userId, message.userName, message.present, message.clientType);
    if (message.present)
        HandleJoin(message);
    else
        HandleLeave(message);
}

void CParticipantListController::HandleTalkStateMessage(const CChangeTalkStateMessage& message)
{
    const bool otherParticipant = message.userId != m_manager.GetMyUserId();
    UpdateTalkingState(message.userId, message.talking, message.requesting, otherParticipant);
    if (!otherParticipant && message.talking > 0)
        CheckParticipantCapabilities();
}

void CParticipantListController::HandlePenColorMessage(const CChangePenColorMessage& message)
{
    SetPenColor(message.userId, message.color);
}

void CParticipantListController::HandlePhoneNumberMessage(const CChangePhoneNumberMessage& message)
{
    SetPhoneNumberById(message.userId, message.phoneNumber);
}

void CParticipantListController::CheckParticipantCapabilities()
{
    if (m_capabilityWarningShown || !HasNoAudioVideoClients() || !IsLocalUserSendingMedia())
        return;
    m_capabilityWarningShown = true;
    m_manager.GetSimpleMessageController()->ShowErrorAlert(
        LoadLocalizedString(L"One or more meeting participants are connected using a device that doesn't receive audio "
                            L"and video communications."),
        kProductSoftwareName);
}

void CParticipantListController::HandleJoin(const CParticipantMessage& message)
{
    if (message.isOwner)
        m_manager.GetConferenceInfoController()->SetOwnerID(message.userId);
    if (message.inConferenceIdList)
        m_manager.GetConferenceInfoController()->AddAdministrator(message.userId);
    if (message.clientMode == ClientMode::MeetingRoom)
        CountMeetingRooms(+1);
    AddParticipant(MakeEntry(message));
    m_peakParticipantCount = std::max(m_peakParticipantCount, GetParticipantCount());
    RecordCount("AddParticipant", GetParticipantCount());
    CheckParticipantCapabilities();
}

void CParticipantListController::HandleLeave(const CParticipantMessage& message)
{
    RemoveParticipant(message.userId);
    m_manager.GetConferenceInfoController()->RemoveAdministrator(message.userId);
    if (CPointerDataController* pointers = m_manager.GetPointerDataController())
        pointers->RemoveParticipantPointers(message.userId);
    if (message.clientMode == ClientMode::MeetingRoom)
        CountMeetingRooms(-1);
    RecordCount("RemoveParticipant", GetParticipantCount());
}

void CParticipantListController::CountMeetingRooms(int change)
{
    CConferenceInfoController& conference = *m_manager.GetConferenceInfoController();
    const int count = conference.GetModel().GetMeetingRoomParticipantCount() + change;
    conference.SetMeetingRoomParticipantCount(std::max(count, 0));
}

bool CParticipantListController::IsLocalUserSendingMedia() const
{
    const CVideoCompressorController* webcam = m_manager.GetVideoCompressorController(false);
    return FindParticipant(m_manager.GetMyUserId()).talking > 0 || (webcam && webcam->GetModel().IsSharing());
}

} // namespace CorvaneClient
