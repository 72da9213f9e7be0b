// The audio window's construction, layouts and texts; AudioWindowReactions.cpp has what it does.
#include "client/audio/AudioWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controls/ToolTipWindow.h"
#include "foundation/Log.h"
#include "foundation/WindowsVersion.h"
#include "localisation/LocaleNames.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/LayoutMetrics.h"
#include "resources/audio/AudioIds.h"

namespace CorvaneClient
{

namespace
{

// Icon cells and both icon sizes are ScaledMetric, whereas kMinimumLayoutSize is a plain int that
// OnSize compares directly with the client size.
constexpr ScaledMetric kIconCell{18};
constexpr ScaledMetric kMicButtonIcon{24};
constexpr ScaledMetric kDeviceIcon{16};
constexpr int kMinimumLayoutSize = 10;
// The tip of this window's area under the microphone button, while the button is disabled.
constexpr UINT kDisabledMicButtonTip = 1;
// A negative font height asks Windows for a character height rather than a cell height. The value
// holds for kDesignDpi, and CreateVerticalFont scales it to the screen.
constexpr int kVerticalFontHeight = -11;
constexpr int kVerticalEscapement = 2700; // tenths of a degree: the caption runs downwards
constexpr int kDesignDpi = 96;

// The context strings go to LoadLocalizedString together with the English text and explain to
// translators how the caption is used. The button shows only the text.
const wchar_t kOpenMicContext[] =
    L"context:  Button text, hence the shortening to 'Mic'. Different from 'You have an open mic'.";
const wchar_t kCloseMicContext[] =
    L"context:  Button text, hence the shortening to 'Mic'. Different from 'You have a closed mic'.";
const wchar_t kRequestMicContext[] = L"context: request to activate(un-mute) microphone for use";
const wchar_t kUnprotected[] = L"Your voice is not protected in this meeting.";
const wchar_t kUnprotectedContext[] =
    L"context: the server gave the meeting no voice key, so what is said can be overheard on the network";

// The global is dereferenced unchecked, so the controller manager must exist before the window is
// created. The constructor itself does not use it.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// Null when there is no audio controller. CreateControls may dereference the result unchecked
// because OnCreate asks IsVoiceOverIp() first, and that is false without a model.
const CAudioInfo* GetAudioModel()
{
    const CAudioInfoController* const audio = Manager().GetAudioInfoController(false);
    return audio ? &audio->GetModel() : nullptr;
}

// A state outside the four cases gets the caption of a closed microphone. MeasureButtonTexts goes
// through the same four states, so a new caption has to be added there as well, or the hosts may
// reserve too little width.
std::wstring GetMicButtonText(LocalAudioState state)
{
    switch (state)
    {
    case LocalAudioState::MicOpen:
        return LoadLocalizedString(L"Close My Mic", kCloseMicContext);
    case LocalAudioState::MicRequested:
        return LoadLocalizedString(L"Cancel");
    case LocalAudioState::MustRequestMic:
        return LoadLocalizedString(L"Request a Mic", kRequestMicContext);
    case LocalAudioState::MicClosed:
    default:
        return LoadLocalizedString(L"Open My Mic", kOpenMicContext);
    }
}

} // namespace

// Only connects messages and commands to their handlers and makes the font; no window exists yet.
// The next device command starts at the first id, so OnDeviceCommand refuses every id until a menu
// has been built.
CAudioWindow::CAudioWindow(const CDisplayInfo* owner) : m_nNextDeviceCommand(ID_FIRST_DEVICE_COMMAND), m_pOwner(owner)
{
    On<WM_CREATE>(&CAudioWindow::OnCreate);
    OnMessage(kControlsDueMessage, [this] { m_controlTurns.OnPosted(); });
    On<WM_DESTROY>(&CAudioWindow::OnDestroy);
    On<WM_SIZE>(&CAudioWindow::OnSize);
    On<WM_PAINT>(&CAudioWindow::OnPaint);
    // Reports the background as erased so that Windows does not paint it separately. OnPaint fills
    // the whole client area instead.
    On<WM_ERASEBKGND>([](CDC) { return true; });
    // A trackbar sends WM_HSCROLL when it is horizontal and WM_VSCROLL when it has TBS_VERT. The
    // flag therefore tells OnScroll whether the position runs against the volume.
    On<WM_HSCROLL>([this](UINT, int, HWND control) { OnScroll(control, false); });
    On<WM_VSCROLL>([this](UINT, int, HWND control) { OnScroll(control, true); });
    On<WM_TIMER>(&CAudioWindow::OnTimer);
    OnCommand(IDC_AUDIO_MIC_BUTTON, &CAudioWindow::OnMicButton);
    OnCommand(IDC_AUDIO_SPEAKER_BUTTON, &CAudioWindow::OnSpeakerButton);
    OnCommand(IDC_AUDIO_MIC_DEVICE_BUTTON, &CAudioWindow::OnMicDeviceButton);
    OnCommand(ID_SPEAKER_SETUP_WIZARD, &CAudioWindow::OnAudioSetupWizard);
    OnCommand(ID_MICROPHONE_SETUP_WIZARD, &CAudioWindow::OnAudioSetupWizard);
    OnCommandRange(ID_FIRST_DEVICE_COMMAND, ID_FIRST_DEVICE_COMMAND + 1000, [this](UINT id) { OnDeviceCommand(id); });
    CreateVerticalFont();
}

// The observers hold member functions of this object, so they are disconnected before its members
// go. OnDestroy does the same earlier when a window existed; this also covers an object that never
// got one.
CAudioWindow::~CAudioWindow()
{
    m_participants.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_language.Unsubscribe();
}

bool CAudioWindow::CreateIn(CWindow parent)
{
    // Tab reaches the controls from the window around, in the order in which they are created.
    if (CreateEx(WS_EX_CONTROLPARENT, RegisterWindowClass(L"CorvaneAudioWindow", 0, nullptr), {},
                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, parent, 0))
        return true;
    LogError(L"Error: CAudioWindow::OnCreate Failed");
    return false;
}

// The caption of the column layout runs downwards. Systems before Windows 2000 may lack the default font's face.
void CAudioWindow::CreateVerticalFont()
{
    CAutoScreenDC screen;
    // Multiplying before dividing keeps the precision of the integer arithmetic. At 120 dpi this
    // is -11 * 120 / 96 = -13, and at 96 dpi it stays -11.
    const int height = kVerticalFontHeight * ::GetDeviceCaps(screen, LOGPIXELSY) / kDesignDpi;
    LOGFONTW font{};
    // The default font supplies face, weight and character set here; only height and direction are
    // replaced below. The other branch starts from a zeroed structure and must name these itself.
    if (IsWindows2000OrLater())
        font = GetLogFont(GetDefaultGuiFont());
    else
    {
        // Leaving here keeps m_hVerticalFont empty. CreateControls then sets no caption font, and
        // LayoutColumn leaves the caption horizontal.
        if (!IsWindowsNT4SP6OrLater() && IsEastAsianLanguage(::GetUserDefaultUILanguage()))
            return;
        lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
    }
    font.lfHeight = height;
    // Escapement turns the line of text and orientation the single characters. In the default
    // graphics mode Windows expects both to have the same value.
    font.lfEscapement = kVerticalEscapement;
    font.lfOrientation = kVerticalEscapement;
    m_hVerticalFont.Reset(::CreateFontIndirectW(&font));
}

// The order matters. The tip control comes first because later steps add tools to it, and the
// controls come before the subscriptions because NotifyNow::Yes asks for a notification at once,
// whose handlers check m_controlsCreated and then use the controls.
int CAudioWindow::OnCreate()
{
    m_toolTip.Create(*this, TTS_ALWAYSTIP);
    m_toolTip.Activate(true);
    m_toolTip.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);
    if (IsVoiceOverIp())
        CreateControls();

    m_participants.Subscribe(Manager().GetParticipantListController(false), NotifyNow::Yes);
    m_audioInfo.Subscribe(Manager().GetAudioInfoController(false), NotifyNow::Yes);
    m_controlSettings.Subscribe(Manager().GetControlSettingsController(false), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(false), NotifyNow::Yes);
    if (m_controlsCreated)
        AddToolTips();
    return 0;
}

// Needs an audio model, and a window to be the parent. Everything is created with an empty
// rectangle; the first OnSize that is large enough places it.
void CAudioWindow::CreateControls()
{
    const CAudioInfo& audio = *GetAudioModel();
    MeasureButtonTexts();
    constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_ICON;
    m_btnMic.Create(GetMicButtonText(LocalAudioState::MicClosed), kButtonStyle, {}, *this, IDC_AUDIO_MIC_BUTTON);
    m_btnMic.SetIconSize(kMicButtonIcon, kMicButtonIcon);
    m_btnMic.SetShowTextAndIcon(true, true);
    m_btnMic.SetDrawFocusRect(false);
    m_btnMic.SetFlatStyle(true);
    m_btnMic.SetImageResource(IDB_AUDIO_OPEN_MIC);
    // Without a vertical font the button keeps its own caption font.
    if (m_hVerticalFont)
        m_btnMic.SetCaptionFont(m_hVerticalFont);

    const auto createIcon = [this](CTextIconButton& button, UINT id, UINT image) {
        button.Create({}, kButtonStyle, {}, *this, id);
        button.SetFlatStyle(true);
        button.SetImageResource(image);
        button.SetIconSize(kDeviceIcon, kDeviceIcon);
        button.SetShowTextAndIcon(true, false);
        button.SetDrawFocusRect(false);
    };
    // The sliders start horizontal, so the volume is used as the position directly. A negative
    // volume becomes 0. OnSize sets the positions again once the direction is known.
    const auto createSlider = [this](CAudioVolumeSlider& slider, UINT id, int volume) {
        slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, {}, *this, id);
        slider.SetRange(0, kMaxAudioVolume);
        slider.SetPos(std::max(volume, 0));
    };
    // Creation order is also the Tab order: microphone button, speaker icon, speaker slider,
    // microphone icon, microphone slider.
    createIcon(m_btnSpeaker, IDC_AUDIO_SPEAKER_BUTTON, IDB_AUDIO_SPEAKER);
    createSlider(m_sliderSpeaker, IDC_AUDIO_SPEAKER_SLIDER, audio.GetOutputVolume());
    createIcon(m_btnMicDevice, IDC_AUDIO_MIC_DEVICE_BUTTON, IDB_AUDIO_MIC_DEVICE);
    createSlider(m_sliderMic, IDC_AUDIO_MIC_SLIDER, audio.GetInputVolume());
    // Stays disabled until UpdateControls finds the local user talking.
    m_sliderMic.Enable(false);
    // Set last, because the layout, the updates and the bubbles take this flag to mean that all
    // five controls exist.
    m_controlsCreated = true;
}

// Unsubscribing comes first so that no model update can open another bubble while the window goes.
// The bubbles were created with this window as parent and are released while it still exists.
void CAudioWindow::OnDestroy()
{
    m_participants.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_language.Unsubscribe();
    m_pMicHint.reset();
    m_pStatusBubble.reset();
}

bool CAudioWindow::IsVoiceOverIp() const
{
    const CAudioInfo* const audio = GetAudioModel();
    return audio && audio->GetAudioMode() == AudioMode::Computer;
}

// MoveWindow takes the parent's coordinates, but the hint is a popup in screen coordinates, so the
// offset is measured between two screen rectangles. If the window goes from (100, 50) to (130,
// 50), a hint at (90, 20) goes to (120, 20). A mere change of size leaves the hint alone. Without
// a hint m_rcWindow is not kept up, since ShowMicHint records it afresh.
void CAudioWindow::MoveWithBubble(const CRect& rect, bool repaint)
{
    MoveWindow(rect, repaint);
    const CRect screen = GetWindowRect();
    if (!m_pMicHint || screen.TopLeft() == m_rcWindow.TopLeft())
        return;
    const CPoint offset(screen.left - m_rcWindow.left, screen.top - m_rcWindow.top);
    CRect hint = m_pMicHint->GetWindowRect();
    hint.OffsetRect(offset);
    m_pMicHint->MoveWindow(hint, true);
    m_rcWindow = screen;
}

// --- Layout ---

void CAudioWindow::OnSize(UINT, CSize client)
{
    // The window is created with an empty rectangle, so sizes too small for a layout do arrive.
    // Nothing is moved until both sides reach 10.
    if (!m_controlsCreated || client.cx < kMinimumLayoutSize || client.cy < kMinimumLayoutSize)
        return;
    const CRect rect(CPoint(0, 0), client);
    // 200 by 40 gives a row and 40 by 200 a column. A square counts as a column.
    if (client.cy < client.cx)
        LayoutRow(rect);
    else
        LayoutColumn(rect);
    const CAudioInfo& audio = *GetAudioModel();
    // The layout may have turned the sliders, and the same volume lies at another position on a
    // vertical slider, so both are set again after it.
    for (const AudioSide side : {AudioSide::Input, AudioSide::Output})
        SetSliderVolume(VolumeSlider(side), audio.GetVolume(side));
    // The tip under a disabled button covers the button's rectangle, which has just moved.
    SetMicButtonToolTip();
    Invalidate();
    UpdateWindow();
    RedrawControls();
}

void CAudioWindow::LayoutRow(const CRect& r)
{
    using namespace LayoutMetrics;
    m_vertical = false;
    // The right part, from x on, is reserved for the icons and sliders, and the microphone button
    // takes what is left. The button is centred in the band by halving the difference between band
    // height and bar height.
    const int x = r.right - (2 * kAudioMargin + kAudioWideItem);
    const int buttonTop = r.top + (kAudioBandHeight - kAudioBarHeight) / 2;
    m_btnMic.MoveWindow({r.left, buttonTop, x, buttonTop + kAudioBarHeight}, true);
    m_btnMic.SetIconBeforeText();
    m_btnMic.SetVerticalCaption(false);

    const int y = r.top + kAudioMargin / 2;
    // One line of the right part: an icon one cell wide after the margin, then the slider up to
    // the right edge. The speaker's line is at y and the microphone's one cell below.
    const auto row = [&](CTextIconButton& icon, CAudioVolumeSlider& slider, int top) {
        icon.MoveWindow({x + kAudioMargin, top, x + kAudioMargin + kIconCell, top + kIconCell}, true);
        SetSliderVertical(slider, false);
        slider.MoveWindow({x + kAudioMargin + kIconCell, top, r.right, top + kIconCell}, true);
    };
    row(m_btnSpeaker, m_sliderSpeaker, y);
    row(m_btnMicDevice, m_sliderMic, y + kIconCell);
}

void CAudioWindow::LayoutColumn(const CRect& r)
{
    using namespace LayoutMetrics;
    m_vertical = true;
    // The same reserved length as in the row, taken from the bottom. The button fills the space
    // above y.
    const int y = r.bottom - (2 * kAudioMargin + kAudioWideItem);
    m_btnMic.MoveWindow({r.left, r.top, r.right, y}, true);
    m_btnMic.SetIconAboveText();
    // The caption runs downwards only if the font for it could be made.
    m_btnMic.SetVerticalCaption(static_cast<bool>(m_hVerticalFont));

    // An icon cell with its slider beneath, down to the bottom edge. The speaker's column is at
    // the left and the microphone's one cell to the right.
    const auto column = [&](CTextIconButton& icon, CAudioVolumeSlider& slider, int left) {
        icon.MoveWindow({left, y, left + kIconCell, y + kIconCell}, true);
        SetSliderVertical(slider, true);
        slider.MoveWindow({left, y + kIconCell, left + kIconCell, r.bottom}, true);
    };
    column(m_btnSpeaker, m_sliderSpeaker, r.left);
    column(m_btnMicDevice, m_sliderMic, r.left + kIconCell);
}

void CAudioWindow::SetSliderVertical(CAudioVolumeSlider& slider, bool vertical)
{
    // The first argument of ModifyStyle is the style to remove and the second the style to add.
    // SetSliderVolume reads this bit, so the direction has to be set before the position.
    if (vertical)
        slider.ModifyStyle(0, TBS_VERT);
    else
        slider.ModifyStyle(TBS_VERT, 0);
}

CAudioVolumeSlider& CAudioWindow::VolumeSlider(AudioSide side)
{
    return side == AudioSide::Input ? m_sliderMic : m_sliderSpeaker;
}

// The top of a vertical slider is its minimum, and the loudest volume belongs there.
void CAudioWindow::SetSliderVolume(CAudioVolumeSlider& slider, int volume)
{
    // Clamping comes first, so that an out-of-range volume still gives a valid position after
    // mirroring. On a vertical slider volume 0 becomes kMaxAudioVolume, the bottom, and full
    // volume becomes 0, the top. OnScroll does the reverse.
    volume = std::clamp(volume, 0, kMaxAudioVolume);
    slider.SetPos((slider.GetStyle() & TBS_VERT) ? kMaxAudioVolume - volume : volume);
}

// The children clip this window's painting (WS_CLIPCHILDREN), so invalidating the parent does not
// repaint them. RDW_UPDATENOW paints them before the call returns.
void CAudioWindow::RedrawControls()
{
    for (const CWindow control :
         {CWindow(m_btnSpeaker), CWindow(m_btnMicDevice), CWindow(m_sliderSpeaker), CWindow(m_sliderMic)})
        control.RedrawWindow(RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CAudioWindow::OnPaint()
{
    // The paint DC must be made even for a plain fill: it validates the update region, without
    // which Windows would keep sending WM_PAINT.
    CPaintDC dc(*this);
    const CRect client = GetClientRect();
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
}

// --- State and texts ---

void CAudioWindow::UpdateControls()
{
    const CAudioInfoController* const audioController = Manager().GetAudioInfoController(false);
    if (!audioController)
        return LogTrace(L"Audio Info controller doesn't exist");
    const CAudioInfo& audio = audioController->GetModel();
    // Only audio that is neither joined nor in computer mode ends the update here.
    if (!audio.GetJoinWithAudio() && audio.GetAudioMode() != AudioMode::Computer)
        return;
    if (!m_controlsCreated)
        return;

    const CParticipantListController* const participants = Manager().GetParticipantListController(false);
    // The microphone's volume can be adjusted only while the local user's talking value is above
    // zero, in line with the slider's tip.
    const bool talking = participants && participants->GetModel().FindParticipant(Manager().GetMyUserId()).talking > 0;
    m_sliderMic.Enable(talking);
    m_sliderSpeaker.Enable(audio.GetOutputDeviceId() != kNoAudioDevice);

    struct Picture
    {
        LocalAudioState state;
        UINT image;
    };
    static constexpr Picture kPictures[] = {{LocalAudioState::MicClosed, IDB_AUDIO_OPEN_MIC},
                                            {LocalAudioState::MicOpen, IDB_AUDIO_CLOSE_MIC},
                                            {LocalAudioState::MicRequested, IDB_AUDIO_CANCEL_REQUEST},
                                            {LocalAudioState::MustRequestMic, IDB_AUDIO_REQUEST_MIC}};
    const LocalAudioState state = audio.GetLocalAudioState();
    // A state that is not in the table leaves the former caption and picture in place.
    if (const auto found = std::ranges::find(kPictures, state, &Picture::state); found != std::end(kPictures))
    {
        m_btnMic.SetText(GetMicButtonText(state));
        m_btnMic.SetImageResource(found->image);
    }

    const bool mayTalk = (Manager().GetMasterServerRights() & kRightSendAudio) != 0;
    // Both a microphone and the right to send audio are needed. GetMicButtonToolTip tests the same
    // two conditions to say why the button is disabled.
    m_btnMic.Enable(audio.GetInputDeviceId() != kNoAudioDevice && mayTalk);
    // Must follow Enable(), because the tip for the window's area is added only while the button
    // is disabled.
    SetMicButtonToolTip();
    MeasureButtonTexts();
}

void CAudioWindow::MeasureButtonTexts()
{
    if (!IsWindow())
        return;
    // A fresh DC holds the system font, so the default GUI font has to be selected before
    // measuring. The selection is declared after the DC and therefore ends before it.
    CAutoDC dc(*this);
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    // The widest of all four captions counts, not the current one, so the hosts' width does not
    // change with the talk state. Widths of 70, 64, 40 and 82 give 82.
    int widest = 0;
    for (const LocalAudioState state : {LocalAudioState::MicClosed, LocalAudioState::MicOpen,
                                        LocalAudioState::MicRequested, LocalAudioState::MustRequestMic})
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(GetMicButtonText(state)).cx));
    m_nButtonTextWidth = widest;
    // The tab and the toolbar are optional, and each is told only if its controller exists.
    if (CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false))
        tabs->SetPanelContentLength(widest);
    if (CCorvaneToolbarController* const toolbar = Manager().GetCorvaneToolbarController(false))
        toolbar->SetAudioContentWidth(widest);
}

void CAudioWindow::AddToolTips()
{
    m_toolTip.AddTool(m_btnSpeaker, LoadLocalizedString(L"Select Speaker"));
    m_toolTip.AddTool(m_sliderSpeaker, LoadLocalizedString(L"Adjust Speaker Volume"));
    m_toolTip.AddTool(m_btnMicDevice, LoadLocalizedString(L"Select Microphone"));
    m_toolTip.AddTool(m_sliderMic, LoadLocalizedString(L"Adjust Microphone Volume (mic must be open)"));
    SetMicButtonToolTip();
}

// A disabled button gets no mouse messages: they come to this window, whose area under the button then carries the
// tip that says why.
void CAudioWindow::SetMicButtonToolTip()
{
    // Both tools are removed first, so that neither an old text nor an old rectangle remains. This
    // runs again after a layout and after the button is enabled or disabled.
    m_toolTip.DelTool(m_btnMic);
    m_toolTip.DelTool(*this, kDisabledMicButtonTip);
    const std::wstring tip = GetMicButtonToolTip();
    if (tip.empty())
        return;
    m_toolTip.AddTool(m_btnMic, tip);
    if (!m_btnMic.IsEnabled())
        m_toolTip.AddTool(*this, tip, m_btnMic.GetRectInParent(), kDisabledMicButtonTip);
}

// While presenting, the shortcut would go to the shared application, so the button names none.
std::wstring CAudioWindow::GetMicButtonToolTip() const
{
    // The first reason that applies wins: a missing right hides a missing microphone, and both
    // hide the voice warning and the shortcut.
    if ((Manager().GetMasterServerRights() & kRightSendAudio) == 0)
        return LoadLocalizedString(L"You do not have permission to send audio.");
    if (const CAudioInfo* const audio = GetAudioModel(); audio && audio->GetInputDeviceId() == kNoAudioDevice)
        return LoadLocalizedString(L"No microphone found");
    const std::wstring warning = IsVoiceUnprotected() ? GetUnprotectedText() : std::wstring();
    // Outside presenting the tip is "Alt+M", with the warning before it if there is one. While
    // presenting without a warning the result is empty, and SetMicButtonToolTip then adds no tip
    // at all.
    if (Manager().GetApplicationState() != AppState::Presenter)
        return warning.empty() ? std::wstring(L"Alt+M") : warning + L" Alt+M";
    return warning;
}

// Without the meeting's key the voice is still encrypted, but with a key of zeros that anybody can apply.
bool CAudioWindow::IsVoiceUnprotected()
{
    const CAudioInfo* const audio = GetAudioModel();
    return audio && audio->GetAudioMode() == AudioMode::Computer && audio->IsAudioActive() &&
           audio->GetAudioKeyText().empty();
}

std::wstring CAudioWindow::GetUnprotectedText()
{
    return LoadLocalizedString(kUnprotected, kUnprotectedContext);
}

void CAudioWindow::RefreshTexts()
{
    // Sets the button's caption in the new language and measures all captions again, since their
    // widths change with it.
    UpdateControls();
    if (!m_controlsCreated)
        return;
    AddToolTips();
    m_nNextDeviceCommand = ID_FIRST_DEVICE_COMMAND;
    // Only a menu that has been built is rebuilt here. One never opened gets its texts when
    // ShowDeviceMenu builds it.
    if (m_pSpeakerMenu)
        BuildSpeakerMenu();
    if (m_pMicMenu)
        BuildMicrophoneMenu();
}

bool CAudioWindow::PreTranslateMessage(MSG& message)
{
    // The tip control learns of mouse movement only from messages relayed before they are
    // dispatched. It exists from OnCreate on, hence the check.
    if (m_toolTip.IsWindow())
        m_toolTip.RelayEvent(message);
    return CWnd::PreTranslateMessage(message);
}

} // namespace CorvaneClient
