// The one place that includes the Windows API. It comes first everywhere, because its macros rename functions such
// as GetMessage and GetUserName, and a class must see the same name in every file.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
