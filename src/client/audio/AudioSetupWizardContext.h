// What the pages of one run of the audio set-up wizard share.
#pragma once

namespace CorvaneClient
{

class CAudioAPIWrapper;

struct AudioSetupWizardContext
{
    // Null once the audio view has gone; the pages then leave the engine alone.
    CAudioAPIWrapper* engine = nullptr;
};

} // namespace CorvaneClient
