/*
 * Lets the user try the speakers against the live engine, on top of the device page for the output
 * side. The test button starts or stops a sound file, and its caption follows the state of the
 * test. Volume moves and device choices reach the engine at once, and a change to another device
 * ends the test first.
 */
#include "client/audio/AudioSetupWizard3.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "client/audio/TestSound.h"
#include "controls/Layout.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{

CAudioSetupWizard3::CAudioSetupWizard3(const AudioSetupWizardContext& context)
    : CAudioDevicePage(context, AudioSide::Output)
{
    Bind(IDC_WIZARD_SPEAKER_TEST, m_testButton);
    Bind(IDC_WIZARD_SPEAKER_ADJUST, m_adjust);
    OnCommand(IDC_WIZARD_SPEAKER_LIST, CBN_CLOSEUP, &CAudioSetupWizard3::OnCloseUp);
    OnCommand(IDC_WIZARD_SPEAKER_TEST, BN_CLICKED, &CAudioSetupWizard3::OnTestClicked);
    On<WM_HSCROLL>(&CAudioSetupWizard3::OnHScroll);
}

bool CAudioSetupWizard3::OnInitDialog()
{
    CAudioDevicePage::OnInitDialog();
    // With no device there is nothing to play the sound on, so the button stays disabled.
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

// Keys and clicks in the channel move the thumb first: the volume is then wherever it is now.
void CAudioSetupWizard3::OnHScroll(UINT code, int position, HWND control)
{
    // A scroll message without a control comes from a window's own scroll bar, not from the
    // slider.
    if (!control)
        return;
    // Codes up to TB_BOTTOM are moves of the thumb. TB_ENDTRACK lies above it and only reports
    // that the movement is over, so it sets no volume.
    if (code <= TB_BOTTOM && m_context.engine)
    {
        // The message carries a position only with the two thumb codes. For the others, such as
        // TB_PAGEUP, it has to be read from the slider.
        const bool fromThumb = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
        m_context.engine->SetSpeakerVolume(fromThumb ? position : m_volume.GetPos());
    }
    Default();
}

void CAudioSetupWizard3::OnTestClicked()
{
    if (IsTesting())
        StopTest();
    else
        StartTest();
}

void CAudioSetupWizard3::RunTest()
{
    m_testButton.SetText(LoadLocalizedString(L"Click to Stop Test"));
    const std::wstring path = GetTestSoundPath();
    // With no sound file or no engine nothing plays, though the caption has already changed;
    // EndTest puts it back.
    if (!path.empty() && m_context.engine)
        m_context.engine->PlayFile(path, Voice::FileFormat::Wave, 1.0f, 0, 0);
}

void CAudioSetupWizard3::EndTest()
{
    if (m_context.engine)
        m_context.engine->StopPlayingFile();
    m_testButton.SetText(LoadLocalizedString(L"Click to Test Speakers"));
}

void CAudioSetupWizard3::OnCloseUp()
{
    const std::optional<int> device = SelectedDevice();
    if (!device || !m_context.engine)
        return;
    // Compared with the device the engine plays on now, so choosing the same one again lets the
    // sound go on. For another one the test stops before the switch, while the old device is still
    // in use.
    if (*device != m_context.engine->GetPlayoutDevice())
        StopTest();
    m_context.engine->SetSoundDevice(AudioSide::Output, *device);
}

} // namespace CorvaneClient
