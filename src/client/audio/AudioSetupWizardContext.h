// What the pages of one run of the audio set-up wizard share.
#pragma once

namespace CorvaneClient
{

class CAudioAPIWrapper;
class CAudioView;

struct AudioSetupWizardContext
{
    // Both null once the audio view has gone; the pages then leave the engine alone.
    CAudioAPIWrapper* engine = nullptr;
    CAudioView* view = nullptr;
};

} // namespace CorvaneClient
