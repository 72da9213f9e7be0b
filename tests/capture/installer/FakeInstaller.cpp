// Writes its command line to "arguments.txt" beside itself, and exits with the number in "exitcode.txt" there.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int wmain()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.erase(folder.find_last_of(L'\\') + 1);

    const std::wstring line = GetCommandLineW();
    std::ofstream(std::filesystem::path(folder + L"arguments.txt"), std::ios::binary)
        .write(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(wchar_t));
    int code = 0;
    std::ifstream(std::filesystem::path(folder + L"exitcode.txt")) >> code;
    return code;
}
