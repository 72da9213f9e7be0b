/*
 * Gives the two device pages of the wizard their shared behaviour, with kSides supplying what
 * differs. OnInitDialog fills the list and the volume from the audio model. OnSetActive starts a
 * timer that feeds the engine's speech level to the slider, and on the microphone's page it starts
 * the test too; Back, Next and Cancel go through Leave, which ends both while there are devices.
 * Derived pages supply their texts, extra controls and test steps through virtual methods. The
 * device and the volume are handed to the controller in OnWizardFinish.
 */
#include "client/audio/AudioDevicePage.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controls/ControlSizing.h"
#include "controls/Layout.h"
#include "framework/PropertySheet.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"

#include <algorithm>

namespace CorvaneClient
{

// The controls that both pages have, by their ids in each page's template.
struct AudioDevicePageControls
{
    // The template's id, which the constructor gives to CPropertyPage. The next six ids are
    // controls in that template, and the last two are the images for the icons. kSides fills this
    // struct by position, so the order of the fields matters.
    UINT dialog;
    UINT devices;
    UINT title;
    UINT choose;
    UINT volume;
    UINT quietIcon;
    UINT loudIcon;
    UINT quietImage;
    UINT loudImage;
};

// What else tells the two pages apart; the model, the controller and the engine take the side itself.
struct AudioDevicePageSide
{
    AudioDevicePageControls controls;
    // Not yet localised.
    const wchar_t* noDeviceText;
    // The microphone is tested for as long as its page is shown, the speakers while the user wants.
    bool testsWhileShown;
};

namespace
{
// By AudioSide: the microphone's page, then the speakers'.
constexpr AudioDevicePageSide kSides[] = {
    {
        .controls = {IDD_AUDIO_WIZARD_MICROPHONE, IDC_WIZARD_MIC_LIST, IDC_WIZARD_MIC_TITLE, IDC_WIZARD_MIC_CHOOSE,
                     IDC_WIZARD_MIC_VOLUME, IDC_WIZARD_MIC_QUIET, IDC_WIZARD_MIC_LOUD, IDB_WIZARD_MICROPHONE_QUIET,
                     IDB_WIZARD_MICROPHONE_LOUD},
        .noDeviceText = L"No microphone found",
        .testsWhileShown = true,
    },
    {
        .controls = {IDD_AUDIO_WIZARD_SPEAKERS, IDC_WIZARD_SPEAKER_LIST, IDC_WIZARD_SPEAKER_TITLE,
                     IDC_WIZARD_SPEAKER_CHOOSE, IDC_WIZARD_SPEAKER_VOLUME, IDC_WIZARD_SPEAKER_QUIET,
                     IDC_WIZARD_SPEAKER_LOUD, IDB_WIZARD_SPEAKER_QUIET, IDB_WIZARD_SPEAKER_LOUD},
        .noDeviceText = L"No speaker found",
        .testsWhileShown = false,
    },
};

constexpr UINT kLevelTimer = 1;
// Ten readings a second.
constexpr UINT kLevelIntervalMs = 100;
constexpr LONG kTitleWeight = FW_EXTRABOLD;
} // namespace

// Changes just the weight of the description, so the title keeps its face and size. The caller
// owns the new font; the page hands it to m_titleFont.
HFONT CreateWizardTitleFont()
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfWeight = kTitleWeight;
    return ::CreateFontIndirectW(&description);
}

// The side's number is the index into kSides, so the table must keep the order of AudioSide's
// values. m_side refers into that constant table, but m_context refers to the caller's object,
// which must outlive the page.
CAudioDevicePage::CAudioDevicePage(const AudioSetupWizardContext& context, AudioSide side)
    : CPropertyPage(kSides[static_cast<int>(side)].controls.dialog), m_context(context), m_audioSide(side),
      m_side(kSides[static_cast<int>(side)])
{
    const AudioDevicePageControls& controls = m_side.controls;
    Bind(controls.devices, m_devices);
    Bind(controls.title, m_title);
    Bind(controls.choose, m_choose);
    Bind(controls.volume, m_volume);
    Bind(controls.quietIcon, m_quietIcon);
    Bind(controls.loudIcon, m_loudIcon);
    On<WM_TIMER>(&CAudioDevicePage::OnTimer);
}

CAudioInfoController& CAudioDevicePage::AudioInfo()
{
    return *g_pControllerManager->GetAudioInfoController();
}

const AudioDeviceList& CAudioDevicePage::Devices() const
{
    return AudioInfo().GetModel().GetDevices(m_audioSide);
}

// A selection alone proves nothing, because an empty side still has one row selected, the one
// saying that no device was found. The result is the id that FillDevices stored with the row: row
// 1 holding device id 7 gives 7, not 1.
std::optional<int> CAudioDevicePage::SelectedDevice() const
{
    const int selection = m_devices.GetCurSel();
    if (!HasDevices() || selection < 0)
        return std::nullopt;
    return static_cast<int>(m_devices.GetItemData(selection));
}

bool CAudioDevicePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_testing = false;
    FillDevices();
    // A control does not own the font it is given, so the member keeps it alive. The font is set
    // before PlaceControls, which measures the title with it.
    m_titleFont.Reset(CreateWizardTitleFont());
    m_title.SetFont(m_titleFont.Get());
    SetTexts();
    m_quietIcon.SetImageId(m_side.controls.quietImage);
    m_loudIcon.SetImageId(m_side.controls.loudImage);
    m_quietIcon.Show(true);
    m_loudIcon.Show(true);

    m_volume.Enable(HasDevices());
    if (HasDevices())
    {
        m_volume.SetRange(0, kMaxAudioVolume);
        const int stored = AudioInfo().GetModel().GetVolume(m_audioSide);
        // A negative volume in the model counts as not set: -1 shows the side's default, while 0
        // is a real volume and shows as 0.
        m_volume.SetPos(stored < 0 ? GetDefaultVolume(m_audioSide) : stored);
    }
    PlaceControls();
    return true;
}

void CAudioDevicePage::FillDevices()
{
    m_devices.ResetContent();
    if (!HasDevices())
    {
        m_devices.SetCurSel(m_devices.AddString(LoadLocalizedString(m_side.noDeviceText)));
        return;
    }
    for (const AudioDevice& device : Devices())
        m_devices.SetItemData(m_devices.AddString(device.name), device.id);
    // A negative index falls back to the first row: -1 selects row 0, and 2 stays 2.
    m_devices.SetCurSel(std::max(AudioInfo().GetModel().GetDeviceIndex(m_audioSide), 0));
}

void CAudioDevicePage::PlaceControls()
{
    // The pictures' own size, and a title no taller than its text, so that the page holds all of its lines.
    for (CWindow icon : {CWindow(m_quietIcon), CWindow(m_loudIcon)})
        icon.SetSize({kWizardIconSize, kWizardIconSize});
    SizeWindowToText(m_title, false, true);
    CLayoutRow meter;
    meter.AddWindow(m_quietIcon, 0, true, AutoSize::None);
    meter.AddWindow(m_volume, 0, true, AutoSize::None);
    meter.AddWindow(m_loudIcon, 0, true, AutoSize::None);

    CLayoutColumn column;
    column.AddWindow(m_title, 5, true, AutoSize::None);
    AddPageControls(column);
    // A translation may need more lines: the meter then moves down, rather than under the text.
    column.AddLayout(meter);
    column.SetOriginFromFirstItem(true);
}

bool CAudioDevicePage::OnSetActive()
{
    if (const CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (HasDevices())
    {
        if (m_side.testsWhileShown)
            StartTest();
        ::SetTimer(m_hWnd, kLevelTimer, kLevelIntervalMs, nullptr);
        m_levelTimerRunning = true;
    }
    return CPropertyPage::OnSetActive();
}

void CAudioDevicePage::OnTimer(UINT id)
{
    // Without an engine the meter keeps its last level.
    if (id == kLevelTimer && m_context.engine)
        m_volume.SetLevel(m_context.engine->GetSpeechLevel(m_audioSide));
    Default();
}

void CAudioDevicePage::Leave()
{
    if (!HasDevices())
        return;
    // Runs whether or not a test is going on, so each page's EndTest must accept a call with
    // nothing to end.
    StopTest();
    if (m_levelTimerRunning)
        ::KillTimer(m_hWnd, kLevelTimer);
    m_levelTimerRunning = false;
}

LRESULT CAudioDevicePage::OnWizardBack()
{
    Leave();
    return kNeighbouringPage;
}

LRESULT CAudioDevicePage::OnWizardNext()
{
    Leave();
    return kNeighbouringPage;
}

void CAudioDevicePage::OnCancel()
{
    Leave();
}

// The flag is set before the page's own step, so IsTesting is already true inside RunTest.
// StopTest likewise clears it before EndTest.
void CAudioDevicePage::StartTest()
{
    m_testing = true;
    RunTest();
}

void CAudioDevicePage::StopTest()
{
    m_testing = false;
    EndTest();
}

// Passes the row's position, not the id that SelectedDevice gives, and so relies on the rows
// standing in the model's order, as FillDevices adds them. Without devices the only row is a
// notice, so kNoAudioDevice is stored instead and the volume is left as it was.
bool CAudioDevicePage::OnWizardFinish()
{
    CAudioInfoController& audio = AudioInfo();
    if (HasDevices())
    {
        audio.SelectDeviceByIndex(m_audioSide, m_devices.GetCurSel());
        audio.ChangeVolume(m_audioSide, m_volume.GetPos());
    }
    else
        audio.SelectDevice(m_audioSide, kNoAudioDevice);
    return CPropertyPage::OnWizardFinish();
}

} // namespace CorvaneClient
