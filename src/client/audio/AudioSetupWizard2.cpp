#include "client/audio/AudioSetupWizard2.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "client/controls/Layout.h"
#include "client/resources/audio/AudioSetupIds.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{
constexpr int kDefaultVolume = 200;

constexpr AudioDevicePageControls kControls{
    IDD_AUDIO_WIZARD_MICROPHONE, IDC_WIZARD_MIC_LIST,         IDC_WIZARD_MIC_TITLE,
    IDC_WIZARD_MIC_CHOOSE,       IDC_WIZARD_MIC_VOLUME,       IDC_WIZARD_MIC_QUIET,
    IDC_WIZARD_MIC_LOUD,         IDB_WIZARD_MICROPHONE_QUIET, IDB_WIZARD_MICROPHONE_LOUD};

bool IsLocalUserTalking()
{
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    return participants && participants->GetModel().FindParticipant(g_pControllerManager->GetMyUserId()).talking > 0;
}
} // namespace

CAudioSetupWizard2::CAudioSetupWizard2(const AudioSetupWizardContext& context) : CAudioDevicePage(context, kControls)
{
    Bind(IDC_WIZARD_MIC_READ, m_read);
    Bind(IDC_WIZARD_MIC_SENTENCE, m_sentence);
    OnCommand(IDC_WIZARD_MIC_LIST, CBN_CLOSEUP, &CAudioSetupWizard2::OnCloseUp);
    On<WM_HSCROLL>(&CAudioSetupWizard2::OnHScroll);
}

const AudioDeviceList& CAudioSetupWizard2::Devices() const
{
    return AudioInfo().GetModel().GetInputDevices();
}

int CAudioSetupWizard2::ChosenDeviceIndex() const
{
    return AudioInfo().GetModel().GetInputDeviceIndex();
}

int CAudioSetupWizard2::StoredVolume() const
{
    return AudioInfo().GetModel().GetInputVolume();
}

int CAudioSetupWizard2::DefaultVolume() const
{
    return kDefaultVolume;
}

std::wstring CAudioSetupWizard2::NoDeviceText() const
{
    return LoadLocalizedString(L"No microphone found");
}

int CAudioSetupWizard2::EngineLevel() const
{
    return m_context.engine->GetSpeechInputLevel();
}

void CAudioSetupWizard2::StoreChoice(int deviceIndex, int volume) const
{
    AudioInfo().SelectInputDeviceByIndex(deviceIndex);
    AudioInfo().ChangeInputVolume(volume);
}

void CAudioSetupWizard2::StoreNoDevice() const
{
    AudioInfo().SelectInputDevice(kNoAudioDevice);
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

void CAudioSetupWizard2::AddPageControls(CLayoutColumn& column)
{
    column.AddWindow(m_choose, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_devices, 10, true, AutoSize::None);
    column.AddWindow(m_read, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_sentence, 5, true, AutoSize::WrappedText);
}

// The engine measures the level only while it sends.
void CAudioSetupWizard2::OnShown()
{
    if (m_context.engine)
        m_context.engine->StartSending();
}

// A user who was not talking before does not go on sending.
void CAudioSetupWizard2::OnLeaving()
{
    if (m_context.engine && !IsLocalUserTalking())
        m_context.engine->StopSending();
}

// Only a dragged thumb changes the engine's volume at once; where the thumb ends up is stored at Finish.
void CAudioSetupWizard2::OnHScroll(UINT code, int position, HWND)
{
    if (code == TB_THUMBTRACK && m_context.engine)
        m_context.engine->SetMicVolume(position);
}

void CAudioSetupWizard2::OnCloseUp()
{
    const std::optional<int> device = SelectedDevice();
    if (device && m_context.engine)
        m_context.engine->SetSoundDevices(*device, m_context.engine->GetPlayoutDevice());
}

} // namespace CorvaneClient
