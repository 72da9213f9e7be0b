// Writes its command line to C:\new-client.txt, so that a scenario sees that it was started and how.
#include "framework/Win32.h"

#include <cstdio>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    FILE* file = _wfopen(L"C:\\new-client.txt", L"w, ccs=UTF-8");
    if (!file)
        return 1;
    fputws(GetCommandLineW(), file);
    fclose(file);
    return 0;
}
