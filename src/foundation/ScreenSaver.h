// Keeping the display awake during a meeting, and telling when the screen cannot be read.
#pragma once

// Restarts the idle timers once, so call it periodically. Returns the result of CloseScreenSaver.
bool KeepDisplayAwake();
// True when a screen saver was asked to close.
bool CloseScreenSaver();
// A disabled screen saver stays disabled.
void ResetScreenSaverTimer();
// True while input goes to a desktop that the client may not open, such as that of a locked workstation.
bool IsSecureDesktopActive();
