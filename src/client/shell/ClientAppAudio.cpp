// Voice over the computer: the audio view, the local user's microphone requests and the audio pop-up.
#include "client/shell/ClientApp.h"

#include "client/audio/AudioSetupWizard.h"
#include "client/audio/OpenMicDlg.h"
#include "client/audio/StopOtherPersonTalkingDlg.h"
#include "client/shell/ClientAppViews.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/windows/WindowPositionController.h"
#include "registrations/LayoutMetrics.h"
#include "foundation/StatCollector.h"
#include "protocol/AudioMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

void PostLocalTalkState(CControllerManager& manager, bool talking, std::uint32_t closedId = 0)
{
    CChangeTalkStateMessage message(manager.GetMyUserId(), 0, talking ? 1 : 0);
    message.replacedUserId = closedId;
    manager.GetPostMessageToServerController()->PostMessageToServer(message);
}

} // namespace

CAudioView* CClientApp::GetAudioView() const
{
    return m_views ? m_views->audio.get() : nullptr;
}

void CClientApp::UpdateAudioInfo(AudioHint hint)
{
    switch (hint)
    {
    case AudioHint::Changed:
    case AudioHint::EnabledOnServer:
        CreateAudioView();
        break;
    case AudioHint::ShowAudioWindow:
        HandleOpenMicRequest();
        break;
    default:
        break;
    }
}

// The view is made once, when the server first offers voice over the computer. Should the offer come after the
// meeting has been entered, the view starts at once.
void CClientApp::CreateAudioView()
{
    const CAudioInfo& audio = m_manager->GetAudioInfoController()->GetModel();
    if (!audio.IsAudioActive() || audio.GetAudioMode() != AudioMode::Computer || m_views->audio)
        return;
    m_views->audio = std::make_unique<CAudioView>(*m_manager, &CreateAudioSetupWizard);
    if (m_firstMeetingEntered && IsMeetingState(m_manager->GetApplicationState()))
        StartAudio();
}

void CClientApp::StartAudio()
{
    const CAudioInfo& audio = m_manager->GetAudioInfoController()->GetModel();
    if (!audio.IsAudioActive() || audio.GetAudioMode() != AudioMode::Computer || !m_views->audio)
        return;
    LogTrace(L"init audio... ");
    m_views->audio->StartAudio();
}

void CClientApp::HandleOpenMicRequest()
{
    const CParticipantList& participants = m_manager->GetParticipantListController()->GetModel();
    const CParticipantEntry me = participants.FindParticipant(m_manager->GetMyUserId());
    LogTrace(L"The local user asks to %s the microphone", me.talking > 0 || me.requesting > 0 ? L"close" : L"open");
    if (me.talking > 0 || me.requesting > 0)
        return PostLocalTalkState(*m_manager, false);
    // Asked before the microphone was ever set up, the alert and the wizard come first and the microphone opens after
    // them: asked for at once, it opened while the alert still said that it had to be configured first.
    if (CAudioView* const view = GetAudioView(); view && !view->SetUpMicrophone())
        return;
    // The meeting may have ended, or the server opened the microphone, while they were open.
    const CParticipantEntry now = participants.FindParticipant(m_manager->GetMyUserId());
    if (!IsMeetingState(m_manager->GetApplicationState()) || now.talking > 0 || now.requesting > 0)
        return;
    if (participants.GetTalkingCount() < kMaxSimultaneousTalkers)
    {
        PostLocalTalkState(*m_manager, true);
        GetStatCollector()->Record(StatCategory::Audio, "s", "OpenMicButtonNotEnoughTalkers");
        return;
    }
    if (!m_manager->IsLocalUserOwnerOrPresenter())
        return PostLocalTalkState(*m_manager, true);
    if (const std::uint32_t closed = CStopOtherPersonTalkingDlg::ChooseMicrophoneToClose(m_manager->GetMyUserId()))
    {
        PostLocalTalkState(*m_manager, true, closed);
        GetStatCollector()->Record(StatCategory::Audio, "s", "OpenMicButtonOwner");
    }
}

// Not inside the model's notice, which the question's modal loop would hold up.
void CClientApp::AutoOpenMic()
{
    StartTimer(OpenMicOfferTimer, 0, false);
}

// Once a meeting, for one whose microphones open by themselves: the owner's opens at once, anybody else is asked.
void CClientApp::OfferToOpenMicrophone()
{
    CAudioInfoController& controller = *m_manager->GetAudioInfoController();
    const CAudioInfo& audio = controller.GetModel();
    if (!m_firstMeetingEntered || !audio.GetAutoOpenMic() || audio.IsOpenMicPromptHandled() || !audio.IsAudioActive() ||
        !m_views->audio || !m_views->audio->GetWrapper().IsInitialised())
        return;
    controller.SetOpenMicPromptHandled(true);

    const CParticipantList& participants = m_manager->GetParticipantListController()->GetModel();
    const CParticipantEntry me = participants.FindParticipant(m_manager->GetMyUserId());
    if (me.talking > 0 || me.requesting > 0)
        return;
    if (!m_manager->IsLocalUserConferenceOwner())
    {
        if (participants.GetTalkingCount() >= kMaxSimultaneousTalkers)
            return;
        const bool open = COpenMicDlg(GetMainWindowHandle()).DoModal() == IDOK;
        // The meeting may have ended while the question was open.
        if (!open || !IsMeetingState(m_manager->GetApplicationState()))
            return;
    }
    PostLocalTalkState(*m_manager, true);
}

void CClientApp::CreateAudioPopup(CWindow parent, const CDisplayInfo& displayInfo)
{
    if (!m_manager->GetAudioInfoController()->GetModel().IsAudioActive())
        return;
    const IWindowPositionModel& positions = m_manager->GetWindowPositionController()->GetModel();
    CRect rect(0, 0, LayoutMetrics::kAudioPopupDefaultWidth, LayoutMetrics::kAudioPopupDefaultHeight);
    if (positions.IsStoredWindowVisible(WindowKind::AudioPopup))
        rect = positions.GetStoredWindowRect(WindowKind::AudioPopup);
    ReopenPopupLater(WindowKind::AudioPopup, AudioPopupTimer);
    m_views->audioPopup = std::make_unique<CAudioPopup>(displayInfo);
    if (!m_views->audioPopup->Create(parent, rect, GetClientMode() == ClientMode::MeetingRoom))
        m_views->audioPopup.reset();
}

void CClientApp::DestroyAudioPopup()
{
    if (m_views->audioPopup)
        DestroyView(m_views->audioPopup, L"AudioPopup");
}

} // namespace CorvaneClient
