#include "client/shell/ClientApp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    const CorvaneClient::CSystemMonitorList monitors;
    return CorvaneClient::CClientApp({__wargv, __wargv + __argc}, monitors).Run();
}
