// Writes its command line to C:\new-client.txt, so that a scenario sees that it was started and how. The file is
// written under another name and then renamed, so that whoever waits for it reads it whole.
#include "framework/Win32.h"

#include <cstdio>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    constexpr wchar_t kWriting[] = L"C:\\new-client.txt.part";
    FILE* file = _wfopen(kWriting, L"w, ccs=UTF-8");
    if (!file)
        return 1;
    const bool written = fputws(GetCommandLineW(), file) >= 0;
    if (fclose(file) != 0 || !written)
        return 1;
    return MoveFileExW(kWriting, L"C:\\new-client.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
