/*
 * Turns clicks on a participant's microphone into talk-state messages for the server, and recycles
 * the buttons. OnIconClicked reads the participant's state from the list and posts a grant, a
 * grant that takes another talker's place, or a close; it does not change the list itself. The
 * pool owns its buttons through m_buttons, while m_free points to those that may be handed out, so
 * a button that is deleted must leave both.
 */
#include "client/audio/AudioIconButton.h"

#include "client/audio/StopOtherPersonTalkingDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "protocol/AudioMessages.h"
#include "registrations/ProductConstants.h"
#include "resources/audio/AudioIds.h"

namespace CorvaneClient
{

namespace
{

// A closedId other than 0 names the talker who gives up the microphone to this participant.
// Without a controller the message is dropped silently.
void PostTalkState(std::uint32_t participantId, bool talking, std::uint32_t closedId = 0)
{
    CChangeTalkStateMessage message(participantId, 0, talking ? 1 : 0);
    message.replacedUserId = closedId;
    if (CPostMessageToServerController* const post = g_pControllerManager->GetPostMessageToServerController(false))
        post->PostMessageToServer(message);
}

} // namespace

CAudioIconButton::CAudioIconButton()
{
    On<WM_LBUTTONUP>(&CAudioIconButton::OnLButtonUp);
}

void CAudioIconButton::SetIcon(HICON icon)
{
    // The window itself is asked which icon it holds, so there is no second record to keep in
    // step.
    if (icon != reinterpret_cast<HICON>(Send(BM_GETIMAGE, IMAGE_ICON)))
        CTextIconButton::SetIcon(icon);
}

void CAudioIconButton::OnLButtonUp(UINT keys, CPoint point)
{
    const auto watch = Watch();
    if (ReleaseClick(keys, point) && !watch.expired() && g_pControllerManager && !g_pControllerManager->IsExiting())
        OnIconClicked();
}

// A participant who both waits and talks gets the grant first, then the close, in that order.
void CAudioIconButton::OnIconClicked()
{
    const CParticipantListController* const list = g_pControllerManager->GetParticipantListController(false);
    if (!list)
        return;
    // A copy, so that both tests below judge the state at the click, even if the list changes
    // while the user chooses a microphone to close.
    const CParticipantEntry participant = list->GetModel().FindParticipant(m_participantId);
    if (participant.requesting > 0)
    {
        // Below the limit the grant goes out at once. At the limit the user must choose a
        // microphone to close, and an answer of 0 posts nothing. Were the limit 4, three talkers
        // would allow a plain grant and four would bring up the choice.
        if (list->GetModel().GetTalkingCount() < kMaxSimultaneousTalkers)
            PostTalkState(m_participantId, true);
        else if (const std::uint32_t closed = CStopOtherPersonTalkingDlg::ChooseMicrophoneToClose(m_participantId))
            PostTalkState(m_participantId, true, closed);
    }
    if (participant.talking > 0)
    {
        PostTalkState(m_participantId, false);
        if (m_participantId != g_pControllerManager->GetMyUserId())
            GetStatCollector()->Record(StatCategory::Audio, "s", "UserStoppedOtherTalking");
    }
}

CAudioIconButton* CAudioIconButtonPool::TakeButton(CWindow parent)
{
    if (m_free.empty())
    {
        std::unique_ptr<CAudioIconButton> button = CreateButton(parent);
        if (!button)
            return nullptr;
        m_buttons.push_back(std::move(button));
        return m_buttons.back().get();
    }
    CAudioIconButton* const button = m_free.back();
    m_free.pop_back();
    ::SetParent(button->Handle(), parent);
    button->ShowWindow(SW_SHOW);
    return button;
}

void CAudioIconButtonPool::ReturnButton(CAudioIconButton* button, bool hide)
{
    // A button that stood in m_free twice would be handed to two takers at once.
    if (!button || std::ranges::find(m_free, button) != m_free.end())
        return;
    if (hide)
        button->ShowWindow(SW_HIDE);
    m_free.push_back(button);
}

void CAudioIconButtonPool::DeleteAll()
{
    // Buttons still out are kept, since their takers hold plain pointers to them. m_free must stay
    // filled until this is done, because it tells which ones to delete: of three buttons with two
    // free, one remains.
    std::erase_if(m_buttons, [this](const std::unique_ptr<CAudioIconButton>& button) {
        return std::ranges::find(m_free, button.get()) != m_free.end();
    });
    m_free.clear();
    m_free.shrink_to_fit();
}

std::unique_ptr<CAudioIconButton> CAudioIconButtonPool::CreateButton(CWindow parent)
{
    auto button = std::make_unique<CAudioIconButton>();
    if (!button->Create({}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW | BS_ICON, {}, parent,
                        IDC_AUDIO_ICON_BUTTON))
    {
        // The unique_ptr deletes the failed button, and TakeButton returns null without recording
        // it.
        LogError(L"Error: CAudioIconButton::OnCreate Failed");
        return nullptr;
    }
    button->SetShowTextAndIcon(true, false);
    button->SetDrawFocusRect(false);
    return button;
}

} // namespace CorvaneClient
