#include "client/audio/AudioSetupWizard2.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "client/controls/ControlSizing.h"
#include "client/controls/Layout.h"
#include "client/resources/audio/AudioSetupIds.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "framework/PropertySheet.h"
#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{
constexpr UINT kLevelTimer = 1;
constexpr UINT kLevelIntervalMs = 100;
constexpr int kDefaultVolume = 200;
constexpr LONG kTitleWeight = FW_EXTRABOLD;

CAudioInfoController& AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}

bool IsLocalUserTalking()
{
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    return participants && participants->GetModel().FindParticipant(g_pControllerManager->GetMyUserId()).talking > 0;
}
} // namespace

HFONT CreateWizardTitleFont()
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfWeight = kTitleWeight;
    return ::CreateFontIndirectW(&description);
}

CAudioSetupWizard2::CAudioSetupWizard2(const AudioSetupWizardContext& context)
    : CPropertyPage(IDD_AUDIO_WIZARD_MICROPHONE), m_context(context)
{
    Bind(IDC_WIZARD_MIC_LIST, m_devices);
    Bind(IDC_WIZARD_MIC_TITLE, m_title);
    Bind(IDC_WIZARD_MIC_CHOOSE, m_choose);
    Bind(IDC_WIZARD_MIC_READ, m_read);
    Bind(IDC_WIZARD_MIC_SENTENCE, m_sentence);
    Bind(IDC_WIZARD_MIC_VOLUME, m_volume);
    Bind(IDC_WIZARD_MIC_QUIET, m_quietIcon);
    Bind(IDC_WIZARD_MIC_LOUD, m_loudIcon);
    OnCommand(IDC_WIZARD_MIC_LIST, CBN_CLOSEUP, &CAudioSetupWizard2::OnCloseUp);
    On<WM_HSCROLL>(&CAudioSetupWizard2::OnHScroll);
    On<WM_TIMER>(&CAudioSetupWizard2::OnTimer);
}

bool CAudioSetupWizard2::HasDevices() const
{
    return AudioInfo().GetModel().GetInputDeviceCount() > 0;
}

bool CAudioSetupWizard2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillDevices();
    m_titleFont.Reset(CreateWizardTitleFont());
    m_title.SetFont(m_titleFont.Get());
    SetTexts();
    m_quietIcon.SetImageId(IDB_WIZARD_MICROPHONE_QUIET);
    m_loudIcon.SetImageId(IDB_WIZARD_MICROPHONE_LOUD);
    m_quietIcon.Show(true);
    m_loudIcon.Show(true);
    PlaceControls();

    const IAudioInfoModel& audio = AudioInfo().GetModel();
    m_volume.Enable(HasDevices());
    if (HasDevices())
    {
        m_volume.SetRange(0, kMaxAudioVolume);
        m_volume.SetPos(audio.GetInputVolume() < 0 ? kDefaultVolume : audio.GetInputVolume());
    }
    return true;
}

void CAudioSetupWizard2::FillDevices()
{
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    if (!HasDevices())
    {
        m_devices.SetCurSel(m_devices.AddString(LoadLocalizedString(L"No microphone found")));
        return;
    }
    for (const AudioDevice& device : audio.GetInputDevices())
        m_devices.SetItemData(m_devices.AddString(device.name), device.id);
    m_devices.SetCurSel(std::max(audio.GetInputDeviceIndex(), 0));
}

void CAudioSetupWizard2::SetTexts()
{
    m_title.SetText(LoadLocalizedString(L"Microphone Setup"));
    m_choose.SetText(LoadLocalizedString(L"Choose the microphone that you want to use:"));
    m_read.SetText(LoadLocalizedString(L"Then read the following sentence into your microphone:"));
    m_sentence.SetText(LoadLocalizedString(L"\"If the indicator goes into the yellow area as I speak, I know the "
                                           L"microphone is adjusted properly.  If not, I need to adjust the volume or "
                                           L"move the microphone closer.\""));
}

void CAudioSetupWizard2::PlaceControls()
{
    // The pictures' own size, and a title no taller than its text, so that the page holds the sentence's lines.
    for (CWindow icon : {CWindow(m_quietIcon), CWindow(m_loudIcon)})
        icon.SetSize({kWizardIconSize, kWizardIconSize});
    SizeWindowToText(m_title, false, true);
    CLayoutRow meter;
    meter.AddWindow(m_quietIcon, 0, true, AutoSize::None);
    meter.AddWindow(m_volume, 0, true, AutoSize::None);
    meter.AddWindow(m_loudIcon, 0, true, AutoSize::None);

    CLayoutColumn column;
    column.AddWindow(m_title, 5, true, AutoSize::None);
    column.AddWindow(m_choose, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_devices, 10, true, AutoSize::None);
    column.AddWindow(m_read, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_sentence, 5, true, AutoSize::WrappedText);
    // A translation may need more lines: the meter then moves down, rather than under the text.
    column.AddLayout(meter);
    column.SetOriginFromFirstItem(true);
}

bool CAudioSetupWizard2::OnSetActive()
{
    if (const CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The engine measures the level only while it sends.
    if (HasDevices() && m_context.engine)
    {
        m_context.engine->StartSending();
        ::SetTimer(m_hWnd, kLevelTimer, kLevelIntervalMs, nullptr);
        m_levelTimerRunning = true;
    }
    return CPropertyPage::OnSetActive();
}

void CAudioSetupWizard2::OnTimer(UINT id)
{
    if (id == kLevelTimer && m_context.engine)
        m_volume.SetLevel(m_context.engine->GetSpeechInputLevel());
    Default();
}

// Only a dragged thumb changes the engine's volume at once; where the thumb ends up is stored at Finish.
void CAudioSetupWizard2::OnHScroll(UINT code, int position, HWND)
{
    if (code == TB_THUMBTRACK && m_context.engine)
        m_context.engine->SetMicVolume(position);
}

void CAudioSetupWizard2::OnCloseUp()
{
    const int selection = m_devices.GetCurSel();
    if (HasDevices() && selection >= 0 && m_context.engine)
        m_context.engine->SetSoundDevices(static_cast<int>(m_devices.GetItemData(selection)),
                                          m_context.engine->GetPlayoutDevice());
}

// A user who was not talking before does not go on sending.
void CAudioSetupWizard2::Leave()
{
    if (!HasDevices())
        return;
    if (m_context.engine && !IsLocalUserTalking())
        m_context.engine->StopSending();
    if (m_levelTimerRunning)
        ::KillTimer(m_hWnd, kLevelTimer);
    m_levelTimerRunning = false;
}

LRESULT CAudioSetupWizard2::OnWizardBack()
{
    Leave();
    return kNeighbouringPage;
}

LRESULT CAudioSetupWizard2::OnWizardNext()
{
    Leave();
    return kNeighbouringPage;
}

void CAudioSetupWizard2::OnCancel()
{
    Leave();
}

bool CAudioSetupWizard2::OnWizardFinish()
{
    if (!HasDevices())
    {
        AudioInfo().SelectInputDevice(kNoAudioDevice);
    }
    else
    {
        AudioInfo().SelectInputDeviceByIndex(m_devices.GetCurSel());
        AudioInfo().ChangeInputVolume(m_volume.GetPos());
    }
    return CPropertyPage::OnWizardFinish();
}

} // namespace CorvaneClient
