// What the client does when it dies of an exception: it writes "CorvaneCrashLog.txt" into this version's data folder,
// with the fault, the stack and the last lines of its log, starts "CorvaneCrashReporter.exe" on it and ends with exit
// code 1. The reporter travels inside the client, which writes it out at every start.
//
// The writers run on the thread that faulted, and take no lock of the client's: the thread that faulted may hold it.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace CorvaneClient
{

// Once, first thing at start-up, on the user-interface thread.
void InstallCrashHandler();

// Unhandled-exception filters. Neither returns: both end in LaunchCrashReporter. The full one walks the stack.
LONG WINAPI WriteBasicCrashReport(EXCEPTION_POINTERS* exception);
LONG WINAPI WriteFullCrashReport(EXCEPTION_POINTERS* exception);
// Adds the log's last lines to the crash log, starts the reporter and ends the process with exit code 1.
[[noreturn]] void LaunchCrashReporter();

// For an exception that a dispatcher caught, such as one that escaped a timer callback: writes the report there and
// then, as if that place had faulted.
[[noreturn]] void WriteCrashReportHere();

// The server that the crash log names; "NOT CONNECTED" until one is chosen. Cut to 259 characters.
void SetCrashReportServerName(const std::wstring& serverName);
// Marks the next crash as one that was asked for, to test the report.
void SetForcedCrash();

} // namespace CorvaneClient
