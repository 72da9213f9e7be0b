/*
 * Pictures the audio in use on a tab's button and lets the user open or close the audio panel.
 * OnCreate picks the first picture and then subscribes two observers: the participant list leads
 * to FollowTalkState, and the tab model to OnCorvaneTabUpdate. A click and the tab model's request
 * both end in ToggleAudioPopup. That method only asks the controllers; the pressed look follows
 * from the tab model's notice, so the button cannot disagree with the model about a refused
 * change.
 */
#include "client/audio/AudioButton.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "models/InputStreamId.h"
#include "models/display/DisplayInfo.h"
#include "resources/audio/AudioIds.h"

namespace CorvaneClient
{

CAudioButton::CAudioButton(const CDisplayInfo& displayInfo) : m_displayInfo(displayInfo)
{
    On<WM_CREATE>(&CAudioButton::OnCreate);
    On<WM_DESTROY>(&CAudioButton::OnDestroy);
    On<WM_LBUTTONUP>(&CAudioButton::OnLButtonUp);
}

CAudioButton::~CAudioButton()
{
    // Covers a button that goes without WM_DESTROY having run. After OnDestroy this is a second
    // call.
    m_participants.Unsubscribe();
    m_tab.Unsubscribe();
}

// The tab model keys a tab by its window.
int CAudioButton::GetWindowId() const
{
    return m_displayInfo.GetWindowKey();
}

int CAudioButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CAudioButton::OnCreate Failed");
        return -1;
    }
    CControllerManager& manager = *g_pControllerManager;
    if (const CAudioInfoController* const audio = manager.GetAudioInfoController(false))
    {
        const AudioMode mode = audio->GetModel().GetAudioMode();
        if (mode == AudioMode::Computer)
        {
            const CParticipantListController* const list = manager.GetParticipantListController(false);
            // Without a participant list the test is false, so the picture is the one for a user
            // who does not talk.
            ShowTalkState(list && list->GetModel().FindParticipant(manager.GetMyUserId()).talking > 0);
        }
        else if (mode == AudioMode::VoiceBridge || mode == AudioMode::GenericPhone)
            SetImageResource(IDB_AUDIO_PHONE);
    }
    // FollowTalkState changes the picture only in Computer mode, so a telephone picture set above
    // is left alone.
    m_participants.Subscribe(manager.GetParticipantListController(false), NotifyNow::Yes);
    m_tab.Subscribe(manager.GetCorvaneTabController(false));
    return 0;
}

void CAudioButton::OnDestroy()
{
    m_participants.Unsubscribe();
    m_tab.Unsubscribe();
}

void CAudioButton::OnLButtonUp(UINT keys, CPoint point)
{
    // The watch tells whether the button outlived ReleaseClick. It is tested before
    // ToggleAudioPopup, which uses members.
    const auto watch = Watch();
    if (ReleaseClick(keys, point) && !watch.expired() && g_pControllerManager && !g_pControllerManager->IsExiting())
        ToggleAudioPopup();
}

void CAudioButton::ToggleAudioPopup()
{
    CControllerManager& manager = *g_pControllerManager;
    CCorvaneTabController* const tabs = manager.GetCorvaneTabController(false);
    if (!tabs)
        return;
    const int windowId = GetWindowId();
    tabs->TogglePanel(windowId);
    // Read back after the toggle, so that the audio model hears the state which the tab model
    // really reached, not the one expected.
    const bool shown = tabs->GetModel().IsPanelShown(windowId);
    if (CAudioInfoController* const audio = manager.GetAudioInfoController(false))
        audio->SetAudioWindowVisible(shown);
}

void CAudioButton::ShowTalkState(bool talking)
{
    SetImageResource(talking ? IDB_AUDIO_MIC_TALKING : IDB_AUDIO_MIC_DEVICE);
}

void CAudioButton::OnCorvaneTabUpdate(TabHint hint, int windowId)
{
    if (windowId != GetWindowId())
        return;
    // The model is asked only for ids from 0 to kMaxWindowCount - 1. The comparison below leaves
    // the button alone when something else about the tab changed.
    if (hint == TabHint::Changed && windowId >= 0 && windowId < kMaxWindowCount)
    {
        if (const CCorvaneTabController* const tabs = g_pControllerManager->GetCorvaneTabController(false))
            if (tabs->GetModel().IsPanelShown(windowId) != IsPressed())
                SetPressed(tabs->GetModel().IsPanelShown(windowId));
    }
    else if (hint == TabHint::AudioButtonActivated)
        ToggleAudioPopup();
}

bool CAudioButton::IsLocalTalkState(ParticipantListHint hint, const ParticipantChange& change)
{
    return hint == ParticipantListHint::TalkState && g_pControllerManager &&
           change.participantId == g_pControllerManager->GetMyUserId();
}

// Shows whether the local user talks now, whatever spurts came and went since the last time.
void CAudioButton::FollowTalkState(ParticipantListHint hint)
{
    if (hint != ParticipantListHint::TalkState)
        return;
    const CAudioInfoController* const audio = g_pControllerManager->GetAudioInfoController(false);
    if (!audio || audio->GetModel().GetAudioMode() != AudioMode::Computer || !m_participants.IsSubscribed())
        return;
    ShowTalkState(m_participants->FindParticipant(g_pControllerManager->GetMyUserId()).talking > 0);
}

} // namespace CorvaneClient
