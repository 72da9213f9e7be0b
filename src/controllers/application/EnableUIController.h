// Disables the controls of the conference and presenter windows while sharing is being prepared.
#pragma once

#include "controllers/Controller.h"
#include "models/application/EnableUIData.h"

namespace CorvaneClient
{

class CEnableUIController : public CController<CEnableUIData>
{
public:
    void EnableUI(bool enable)
    {
        CEnableUIData::EnableUI(Hint::PrimaryControls, enable);
        CEnableUIData::EnableUI(Hint::SecondaryControls, enable);
    }
};

} // namespace CorvaneClient
