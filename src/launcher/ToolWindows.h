// Finding the windows of the company's other tools, and talking to them. Any thread may call these functions.
// Those that post answer false when the tool has no window.
#pragma once

#include "launcher/ToolTable.h"

// The commands that the board tools' window takes.
enum class BoardToolsCommand : UINT
{
    First = 250,
    CloseFloatingTools = 251,
    Last = 254,
    Exit = 0xE141,
};

// The two private questions that the tools answer with yes or no.
enum class ToolStateQuery : UINT
{
    First = WM_USER + 44,
    Second = WM_USER + 45,
};

// With SW_SHOWNORMAL this toggles: the window, or its open dialog, is restored, brought forward, or minimised when it
// is in front already. Any other command is applied as it is. False for a null window.
bool ActivateWindow(HWND window, int showCommand);

HWND FindToolWindow(const SiblingToolEntry& tool);
bool IsToolWindowShown(const SiblingToolEntry& tool);
bool CloseToolWindow(HWND window);
bool CloseToolWindow(const SiblingToolEntry& tool);

// Asks each of the tool's windows to close, once.
void CloseAllToolWindows(const SiblingToolEntry& tool);

bool PostToolCommand(const SiblingToolEntry& tool, UINT command);
bool PostBoardToolsCommand(BoardToolsCommand command);

// For the tools' registered messages (registrations/RegisteredMessages.h).
bool PostToolMessage(const SiblingToolEntry& tool, UINT message, WPARAM argument = 0);

// A tool that does not answer in time has said no.
bool QueryToolWindow(const SiblingToolEntry& tool, UINT registeredMessage);
bool QueryToolWindow(const SiblingToolEntry& tool, ToolStateQuery query);

// Inkwold's window, if it is of version 2 or later.
HWND FindVersionedToolWindow();

// The welcome centre beside the meeting-room product, and otherwise the start tool.
HWND FindStartToolWindow();

HWND FindBoardServiceConfigWindow();

bool IsZorbelRunning();
HWND FindZorbelToolbarWindow();
bool IsZorbelToolbarPresent();
