// Bringing a tool up on the desktop that has the user's input, which for a service is not its own.
#pragma once

#include "launcher/ProcessStart.h"
#include "launcher/ToolTable.h"

#include <functional>

struct SiblingLaunchRequest
{
    SiblingToolEntry tool; // Its window is looked for on the input desktop.
    ProcessStart start;
};

// The name of a desktop or window station; empty when it has none.
std::wstring GetUserObjectName(HANDLE object);

// Activates or starts the tool from a thread of its own, since a thread with windows cannot change its desktop. Gives
// the start's result, or WAIT_TIMEOUT after 15 seconds; the thread then finishes by itself.
DWORD ActivateOrLaunchOnInputDesktop(const SiblingLaunchRequest& request);
// That function, or one that stands in for it; ERROR_MAX_THRDS_REACHED when no thread could be had.
using InputDesktopWorker = std::function<DWORD(const SiblingLaunchRequest&)>;
