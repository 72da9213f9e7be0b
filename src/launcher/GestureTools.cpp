#include "launcher/GestureTools.h"

#include "launcher/SiblingAppLauncher.h"

namespace
{
class CGestureTools : public ISiblingTools
{
    void StartMagnifier() override { CSiblingAppLauncher().StartMagnifier(false); }
    void StartBeamora() override { CSiblingAppLauncher().StartBeamora(false); }
};
} // namespace

ISiblingTools& InstalledGestureTools()
{
    static CGestureTools tools;
    return tools;
}
