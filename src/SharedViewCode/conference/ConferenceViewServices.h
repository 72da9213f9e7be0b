// What the conference-server view needs of the application and of the machine.
#pragma once

#include "SharedViewCode/ClientConnection.h"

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
    // Starts another client, without waiting for it; after a failure GetLastError says why.
    std::function<bool(const std::wstring& path, const std::vector<std::wstring>& arguments)> startProgram{};

    // The machine's; only tests replace them. The main connection is created first, then the audio connection.
    ConnectionFactory createConnection = std::make_unique<CClientConnection>;
    std::function<void(DWORD milliseconds)> sleep = ::Sleep;
    std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)> messageBox = ::MessageBoxW;
};

} // namespace CorvaneClient
