#include "client/audio/AudioSetupWizard3.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "client/audio/AudioSetupWizard2.h"
#include "client/audio/TestSound.h"
#include "client/controls/ControlSizing.h"
#include "client/controls/Layout.h"
#include "client/resources/audio/AudioSetupIds.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "framework/PropertySheet.h"
#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{
constexpr UINT kLevelTimer = 2;
constexpr UINT kLevelIntervalMs = 100;
constexpr int kDefaultVolume = 150;

CAudioInfoController& AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}
} // namespace

CAudioSetupWizard3::CAudioSetupWizard3(const AudioSetupWizardContext& context)
    : CPropertyPage(IDD_AUDIO_WIZARD_SPEAKERS), m_context(context)
{
    Bind(IDC_WIZARD_SPEAKER_LIST, m_devices);
    Bind(IDC_WIZARD_SPEAKER_TITLE, m_title);
    Bind(IDC_WIZARD_SPEAKER_CHOOSE, m_choose);
    Bind(IDC_WIZARD_SPEAKER_TEST, m_testButton);
    Bind(IDC_WIZARD_SPEAKER_ADJUST, m_adjust);
    Bind(IDC_WIZARD_SPEAKER_VOLUME, m_volume);
    Bind(IDC_WIZARD_SPEAKER_QUIET, m_quietIcon);
    Bind(IDC_WIZARD_SPEAKER_LOUD, m_loudIcon);
    OnCommand(IDC_WIZARD_SPEAKER_LIST, CBN_CLOSEUP, &CAudioSetupWizard3::OnCloseUp);
    OnCommand(IDC_WIZARD_SPEAKER_TEST, BN_CLICKED, &CAudioSetupWizard3::OnTestClicked);
    On<WM_HSCROLL>(&CAudioSetupWizard3::OnHScroll);
    On<WM_TIMER>(&CAudioSetupWizard3::OnTimer);
}

bool CAudioSetupWizard3::HasDevices() const
{
    return AudioInfo().GetModel().GetOutputDeviceCount() > 0;
}

bool CAudioSetupWizard3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillDevices();
    m_titleFont.Reset(CreateWizardTitleFont());
    m_title.SetFont(m_titleFont.Get());
    SetTexts();
    m_testing = false;
    m_quietIcon.SetImageId(IDB_WIZARD_SPEAKER_QUIET);
    m_loudIcon.SetImageId(IDB_WIZARD_SPEAKER_LOUD);
    m_quietIcon.Show(true);
    m_loudIcon.Show(true);

    const IAudioInfoModel& audio = AudioInfo().GetModel();
    m_volume.Enable(HasDevices());
    m_testButton.Enable(HasDevices());
    if (HasDevices())
    {
        m_volume.SetRange(0, kMaxAudioVolume);
        m_volume.SetPos(audio.GetOutputVolume() < 0 ? kDefaultVolume : audio.GetOutputVolume());
    }
    PlaceControls();
    return true;
}

void CAudioSetupWizard3::FillDevices()
{
    m_devices.ResetContent();
    const IAudioInfoModel& audio = AudioInfo().GetModel();
    if (!HasDevices())
    {
        m_devices.SetCurSel(m_devices.AddString(LoadLocalizedString(L"No speaker found")));
        return;
    }
    for (const AudioDevice& device : audio.GetOutputDevices())
        m_devices.SetItemData(m_devices.AddString(device.name), device.id);
    m_devices.SetCurSel(std::max(audio.GetOutputDeviceIndex(), 0));
}

void CAudioSetupWizard3::SetTexts()
{
    m_title.SetText(LoadLocalizedString(L"Speaker Setup"));
    m_choose.SetText(LoadLocalizedString(L"Choose the speakers that you want to use:"));
    m_adjust.SetText(LoadLocalizedString(L"Then adjust the volume so that the sound is at a comfortable level:"));
    m_testButton.SetText(LoadLocalizedString(L"Click to Test Speakers"));
}

void CAudioSetupWizard3::PlaceControls()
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
    column.AddWindow(m_choose, 10, true, AutoSize::WrappedText);
    column.AddWindow(m_devices, 10, true, AutoSize::None);
    column.AddWindow(m_testButton, 10, false, AutoSize::Button);
    column.AddWindow(m_adjust, 5, true, AutoSize::WrappedText);
    // A translation may need more lines: the meter then moves down, rather than under the text.
    column.AddLayout(meter);
    column.SetOriginFromFirstItem(true);
}

bool CAudioSetupWizard3::OnSetActive()
{
    if (const CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (HasDevices())
    {
        ::SetTimer(m_hWnd, kLevelTimer, kLevelIntervalMs, nullptr);
        m_levelTimerRunning = true;
    }
    return CPropertyPage::OnSetActive();
}

void CAudioSetupWizard3::OnTimer(UINT id)
{
    if (id == kLevelTimer && m_context.engine)
        m_volume.SetLevel(m_context.engine->GetSpeechOutputLevel());
    Default();
}

// Keys and clicks in the channel move the thumb first: the volume is then wherever it is now.
void CAudioSetupWizard3::OnHScroll(UINT code, int position, HWND control)
{
    if (!control)
        return;
    if (code <= TB_BOTTOM && m_context.engine)
    {
        const bool fromThumb = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
        m_context.engine->SetSpeakerVolume(fromThumb ? position : m_volume.GetPos());
    }
    Default();
}

void CAudioSetupWizard3::OnTestClicked()
{
    if (m_testing)
        StopTest();
    else
        StartTest();
}

void CAudioSetupWizard3::StartTest()
{
    m_testing = true;
    m_testButton.SetText(LoadLocalizedString(L"Click to Stop Test"));
    const std::wstring path = GetTestSoundPath();
    if (!path.empty() && m_context.engine)
        m_context.engine->PlayFile(path);
}

void CAudioSetupWizard3::StopTest()
{
    m_testing = false;
    if (m_context.engine)
        m_context.engine->StopPlayingFile();
    m_testButton.SetText(LoadLocalizedString(L"Click to Test Speakers"));
}

void CAudioSetupWizard3::OnCloseUp()
{
    const int selection = m_devices.GetCurSel();
    if (!HasDevices() || selection < 0 || !m_context.engine)
        return;
    const int device = static_cast<int>(m_devices.GetItemData(selection));
    if (device != m_context.engine->GetPlayoutDevice())
        StopTest();
    m_context.engine->SetSoundDevices(m_context.engine->GetRecordingDevice(), device);
}

void CAudioSetupWizard3::Leave()
{
    if (!HasDevices())
        return;
    StopTest();
    if (m_levelTimerRunning)
        ::KillTimer(m_hWnd, kLevelTimer);
    m_levelTimerRunning = false;
}

LRESULT CAudioSetupWizard3::OnWizardBack()
{
    Leave();
    return kNeighbouringPage;
}

LRESULT CAudioSetupWizard3::OnWizardNext()
{
    Leave();
    return kNeighbouringPage;
}

void CAudioSetupWizard3::OnCancel()
{
    Leave();
}

bool CAudioSetupWizard3::OnWizardFinish()
{
    if (!HasDevices())
    {
        AudioInfo().SelectOutputDevice(kNoAudioDevice);
    }
    else
    {
        AudioInfo().SelectOutputDeviceByIndex(m_devices.GetCurSel());
        AudioInfo().ChangeOutputVolume(m_volume.GetPos());
    }
    return CPropertyPage::OnWizardFinish();
}

} // namespace CorvaneClient
