// One run of the audio set-up wizard: the modal sheet "Audio Setup Wizard" with the pages of its kind. The audio view
// runs it, and sets the model's wizard-running flag around it.
#pragma once

#include "SharedViewCode/audio/AudioWizard.h"
#include "client/audio/AudioSetupWizard1.h"
#include "client/audio/AudioSetupWizard2.h"
#include "client/audio/AudioSetupWizard3.h"
#include "client/audio/AudioSetupWizard4.h"
#include "controls/CorvaneModal.h"

#include <optional>

namespace CorvaneClient
{

class CAudioAPIWrapper;
class CAudioView;

class CAudioSetupWizard : public IAudioWizard
{
public:
    // On the view's engine.
    CAudioSetupWizard(CAudioView& view, AudioWizardType type);

    // After the wizard, whatever its pages did, sending is on exactly while the local user's microphone is open.
    bool Run() override;
    void Focus() override;
    void RequestCancel() override;
    void Abort() override;

    CPropertySheet& GetSheet() { return m_sheet; }

private:
    AudioSetupWizardContext m_context;
    CCorvaneModalPropertySheet m_sheet;
    std::optional<CAudioSetupWizard1> m_welcome;
    std::optional<CAudioSetupWizard2> m_microphone;
    std::optional<CAudioSetupWizard3> m_speakers;
    CAudioSetupWizard4 m_done;
};

// The audio view's way of making a wizard.
std::unique_ptr<IAudioWizard> CreateAudioSetupWizard(CAudioView& view, AudioWizardType type);

} // namespace CorvaneClient
