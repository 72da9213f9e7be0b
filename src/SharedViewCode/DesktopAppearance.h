// Takes the wallpaper and full-window dragging away while the user presents, as both cost bandwidth. What was changed
// is also noted in the registry, so that the next start can put it back after an unclean end.
//
// The state is the process's, so that a crash handler can restore it too. Otherwise user-interface thread.
#pragma once

namespace CorvaneClient
{

void HideDesktopAppearance();
// Puts back only what HideDesktopAppearance changed, which may be nothing.
void RestoreDesktopAppearance();

} // namespace CorvaneClient
