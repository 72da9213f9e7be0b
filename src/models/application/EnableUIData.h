// Tells the conference and presenter windows to enable or disable a part of their controls. It keeps no state.
#pragma once

#include "models/Observer.h"

namespace CorvaneClient
{

// The element concerned; the data says whether to enable it.
enum class EnableUIHint
{
    Subscribed = 0,
    PrimaryControls = 1,
    SecondaryControls = 2 // the conference window only
};

class CEnableUIData : public CObservable<EnableUIHint, bool>
{
public:
    void EnableUI(EnableUIHint element, bool enable);
};

using IEnableUIModel = const CEnableUIData;
using IEnableUIObserver = CObserver<CEnableUIData>;

} // namespace CorvaneClient
