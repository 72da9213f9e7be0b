/*
 * Lets the user try a microphone against the live engine, on top of the device page for the input
 * side. The test opens the microphone through the view, and ending it stops the sending unless the
 * user was already talking. Picking a device or dragging the volume goes straight to the engine.
 * Each of these steps checks its pointer in m_context first, because the view can go while the
 * page is open.
 */
#include "client/audio/AudioSetupWizard2.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "SharedViewCode/audio/AudioView.h"
#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "controls/Layout.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{
namespace
{
bool IsLocalUserTalking()
{
    // Without a participant list the user counts as not talking, and EndTest then stops the
    // sending.
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    return participants && participants->GetModel().FindParticipant(g_pControllerManager->GetMyUserId()).talking > 0;
}
} // namespace

CAudioSetupWizard2::CAudioSetupWizard2(const AudioSetupWizardContext& context)
    : CAudioDevicePage(context, AudioSide::Input)
{
    Bind(IDC_WIZARD_MIC_READ, m_read);
    Bind(IDC_WIZARD_MIC_SENTENCE, m_sentence);
    // Acts when the list closes rather than on each change of selection, so moving through the
    // open list does not switch the engine's device.
    OnCommand(IDC_WIZARD_MIC_LIST, CBN_CLOSEUP, &CAudioSetupWizard2::OnCloseUp);
    On<WM_HSCROLL>(&CAudioSetupWizard2::OnHScroll);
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
    // Windows are added from top to bottom: the list stands under its prompt, and the sentence
    // under the request to read it.
    column.AddWindow(m_choose, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_devices, 10, true, AutoSize::None);
    column.AddWindow(m_read, 5, true, AutoSize::WrappedText);
    column.AddWindow(m_sentence, 5, true, AutoSize::WrappedText);
}

// The engine measures the level only while it sends.
void CAudioSetupWizard2::RunTest()
{
    if (m_context.view)
        m_context.view->OnLocalMicOpened(true);
}

// A user who was not talking before does not go on sending.
void CAudioSetupWizard2::EndTest()
{
    // The check keeps a user who is in the middle of talking from being cut off when the test
    // ends.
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
    // Empty when no device is selected; the engine then keeps the device it has.
    const std::optional<int> device = SelectedDevice();
    if (device && m_context.engine)
        m_context.engine->SetSoundDevice(AudioSide::Input, *device);
}

} // namespace CorvaneClient
