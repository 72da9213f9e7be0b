/*
 * Builds a modal sheet from the pages that the wizard's type calls for, runs it and lets callers
 * bring it forward or close it meanwhile. The pages are constructed with m_context, which holds
 * the engine and view pointers, and Run reads it again once the sheet has closed. Abort clears it
 * whether or not the sheet has a window.
 */
#include "client/audio/AudioSetupWizard.h"

#include "SharedViewCode/audio/AudioView.h"
#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "localisation/LocalizedString.h"

#include <array>

namespace CorvaneClient
{
namespace
{
bool IsLocalUserTalking()
{
    // A missing controller counts as not talking, so Run then stops the sending.
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    return participants && participants->GetModel().FindParticipant(g_pControllerManager->GetMyUserId()).talking > 0;
}

// The window that the wizard was started from, such as the Options sheet, so that the wizard stands in front of it and
// keeps it disabled until it ends.
CWindow StartingWindow()
{
    const CWindow active(::GetActiveWindow());
    return active.IsVisible() ? active : CWindow();
}
} // namespace

CAudioSetupWizard::CAudioSetupWizard(CAudioView& view, AudioWizardType type)
    : m_context{&view.GetWrapper(), &view}, m_sheet(LoadLocalizedString(L"Audio Setup Wizard"), StartingWindow())
{
    m_sheet.SetWizardMode();
    if (type == AudioWizardType::Full)
        m_welcome.emplace();
    // Full passes both this test and the next one. It gives four pages; Microphone and Speakers
    // give two each, counting m_done.
    if (type != AudioWizardType::Speakers)
        m_microphone.emplace(m_context);
    if (type != AudioWizardType::Microphone)
        m_speakers.emplace(m_context);
    const std::wstring title = LoadLocalizedString(L"Audio Setup Wizard");
    // The order here is the order in the sheet. m_done must stay last, because its Finish handler
    // covers just the pages before it.
    const std::array<CPropertyPage*, 4> pages = {m_welcome ? &*m_welcome : nullptr,
                                                 m_microphone ? &*m_microphone : nullptr,
                                                 m_speakers ? &*m_speakers : nullptr, &m_done};
    for (CPropertyPage* page : pages)
    {
        if (!page)
            continue;
        page->SetTitle(title);
        m_sheet.AddPage(*page);
    }
}

bool CAudioSetupWizard::Run()
{
    const bool finished = m_sheet.DoModal() == CPropertySheet::kFinishButton;
    // The microphone may have been closed while a page kept sending for its level.
    if (m_context.engine && !IsLocalUserTalking())
        m_context.engine->StopSending();
    return finished;
}

void CAudioSetupWizard::Focus()
{
    if (m_sheet.IsWindow())
        ::SetForegroundWindow(m_sheet.Handle());
}

void CAudioSetupWizard::RequestCancel()
{
    // Posted, so this returns before the sheet handles it as a press of Cancel.
    if (m_sheet.IsWindow())
        m_sheet.Post(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

void CAudioSetupWizard::Abort()
{
    // Cleared before the sheet ends, so that Run finds a null engine after DoModal and leaves it
    // alone.
    m_context = {};
    if (m_sheet.IsWindow())
        m_sheet.EndDialog(IDCANCEL);
}

std::unique_ptr<IAudioWizard> CreateAudioSetupWizard(CAudioView& view, AudioWizardType type)
{
    return std::make_unique<CAudioSetupWizard>(view, type);
}

} // namespace CorvaneClient
