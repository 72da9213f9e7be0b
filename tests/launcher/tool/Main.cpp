// Stands in for any sibling tool: writes its show command and its command line to "<its own path>.started".
#include "framework/Win32.h"

#include <filesystem>
#include <fstream>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int showCommand)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::filesystem::path draft = path + std::wstring(L".draft");
    std::ofstream(draft) << showCommand << ' ' << GetCommandLineA();
    std::filesystem::rename(draft, path + std::wstring(L".started"));
    return 0;
}
