// What the client does when it dies of an exception: it writes "CorvaneCrashLog.txt" into this version's data folder,
// with the fault, the stack and the last lines of its log, starts "CorvaneCrashReporter.exe" on it and ends with exit
// code 1. The reporter travels inside the client, which writes it out at every start.
//
// The writers run on the thread that faulted, and take no lock of the client's: the thread that faulted may hold it.
#pragma once

#include "framework/Handles.h"
#include "framework/Win32.h"

#include <cstdint>
#include <span>
#include <string>

namespace CorvaneClient
{

// Once, first thing at start-up, on the user-interface thread.
void InstallCrashHandler();

// The reporter as written at start-up: the crash handler starts this file and no other.
struct CrashReporterFile
{
    std::wstring path; // empty when no file could be written
    CHandle held;      // open for reading only, so that nobody changes the file while the client runs
};

// Writes the reporter into the folder under its usual name, or, where a file there cannot be replaced (another
// client holds its own), under a name of this process's; reads it back before it counts as written.
CrashReporterFile WriteCrashReporter(const std::wstring& folder, std::span<const std::uint8_t> image);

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
