#pragma once
// The registry key below which the client keeps its settings, for the user and for the machine.

#include <string>

// One-touch share remembers its servers and choices apart from those of an ordinary start.
enum class SettingsProfile
{
    Standard,
    HostedService,  // "ONETOUCHSHARE:create" and "ONETOUCHSHARE:join"
    SupportSession, // "ONETOUCHSHARE:support"
};

// Called while the command line is read. Any thread may call either function.
void SelectSettingsProfile(SettingsProfile profile);

// The key of the selected profile, without a closing backslash. Ask for it at each use rather than keeping a copy.
std::wstring ProductSettingsKey();
