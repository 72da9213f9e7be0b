// The user's desktop: its task bar, wallpaper, keyboard and running programs.
#pragma once

#include "framework/Win32.h"

#include <string>

bool IsTaskbarAutoHide();
// ABE_LEFT, ABE_TOP, ABE_RIGHT or ABE_BOTTOM; the last also when there is no task bar.
UINT GetTaskbarEdge();

bool IsRemoteDesktopDisplayPresent();

// Returns the path with which SetDesktopWallpaper restores the wallpaper. Neither changes the user's profile.
std::wstring ReadAndClearDesktopWallpaper();
void SetDesktopWallpaper(const std::wstring& path);

// Injects a key press without its release.
void SendKeyDown(WORD virtualKey);

// By the executable's file name, ignoring case. Processes that may not be opened are not seen.
bool IsProcessRunning(const std::wstring& executableName);
bool GetProcessName(DWORD processId, std::wstring& executableName);
