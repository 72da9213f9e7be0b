// What the conference-server view needs of the application and of the machine.
#pragma once

#include "SharedViewCode/ClientConnection.h"
#include "client/shell/Relaunch.h"

namespace CorvaneClient
{

struct ConferenceViewServices
{
    // The application's. Each may be left unset.
    bool fakeSlowConnection = false;
    std::function<HWND()> getMessageBoxParent{};
    std::function<void(const std::wstring& participantName)> showProxyWarning{};
    std::function<void()> hideConferenceWindows{};
    std::function<void()> sendDisableCollaborateMenu{};
    std::function<bool()> isCommunicationWindowExiting{}; // called on the voice engine's thread

    // The machine's; only tests replace them. The main connection is created first, then the audio connection.
    ConnectionFactory createConnection = std::make_unique<CClientConnection>;
    std::function<void(DWORD milliseconds)> sleep = ::Sleep;
    std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)> messageBox = ::MessageBoxW;
    std::function<bool(const std::wstring& path, const ArgumentList& arguments)> startProgram = SpawnProcess;
};

} // namespace CorvaneClient
