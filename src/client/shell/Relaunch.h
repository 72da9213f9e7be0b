// How one client hands over to another. Windows lets no program overwrite its own executable, so a copy does it: the
// copy waits for the old client to end, copies itself into its place, and starts the result on the same errand.
// The waits block the calling thread. Argument lists are without the program's path and without quotes.
#pragma once

#include "client/shell/CommandLine.h"

namespace CorvaneClient
{

using ArgumentList = std::vector<std::wstring>;

// What a running client adds to its command line when it starts its successor.
struct RelaunchRequest
{
    bool copy = false;
    bool wait = false;
    ParentClient self{};
    bool autoJoinPending = false;
    int currentMonitor = kNoMonitor;
    std::wstring masterServer{};
};

ArgumentList BuildNewClientArguments(const CommandLine& own, const RelaunchRequest& request);

// Each argument reaches the new process as exactly one, whatever it holds.
std::wstring BuildCommandLine(const std::wstring& path, const ArgumentList& arguments);

// Does not wait for the process. After a failure GetLastError says why.
bool SpawnProcess(const std::wstring& path, const ArgumentList& arguments);

// Without a window to go by, any client counts.
bool IsParentClientRunning(const ParentClient& parent);

// For ten seconds at most.
void WaitForParentClient(const ParentClient& parent);

// The copy's whole run. Tells the user of a failure.
bool CopySelfAndRelaunch(const CommandLine& own);

// Starts a copy without the data, which replaces this executable once this process has ended.
void RemoveConnectionDataFromSelfIfNecessary(bool connectionDataFound);

} // namespace CorvaneClient
