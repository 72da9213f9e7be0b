// Tells the user that the client stopped, where its crash log is, and offers to start it again.
//
//     CorvaneCrashReporter.exe "C:\...\Corvane.exe" "C:\...\CorvaneCrashLog.txt"
#include "framework/Win32.h"

#include <shellapi.h>

#include <string>

namespace
{
constexpr wchar_t kCaption[] = L"Quelm Corvane Crash Reporter";
constexpr int kClientArgument = 1;
constexpr int kCrashLogArgument = 2;
constexpr int kArgumentCount = 3;

struct Arguments
{
    std::wstring client;
    std::wstring crashLog;
};

Arguments ReadArguments()
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    Arguments arguments;
    if (words && count >= kArgumentCount)
        arguments = {words[kClientArgument], words[kCrashLogArgument]};
    LocalFree(words);
    return arguments;
}

bool Restart(const std::wstring& client)
{
    std::wstring commandLine = L"\"" + client + L"\"";
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(client.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const Arguments arguments = ReadArguments();
    if (arguments.client.empty())
    {
        MessageBoxW(nullptr, L"This program is started by Quelm Corvane after a problem.", kCaption,
                    MB_OK | MB_ICONINFORMATION);
        return 1;
    }

    const std::wstring text = L"Quelm Corvane closed because of a problem. We are sorry for the inconvenience.\n\n"
                              L"A description of the problem was saved in\n" +
                              arguments.crashLog + L"\n\nDo you want to start Quelm Corvane again?";
    if (MessageBoxW(nullptr, text.c_str(), kCaption, MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND) == IDYES &&
        !Restart(arguments.client))
        MessageBoxW(nullptr, L"Quelm Corvane could not be started.", kCaption, MB_OK | MB_ICONERROR);
    return 0;
}
