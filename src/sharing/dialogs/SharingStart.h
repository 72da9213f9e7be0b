// The first step towards presenting; HandleStartSharingResponse (SharedViewCode/SharingHelpers.h) is the last.
#pragma once

namespace CorvaneClient
{

// Chooses the display to share and marks it in the monitor model. True when the caller may now ask the server for
// permission. May run a modal dialog. User-interface thread only.
bool HandleTryToStartSharing();

} // namespace CorvaneClient
