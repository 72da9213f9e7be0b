// What the audio window does: its answers to the models, the device menus, its commands and its two bubbles.
#include "client/audio/AudioWindow.h"

#include "SharedViewCode/audio/AudioView.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controls/ToolTipWindow.h"
#include "localisation/LocalizedString.h"
#include "models/display/DisplayInfo.h"
#include "resources/audio/AudioIds.h"

#include <utility>

namespace CorvaneClient
{

namespace
{

// One timer serves both bubbles. It has OnTimer look four times a second for a bubble that has
// become empty.
constexpr UINT kBubbleTimer = 0;
constexpr UINT kBubbleCheckMs = 250;
// The menu resources hold the wizard's item after the devices and their separator.
constexpr int kItemsAfterDevices = 2;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// Unlike GetAudioModel() in AudioWindow.cpp this returns a reference and checks nothing, so it may
// be used only where the audio controller is there.
const CAudioInfo& GetAudio()
{
    return Manager().GetAudioInfoController()->GetModel();
}

// Null when there is no tab controller; callers then go without the tab's state.
const ICorvaneTabModel* GetTabModel()
{
    const CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false);
    return tabs ? &tabs->GetModel() : nullptr;
}

struct TalkNotice
{
    TalkChange change;
    const wchar_t* text;
    const wchar_t* context;
};

// TalkChange::None has no entry, which is how ShowTalkNotice stays silent when nothing is due.
constexpr TalkNotice kTalkNotices[] = {
    {TalkChange::StartedTalking, L"Your microphone is open.",
     L"context: the user's own microphone has been activated(opened)"},
    {TalkChange::StoppedTalking, L"Your microphone is closed.",
     L"context: the user's own microphone has been deactivated(muted)"},
    {TalkChange::StartedRequesting, L"You requested a microphone.",
     L"context: a participant has requested to activate(un-mute) his microphone"},
    {TalkChange::StoppedRequesting, L"You canceled your microphone request.",
     L"context: the user has canceled their own microphone request"},
};

// Returns the untranslated English text. Callers pass it through LoadLocalizedString when they
// show it, so it follows the current language.
const wchar_t* NoDeviceText(AudioSide side)
{
    return side == AudioSide::Input ? L"No microphone found" : L"No speaker found";
}

} // namespace

// --- Models ---

void CAudioWindow::OnAudioInfoUpdate(AudioHint hint)
{
    const CAudioInfo& audio = GetAudio();
    // This hint and the next are handled before the test of the audio mode, so they work in any
    // mode and without controls.
    if (hint == AudioHint::ShowAudioWindow)
        m_pMicHint.reset();
    if (hint == AudioHint::LocalAudioState && IsWindow())
        m_controlTurns.Note();
    // Everything below uses the controls or belongs to computer audio, so it ends here for a
    // telephone bridge.
    if (audio.GetAudioMode() != AudioMode::Computer || !m_controlsCreated)
        return;

    // The model names the side that changed last. The hints for device, volume and level refer to
    // it.
    const AudioSide side = audio.GetLastChangedSide();
    switch (hint)
    {
    case AudioHint::Changed:
        // The server may switch the audio's mode by the thousand: the controls follow a few times a turn.
        if (!audio.IsAudioActive())
            break;
        m_controlTurns.Note(); // and the microphone button's tip with them
        // Repaints the window's own background. Captions and enabled states follow with the noted
        // update.
        Invalidate();
        // Setting a timer with an id already in use replaces it, so repeated changes do not pile
        // up timers.
        SetTimer(kBubbleTimer, kBubbleCheckMs);
        break;
    case AudioHint::KeyText:
        SetMicButtonToolTip();
        break;
    case AudioHint::Device:
        // Moves the check mark in a menu built earlier; with no menu yet this does nothing.
        CheckDeviceMenuItem(DeviceMenu(side), audio.GetDeviceIndex(side), ID_FIRST_DEVICE_COMMAND);
        // Done at once rather than noted, so the button and sliders already show the missing
        // device when the bubble below appears.
        UpdateControls();
        // The last device of the side went, as a headset that is unplugged: the user would hear, or be heard, no more
        // without a word.
        if (audio.GetDeviceId(side) == kNoAudioDevice)
            ShowStatusBubble({LoadLocalizedString(NoDeviceText(side))});
        break;
    case AudioHint::Volume:
        // Goes through SetSliderVolume because a vertical slider needs the mirrored position.
        SetSliderVolume(VolumeSlider(side), audio.GetVolume(side));
        break;
    case AudioHint::Level:
        VolumeSlider(side).SetLevel(audio.GetLevel(side));
        break;
    case AudioHint::AutoOpenMic:
        if (audio.GetAutoOpenMic() && g_clientApp)
            g_clientApp->AutoOpenMic();
        break;
    default:
        break;
    }
}

void CAudioWindow::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint != ControlSettingsHint::MustRequestToTalk || !GetAudio().IsAudioEnabledOnServer())
        return;
    if (!IsVoiceOverIp())
        return;
    // The rule about requesting to talk is part of what decides the local state, so the controller
    // works the state out again before the controls are brought up to date.
    Manager().GetAudioInfoController()->UpdateLocalAudioState();
    if (IsWindow())
        m_controlTurns.Note();
}

void CAudioWindow::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        RefreshTexts();
}

void CAudioWindow::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    if (!IsVoiceOverIp())
        return;
    const std::uint32_t me = Manager().GetMyUserId();
    switch (hint)
    {
    // Any participant's change has the controls updated, but only the local user's is kept for a
    // notice. A later change overwrites an earlier one that has not been told yet.
    case ParticipantListHint::TalkState:
        if (change.participantId == me)
            m_dueTalkNotice = change.change;
        if (IsWindow())
            m_controlTurns.Note();
        break;
    case ParticipantListHint::Removed:
        if (IsWindow())
            m_controlTurns.Note();
        break;
    case ParticipantListHint::Added: {
        // An arrival without an entry has no id to compare, so it is passed over.
        if (!change.entry)
            break;
        const bool local = change.entry->id == me;
        if (!local)
        {
            // Others' arrivals count only while the first list of participants comes in.
            const CParticipantList& list = Manager().GetParticipantListController()->GetModel();
            const CUserInfoController* const user = Manager().GetUserInfoController(false);
            // An id of 0 means that the local user is not in the list yet. Someone else's arrival
            // therefore counts only after the local entry has come and before the initial
            // connection is complete.
            if (list.FindParticipant(me).id == 0 || (user && user->GetModel().IsInitialConnectComplete()))
                break;
        }
        if (GetAudio().IsAudioActive())
            UpdateControls();
        // The hint comes after UpdateControls, so the button it points to is already in its
        // current state.
        if (local)
            OnLocalParticipantAdded();
        break;
    }
    default:
        break;
    }
}

void CAudioWindow::OnLocalParticipantAdded()
{
    const ICorvaneTabModel* const tabs = GetTabModel();
    // The hint points at the microphone button, so it is wanted only where the tab and this
    // display's audio panel are shown. Without display information there is no window key to ask
    // with.
    if (!tabs || !tabs->IsTabShown() || !m_pOwner || !tabs->IsPanelShown(m_pOwner->GetWindowKey()))
        return;
    // In the Create and Support modes the hint is left out. Without that controller the mode does
    // not matter.
    if (const COneTouchShareController* const oneTouch = Manager().GetOneTouchShareController(false))
    {
        const OneTouchShareMode mode = oneTouch->GetModel().GetOneTouchShareMode();
        if (mode == OneTouchShareMode::Create || mode == OneTouchShareMode::Support)
            return;
    }
    ShowMicHint();
}

// Of the local user's spurts since the last update only the last is told: the others are past.
void CAudioWindow::BringControlsUpToDate()
{
    // The controls change first, so that button and bubble agree. The exchange clears the pending
    // notice before it is shown, so it is told once. If the user starts, stops and starts talking
    // between two updates, only "Your microphone is open." appears.
    UpdateControls();
    ShowTalkNotice(std::exchange(m_dueTalkNotice, TalkChange::None));
}

void CAudioWindow::ShowTalkNotice(TalkChange change)
{
    const auto notice = std::ranges::find(kTalkNotices, change, &TalkNotice::change);
    if (notice == std::end(kTalkNotices))
        return;
    // The notice is always the first line, so ShowStatusBubble never gets an empty list from here.
    std::vector<std::wstring> lines{LoadLocalizedString(notice->text, notice->context)};
    // Said as the microphone opens, when it matters.
    if (change == TalkChange::StartedTalking && IsVoiceUnprotected())
        lines.push_back(GetUnprotectedText());
    ShowStatusBubble(lines);
}

// --- Device menus ---

const std::unique_ptr<CMenu>& CAudioWindow::DeviceMenu(AudioSide side) const
{
    return side == AudioSide::Input ? m_pMicMenu : m_pSpeakerMenu;
}

std::unique_ptr<CMenu> CAudioWindow::BuildDeviceMenu(UINT menuId, UINT wizardId, const AudioDeviceList& devices,
                                                     int selectedId, const wchar_t* emptyText, int& lastCommand)
{
    // Devices go in at the top of the resource's popup, each with the next command id. Three
    // devices take positions 0 to 2, the separator 3, and the wizard's item moves down to 4. If
    // the resource cannot be loaded the result is null and no id is used up.
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadFromResource(menuId))
        return nullptr;
    menu->SetItemText(wizardId, LoadLocalizedString(L"&Audio Setup Wizard..."));
    const CMenuHandle popup = menu->GetSubMenu(0);
    int position = 0;
    for (const AudioDevice& device : devices)
    {
        // The ids run on from m_nNextDeviceCommand, which the caller resets beforehand if the menu
        // is to start at the first id.
        lastCommand = m_nNextDeviceCommand++;
        popup.InsertItem(position++, lastCommand, device.name, device.id == selectedId ? MF_CHECKED : 0);
    }
    // With no devices a single grayed item takes position 0 and the separator position 1. Its id
    // lies apart from the device commands, and lastCommand stays unchanged.
    if (devices.empty())
        popup.InsertItem(position++, ID_NO_DEVICE_FOUND, LoadLocalizedString(emptyText), MF_GRAYED);
    popup.InsertSeparator(position);
    return menu;
}

void CAudioWindow::BuildSpeakerMenu()
{
    const CAudioInfo& audio = GetAudio();
    m_pSpeakerMenu = BuildDeviceMenu(IDR_SPEAKER_POPUP, ID_SPEAKER_SETUP_WIZARD, audio.GetOutputDevices(),
                                     audio.GetOutputDeviceId(), NoDeviceText(AudioSide::Output), m_nLastSpeakerCommand);
}

void CAudioWindow::BuildMicrophoneMenu()
{
    const CAudioInfo& audio = GetAudio();
    m_pMicMenu = BuildDeviceMenu(IDR_MICROPHONE_POPUP, ID_MICROPHONE_SETUP_WIZARD, audio.GetInputDevices(),
                                 audio.GetInputDeviceId(), NoDeviceText(AudioSide::Input), m_nLastMicCommand);
}

void CAudioWindow::CheckDeviceMenuItem(const std::unique_ptr<CMenu>& menu, int position, int firstId)
{
    if (!menu)
        return;
    const CMenuHandle popup = menu->GetSubMenu(0);
    // The separator and the wizard's item do not count as devices: a popup of five items has
    // three, i = 0 to 2. All of them are visited so that the old check mark goes as the new one is
    // set. A position outside the range leaves none checked.
    for (int i = 0; i < popup.GetItemCount() - kItemsAfterDevices; ++i)
        popup.CheckItem(firstId + i, i == position);
}

void CAudioWindow::ShowDeviceMenu(bool microphone)
{
    // Both menus number their devices from the same first id, so the command alone does not tell
    // the side. OnDeviceCommand reads it from this flag.
    m_bMicMenuShown = microphone;
    // Reset before building, so that a command id minus the first id is the device's index in the
    // list.
    m_nNextDeviceCommand = ID_FIRST_DEVICE_COMMAND;
    if (microphone)
        BuildMicrophoneMenu();
    else
        BuildSpeakerMenu();
    const std::unique_ptr<CMenu>& menu = microphone ? m_pMicMenu : m_pSpeakerMenu;
    // Null if the menu resource could not be loaded; the click then has no effect.
    if (!menu)
        return;
    const CTextIconButton& icon = microphone ? m_btnMicDevice : m_btnSpeaker;
    // The choice comes back as a posted command, so nothing here runs after the menu has closed.
    menu->GetSubMenu(0).TrackPopupMenu(TPM_RIGHTBUTTON, icon.GetWindowRect().BottomRight(), *this);
}

bool CAudioWindow::OnDeviceCommand(UINT id)
{
    // Only ids given out by the last build pass. With three devices the first id + 2 selects index
    // 2, and the first id + 3 is refused.
    if (id < ID_FIRST_DEVICE_COMMAND || static_cast<int>(id) >= m_nNextDeviceCommand)
        return false;
    const int position = static_cast<int>(id) - ID_FIRST_DEVICE_COMMAND;
    const AudioSide side = m_bMicMenuShown ? AudioSide::Input : AudioSide::Output;
    Manager().GetAudioInfoController()->SelectDeviceByIndex(side, position);
    return true;
}

// --- Commands ---

void CAudioWindow::OnMicButton()
{
    // The hint asks for this very click, so it goes as soon as the click comes.
    m_pMicHint.reset();
    Manager().GetAudioInfoController()->ShowAudioWindowIfNeeded();
    // UpdateControls works on the controls, so the window must still exist after the controller's
    // call.
    if (IsWindow())
        UpdateControls();
}

void CAudioWindow::OnAudioSetupWizard()
{
    // The wizard items of both device menus lead here. Without the application object or its audio
    // view nothing happens.
    if (CAudioView* const view = g_clientApp ? g_clientApp->GetAudioView() : nullptr)
        view->LaunchWizard(AudioWizardType::Full, false, true);
}

// Every notice counts, the drag of the thumb too.
void CAudioWindow::OnScroll(HWND control, bool vertical)
{
    for (const AudioSide side : {AudioSide::Output, AudioSide::Input})
    {
        CAudioVolumeSlider& slider = VolumeSlider(side);
        // The sender is recognised by its window handle, as both sliders report through the same
        // handlers.
        if (control != slider.Handle())
            continue;
        const int position = slider.GetPos();
        // Undoes the mirroring of SetSliderVolume: on a vertical slider position 0, the top, is
        // kMaxAudioVolume, and the bottom is 0.
        Manager().GetAudioInfoController()->ChangeVolume(side, vertical ? kMaxAudioVolume - position : position);
    }
}

void CAudioWindow::OnTimer(UINT)
{
    // A bubble whose tips have gone is an empty window. Releasing it here also lets MoveWithBubble
    // see that there is no hint left to move.
    if (m_pMicHint && m_pMicHint->IsEmpty())
        m_pMicHint.reset();
    if (m_pStatusBubble && m_pStatusBubble->IsEmpty())
        m_pStatusBubble.reset();
}

// --- Bubbles ---

std::unique_ptr<CToolTipWindow> CAudioWindow::CreateBubble(CPoint anchor, const std::wstring& text)
{
    // The caller owns the bubble, and null means that its window could not be created. The anchor
    // is passed by value, so the adjustment by FindTopBarAnchor stays in here and the caller's
    // point is unchanged.
    auto bubble = std::make_unique<CToolTipWindow>(m_pOwner);
    // Shown by ShowTip() without taking the activation, and the keyboard focus with it, from what the user types in.
    if (!bubble->CreateEx(0, nullptr, std::wstring(), WS_POPUP, {}, *this))
        return nullptr;
    FindTopBarAnchor(anchor);
    bubble->ShowTip(anchor, ToolTipAdd::Always, ToolTipIcon::None, text, true);
    return bubble;
}

void CAudioWindow::ShowMicHint()
{
    // The flag is set by the first call whatever comes of it, so each audio window shows its hint
    // at most once.
    if (std::exchange(m_bMicHintShown, true) || !m_controlsCreated)
        return;
    const CAudioInfo& audio = GetAudio();
    std::wstring text;
    // The missing microphone is named only when the application has an audio view. Otherwise the
    // text follows the local state: request to speak, or open the microphone.
    if (g_clientApp && g_clientApp->GetAudioView() && audio.GetInputDeviceId() == kNoAudioDevice)
        text = LoadLocalizedString(L"No microphone found");
    else if (audio.GetLocalAudioState() == LocalAudioState::MustRequestMic)
        text = LoadLocalizedString(L"Click to request to speak");
    else
        text = LoadLocalizedString(L"Click to open your microphone");
    // The starting point for MoveWithBubble, which shifts the hint by the distance the window has
    // moved since.
    m_rcWindow = GetWindowRect();
    m_pMicHint = CreateBubble(m_btnMic.GetWindowRect().TopLeft(), text);
}

void CAudioWindow::ShowStatusBubble(const std::vector<std::wstring>& lines)
{
    // A hidden window has no button on screen to point at, so the notice is dropped, not kept for
    // later.
    if (!IsVisible() || !m_controlsCreated)
        return;
    // Both bubbles sit at the microphone button, so the old ones go before the new one comes. The
    // list must hold at least one line, because front() is taken below.
    m_pStatusBubble.reset();
    m_pMicHint.reset();
    const CRect button = m_btnMic.GetWindowRect();
    CPoint anchor = button.TopLeft();
    const ICorvaneTabModel* const tabs = GetTabModel();
    // With the tab at the left edge the anchor moves past the button's right side by one button
    // height. A button from 10 to 110 that is 24 high gives x = 134.
    if (tabs && m_pOwner && tabs->GetTabEdge(m_pOwner->GetWindowKey()) == TabEdge::Left)
        anchor.x = button.right + button.Height();
    m_pStatusBubble = CreateBubble(anchor, lines.front());
    for (std::size_t line = 1; m_pStatusBubble && line < lines.size(); ++line)
    {
        CPoint shown = anchor;
        FindTopBarAnchor(shown);
        m_pStatusBubble->ShowTip(shown, ToolTipAdd::Always, ToolTipIcon::None, lines[line], true);
    }
}

} // namespace CorvaneClient
