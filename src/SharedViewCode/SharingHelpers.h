// Small questions and steps of desktop sharing that several views and windows have in common. User-interface thread
// only. The request to present begins in client/shell/SharingStart.h.
#pragma once

#include "foundation/WindowsVersion.h"
#include "framework/Geometry.h"

class CRegion;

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

// Whether a viewer may point or draw there: neither hatched nor outside the board's active area. Always true without
// `check`.
bool IsPointInUsableArea(CPoint point, bool check, int displayId);
// An empty region stands for everywhere.
bool IsPointInRegionAndUsableArea(CPoint point, bool check, int displayId, const CRegion& region);

// Scales drawing from the size of `source` to that of `destination`, unless one is empty. Returns the number with which
// the caller restores the device context.
[[nodiscard]] int PrepareDCMapping(HDC dc, const CRect& source, const CRect& destination);

} // namespace CorvaneClient
