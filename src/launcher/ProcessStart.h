// The ways of starting a tool. Each blocks its thread and returns a Windows error code, 0 when the tool has started.
// Only a full path is ever started: nothing is looked for in the current folder or on the current drive.
#pragma once

#include "framework/Win32.h"

#include <string>

struct ProcessStart
{
    std::wstring path;
    std::wstring arguments;
    int showCommand = SW_SHOWNORMAL;
    bool waitForIdle = false; // For a few seconds at most; a tool that stays busy has started all the same.
    std::wstring workingFolder;

    std::wstring CommandLine() const;
};

// The path of a file in a folder; empty, and so not startable, when the folder is not known.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& file);
bool IsFullPath(const std::wstring& path);

DWORD LaunchProcess(const ProcessStart& start);
DWORD LaunchExecutable(const std::wstring& path);

// Through the shell's "open" verb.
DWORD ShellLaunch(const ProcessStart& start);

// On the caller's desktop when a name is empty. Starts nothing on the screen saver's desktop.
DWORD LaunchOnDesktop(const ProcessStart& start, const std::wstring& windowStation, const std::wstring& desktop);

// What a start under another account needs of the user and of Windows.
class IAccountLogon
{
public:
    virtual ~IAccountLogon() = default;

    virtual DWORD StartAsCurrentUser(const ProcessStart& start) = 0;
    virtual DWORD Prompt(std::wstring& name, std::wstring& password) = 0;
    virtual DWORD LogOn(const std::wstring& name, const std::wstring& password) = 0;
    virtual DWORD StartAs(const std::wstring& user, const std::wstring& domain, const std::wstring& password,
                          const ProcessStart& start) = 0;
    virtual void ShowLogonFailure(DWORD error) = 0;
    virtual void ShowWrongCredentials() = 0;
};

IAccountLogon& SystemAccountLogon();

// Like LaunchProcess, but when access is denied it asks for another account, a few times if need be.
DWORD LaunchProcessAsUser(const ProcessStart& start, IAccountLogon& logon = SystemAccountLogon());
