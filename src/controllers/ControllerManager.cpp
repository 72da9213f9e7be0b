#include "controllers/ControllerManager.h"

#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "libSecureSockets/SocketCrypto.h"

namespace CorvaneClient
{

CControllerManager* g_pControllerManager = nullptr;

CControllerManager::~CControllerManager()
{
    LogTrace(L"CControllerManager::~CControllerManager");
}

void CControllerManager::CreateData(AppState newState, AppState oldState)
{
    LogTrace(L"CCM::CreateData %d -> %d", oldState, newState);
    if (newState == AppState::MeetingList)
    {
        if (m_global.BeginCreation())
            CreateGlobalControllers();
        ForgetLastMeeting();
        if (m_meetingList.BeginCreation())
            CreateConfListControllers();
    }
    if (IsMeetingState(newState) && !IsMeetingState(oldState) && m_conference.BeginCreation())
    {
        CreateConferenceControllers();
        RecordMeetingStart();
    }
    if (newState == AppState::Viewer && m_viewer.BeginCreation())
        CreateViewerControllers();
    if (newState == AppState::Presenter && m_presenter.BeginCreation())
        CreatePresenterControllers();
}

void CControllerManager::DestroyData(AppState newState, AppState oldState)
{
    LogTrace(L"CCM::DestroyData %d -> %d", oldState, newState);
    if (newState != AppState::MeetingList)
        m_meetingList.Destroy();
    if (newState != AppState::Viewer)
        m_viewer.Destroy();
    if (newState != AppState::Presenter)
        m_presenter.Destroy();
    if (!IsMeetingState(newState))
        m_conference.Destroy();
    if (newState == AppState::None)
        m_global.Destroy();
    LogTrace(L"DestroyData done");
}

std::uint32_t CControllerManager::GetMyUserId() const
{
    const CUserInfoController* user = GetUserInfoController();
    return user ? user->GetModel().GetParticipantId() : 0;
}

bool CControllerManager::IsLocalUserConferenceOwner() const
{
    const CConferenceInfoController* conference = GetConferenceInfoController(false);
    return conference && conference->GetModel().GetOwnerID() == GetMyUserId();
}

bool CControllerManager::IsLocalUserOwnerOrPresenter() const
{
    return IsLocalUserConferenceOwner() || IsLocalUserPresenter();
}

bool CControllerManager::IsInConferenceInfoIdList(std::uint32_t participantId) const
{
    const CConferenceInfoController* conference = GetConferenceInfoController();
    return conference && conference->GetModel().IsAdministrator(participantId);
}

std::uint32_t CControllerManager::GetMasterServerRights() const
{
    const CMasterServerConnectionController* master = GetMasterServerConnectionController();
    return master && master->GetDataModel().IsPortalMode() ? master->GetDataModel().GetPermissions() : kAllRights;
}

bool CControllerManager::IsAudioAvailable() const
{
    const CAudioInfoController* controller = GetAudioInfoController();
    if (!controller || !controller->GetModel().IsAudioActive())
        return false;
    const CAudioInfo& audio = controller->GetModel();
    return audio.GetAudioMode() == AudioMode::VoiceBridge ||
           (audio.GetAudioMode() == AudioMode::GenericPhone && audio.IsConferenceGenericPhoneSet());
}

void CControllerManager::ForgetLastMeeting()
{
    GetParticipantListController()->ResetList();
    GetConferenceInfoController()->Reset();
}

void CControllerManager::RecordMeetingStart() const
{
    const std::wstring& meetingId = GetConferenceInfoController()->GetModel().GetConferenceId();
    const std::wstring& server = GetMasterServerConnectionController()->GetDataModel().GetConnectedServerName();
    GetStatCollector()->Record(StatCategory::Meeting, "ss", "MeetingID", meetingId);
    GetStatCollector()->Record(StatCategory::Meeting, "ss", "ServerID", libSecureSockets::HashPassword(server));
    GetStatCollector()->Record(StatCategory::Application, "s", "StartMeetingTick");
}

} // namespace CorvaneClient
