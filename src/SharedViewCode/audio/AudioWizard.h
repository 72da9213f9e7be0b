// The audio set-up wizard, as the audio view runs it.
#pragma once

namespace CorvaneClient
{

enum class AudioWizardType
{
    Full = 0,
    Microphone = 1,
    Speakers = 2
};

class IAudioWizard
{
public:
    virtual ~IAudioWizard() = default;

    // Modal. False when it was cancelled.
    virtual bool Run() = 0;

    // The rest is called while Run is under way.
    virtual void Focus() = 0;
    // Posts a press of the Cancel button.
    virtual void RequestCancel() = 0;
    // The audio view is being destroyed: end at once, and do not use it after this call.
    virtual void Abort() = 0;
};

} // namespace CorvaneClient
