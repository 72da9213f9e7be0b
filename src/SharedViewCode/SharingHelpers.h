// Small questions and steps of desktop sharing that several views and windows have in common. User-interface thread
// only. The request to present begins in sharing/dialogs/SharingStart.h.
#pragma once

#include "foundation/WindowsVersion.h"

namespace CorvaneClient
{

// Acts on the server's answer to the request to present. A grant enters the presenter state inside the call, which
// destroys the viewer's windows and controllers.
void HandleStartSharingResponse(bool granted);

bool AreRedrawHooksSupported(const WindowsVersion& windows = WindowsVersion::Current(), bool wow64 = IsWow64());
// They are supported, switched on and installed, and the board's ink tool is not in their way.
bool ShouldUseRedrawHooks(const WindowsVersion& windows = WindowsVersion::Current(), bool wow64 = IsWow64());
bool IsInkToolRunning();

// False unless the local user presents.
bool IsDisplayZeroShared();

} // namespace CorvaneClient
