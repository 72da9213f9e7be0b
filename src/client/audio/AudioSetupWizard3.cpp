#include "client/audio/AudioSetupWizard3.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "client/audio/TestSound.h"
#include "client/controls/Layout.h"
#include "client/resources/audio/AudioSetupIds.h"
#include "controllers/audio/AudioInfoController.h"
#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{
constexpr int kDefaultVolume = 150;

constexpr AudioDevicePageControls kControls{
    IDD_AUDIO_WIZARD_SPEAKERS, IDC_WIZARD_SPEAKER_LIST,   IDC_WIZARD_SPEAKER_TITLE,
    IDC_WIZARD_SPEAKER_CHOOSE, IDC_WIZARD_SPEAKER_VOLUME, IDC_WIZARD_SPEAKER_QUIET,
    IDC_WIZARD_SPEAKER_LOUD,   IDB_WIZARD_SPEAKER_QUIET,  IDB_WIZARD_SPEAKER_LOUD};
} // namespace

CAudioSetupWizard3::CAudioSetupWizard3(const AudioSetupWizardContext& context) : CAudioDevicePage(context, kControls)
{
    Bind(IDC_WIZARD_SPEAKER_TEST, m_testButton);
    Bind(IDC_WIZARD_SPEAKER_ADJUST, m_adjust);
    OnCommand(IDC_WIZARD_SPEAKER_LIST, CBN_CLOSEUP, &CAudioSetupWizard3::OnCloseUp);
    OnCommand(IDC_WIZARD_SPEAKER_TEST, BN_CLICKED, &CAudioSetupWizard3::OnTestClicked);
    On<WM_HSCROLL>(&CAudioSetupWizard3::OnHScroll);
}

const AudioDeviceList& CAudioSetupWizard3::Devices() const
{
    return AudioInfo().GetModel().GetOutputDevices();
}

int CAudioSetupWizard3::ChosenDeviceIndex() const
{
    return AudioInfo().GetModel().GetOutputDeviceIndex();
}

int CAudioSetupWizard3::StoredVolume() const
{
    return AudioInfo().GetModel().GetOutputVolume();
}

int CAudioSetupWizard3::DefaultVolume() const
{
    return kDefaultVolume;
}

std::wstring CAudioSetupWizard3::NoDeviceText() const
{
    return LoadLocalizedString(L"No speaker found");
}

int CAudioSetupWizard3::EngineLevel() const
{
    return m_context.engine->GetSpeechOutputLevel();
}

void CAudioSetupWizard3::StoreChoice(int deviceIndex, int volume) const
{
    AudioInfo().SelectOutputDeviceByIndex(deviceIndex);
    AudioInfo().ChangeOutputVolume(volume);
}

void CAudioSetupWizard3::StoreNoDevice() const
{
    AudioInfo().SelectOutputDevice(kNoAudioDevice);
}

bool CAudioSetupWizard3::OnInitDialog()
{
    m_testing = false;
    CAudioDevicePage::OnInitDialog();
    m_testButton.Enable(HasDevices());
    return true;
}

void CAudioSetupWizard3::SetTexts()
{
    m_title.SetText(LoadLocalizedString(L"Speaker Setup"));
    m_choose.SetText(LoadLocalizedString(L"Choose the speakers that you want to use:"));
    m_adjust.SetText(LoadLocalizedString(L"Then adjust the volume so that the sound is at a comfortable level:"));
    m_testButton.SetText(LoadLocalizedString(L"Click to Test Speakers"));
}

void CAudioSetupWizard3::AddPageControls(CLayoutColumn& column)
{
    column.AddWindow(m_choose, 10, true, AutoSize::WrappedText);
    column.AddWindow(m_devices, 10, true, AutoSize::None);
    column.AddWindow(m_testButton, 10, false, AutoSize::Button);
    column.AddWindow(m_adjust, 5, true, AutoSize::WrappedText);
}

void CAudioSetupWizard3::OnLeaving()
{
    StopTest();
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
    const std::optional<int> device = SelectedDevice();
    if (!device || !m_context.engine)
        return;
    if (*device != m_context.engine->GetPlayoutDevice())
        StopTest();
    m_context.engine->SetSoundDevices(m_context.engine->GetRecordingDevice(), *device);
}

} // namespace CorvaneClient
