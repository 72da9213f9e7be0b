// The meeting-room side of the integration, as far as the scenarios need it: the partner dialog "WendrixSim", which
// prints every registered message and data block that reaches it, and sends what it is told to the client's
// communication window.
//
// Output lines, tab-separated: "ready"; "message NAME WPARAM LPARAM"; "block NAME HEX"; "answer NAME RESULT".
// Input lines: "send NAME WPARAM LPARAM", with the name without its "CORVANE_" prefix.
#include "framework/Win32.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// The dialog class that Windows registers itself, so no RegisterClass call is needed before the
// window is created.
constexpr wchar_t kPartnerClass[] = L"#32770";
constexpr wchar_t kPartnerTitle[] = L"WendrixSim";
constexpr wchar_t kClientClass[] = L"CorvaneCommunicationWindow";
constexpr wchar_t kClientTitle[] = L"Corvane Communication Window";
// A thread message, which carries the address of a heap-allocated Command in its LPARAM.
constexpr UINT kSendCommand = WM_APP + 1;

// Every name of the protocol, so that a number can be named.
const char* const kNames[] = {"ShareRectangle",
                              "StopSharing",
                              "PresenterInfo",
                              "AdditionalPresenterDisplayInfo",
                              "ShowParticipantList",
                              "ShowAudioPopup",
                              "ShowVideoPopup",
                              "ShowOptions",
                              "JoinConference",
                              "CreateConference",
                              "QuitApp",
                              "ConferenceType",
                              "ServerConnectedTo",
                              "ConferenceNameAndPassword",
                              "EnableCollaborateMenu",
                              "MoveConferenceWindow",
                              "ToolTipPoint",
                              "SendAllInfo",
                              "RemoteControlEnabled",
                              "RemoteControlInSession",
                              "RemoteControlController",
                              "MoveToConference",
                              "ServerConnection",
                              "NumberOfParticipants",
                              "AmITheOwner",
                              "EnableAnnotation",
                              "EnableVideo",
                              "EnableAudio",
                              "EnableRaiseHand",
                              "EnableRenameConfNamePassword",
                              "ReadyToShare",
                              "ShareRectangle2",
                              "StopSharing2",
                              "SupportsFeatureRequest",
                              "SupportsFeatureResponse",
                              "VersionInfo",
                              "EmailText",
                              "SendEmailRequest",
                              "AudioConfEnabled",
                              "ShowGenericAudioMenuItem",
                              "ChangeGenericAudioSettings",
                              "ShowConferenceWindow",
                              "HideConferenceWindow",
                              "OpenMic",
                              "UpdateMicStatus",
                              "EnableMicButton",
                              "ShowMicButotn",
                              "ToggleRaiseHand",
                              "PresenterConnection",
                              "EnableSharing"};

// Both maps are filled once by RegisterNames, before the reader thread starts, and only looked up
// afterwards, so the two threads share them without a lock. This one gives the full name for a
// number; g_ids gives the number for the name without its prefix.
std::map<UINT, std::string> g_names;
std::map<std::string, UINT> g_ids;
// The dialog class's own procedure, which Record replaces and hands everything to that it doesn't
// print.
WNDPROC g_dialogProc = nullptr;

void Print(const std::string& line)
{
    // The flush of endl matters: with a pipe for output, a line would otherwise stay in the
    // buffer.
    std::cout << line << std::endl;
}

void RegisterNames()
{
    for (const char* name : kNames)
    {
        const std::string full = std::string("CORVANE_") + name;
        // Windows gives the same string the same number in every process of the desktop, so both
        // sides agree on it by name alone. These numbers start at 0xC000, above the WM_APP range
        // of kSendCommand.
        const UINT id = RegisterWindowMessageA(full.c_str());
        g_names[id] = full;
        g_ids[name] = id;
    }
}

std::string Hex(const void* data, DWORD size)
{
    std::string hex;
    // Two digits and the terminating zero.
    char digits[3];
    for (DWORD index = 0; index < size; ++index)
    {
        // Through unsigned char, the byte 0xE9 gives "e9"; a signed char would widen to ffffffe9
        // and be cut to "ff".
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(data)[index]);
        hex += digits;
    }
    return hex;
}

struct Command
{
    std::string name;
    WPARAM wParam;
    LPARAM lParam;
};

// Runs on the main thread, also while Send waits in SendMessageW: what the client sends back
// meanwhile is printed before the "answer" line.
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
    {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A block's dwData holds a registered message number; one that isn't in the map is printed
        // in decimal.
        const auto name = g_names.find(static_cast<UINT>(data.dwData));
        Print("block\t" + (name == g_names.end() ? std::to_string(data.dwData) : name->second) + "\t" +
              Hex(data.lpData, data.lpData ? data.cbData : 0));
        return TRUE;
    }
    if (const auto name = g_names.find(message); name != g_names.end())
    {
        Print("message\t" + name->second + "\t" + std::to_string(static_cast<long long>(wParam)) + "\t" +
              std::to_string(static_cast<long long>(lParam)));
        return 0;
    }
    return CallWindowProcW(g_dialogProc, window, message, wParam, lParam);
}

// Has a thread of its own because getline blocks, while the main thread must go on taking messages
// for the window.
void ReadCommands(DWORD uiThread)
{
    for (std::string line; std::getline(std::cin, line);)
    {
        std::istringstream words(line);
        std::string verb, name;
        // Numbers left out of the line stay 0: "send ShowOptions" sends 0 and 0.
        long long wParam = 0, lParam = 0;
        words >> verb >> name >> wParam >> lParam;
        if (verb != "send" || !g_ids.contains(name))
        {
            Print("error\t" + line);
            continue;
        }
        // A thread message carries just two integers, so the command travels as a pointer. The
        // main loop takes ownership and deletes it.
        auto* command = new Command{name, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)};
        PostThreadMessageW(uiThread, kSendCommand, 0, reinterpret_cast<LPARAM>(command));
    }
    // The end of input ends the program; commands posted earlier are still taken first.
    PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
}

void Send(const Command& command)
{
    const HWND client = FindWindowW(kClientClass, kClientTitle);
    // The window is looked up for each command, so the client may start or restart in between.
    // Without one, the answer is -99.
    const LRESULT result = client ? SendMessageW(client, g_ids[command.name], command.wParam, command.lParam) : -99;
    Print("answer\t" + command.name + "\t" + std::to_string(static_cast<long long>(result)));
}
} // namespace

int wmain()
{
    RegisterNames();
    // Never made visible; it is there to be found by class and title and to receive messages.
    const HWND partner =
        CreateWindowExW(0, kPartnerClass, kPartnerTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_dialogProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(partner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Record)));
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, for the reader's commands
    std::thread reader(ReadCommands, GetCurrentThreadId());
    // Detached, since it may still be blocked in getline when wmain returns.
    reader.detach();
    Print("ready");

    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        // A thread message has no window, so DispatchMessageW would drop it and the Command would
        // leak.
        if (!message.hwnd && message.message == kSendCommand)
        {
            const std::unique_ptr<Command> command(reinterpret_cast<Command*>(message.lParam));
            Send(*command);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(partner);
    return 0;
}
