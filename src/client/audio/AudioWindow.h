// The local user's voice controls: the microphone button, whose caption and picture follow the local talk state, and a
// speaker and a microphone icon with their volume sliders; each icon opens its device menu. Hosts: the audio pop-up,
// the tab's audio panel and the toolbar. Wider than high it lays its controls out in a row, else in a column.
//
// With a telephone bridge in place of voice over IP it creates no controls and shows nothing. User-interface thread
// only.
#pragma once

#include "client/audio/AudioVolumeSlider.h"
#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "controls/UpdateTurns.h"
#include "framework/Menu.h"
#include "framework/ToolTipCtrl.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"

#include <memory>
#include <optional>

namespace CorvaneClient
{

class CDisplayInfo;
class CToolTipWindow;

class CAudioWindow : public CWnd
{
public:
    // The window is made at once, empty; its controls come when it is created as a child (CreateIn). The display
    // information stays the host's and must outlive the window.
    explicit CAudioWindow(const CDisplayInfo* owner);
    ~CAudioWindow() override;

    // As a child of `parent`, with an empty rectangle.
    bool CreateIn(CWindow parent);

    // For the hosts: moves the window, and the microphone hint with it.
    void MoveWithBubble(const CRect& rect, bool repaint);

    void UpdateControls();
    // Measures the four captions of the microphone button and tells the hosts' controllers.
    void MeasureButtonTexts();
    int GetButtonTextWidth() const { return m_nButtonTextWidth; }

    bool PreTranslateMessage(MSG& message) override;

    // For tests: the device menus as last built, and the controls.
    CMenuHandle GetSpeakerMenu() const { return m_pSpeakerMenu ? m_pSpeakerMenu->GetSubMenu(0) : CMenuHandle(); }
    CMenuHandle GetMicrophoneMenu() const { return m_pMicMenu ? m_pMicMenu->GetSubMenu(0) : CMenuHandle(); }
    int GetNextDeviceCommand() const { return m_nNextDeviceCommand; }
    const CTextIconButton& GetMicButton() const { return m_btnMic; }
    const CAudioVolumeSlider& GetSpeakerSlider() const { return m_sliderSpeaker; }
    const CAudioVolumeSlider& GetMicSlider() const { return m_sliderMic; }
    const CToolTipWindow* GetStatusBubble() const { return m_pStatusBubble.get(); }
    std::wstring GetToolTipText(CWindow control) const { return m_toolTip.GetTipText(control); }

    // The menus as a click on an icon builds them, with command ids from GetNextDeviceCommand on.
    void BuildSpeakerMenu();
    void BuildMicrophoneMenu();
    bool OnDeviceCommand(UINT id);

private:
    // AudioWindow.cpp: construction, layout and texts
    void CreateVerticalFont();
    int OnCreate();
    void CreateControls();
    void OnDestroy();
    void OnSize(UINT type, CSize client);
    void LayoutRow(const CRect& client);
    void LayoutColumn(const CRect& client);
    void SetSliderVertical(CAudioVolumeSlider& slider, bool vertical);
    CAudioVolumeSlider& VolumeSlider(AudioSide side);
    void SetSliderVolume(CAudioVolumeSlider& slider, int volume);
    void RedrawControls();
    void OnPaint();
    void AddToolTips();
    void SetMicButtonToolTip();
    std::wstring GetMicButtonToolTip() const;
    static bool IsVoiceUnprotected();
    static std::wstring GetUnprotectedText();
    void RefreshTexts();
    bool IsVoiceOverIp() const;

    // AudioWindowReactions.cpp: models, menus, commands and bubbles
    void OnAudioInfoUpdate(AudioHint hint);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnLocalParticipantAdded();
    void ShowTalkNotice(TalkChange change);
    void BringControlsUpToDate();

    std::unique_ptr<CMenu> BuildDeviceMenu(UINT menuId, UINT wizardId, const AudioDeviceList& devices, int selectedId,
                                           const wchar_t* emptyText, int& lastCommand);
    const std::unique_ptr<CMenu>& DeviceMenu(AudioSide side) const;
    void CheckDeviceMenuItem(const std::unique_ptr<CMenu>& menu, int position, int firstId);
    void OnSpeakerButton() { ShowDeviceMenu(false); }
    void OnMicDeviceButton() { ShowDeviceMenu(true); }
    void ShowDeviceMenu(bool microphone);
    void OnMicButton();
    void OnAudioSetupWizard();
    void OnScroll(HWND control, bool vertical);
    void OnTimer(UINT id);

    void ShowMicHint();
    void ShowStatusBubble(const std::vector<std::wstring>& lines);
    std::unique_ptr<CToolTipWindow> CreateBubble(CPoint anchor, const std::wstring& text);

    CTextIconButton m_btnMic;
    CAudioVolumeSlider m_sliderSpeaker;
    CAudioVolumeSlider m_sliderMic;
    CTextIconButton m_btnSpeaker;
    CTextIconButton m_btnMicDevice;
    std::unique_ptr<CMenu> m_pSpeakerMenu;
    std::unique_ptr<CMenu> m_pMicMenu;
    int m_nLastSpeakerCommand = 0;
    int m_nLastMicCommand = 0;
    int m_nNextDeviceCommand;
    std::unique_ptr<CToolTipWindow> m_pMicHint;
    bool m_bMicHintShown = false;
    CRect m_rcWindow;
    std::unique_ptr<CToolTipWindow> m_pStatusBubble;
    CToolTipCtrl m_toolTip;
    CFont m_hVerticalFont;
    bool m_bMicMenuShown = false;
    int m_nButtonTextWidth = 0;
    bool m_controlsCreated = false;
    bool m_vertical = false;
    const CDisplayInfo* m_pOwner;

    // Talk spurts, the local audio state and a crowd that leaves bring the controls up to date a few times a turn, not
    // at each change: each update measures the button's captions and has the hosts lay out their toolbars and tabs
    // again.
    static constexpr UINT kControlsDueMessage = WM_APP + 1;
    CUpdateTurns m_controlTurns{[this] { Post(kControlsDueMessage); }, [this] { BringControlsUpToDate(); }};
    TalkChange m_dueTalkNotice = TalkChange::None; // the local user's last change since the controls' last update

    IParticipantListObserver m_participants{this, &CAudioWindow::OnParticipantListUpdate};
    IAudioInfoObserver m_audioInfo{this, &CAudioWindow::OnAudioInfoUpdate};
    IControlSettingsObserver m_controlSettings{this, &CAudioWindow::OnControlSettingsUpdate};
    ILanguageObserver m_language{this, &CAudioWindow::OnLanguageUpdate};
};

} // namespace CorvaneClient
