// Changes the capture settings, and records each change in the usage statistics.
#pragma once

#include "controllers/Controller.h"
#include "models/sharing/SharingSettings.h"

namespace CorvaneClient
{

// The settings as they are read at start-up.
struct StoredSharingSettings
{
    bool fullColor = true;
    bool mirrorDriverEnabled = true;
    bool redrawHooksEnabled = true;
    int accelerationLevel = -1; // the display driver's "Acceleration.Level"; negative when unreadable
    bool removeDesktopOnShare = false;
};

class CSharingSettingsController : public CController<CSharingSettings>
{
public:
    void InitSharingSettings(const StoredSharingSettings& stored);

    void SetFullColorEnabled(bool enabled);
    void SetMirrorDriverState(MirrorDriverUse state);
    void SetRedrawHooksEnabled(bool enabled);

    using CSharingSettings::IsRemoveDesktopOnShare;
    using CSharingSettings::SetRemoveDesktopOnShare;
};

} // namespace CorvaneClient
