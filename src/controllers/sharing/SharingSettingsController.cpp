/*
 * Runtime setters compare the new value with the model's and record it in the statistics only if
 * it differs, then pass it to the model in either case. Initialisation goes past these setters and
 * records the starting values under names of their own.
 */
#include "controllers/sharing/SharingSettingsController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{
namespace
{

constexpr int kLevelWithoutAcceleration = 5;

// Level -1 gives Unknown, 5 gives Off, and 0 or 3 gives On.
AccelerationMode ToAccelerationMode(int level)
{
    if (level < 0)
        return AccelerationMode::Unknown;
    return level == kLevelWithoutAcceleration ? AccelerationMode::Off : AccelerationMode::On;
}

template <class Value>
void RecordSetting(const char* name, Value value)
{
    GetStatCollector()->Record(StatCategory::Capture, "si", name, value);
}

} // namespace

void CSharingSettingsController::InitSharingSettings(const StoredSharingSettings& stored)
{
    // The qualified calls skip this class's setters, which would record a stored value that
    // differs from the model's as a change made at runtime.
    CSharingSettings::SetFullColorEnabled(stored.fullColor);
    SetRemoveDesktopOnShare(stored.removeDesktopOnShare);
    CSharingSettings::SetMirrorDriverState(stored.mirrorDriverEnabled ? MirrorDriverUse::Enabled
                                                                      : MirrorDriverUse::Disabled);
    CSharingSettings::SetRedrawHooksEnabled(stored.redrawHooksEnabled);
    RecordSetting("InitRedrawHooksEnabled", stored.redrawHooksEnabled);
    RecordSetting("InitMirrorDriverEnabled", stored.mirrorDriverEnabled);
    RecordSetting("InitFullColor", stored.fullColor);
    SetAccelerationMode(ToAccelerationMode(stored.accelerationLevel));
}

void CSharingSettingsController::SetFullColorEnabled(bool enabled)
{
    // The comparison must come before the model is set; afterwards the two values would agree and
    // no change would be recorded.
    if (enabled != IsFullColorEnabled())
        RecordSetting("FullColorEnabled", enabled);
    CSharingSettings::SetFullColorEnabled(enabled);
}

void CSharingSettingsController::SetMirrorDriverState(MirrorDriverUse state)
{
    if (state != GetMirrorDriverState())
        RecordSetting("MirrorDriverEnabled", state);
    CSharingSettings::SetMirrorDriverState(state);
}

void CSharingSettingsController::SetRedrawHooksEnabled(bool enabled)
{
    if (enabled != IsRedrawHooksEnabled())
        RecordSetting("RedrawHooksEnabled", enabled);
    CSharingSettings::SetRedrawHooksEnabled(enabled);
}

} // namespace CorvaneClient
