#include "client/shell/ClientApp.h"
#include "foundation/LibrarySearch.h"

#include "DelayedLibraries.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    KeepProgramFolderOutOfLibrarySearch();
    // Loaded now, they are the copies that a system library gets when it asks for one of them by name, as Windows
    // without the default library folders would otherwise look for it beside the client first.
    for (const wchar_t* library : kDelayedLibraries)
        LoadSystemLibrary(library);
    const CorvaneClient::CSystemMonitorList monitors;
    return CorvaneClient::CClientApp({__wargv, __wargv + __argc}, monitors).Run();
}
