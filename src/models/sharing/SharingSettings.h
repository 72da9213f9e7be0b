// How the desktop is captured for sharing.
#pragma once

#include "models/Observer.h"

namespace CorvaneClient
{

enum class MirrorDriverUse
{
    Enabled = 0,
    MissedPixels = 1, // off, because the capture check found too much that it failed to capture
    Disabled = 2,     // by the user, or not installed
    RemoteDesktop = 3 // off while the client runs in a remote-desktop connection
};

// The display driver's hardware acceleration.
enum class AccelerationMode
{
    On = 0,
    Off = 1,
    Unknown = 2
};

enum class SharingSettingsHint
{
    FullColor = 0,
    MirrorDriver = 1,
    RedrawHooks = 2,
    Acceleration = 3,
    RemoveDesktop = 4
};

class CSharingSettings : public CObservable<SharingSettingsHint>
{
public:
    bool IsFullColorEnabled() const { return m_fullColor; }
    MirrorDriverUse GetMirrorDriverState() const { return m_mirrorDriver; }
    bool IsRedrawHooksEnabled() const { return m_redrawHooks; }
    AccelerationMode GetAccelerationMode() const { return m_acceleration; }

    // Whether the desktop background and full-window dragging go while sharing.
    bool IsRemoveDesktopOnShare() const { return m_removeDesktop; }

    void SetFullColorEnabled(bool enabled) { SetIfChanged(m_fullColor, enabled, Hint::FullColor); }
    void SetMirrorDriverState(MirrorDriverUse state) { SetIfChanged(m_mirrorDriver, state, Hint::MirrorDriver); }
    void SetRedrawHooksEnabled(bool enabled) { SetIfChanged(m_redrawHooks, enabled, Hint::RedrawHooks); }
    void SetAccelerationMode(AccelerationMode mode) { SetAndNotify(m_acceleration, mode, Hint::Acceleration); }
    void SetRemoveDesktopOnShare(bool remove) { SetIfChanged(m_removeDesktop, remove, Hint::RemoveDesktop); }

private:
    bool m_fullColor = true;
    MirrorDriverUse m_mirrorDriver = MirrorDriverUse::Enabled;
    bool m_redrawHooks = true;
    AccelerationMode m_acceleration = AccelerationMode::Unknown;
    bool m_removeDesktop = false;
};

using ISharingSettingsModel = const CSharingSettings;
using ISharingSettingsObserver = CObserver<CSharingSettings>;

} // namespace CorvaneClient
